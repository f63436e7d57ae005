#include "CTIFFImageExpansion.h"

#include "CTag.h"
#include "DBCodes.h"
#include "TiffCodes.h"
#include "TiffLog.h"

#include <QBuffer>

#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr unsigned short kXmpTag = 700;
constexpr unsigned short kPrivateDataTag = 50740;
// Qt allocates the length a compressed block declares before inflating it;
// a database image never comes near this, so larger claims are not inflated.
constexpr quint32 kMaxDeclaredUncompressed = 64u * 1024u * 1024u;
// Room for a first database image; a larger one grows it.
constexpr quint64 kFirstPrivateDataRoom = 128u * 1024u;

// A database image starts with its byte-order word written twice; such data
// is stored plain and must not be mistaken for a compressed block.
bool MayBeCompressed(const QByteArray& data)
{
    if (data.size() < 4 || data.startsWith("IIII") || data.startsWith("MMMM"))
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
    const quint32 declared = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    return declared <= kMaxDeclaredUncompressed;
}

// The private-data entry's value bytes as a device the database saves into:
// the owner's name and a NUL come first, and the database image is written
// behind them in place, so that the entry takes the bytes without a copy.
// Positions are those of the image; seeking past its end fills with zeros.
class EntryDevice final : public QBuffer
{
public:
    EntryDevice(const QByteArray& owner, quint64 expectedImage) : m_nPrefix(quint64(owner.size()) + 1)
    {
        if (Reserve(m_nPrefix + expectedImage)) {
            std::memcpy(m_pData.get(), owner.constData(), static_cast<std::size_t>(owner.size()));
            m_pData[m_nPrefix - 1] = 0;
            m_nLength = m_nPrefix;
        }
    }

    // 0, or why the image could not be placed: the memory ran out, or it
    // outgrew what an entry can count.
    unsigned int Failure() const { return m_nFailure; }
    // The owner, its NUL and the image, handed over as the entry's values.
    ByteArray Take()
    {
        const auto length = static_cast<unsigned int>(m_nLength);
        m_nLength = 0;
        m_nCapacity = 0;
        return ByteArray(std::move(m_pData), length);
    }

    bool open(OpenMode mode) override { return QIODevice::open(mode | QIODevice::Unbuffered); }
    void close() override { QIODevice::close(); }
    qint64 size() const override { return qint64(m_nLength - m_nPrefix); }
    bool atEnd() const override { return pos() >= size(); }
    bool seek(qint64 position) override
    {
        if (position < 0 || !Extend(quint64(position)))
            return false;
        return QIODevice::seek(position);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qBound<qint64>(0, size() - pos(), maxSize);
        std::memcpy(data, m_pData.get() + m_nPrefix + quint64(pos()), static_cast<std::size_t>(count));
        return count;
    }
    qint64 writeData(const char* data, qint64 length) override
    {
        const quint64 at = quint64(pos());
        if (length < 0 || !Extend(at + quint64(length)))
            return -1;
        std::memcpy(m_pData.get() + m_nPrefix + at, data, static_cast<std::size_t>(length));
        return length;
    }

private:
    // The image grows to at least imageLength bytes, zeros filling any gap.
    bool Extend(quint64 imageLength)
    {
        const quint64 total = m_nPrefix + imageLength;
        if (total <= m_nLength)
            return true;
        if (total > m_nCapacity && !Reserve(qMax(total, m_nCapacity * 2)))
            return false;
        std::memset(m_pData.get() + m_nLength, 0, static_cast<std::size_t>(total - m_nLength));
        m_nLength = total;
        return true;
    }
    bool Reserve(quint64 capacity)
    {
        if (m_nFailure != 0)
            return false;
        capacity = qMin<quint64>(capacity, 0xFFFFFFFFu);
        if (capacity <= m_nCapacity) {
            m_nFailure = TiffCode::kValueTooLarge;
            return false;
        }
        std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[capacity]);
        if (!grown) {
            m_nFailure = TiffCode::kNoMemory;
            return false;
        }
        if (m_nLength > 0)
            std::memcpy(grown.get(), m_pData.get(), static_cast<std::size_t>(m_nLength));
        m_pData = std::move(grown);
        m_nCapacity = capacity;
        return true;
    }

    const quint64 m_nPrefix;
    quint64 m_nLength = 0;
    quint64 m_nCapacity = 0;
    unsigned int m_nFailure = 0;
    std::unique_ptr<unsigned char[]> m_pData;
};

} // namespace

