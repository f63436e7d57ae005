#include "DngHelper.h"

#include "PlaneShuffle.h"

#include "DngBridgeStatus.h"
#include "Limits.h"

#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"
#include "TKString.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

using namespace DngBridgeStatus;
namespace Block = DngBlockStore::Block;

namespace {

constexpr unsigned short kTagXmp = 700;
constexpr unsigned short kTagPrivateData = 50740;
constexpr unsigned short kTagDNGVersion = 50706;
constexpr unsigned short kTypeByte = 1;
constexpr unsigned int kForeignOwnerAfterFlush = ImageCode::kForeignOwner;

constexpr std::uint32_t kLayoutRGB = DngBlockStore::FourCC('R', 'G', 'B', ' ');
constexpr std::uint32_t kLayoutUnknown = DngBlockStore::FourCC('U', 'N', 'K', 'N');

// The public thumbnail when the host gave none: readers want IFD 0 to hold
// an image, so a small grey square stands in.
constexpr unsigned int kPlaceholderSide = 16;
constexpr std::uint8_t kPlaceholderGrey = 0x80;

const char kUnknownModel[] = "unknown camera equipment";
const char kVelmoraOwner[] = "VELMORA"; // with its NUL: the container's own data

QString FilePath(const TKPath& path)
{
    const TKString text = path.GetFilePath();
    const char* utf8 = text.GetCString(1);
    return utf8 != nullptr ? QString::fromUtf8(utf8) : QString();
}

// The TIFF orientation of an image turned by `degrees` (counter-clockwise,
// whole degrees cut toward zero) on a sensor mounted at `sensor` degrees:
// the rule the plug-in's container road writes, so both roads agree.
EOrientation OrientationOf(double degrees, std::uint32_t sensor)
{
    const double whole = std::isnan(degrees) ? 0.0 : std::trunc(degrees);
    const std::int32_t turn = whole <= -2147483648.0 ? INT32_MIN
        : whole >= 2147483647.0                      ? INT32_MAX
                                                     : std::int32_t(whole);
    // Signed 32-bit arithmetic that wraps rather than overflows.
    return CTIFFImageExpansion::GetAbsoluteDNGOrientation(std::int32_t(sensor - std::uint32_t(turn)));
}

// The rotation a foreign file's Orientation tag stands for, clockwise.
int RotationOf(unsigned int orientation)
{
    switch (orientation) {
    case OrientationRightTop:
        return 90;
    case OrientationBottomRight:
        return 180;
    case OrientationLeftBottom:
        return 270;
    default:
        return 0;
    }
}

// A signed rational with a fixed denominator, clamped to what it can hold.
RATIONAL64 Rational(double value, std::int32_t denominator)
{
    const double scaled = std::round(value * denominator);
    const double limit = 2147483647.0;
    return {std::int32_t(std::clamp(scaled, -limit, limit)), denominator};
}

std::uint32_t CFALayoutOf(const QByteArray& pattern)
{
    if (pattern.size() != 4)
        return kLayoutUnknown;
    std::uint32_t code = 0;
    for (const char colour : pattern) {
        static const char letters[] = {'R', 'G', 'B'};
        if (std::uint8_t(colour) > 2)
            return kLayoutUnknown;
        code = code << 8 | std::uint8_t(letters[int(colour)]);
    }
    return code;
}

// The CFA colour indices of a Bayer layout code; false for another layout.
bool PatternOf(std::uint32_t layout, QByteArray& pattern)
{
    pattern.clear();
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char letter = char(layout >> shift);
        const int colour = letter == 'R' ? 0 : letter == 'G' ? 1 : letter == 'B' ? 2 : -1;
        if (colour < 0)
            return false;
        pattern.append(char(colour));
    }
    return pattern.count(char(1)) == 2 && pattern.count(char(0)) == 1;
}

void CopyText(char* destination, std::size_t capacity, const QByteArray& text)
{
    std::memset(destination, 0, capacity);
    const std::size_t bytes = std::min<std::size_t>(std::size_t(text.size()), capacity - 1);
    std::memcpy(destination, text.constData(), bytes);
}

QByteArray TextOf(const char* field, std::size_t capacity)
{
    return QByteArray(field, int(strnlen(field, capacity)));
}

template <typename T>
QList<T> Repeated(T value, int count)
{
    QList<T> list;
    for (int i = 0; i < count; ++i)
        list.append(value);
    return list;
}

template <typename Record>
void PutRecord(DngBlockStore::Blocks& blocks, std::uint32_t id, const Record& record)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    blocks[id].assign(bytes, bytes + sizeof(Record));
}

template <typename Record>
bool TakeRecord(const DngBlockStore::Blocks& blocks, std::uint32_t id, Record& record)
{
    const auto found = blocks.find(id);
    if (found == blocks.end() || found->second.size() != sizeof(Record))
        return false;
    std::memcpy(&record, found->second.data(), sizeof(Record));
    return true;
}

