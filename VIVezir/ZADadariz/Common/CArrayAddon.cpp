#include "CArrayAddon.h"

#include <cstring>

namespace {

template <typename T>
QList<T> ListFromMemory(int count, const void* data)
{
    QList<T> list;
    if (count <= 0 || data == nullptr)
        return list;
    list.reserve(count);
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int i = 0; i < count; ++i) {
        T value;
        std::memcpy(&value, bytes + static_cast<std::size_t>(i) * sizeof(T), sizeof(T));
        list.append(value);
    }
    return list;
}

template <typename T>
QByteArray BytesFromList(const QList<T>& list)
{
    QByteArray bytes;
    bytes.reserve(list.size() * static_cast<int>(sizeof(T)));
    for (const T& value : list)
        bytes.append(reinterpret_cast<const char*>(&value), static_cast<int>(sizeof(T)));
    return bytes;
}

} // namespace

QList<unsigned short> CArrayAddon::GetUShortArray(int count, const void* data) const
{
    return ListFromMemory<unsigned short>(count, data);
}
QList<short> CArrayAddon::GetShortArray(int count, const void* data) const { return ListFromMemory<short>(count, data); }
QList<unsigned int> CArrayAddon::GetUInt32Array(int count, const void* data) const
{
    return ListFromMemory<unsigned int>(count, data);
}
QList<int> CArrayAddon::GetInt32Array(int count, const void* data) const { return ListFromMemory<int>(count, data); }
QList<unsigned long long> CArrayAddon::GetUInt64Array(int count, const void* data) const
{
    return ListFromMemory<unsigned long long>(count, data);
}
QList<long long> CArrayAddon::GetInt64Array(int count, const void* data) const
{
    return ListFromMemory<long long>(count, data);
}
QList<URATIONAL64> CArrayAddon::GetURational64Array(int count, const void* data) const
{
    return ListFromMemory<URATIONAL64>(count, data);
}
QList<RATIONAL64> CArrayAddon::GetRational64Array(int count, const void* data) const
{
    return ListFromMemory<RATIONAL64>(count, data);
}
QList<double> CArrayAddon::GetDouble64Array(int count, const void* data) const
{
    return ListFromMemory<double>(count, data);
}

QByteArray CArrayAddon::GetByteArray(int count, const void* data) const
{
    if (count <= 0 || data == nullptr)
        return QByteArray();
    return QByteArray(static_cast<const char*>(data), count);
}
QByteArray CArrayAddon::GetByteArray(const QList<unsigned short>& list) const { return BytesFromList(list); }
QByteArray CArrayAddon::GetByteArray(const QList<short>& list) const { return BytesFromList(list); }
QByteArray CArrayAddon::GetByteArray(const QList<unsigned int>& list) const { return BytesFromList(list); }
QByteArray CArrayAddon::GetByteArray(const QList<int>& list) const { return BytesFromList(list); }
QByteArray CArrayAddon::GetByteArray(const QList<unsigned long long>& list) const { return BytesFromList(list); }
QByteArray CArrayAddon::GetByteArray(const QList<long long>& list) const { return BytesFromList(list); }
QByteArray CArrayAddon::GetByteArray(const QList<URATIONAL64>& list) const { return BytesFromList(list); }
QByteArray CArrayAddon::GetByteArray(const QList<RATIONAL64>& list) const { return BytesFromList(list); }
QByteArray CArrayAddon::GetByteArray(const QList<URATIONAL128>& list) const { return BytesFromList(list); }
QByteArray CArrayAddon::GetByteArray(const QList<RATIONAL128>& list) const { return BytesFromList(list); }

QByteArray CArrayAddon::ConvertStringToUTF8ByteArray(const QString& text) const { return text.toUtf8(); }

QString CArrayAddon::ConvertUTF8ByteArrayToString(const QByteArray& bytes) const
{
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QByteArray CArrayAddon::ConvertStringToASCIIByteArray(const QString& text) const
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(c.unicode() > 255 ? '?' : static_cast<char>(c.unicode()));
    return bytes;
}

QString CArrayAddon::ConvertASCIIByteArrayToString(const QByteArray& bytes) const
{
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

void CArrayAddon::ConvertStringToUShortArray(const QString& text, unsigned short* buffer, int capacity) const
{
    if (buffer == nullptr || capacity <= 0)
        return;
    const int n = text.size() < capacity ? text.size() : capacity;
    for (int i = 0; i < n; ++i)
        buffer[i] = text.at(i).unicode();
}

void CArrayAddon::ConvertUShortArrayToString(const unsigned short* buffer, int count, QString& text) const
{
    if (buffer == nullptr || count <= 0) {
        text.clear();
        return;
    }
    text = QString(reinterpret_cast<const QChar*>(buffer), count);
}