CTIFFImageExpansion::CTIFFImageExpansion() : m_MakerName("VELMORA") {}

CTIFFImageExpansion::~CTIFFImageExpansion()
{
    const unsigned int code = Close();
    if (code != 0)
        TiffLog::Error(QStringLiteral("~CTIFFImageExpansion() - closing the image failed with code %1.").arg(code));
}

unsigned int CTIFFImageExpansion::Open(const QString& path)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::Open(path);
}

// Stores what changed; answers the first failed store's code, 0 otherwise.
unsigned int CTIFFImageExpansion::StoreChanged()
{
    unsigned int first = 0;
    if (m_bXmpChanged)
        first = SetDNGXMPData();
    if (m_bPrivateDataChanged) {
        const unsigned int code = SetDNGPrivateData();
        if (first == 0)
            first = code;
    }
    return first;
}

void CTIFFImageExpansion::ReleaseLoaded()
{
    m_pXmp.reset();
    m_pPrivateData.reset();
    m_bXmpChanged = false;
    m_bPrivateDataChanged = false;
    m_nPrivateDataLoadCode = 0;
}

unsigned int CTIFFImageExpansion::Close()
{
    CAutoMutex hold(&m_Lock);
    const unsigned int stored = CTIFFImage::IsOpen() ? StoreChanged() : 0;
    ReleaseLoaded();
    ReleaseVelmoraBlocks();
    const unsigned int closed = CTIFFImage::Close();
    return stored != 0 ? stored : closed;
}

unsigned int CTIFFImageExpansion::Flush()
{
    CAutoMutex hold(&m_Lock);
    const bool xmpWasChanged = m_bXmpChanged;
    const bool privateDataWasChanged = m_bPrivateDataChanged;
    const unsigned int stored = StoreChanged();
    // A packet or database just stored is what the file holds once the
    // flush is done: it is kept instead of being parsed or read again.
    std::unique_ptr<CXmpAddon> xmp = xmpWasChanged && !m_bXmpChanged ? std::move(m_pXmp) : nullptr;
    std::unique_ptr<CDBFile> privateData =
        privateDataWasChanged && !m_bPrivateDataChanged ? std::move(m_pPrivateData) : nullptr;
    ReleaseLoaded();
    const unsigned int flushed = CTIFFImage::Flush();
    if (flushed != 0)
        return flushed;
    m_pXmp = std::move(xmp);
    if (privateData && BindStoredPrivateData(*privateData))
        m_pPrivateData = std::move(privateData);
    GetDNGXMPData();
    const unsigned int loaded = GetDNGPrivateData();
    return stored != 0 ? stored : loaded;
}

bool CTIFFImageExpansion::BindStoredPrivateData(CDBFile& store)
{
    unsigned short type = 0;
    unsigned int offset = 0;
    unsigned int count = 0;
    const auto prefix = static_cast<unsigned int>(m_MakerName.size()) + 1;
    if (GetTagDataOffset(0u, kPrivateDataTag, type, offset, count) != TiffCode::kOk || type != TiffType::kByte
        || count < prefix)
        return false;
    // The flush wrote the database image behind the owner's name; areas it
    // does not hold in memory are read from there.
    store.BindSavedImage(&GetInternalQFileObject(), static_cast<unsigned long long>(offset) + prefix);
    return true;
}

unsigned int CTIFFImageExpansion::Save(const QString& path)
{
    CAutoMutex hold(&m_Lock);
    const unsigned int stored = StoreChanged();
    ReleaseLoaded();
    const unsigned int saved = CTIFFImage::Save(path);
    if (saved != 0)
        return saved;
    GetDNGXMPData();
    const unsigned int loaded = GetDNGPrivateData();
    return stored != 0 ? stored : loaded;
}