// How the public thumbnail's samples are stored: 8 bits in bytes, 9 to 16
// bits in 16-bit words (as the raw image), no depth given (files written
// before the depth was kept) as 8 bits; any other depth cannot be stored.
struct ThumbnailSamples
{
    unsigned short bits;
    unsigned int bytes;
};

ThumbnailSamples ThumbnailSamplesOf(unsigned int depth)
{
    if (depth <= 8)
        return {8, 1};
    if (depth <= 16)
        return {16, 2};
    return {0, 0};
}

QByteArray XmpPacket(const XMPMetaData& xmp, const OstranePrivateData& ostrane, bool hasOstrane)
{
    QByteArray body;
    if (xmp.temperatureTintPresent)
        body += "<crs:Temperature>" + QByteArray::number(xmp.temperature) + "</crs:Temperature><crs:Tint>"
            + QByteArray::number(xmp.tint) + "</crs:Tint>";
    if (hasOstrane && ostrane.ratingPresent)
        body += "<xmp:Rating>" + QByteArray::number(ostrane.rating) + "</xmp:Rating>";
    if (xmp.imageNamePresent) {
        const QByteArray name = QString::fromLatin1(TextOf(xmp.imageName, sizeof(xmp.imageName))).toHtmlEscaped().toUtf8();
        body += "<crs:RawFileName>" + name + "</crs:RawFileName>";
    }
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
           "xmlns:crs=\"http://ns.adobe.com/camera-raw-settings/1.0/\">"
        + body + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

} // namespace

DngHelper::DngHelper(const TKPath& path, DNGType type) : m_path(path), m_type(type)
{
    Classify();
}

DngHelper::~DngHelper() = default;

int DngHelper::Container(unsigned int code) const
{
    return code == 0 ? kOk : kContainerBase + int(code);
}

void DngHelper::Classify()
{
    const QString path = FilePath(m_path);
    if (path.isEmpty() || !QFile::exists(path))
        return;
    auto image = std::make_unique<CTIFFImageExpansion>();
    if (image->Open(path) != 0)
        return;
    unsigned short type = 0;
    void* data = nullptr;
    unsigned int count = 0;
    const bool hasPrivate = image->GetTag(0, kTagPrivateData, type, &data, count) == 0 && data != nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (hasPrivate && count >= sizeof(kVelmoraOwner) && std::memcmp(bytes, kVelmoraOwner, sizeof(kVelmoraOwner)) == 0)
        return;
    if (hasPrivate && type == kTypeByte) {
        DngBlockStore::Blocks blocks;
        const DngBlockStore::Decoded decoded = DngBlockStore::Decode(bytes, count, blocks);
        if (decoded == DngBlockStore::Decoded::kDamaged)
            return;
        if (decoded == DngBlockStore::Decoded::kOurs) {
            if (m_type != kDNGTypeOwn || !TakeRecord(blocks, Block::kPublic, m_public))
                return;
            m_public.array = nullptr;
            m_public.arrayCount = 0;
            m_hasOstrane = TakeRecord(blocks, Block::kOstrane, m_ostrane);
            m_hasMarlo65 = TakeRecord(blocks, Block::kMarlo65, m_marlo65);
            m_hasXmp = TakeRecord(blocks, Block::kXmp, m_xmp);
            for (const std::uint32_t id : {Block::kPublic, Block::kOstrane, Block::kMarlo65, Block::kXmp})
                blocks.erase(id);
            m_blocks = std::move(blocks);
            m_format = m_hasMarlo65 && !m_hasOstrane ? DngPrivateDataFormat::kMarlo65 : DngPrivateDataFormat::kOwn;
            m_image = std::move(image);
            m_rawIfd = m_image->IFDCount() > 1 ? 1 : 0;
            m_open = true;
            return;
        }
    }
    // Another maker's file: a DNG when IFD 0 carries a DNG version.
    if (m_type != kDNGTypeForeign || image->HasTag(0, kTagDNGVersion) != 0)
        return;
    m_image = std::move(image);
    m_open = true;
    m_format = DngPrivateDataFormat::kForeign;
    FillFromForeignTags();
}

