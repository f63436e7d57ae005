#include "DBLayout.h"

#include <QtEndian>

#include <cstring>

namespace DBLayout {

std::uint64_t LoadU64(const char* p, bool swap)
{
    return swap ? qFromBigEndian<quint64>(p) : qFromLittleEndian<quint64>(p);
}

std::uint32_t LoadU32(const char* p, bool swap)
{
    return swap ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

void StoreU64(char* p, std::uint64_t value, bool swap)
{
    if (swap)
        qToBigEndian(static_cast<quint64>(value), p);
    else
        qToLittleEndian(static_cast<quint64>(value), p);
}

void StoreU32(char* p, std::uint32_t value, bool swap)
{
    if (swap)
        qToBigEndian(static_cast<quint32>(value), p);
    else
        qToLittleEndian(static_cast<quint32>(value), p);
}

bool SetName(char* field, const QString& name)
{
    if (name.size() > kNameSize)
        return false;
    const QByteArray bytes = name.toLatin1();
    std::memset(field, 0, kNameSize);
    std::memcpy(field, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

QString GetName(const char* field)
{
    const void* end = std::memchr(field, 0, kNameSize);
    const int length = end ? static_cast<int>(static_cast<const char*>(end) - field) : kNameSize;
    return QString::fromLatin1(field, length);
}

bool FieldEquals(const char* field, const QString& name)
{
    const int length = name.size();
    // The stored name must end where the asked one does: most names differ
    // there already.
    if (length > kNameSize || (length < kNameSize && field[length] != 0))
        return false;
    const QChar* chars = name.constData();
    for (int i = 0; i < length; ++i) {
        // A stored name ends at its first NUL and holds only Latin-1.
        const ushort c = chars[i].unicode();
        if (c == 0 || c > 0xFF || static_cast<unsigned char>(field[i]) != c)
            return false;
    }
    return true;
}

} // namespace DBLayout