bool CTIFFImageExpansion::IsOpen()
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::IsOpen();
}

unsigned int CTIFFImageExpansion::DataMustBeSwaped(bool& swap)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::DataMustBeSwaped(swap);
}

unsigned int CTIFFImageExpansion::DeleteTag(unsigned int index, unsigned short tag)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::DeleteTag(index, tag);
}

unsigned int CTIFFImageExpansion::SetFarData(unsigned int index, unsigned short tag, void* data, unsigned int size,
                                             bool append, bool unused)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::SetFarData(index, tag, data, size, append, unused);
}

unsigned int CTIFFImageExpansion::ReadFromFileAddress(QByteArray& bytes, unsigned int offset, unsigned int size)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::ReadFromFileAddress(bytes, offset, size);
}

unsigned int CTIFFImageExpansion::ReadFromFileAddress(void** buffer, unsigned int offset, unsigned int size)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::ReadFromFileAddress(buffer, offset, size);
}

QString CTIFFImageExpansion::GetFileName()
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::GetFileName();
}

QString CTIFFImageExpansion::GetFullFileName()
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::GetFullFileName();
}

unsigned int CTIFFImageExpansion::GetDNGPrivateData()
{
    if (m_pPrivateData)
        return m_nPrivateDataLoadCode;
    m_pPrivateData = std::make_unique<CDBFile>();
    m_nPrivateDataLoadCode = LoadPrivateData();
    return m_nPrivateDataLoadCode;
}

unsigned int CTIFFImageExpansion::LoadPrivateData()
{
    const unsigned int has = CTIFFImage::HasTag(0u, kPrivateDataTag);
    if (has != TiffCode::kOk) {
        if (!CTIFFImage::IsOpen())
            return has;
        return m_pPrivateData->New(QStringLiteral("DNGPrivateData")) == 0 ? 0 : ImageCode::kNewDatabaseFailed;
    }
    unsigned short type = 0;
    unsigned int offset = 0;
    unsigned int count = 0;
    if (GetTagDataOffset(0u, kPrivateDataTag, type, offset, count) != TiffCode::kOk)
        return ImageCode::kPrivateDataNotInFile;
    // The entry holds the owner's name, its terminating zero and then the
    // database.
    const auto n = static_cast<unsigned int>(m_MakerName.size());
    if (type != TiffType::kByte || count <= n)
        return ImageCode::kBadPrivateDataTag;
    QByteArray owner;
    const unsigned int read = CTIFFImage::ReadFromFileAddress(owner, offset, n);
    if (read != 0)
        return read;
    if (owner != m_MakerName)
        return ImageCode::kForeignOwner;
    // A database written without tables records no directory: it opens
    // empty and stays usable.
    const unsigned int opened =
        m_pPrivateData->Open(&GetInternalQFileObject(), static_cast<unsigned long long>(offset) + n + 1, QString());
    return opened == 0 || opened == DBCode::kNoDirectory ? 0 : ImageCode::kDatabaseOpenFailed;
}

unsigned int CTIFFImageExpansion::SetDNGPrivateData()
{
    // A database that failed to load never replaces the file's tag.
    if (!m_pPrivateData || m_nPrivateDataLoadCode != 0)
        return 0;
    // The database is saved straight into the entry's value bytes; the
    // entry it replaces tells how large the image will be.
    unsigned int previous = 0;
    if (TagSize(0u, kPrivateDataTag, &previous) != TiffCode::kOk)
        previous = 0;
    EntryDevice entryBytes(m_MakerName, qMax<quint64>(previous, kFirstPrivateDataRoom));
    const unsigned int saved = m_pPrivateData->Save(entryBytes);
    if (saved != 0) {
        TiffLog::Error(QStringLiteral("SetDNGPrivateData() - writing the database failed with code %1.").arg(saved));
        return saved;
    }
    if (entryBytes.Failure() != 0)
        return entryBytes.Failure();
    ByteArray values = entryBytes.Take();
    CTag entry(kPrivateDataTag, TiffType::kByte, values.length());
    entry.m_NearData = std::move(values);
    const unsigned int stored = CTIFFImage::SetTag(0u, std::move(entry));
    if (stored != 0)
        return stored;
    m_bPrivateDataChanged = false;
    return 0;
}