// The public record of a foreign DNG, from its tags: the raw directory is
// the last full-resolution CFA or LinearRaw one.
void DngHelper::FillFromForeignTags()
{
    CTIFFImageExpansion& image = *m_image;
    using Op = CTIFFImageExpansion::EOperation;
    bool found = false;
    for (unsigned int i = 0; i < image.IFDCount(); ++i) {
        SSubfileType flags;
        EPhotometricInterpretation photometric = PhotometricRGB;
        if (image.SubfileType(Op::GET, i, &flags, nullptr) != 0 || flags.bReducedResolution || flags.bPage
            || flags.bTransparencyMask)
            continue;
        if (image.PhotometricInterpretation(Op::GET, i, &photometric, nullptr) == 0
            && (photometric == PhotometricCFA || photometric == PhotometricLinearRaw)) {
            m_rawIfd = i;
            found = true;
        }
    }
    QByteArray text;
    if (image.Make(Op::GET, 0, &text, nullptr) == 0)
        CopyText(m_public.make, sizeof(m_public.make), text.left(int(strnlen(text.constData(), size_t(text.size())))));
    text.clear();
    if (image.Model(Op::GET, 0, &text, nullptr) == 0)
        CopyText(m_public.cameraModel, sizeof(m_public.cameraModel),
                 text.left(int(strnlen(text.constData(), size_t(text.size())))));
    text.clear();
    if (image.Software(Op::GET, 0, &text, nullptr) == 0)
        CopyText(m_public.software, sizeof(m_public.software),
                 text.left(int(strnlen(text.constData(), size_t(text.size())))));
    EOrientation orientation = OrientationTopLeft;
    if (image.Orientation(Op::GET, 0, &orientation, nullptr) == 0)
        m_public.rotation = RotationOf(orientation);
    QList<RATIONAL64> matrix;
    if (image.ColorMatrix1(Op::GET, &matrix, nullptr) == 0 && matrix.size() == 9) {
        for (int i = 0; i < 9; ++i)
            m_public.cameraMatrix[i] = matrix[i].denominator != 0 ? double(matrix[i].numerator) / matrix[i].denominator : 0.0;
        m_public.cameraMatrixValid = 1;
    }
    QList<URATIONAL64> neutral;
    if (image.AsShotNeutral(Op::GET, &neutral, nullptr) == 0 && neutral.size() == 3)
        for (int i = 0; i < 3; ++i)
            m_public.balance[i] = neutral[i].numerator != 0 ? double(neutral[i].denominator) / neutral[i].numerator : 0.0;
    unsigned short iso = 0;
    if (image.ExifISOSpeedRatings(Op::GET, &iso, nullptr) == 0)
        m_public.isoSpeed = iso;
    URATIONAL64 value{0, 0};
    if (image.ExifExposureTime(Op::GET, &value, nullptr) == 0) {
        m_public.exposureTimeNom = value.numerator;
        m_public.exposureTimeDenom = value.denominator;
    }
    if (image.ExifFNumber(Op::GET, &value, nullptr) == 0) {
        m_public.fNumberNom = value.numerator;
        m_public.fNumberDenom = value.denominator;
    }
    if (!found)
        return;
    SSize extent;
    QList<unsigned short> bits;
    if (image.ImageSize(Op::GET, m_rawIfd, &extent, nullptr) != 0 || image.BitsPerSample(Op::GET, m_rawIfd, &bits, nullptr) != 0
        || bits.isEmpty() || std::uint64_t(extent.nWidth) * extent.nHeight > DngBridgeLimits::kMaxRawPixels)
        return;
    m_public.rawWidth = extent.nWidth;
    m_public.rawHeight = extent.nHeight;
    m_public.rawSampleBits = (bits.first() + 7u) / 8u * 8u;
    QList<unsigned int> white;
    if (image.WhiteLevel(Op::GET, m_rawIfd, &white, nullptr) == 0 && !white.isEmpty()) {
        unsigned int significant = 0;
        while (significant < 32 && (std::uint64_t(1) << significant) <= white.first())
            ++significant;
        m_public.rawBitsPerSample = significant;
    } else {
        m_public.rawBitsPerSample = bits.first();
    }
    QList<unsigned int> black;
    if (image.BlackLevel(Op::GET, m_rawIfd, &black, nullptr) == 0 && !black.isEmpty())
        m_public.blackLevel = black.first();
    EPhotometricInterpretation photometric = PhotometricCFA;
    image.PhotometricInterpretation(Op::GET, m_rawIfd, &photometric, nullptr);
    QByteArray pattern;
    m_public.rawLayout = photometric == PhotometricLinearRaw ? kLayoutRGB
        : image.CFAPattern(Op::GET, m_rawIfd, &pattern, nullptr) == 0 ? CFALayoutOf(pattern)
                                                                        : kLayoutUnknown;
    ECompression compression = CompressionNone;
    m_rawCompressed = image.Compression(Op::GET, m_rawIfd, &compression, nullptr) == 0 && compression != CompressionNone;
}

int DngHelper::CreateOstraneDNG()
{
    if (m_open)
        return kFileExists;
    const QString path = FilePath(m_path);
    if (path.isEmpty())
        return kBadParameter;
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL: the file is ours only if nobody made it first.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? kFileExists : kCreateFailed;
    ::close(fd);
    auto image = std::make_unique<CTIFFImageExpansion>();
    const unsigned int code = image->New(path, CTIFFImageExpansion::DNG);
    if (code != 0) {
        ::unlink(native.constData());
        return Container(code);
    }
    m_image = std::move(image);
    m_open = true;
    m_format = DngPrivateDataFormat::kOwn;
    m_rawIfd = 1;
    m_public = PublicData{};
    m_public.rawSampleBits = 16;
    return kOk;
}

int DngHelper::GetPublicData(PublicData& record) const
{
    if (!m_open)
        return kNotOpen;
    record = m_public;
    record.array = nullptr;
    record.arrayCount = 0;
    const auto thumbnail = m_blocks.find(Block::kPublicThumbnail);
    if (thumbnail != m_blocks.end() && !thumbnail->second.empty()) {
        record.array = new std::uint8_t[thumbnail->second.size()];
        std::memcpy(record.array, thumbnail->second.data(), thumbnail->second.size());
        record.arrayCount = std::uint32_t(thumbnail->second.size());
    }
    return kOk;
}

int DngHelper::GetOstranePrivateData(OstranePrivateData& record) const
{
    if (!HasOstranePrivateData())
        return kNoData;
    record = m_ostrane;
    return kOk;
}

int DngHelper::GetMarlo65PrivateData(Marlo65PrivateData& record) const
{
    if (!HasMarlo65PrivateData())
        return kNoData;
    record = m_marlo65;
    return kOk;
}

int DngHelper::GetXMPMetaData(XMPMetaData& record) const
{
    if (!HasXMPMetaDataData())
        return kNoData;
    record = m_xmp;
    return kOk;
}

PublicData* DngHelper::GetPublicData()
{
    return Writable() ? &m_public : nullptr;
}

OstranePrivateData* DngHelper::GetOstranePrivateData()
{
    return Writable() ? &m_ostrane : nullptr;
}

XMPMetaData* DngHelper::GetXMPMetaData()
{
    return Writable() ? &m_xmp : nullptr;
}

int DngHelper::SetOstranePrivateData(bool present)
{
    if (!Writable())
        return kReadOnly;
    m_hasOstrane = present;
    return kOk;
}

int DngHelper::SetXMPMetaDataData(bool present)
{
    if (!Writable())
        return kReadOnly;
    m_hasXmp = present;
    return kOk;
}

int DngHelper::SetPublicData()
{
    return Writable() ? kOk : kReadOnly;
}

std::uint64_t DngHelper::RawBytes() const
{
    const std::uint64_t samples = m_public.rawLayout == kLayoutRGB ? 3 : 1;
    return m_public.rawWidth * m_public.rawHeight * samples * 2;
}

int DngHelper::ReadImageData(void* buffer, std::uint64_t size)
{
    if (!m_open)
        return kNotOpen;
    if (buffer == nullptr || size == 0)
        return kBadParameter;
    if (m_rawChanged) {
        if (size < m_rawPending.size())
            return kBufferTooSmall;
        std::memcpy(buffer, m_rawPending.data(), m_rawPending.size());
        return kOk;
    }
    if (m_rawCompressed)
        return kCompressedRaw;
    using Op = CTIFFImageExpansion::EOperation;
    SStripData strips;
    if (m_image->StripData(Op::GET, m_rawIfd, &strips, nullptr) != 0)
        return kNoData;
    std::uint64_t stored = 0;
    for (const unsigned int bytes : strips.listStripByteCounts)
        stored += bytes;
    if (stored == 0 || stored != RawBytes())
        return kNoData;
    if (size < stored)
        return kBufferTooSmall;
    const bool planes = m_public.rawLayout == kLayoutRGB;
    LargeBuffer interleaved;
    if (planes && !interleaved.Resize(std::size_t(stored)))
        return kTooLarge;
    void* target = planes ? interleaved.data() : buffer;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int capacity = unsigned(stored);
    bool uncompressed = false;
    ECompression compression = CompressionNone;
    const unsigned int code =
        m_image->GetImageData(m_rawIfd, width, height, &target, capacity, true, uncompressed, compression, false);
    if (code != 0)
        return Container(code);
    if (planes) {
        // The file holds RGB interleaved; the host's block is three planes.
        PlaneShuffle::Split(reinterpret_cast<const std::uint16_t*>(interleaved.data()), std::size_t(stored / 6),
                            static_cast<std::uint16_t*>(buffer));
    }
    return kOk;
}

int DngHelper::WriteImageData(const void* buffer, std::uint64_t size)
{
    if (!m_open)
        return kNotOpen;
    if (!Writable())
        return kReadOnly;
    if (buffer == nullptr || size == 0)
        return kBadParameter;
    if (size > DngBridgeLimits::kMaxFileBytes)
        return kTooLarge;
    // Three planes are moved whole: a block of another size is refused here
    // rather than left to fail the flush of every other record.
    if (m_public.rawLayout == kLayoutRGB && size != RawBytes())
        return kRawSizeMismatch;
    if (!m_rawPending.Resize(std::size_t(size)))
        return kTooLarge;
    std::memcpy(m_rawPending.data(), buffer, std::size_t(size));
    m_rawChanged = true;
    return kOk;
}