CXmpAddon* CTIFFImageExpansion::GetDNGXMPData()
{
    if (m_pXmp)
        return m_pXmp.get();
    m_pXmp = std::make_unique<CXmpAddon>();
    QByteArray packet;
    // A packet that does not parse, or is refused, leaves the new empty
    // packet in its place.
    if (XMPData(GET, 0, &packet, nullptr, false) == 0 && !packet.isEmpty() && !m_pXmp->parseFromBuffer(packet))
        m_pXmp = std::make_unique<CXmpAddon>();
    return m_pXmp.get();
}

unsigned int CTIFFImageExpansion::SetDNGXMPData()
{
    if (!m_pXmp)
        return 0;
    m_pXmp->checkAndSetDefaults();
    QByteArray packet = m_pXmp->serializeToBuffer(true);
    const unsigned int stored = XMPData(SET, 0, &packet, nullptr, false);
    if (stored != 0)
        return stored;
    m_bXmpChanged = false;
    return 0;
}

unsigned int CTIFFImageExpansion::DNGPrivateData(EOperation op, QByteArray* owner, QByteArray* data,
                                                 unsigned int* size)
{
    return DNGPrivateData(op, owner, data, size, true);
}

unsigned int CTIFFImageExpansion::DNGPrivateData(EOperation op, QByteArray* owner, QByteArray* data,
                                                 unsigned int* size, bool lock)
{
    CAutoMutex hold(&m_Lock, lock);
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(0u, kPrivateDataTag);
    case SET: {
        if (data == nullptr || owner == nullptr)
            return ImageCode::kNullValue;
        // The owner's name, a NUL and the data, copied once into the entry.
        const qint64 total = qint64(owner->size()) + 1 + data->size();
        if (total < 2)
            return 0;
        if (total > qint64(0xFFFFFFFFu))
            return TiffCode::kValueTooLarge;
        CTag entry(kPrivateDataTag, TiffType::kByte, static_cast<unsigned int>(total));
        entry.m_NearData = ByteArray(static_cast<unsigned int>(total), 0);
        if (entry.m_NearData.length() != total)
            return TiffCode::kNoMemory;
        std::memcpy(entry.m_NearData.data(), owner->constData(), static_cast<std::size_t>(owner->size()));
        std::memcpy(entry.m_NearData.data() + owner->size() + 1, data->constData(),
                    static_cast<std::size_t>(data->size()));
        return CTIFFImage::SetTag(0u, std::move(entry));
    }
    case GET: {
        if (data == nullptr || owner == nullptr)
            return ImageCode::kNullValue;
        owner->clear();
        data->clear();
        QByteArray all;
        const unsigned int code = GetBlock(0u, kPrivateDataTag, TiffType::kByte, all);
        if (code != 0)
            return code;
        const int nul = all.indexOf('\0');
        *owner = nul < 0 ? all : all.left(nul);
        *data = nul < 0 ? all : all.mid(nul + 1);
        if (MayBeCompressed(*data)) {
            const QByteArray inflated = qUncompress(*data);
            if (inflated.size() >= 2)
                *data = inflated;
        }
        return 0;
    }
    case SIZE:
        return TagSize(0u, kPrivateDataTag, size);
    case DELETE:
        return CTIFFImage::DeleteTag(0u, kPrivateDataTag);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::XMPData(EOperation op, unsigned int index, QByteArray* packet, unsigned int* size)
{
    return XMPData(op, index, packet, size, true);
}

unsigned int CTIFFImageExpansion::XMPData(EOperation op, unsigned int index, QByteArray* packet, unsigned int* size,
                                          bool lock)
{
    CAutoMutex hold(&m_Lock, lock);
    return ByteBlob(op, index, kXmpTag, packet, size);
}

unsigned int CTIFFImageExpansion::ByteBlob(EOperation op, unsigned int index, unsigned short tag, QByteArray* bytes,
                                           unsigned int* size)
{
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(index, tag);
    case SET:
        if (bytes == nullptr)
            return ImageCode::kNullValue;
        if (bytes->size() < 2)
            return 0;
        return CTIFFImage::SetTag(index, tag, TiffType::kByte, bytes->constData(),
                                  static_cast<unsigned int>(bytes->size()));
    case GET:
        if (bytes == nullptr)
            return ImageCode::kNullValue;
        bytes->clear();
        return GetBlock(index, tag, TiffType::kByte, *bytes);
    case SIZE:
        return TagSize(index, tag, size);
    case DELETE:
        return CTIFFImage::DeleteTag(index, tag);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::VTIBlemishData(EOperation op, QByteArray* data, unsigned int* size)
{
    const Call call(&m_Lock, true, "VTIBlemishData", op);
    return ByteBlob(op, 0, 50587, data, size);
}

unsigned int CTIFFImageExpansion::VTIInputProfile(EOperation op, void* buffer, unsigned int* size)
{
    const Call call(&m_Lock, true, "VTIInputProfile", op);
    return ProfileBlob(op, 50588, TiffType::kByte, buffer, size);
}

unsigned int CTIFFImageExpansion::VTIOriginalWorkingSpaceProfile(EOperation op, void* buffer, unsigned int* size)
{
    const Call call(&m_Lock, true, "VTIOriginalWorkingSpaceProfile", op);
    return ProfileBlob(op, 50589, TiffType::kByte, buffer, size);
}

unsigned int CTIFFImageExpansion::ProfileBlob(EOperation op, unsigned short tag, unsigned short type, void* buffer,
                                              unsigned int* size)
{
    switch (op) {
    case SET:
        if (buffer == nullptr || size == nullptr)
            return ImageCode::kNullValue;
        return CTIFFImage::SetTag(0u, tag, type, buffer, *size);
    case GET: {
        // The size argument is the buffer's capacity; a profile that does
        // not fit is refused and nothing is written.
        if (buffer == nullptr || size == nullptr)
            return ImageCode::kNullValue;
        QByteArray profile;
        const unsigned int code = GetBlock(0u, tag, type, profile);
        if (code != 0)
            return code;
        if (profile.isEmpty())
            return TiffCode::kTagNotFound;
        if (static_cast<unsigned int>(profile.size()) > *size)
            return ImageCode::kBufferTooSmall;
        std::memcpy(buffer, profile.constData(), static_cast<std::size_t>(profile.size()));
        return 0;
    }
    default:
        return ByteBlob(op, 0u, tag, nullptr, size);
    }
}

unsigned int CTIFFImageExpansion::GetBlock(unsigned int index, unsigned short tag, unsigned short wanted,
                                           QByteArray& bytes)
{
    unsigned short type = 0;
    void* value = nullptr;
    unsigned int count = 0;
    const unsigned int code = CTIFFImage::GetTag(index, tag, type, &value, count);
    if (code != 0)
        return code;
    if (value == nullptr || type != wanted)
        return TiffCode::kTagNotFound;
    bytes = QByteArray(static_cast<const char*>(value), static_cast<int>(count));
    return 0;
}

unsigned int CTIFFImageExpansion::SetASCII(unsigned int index, unsigned short tag, QByteArray text)
{
    text.append('\0');
    return CTIFFImage::SetTag(index, tag, TiffType::kAscii, text.constData(), static_cast<unsigned int>(text.size()));
}

QByteArray CTIFFImageExpansion::GetASCII(unsigned int index, unsigned short tag)
{
    unsigned short type = 0;
    void* value = nullptr;
    unsigned int count = 0;
    if (CTIFFImage::GetTag(index, tag, type, &value, count) != 0 || value == nullptr || type != TiffType::kAscii)
        return QByteArray();
    return QByteArray(static_cast<const char*>(value), static_cast<int>(count));
}