int DngHelper::ReadBlock(std::uint32_t id, void* buffer, std::uint64_t size) const
{
    if (!m_open)
        return kNotOpen;
    if (buffer == nullptr || size == 0)
        return kBadParameter;
    const auto found = m_blocks.find(id);
    if (found == m_blocks.end())
        return kNoData;
    if (size < found->second.size())
        return kBufferTooSmall;
    std::memcpy(buffer, found->second.data(), found->second.size());
    return kOk;
}

int DngHelper::WriteBlock(std::uint32_t id, const void* buffer, std::uint64_t size)
{
    if (!m_open)
        return kNotOpen;
    if (!Writable())
        return kReadOnly;
    if (buffer == nullptr || size == 0)
        return kBadParameter;
    if (size > DngBridgeLimits::kMaxFileBytes)
        return kTooLarge;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    m_blocks[id].assign(bytes, bytes + size);
    NoteBlock(id, size);
    return kOk;
}

// Keeps the records' presence flags and sizes of a block in step with it;
// size 0 marks it removed.
void DngHelper::NoteBlock(std::uint32_t id, std::uint64_t size)
{
    const std::uint8_t present = size != 0 ? 1 : 0;
    switch (id) {
    case Block::kPreview:
        m_ostrane.previewDataPresent = present;
        m_ostrane.previewDataSize = size;
        break;
    case Block::kThumbnail:
        m_ostrane.thumbnailDataPresent = present;
        m_ostrane.thumbnailDataSize = size;
        break;
    case Block::kPublicThumbnail:
        m_public.thumbnailBlockSize = size;
        break;
    default:
        break;
    }
    // A stored profile's size lives in the private record, which therefore
    // counts as present from then on and is written with the file.
    struct ProfileFields
    {
        std::uint32_t id;
        std::uint8_t OstranePrivateData::*present;
        std::uint32_t OstranePrivateData::*size;
    };
    static constexpr ProfileFields kProfiles[] = {
        {Block::kCameraMatrix, &OstranePrivateData::cameraMatrixProfilePresent,
         &OstranePrivateData::cameraMatrixProfileSize},
        {Block::kCameraMultiCh, &OstranePrivateData::cameraMultiChProfilePresent,
         &OstranePrivateData::cameraMultiChProfileSize},
        {Block::kCameraICC, &OstranePrivateData::cameraICCProfilePresent, &OstranePrivateData::cameraICCProfileSize},
        {Block::kWorkspaceICC, &OstranePrivateData::workspaceICCProfilePresent,
         &OstranePrivateData::workspaceICCProfileSize},
    };
    for (const ProfileFields& profile : kProfiles) {
        if (profile.id != id)
            continue;
        m_ostrane.*profile.present = present;
        m_ostrane.*profile.size = std::uint32_t(size);
        if (present != 0)
            m_hasOstrane = true;
    }
}

int DngHelper::DeleteBlock(std::uint32_t id)
{
    if (!Writable())
        return kReadOnly;
    const bool removed = m_blocks.erase(id) != 0;
    NoteBlock(id, 0);
    return removed ? kOk : kNoData;
}

int DngHelper::ReadPreviewData(void* b, std::uint64_t s) const { return ReadBlock(Block::kPreview, b, s); }
int DngHelper::WritePreviewData(const void* b, std::uint64_t s) { return WriteBlock(Block::kPreview, b, s); }
int DngHelper::ReadThumbnailData(void* b, std::uint64_t s) const { return ReadBlock(Block::kThumbnail, b, s); }
int DngHelper::WriteThumbnailData(const void* b, std::uint64_t s) { return WriteBlock(Block::kThumbnail, b, s); }
int DngHelper::ReadPublicThumbnailData(void* b, std::uint64_t s) const { return ReadBlock(Block::kPublicThumbnail, b, s); }
int DngHelper::WritePublicThumbnailData(const void* b, std::uint64_t s) { return WriteBlock(Block::kPublicThumbnail, b, s); }
int DngHelper::ReadCameraICCProfile(void* b, std::uint64_t s) const { return ReadBlock(Block::kCameraICC, b, s); }
int DngHelper::WriteCameraICCProfile(const void* b, std::uint64_t s) { return WriteBlock(Block::kCameraICC, b, s); }
int DngHelper::ReadCameraMatrixProfile(void* b, std::uint64_t s) const { return ReadBlock(Block::kCameraMatrix, b, s); }
int DngHelper::WriteCameraMatrixProfile(const void* b, std::uint64_t s) { return WriteBlock(Block::kCameraMatrix, b, s); }
int DngHelper::ReadCameraMultiChProfile(void* b, std::uint64_t s) const { return ReadBlock(Block::kCameraMultiCh, b, s); }
int DngHelper::WriteCameraMultiChProfile(const void* b, std::uint64_t s) { return WriteBlock(Block::kCameraMultiCh, b, s); }
int DngHelper::ReadWorkspaceICCProfile(void* b, std::uint64_t s) const { return ReadBlock(Block::kWorkspaceICC, b, s); }
int DngHelper::WriteWorkspaceICCProfile(const void* b, std::uint64_t s) { return WriteBlock(Block::kWorkspaceICC, b, s); }
int DngHelper::DeleteCameraICCProfile() { return DeleteBlock(Block::kCameraICC); }
int DngHelper::DeleteCameraMatrixProfile() { return DeleteBlock(Block::kCameraMatrix); }
int DngHelper::DeleteCameraMultiChProfile() { return DeleteBlock(Block::kCameraMultiCh); }
int DngHelper::DeleteWorkspaceICCProfile() { return DeleteBlock(Block::kWorkspaceICC); }

// Tags of our layout: IFD 0 holds the public thumbnail and the file-wide
// tags, its child the raw image, tag 50740 the records and blocks.
unsigned int DngHelper::WriteTags()
{
    using Op = CTIFFImageExpansion::EOperation;
    CTIFFImageExpansion& image = *m_image;
    // The host's raw depth, the latest it gave, is the significant depth.
    if (m_ostrane.backBitsPerPixel >= 1 && m_ostrane.backBitsPerPixel <= 16)
        m_public.rawBitsPerSample = m_ostrane.backBitsPerPixel;
    const unsigned int bits =
        m_public.rawBitsPerSample >= 1 && m_public.rawBitsPerSample <= 16 ? m_public.rawBitsPerSample : 16;
    const bool linear = m_public.rawLayout == kLayoutRGB;

    QByteArray text = TextOf(m_public.make, sizeof(m_public.make));
    if (!text.isEmpty())
        image.Make(Op::SET, 0, &text, nullptr);
    // UniqueCameraModel is always written: the container's default carries
    // an embedded NUL that libtiff warns about.
    text = TextOf(m_public.cameraModel, sizeof(m_public.cameraModel));
    if (!text.isEmpty())
        image.Model(Op::SET, 0, &text, nullptr);
    else
        text = QByteArray(kUnknownModel);
    image.UniqueCameraModel(Op::SET, &text, nullptr);
    text = TextOf(m_public.software, sizeof(m_public.software));
    if (!text.isEmpty())
        image.Software(Op::SET, 0, &text, nullptr);

    const bool turned = m_hasOstrane && m_ostrane.orientationPresent;
    const std::uint32_t mounted = m_hasOstrane && m_ostrane.backPresent ? m_ostrane.backSensorRotation : 0;
    EOrientation orientation =
        OrientationOf(turned ? m_ostrane.orientationRotation : double(m_public.rotation), mounted);
    image.Orientation(Op::SET, 0, &orientation, nullptr);
    if (m_public.cameraMatrixValid) {
        QList<RATIONAL64> matrix;
        for (const double entry : m_public.cameraMatrix)
            matrix.append(Rational(entry, 10000));
        image.ColorMatrix1(Op::SET, &matrix, nullptr);
    }
    ECalibrationIlluminant d65 = IlluminantD65;
    image.CalibrationIlluminant1(Op::SET, &d65, nullptr);

    // As-shot neutral: the inverse of the effective balance gains, the
    // largest entry 1, as the container's colour balance writes it.
    const bool balanced = m_hasOstrane && m_ostrane.colorBalancePresent;
    std::uint32_t d[3] = {};
    for (int i = 0; i < 3; ++i) {
        const double gain = balanced ? m_ostrane.colorBalance[3 + i] - m_ostrane.colorBalance[i] : m_public.balance[i];
        d[i] = gain > 0 && gain < 42949.0 ? std::uint32_t(gain * 100000) : 0;
    }
    if (d[0] != 0 && d[1] != 0 && d[2] != 0) {
        const std::uint32_t m = std::min({d[0], d[1], d[2]});
        QList<URATIONAL64> neutral = {{m, d[0]}, {m, d[1]}, {m, d[2]}};
        image.AsShotNeutral(Op::SET, &neutral, nullptr);
    }

    // Baseline exposure: the developed sensitivity over the sensor's base
    // sensitivity times the capture's gains, in exposure steps.
    double gain = 1.0;
    if (m_hasOstrane && m_ostrane.acquisitionPresent) {
        if (m_ostrane.acquisitionAnalogGain > 0)
            gain = m_ostrane.acquisitionAnalogGain;
        if (m_ostrane.acquisitionDigitalGain > 0)
            gain *= m_ostrane.acquisitionDigitalGain;
    }
    const double sensor = m_hasOstrane && m_ostrane.backPresent ? double(m_ostrane.backSensorAsa) : 0.0;
    const double asa = m_hasOstrane && m_ostrane.sensitivityPresent && m_ostrane.sensitivityEnabled
        ? m_ostrane.sensitivityAsa
        : double(m_public.isoSpeed);
    RATIONAL64 exposure{0, 1};
    if (sensor > 0 && asa > 0)
        exposure = Rational(std::log2(asa / (gain * sensor)), 100);
    image.BaselineExposure(Op::SET, &exposure, nullptr);

    auto profile = m_blocks.find(Block::kCameraICC);
    if (profile != m_blocks.end()) {
        unsigned int bytes = unsigned(profile->second.size());
        image.AsShotICCProfile(Op::SET, profile->second.data(), &bytes);
    } else {
        image.DeleteTag(0, 50831);
    }
    QByteArray packet = XmpPacket(m_xmp, m_ostrane, m_hasOstrane);
    image.SetTag(0, kTagXmp, kTypeByte, packet.data(), unsigned(packet.size()));

    if (image.GetExifIFD() == nullptr) {
        const unsigned int added = image.AddExifIFD();
        if (added != 0)
            return added;
        QByteArray version("0230");
        image.ExifVersion(Op::SET, &version);
    }
    if (m_public.exposureTimeDenom != 0) {
        URATIONAL64 time{m_public.exposureTimeNom, m_public.exposureTimeDenom};
        image.ExifExposureTime(Op::SET, &time, nullptr);
    }
    if (m_public.fNumberDenom != 0) {
        URATIONAL64 number{m_public.fNumberNom, m_public.fNumberDenom};
        image.ExifFNumber(Op::SET, &number, nullptr);
    }
    if (m_public.isoSpeed != 0) {
        unsigned short iso = m_public.isoSpeed;
        image.ExifISOSpeedRatings(Op::SET, &iso, nullptr);
    }
    if (m_public.captureTime > 0) {
        // The capture time counts local wall-clock seconds as if they were
        // UTC: its UTC calendar fields are the wall-clock time Exif wants.
        const std::time_t seconds = std::time_t(m_public.captureTime >> 16);
        std::tm local{};
        char stamp[32] = {};
        if (gmtime_r(&seconds, &local) != nullptr && std::strftime(stamp, sizeof(stamp), "%Y:%m:%d %H:%M:%S", &local) != 0) {
            QByteArray when(stamp);
            image.ExifDateTimeOriginal(Op::SET, &when);
        }
    }

    // IFD 0's pixels: the public thumbnail as RGB of its depth when its block
    // fits its size, else the 8-bit placeholder.
    const ThumbnailSamples kept = ThumbnailSamplesOf(m_public.thumbnailBitsPerSample);
    const auto thumbnail = m_blocks.find(Block::kPublicThumbnail);
    const std::uint64_t thumbnailBytes =
        std::uint64_t(m_public.thumbnailWidth) * m_public.thumbnailHeight * 3 * kept.bytes;
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> interleaved;
    SSize side{kPlaceholderSide, kPlaceholderSide};
    unsigned short depth = 8;
    const std::uint8_t* pixels = nullptr;
    unsigned int pixelBytes = 0;
    if (thumbnail != m_blocks.end() && thumbnailBytes != 0 && thumbnail->second.size() == thumbnailBytes) {
        side = {m_public.thumbnailWidth, m_public.thumbnailHeight};
        depth = kept.bits;
        pixels = thumbnail->second.data();
        pixelBytes = unsigned(thumbnailBytes);
        if (m_public.thumbnailLayout == kLayoutRGB) {
            // Sent as three planes; IFD 0 is chunky RGB.
            interleaved.resize(thumbnail->second.size());
            const std::size_t count = std::size_t(thumbnailBytes / 3 / kept.bytes);
            if (kept.bytes == 2)
                PlaneShuffle::Interleave(reinterpret_cast<const std::uint16_t*>(pixels), count,
                                         reinterpret_cast<std::uint16_t*>(interleaved.data()));
            else
                PlaneShuffle::Interleave(pixels, count, interleaved.data());
            pixels = interleaved.data();
        }
    } else {
        grey.assign(std::size_t(kPlaceholderSide) * kPlaceholderSide * 3, kPlaceholderGrey);
        pixels = grey.data();
        pixelBytes = unsigned(grey.size());
    }
    image.ImageSize(Op::SET, 0, &side, nullptr);
    QList<unsigned short> thumbnailBits = Repeated<unsigned short>(depth, 3);
    image.BitsPerSample(Op::SET, 0, &thumbnailBits, nullptr);
    SStripData strip{side.nHeight, {0}, {pixelBytes}};
    image.StripData(Op::SET, 0, &strip, nullptr);
    unsigned int code = image.SetFarData(0, TiffTag::kStripOffsets, const_cast<std::uint8_t*>(pixels), pixelBytes, false, false);
    if (code != 0)
        return code;

    // The raw directory.
    SSize extent{unsigned(m_public.rawWidth), unsigned(m_public.rawHeight)};
    image.ImageSize(Op::SET, m_rawIfd, &extent, nullptr);
    unsigned short samples = linear ? 3 : 1;
    image.SamplesPerPixel(Op::SET, m_rawIfd, &samples, nullptr);
    QList<unsigned short> sampleBits = Repeated<unsigned short>(16, samples);
    image.BitsPerSample(Op::SET, m_rawIfd, &sampleBits, nullptr);
    EPhotometricInterpretation photometric = linear ? PhotometricLinearRaw : PhotometricCFA;
    image.PhotometricInterpretation(Op::SET, m_rawIfd, &photometric, nullptr);
    QByteArray pattern;
    if (!linear && PatternOf(m_public.rawLayout, pattern)) {
        image.CFAPattern(Op::SET, m_rawIfd, &pattern, nullptr);
    } else if (linear) {
        for (const unsigned short tag : {33421, 33422, 50710, 50711, 50733})
            image.DeleteTag(m_rawIfd, tag);
    }
    QList<unsigned int> black = Repeated<unsigned int>(m_public.blackLevel, samples);
    image.BlackLevel(Op::SET, m_rawIfd, &black, nullptr);
    QList<unsigned short> white = Repeated<unsigned short>(static_cast<unsigned short>((1u << bits) - 1), samples);
    image.WhiteLevel(Op::SET, m_rawIfd, &white, nullptr);
    SDefaultCropOrigin origin;
    image.DefaultCropOrigin(Op::SET, m_rawIfd, &origin, nullptr);
    SDefaultCropSize crop;
    crop.rHorizontal = {extent.nWidth, 1};
    crop.rVertical = {extent.nHeight, 1};
    image.DefaultCropSize(Op::SET, m_rawIfd, &crop, nullptr);
    SActiveArea area{0, 0, extent.nHeight, extent.nWidth};
    image.ActiveArea(Op::SET, m_rawIfd, &area, nullptr);

    // The records and blocks, after our owner text.
    DngBlockStore::Blocks blocks = m_blocks;
    PublicData stored = m_public;
    stored.array = nullptr;
    stored.arrayCount = 0;
    PutRecord(blocks, Block::kPublic, stored);
    if (m_hasOstrane)
        PutRecord(blocks, Block::kOstrane, m_ostrane);
    if (m_hasMarlo65)
        PutRecord(blocks, Block::kMarlo65, m_marlo65);
    if (m_hasXmp)
        PutRecord(blocks, Block::kXmp, m_xmp);
    std::vector<std::uint8_t> payload;
    if (!DngBlockStore::Encode(blocks, payload))
        return ~0u;
    return image.SetTag(0, kTagPrivateData, kTypeByte, payload.data(), unsigned(payload.size()));
}

int DngHelper::Flush()
{
    if (!m_open)
        return kNotOpen;
    if (!Writable())
        return kOk; // a foreign file is read only: nothing of ours to write
    if (m_rawChanged && m_rawPending.size() != RawBytes())
        return kRawSizeMismatch;
    const unsigned int tags = WriteTags();
    if (tags == ~0u)
        return kTooLarge;
    if (tags != 0)
        return Container(tags);

    using Op = CTIFFImageExpansion::EOperation;
    LargeBuffer interleaved;
    const std::uint8_t* raw = nullptr;
    if (m_rawChanged) {
        raw = m_rawPending.data();
        if (m_public.rawLayout == kLayoutRGB) {
            // The host's block is three planes; LinearRaw is interleaved.
            if (!interleaved.Resize(m_rawPending.size()))
                return kTooLarge;
            PlaneShuffle::Interleave(reinterpret_cast<const std::uint16_t*>(m_rawPending.data()),
                                     m_rawPending.size() / 6, reinterpret_cast<std::uint16_t*>(interleaved.data()));
            raw = interleaved.data();
        }
        const unsigned int bytes = unsigned(m_rawPending.size());
        SStripData strip{unsigned(m_public.rawHeight), {0}, {bytes}};
        m_image->StripData(Op::SET, m_rawIfd, &strip, nullptr);
        // The container writes straight from our buffer, without a copy.
        const unsigned int lent = m_image->LendFarData(m_rawIfd, TiffTag::kStripOffsets, raw, bytes);
        if (lent != 0)
            return Container(lent);
    }
    unsigned int flushed = m_image->Flush();
    // After writing, the container tries to load tag 50740 as its own
    // database and reports that it belongs to another owner: that is ours.
    if (flushed == kForeignOwnerAfterFlush)
        flushed = 0;
    if (raw != nullptr) {
        const unsigned int reclaimed = m_image->ReclaimFarData(m_rawIfd, TiffTag::kStripOffsets, raw);
        if (flushed == 0 && reclaimed == 0) {
            m_rawChanged = false;
            m_rawPending.Clear();
        } else if (flushed == 0) {
            flushed = reclaimed;
        }
    }
    return Container(flushed);
}
