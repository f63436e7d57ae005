// Raw image, preview, thumbnail, correction, blemish and image-name records
// on both roads: the container road's handlers here, the bridge road's
// DNGFile methods in DNGFileImage.cpp.
#include "DNGRecordTables.h"

#include "CImageOperator.h"
#include "DNGMetaText.h"
#include "PlaneShuffle.h"

#include <QString>

#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace RawFile {

namespace {

using Op = CTIFFImageExpansion::EOperation;

constexpr UInt32 kRGGB = Id("RGGB");
constexpr UInt32 kGRBG = Id("GRBG");
constexpr UInt32 kGBRG = Id("GBRG");
constexpr UInt32 kBGGR = Id("BGGR");
constexpr UInt32 kRGB = Id("RGB ");
constexpr UInt32 kGray = Id("Gray");
constexpr UInt32 kUnknown = Id("UNKN");
constexpr UInt32 kJPEG = Id("JPEG");

// TIFF tags looked at by presence.
constexpr unsigned short kTagWidth = 256;
constexpr unsigned short kTagLength = 257;
constexpr unsigned short kTagBits = 258;
constexpr unsigned short kTagCompression = 259;
constexpr unsigned short kTagPhotometric = 262;
constexpr unsigned short kTagStripOffsets = 273;
constexpr unsigned short kTagTileOffsets = 324;

// Private-data tables and entities.
const QString kRawBitsTable = QStringLiteral("CustomRawImageBitsPerSample1");
const QString kRawBitsEntity = QStringLiteral("1BitsPerSample");
const QString kPreviewInfo = QStringLiteral("PreviewImageInfo1");
const QString kThumbnailInfo = QStringLiteral("ThumbnailImageInfo1");
const QString kPreviewData = QStringLiteral("PreviewImageData1");
const QString kThumbnailData = QStringLiteral("ThumbnailImageData1");
const QString kImageDataEntity = QStringLiteral("1ImageData");
const QString kByteOrderEntity = QStringLiteral("1ByteOrder");
const QString kCorrectionTable = QStringLiteral("CorrectionMetaData1");
const QString kBlemishTable = QStringLiteral("BlemishData1");
const QString kBlemishEntity = QStringLiteral("BlemishData");
const QString kImageNameTable = QStringLiteral("ImageName1");
const QString cEntityName_Name = QStringLiteral("1Name");

// The private-data kind of a byte block.
constexpr unsigned long long kBlockKind = 3;

// The largest block the container's 32-bit strip sizes can describe.
constexpr UInt64 kMaxStripBytes = UINT_MAX;

// A LinearRaw pixel: three 16-bit samples.
constexpr UInt64 kPixelBytes = 3 * sizeof(std::uint16_t);

// The public thumbnail is always directory 0.
constexpr unsigned int kThumbnailDirectory = 0;

unsigned int ImageIdOf(QVPHandle handle)
{
    return static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(handle) & 0xFFFFFFFFu);
}

CTIFFImageExpansion* ImageOf(QVPHandle handle)
{
    return CSingleton<CImageOperator>::GetInstance()->GetImage(ImageIdOf(handle));
}

bool Has(CTIFFImageExpansion& image, unsigned int ifd, unsigned short tag)
{
    return image.HasTag(ifd, tag) == 0;
}

// The info records' check on the container road: version, payload, size.
int CheckInfo(const QVPData* record, UInt64 size = sizeof(RFPImageInfo))
{
    if (record->version != 1)
        return Status::kUnsupportedVersion;
    if (record->pData == nullptr)
        return Status::kBadParameter;
    if (record->length != size)
        return Status::kInvalidSize;
    return Status::kOk;
}

void ClearInfo(RFPImageInfo& info)
{
    info = RFPImageInfo{};
    info.layout = kUnknown;
}

UInt32 CompressionCode(ECompression compression)
{
    if (compression == CompressionJPEG)
        return kJPEG;
    return compression == CompressionNone ? 0 : kUnknown;
}

// The colour indices of a 2x2 Bayer code (R 0, G 1, B 2); false for any
// other code.
bool PatternOf(UInt32 layout, QByteArray& pattern)
{
    if (layout != kRGGB && layout != kGRBG && layout != kGBRG && layout != kBGGR)
        return false;
    pattern.clear();
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char letter = char((layout >> shift) & 0xFF);
        pattern.append(char(letter == 'R' ? 0 : letter == 'G' ? 1 : 2));
    }
    return true;
}

// A pattern of 3 or 4 entries as letters, the first in the top byte; a
// three-entry pattern ends in a blank.
UInt32 LayoutOf(const QByteArray& pattern)
{
    if (pattern.size() != 3 && pattern.size() != 4)
        return kUnknown;
    UInt32 code = pattern.size() == 3 ? UInt32(' ') : 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const auto index = static_cast<unsigned char>(pattern.at(i));
        const UInt32 letter = index == 0 ? 'R' : index == 1 ? 'G' : index == 2 ? 'B' : 0;
        code |= letter << (24 - 8 * i);
    }
    return code;
}

// Turns the bytes of each 16-bit sample.
void SwapSamples(void* data, UInt64 bytes)
{
    auto* samples = static_cast<std::uint8_t*>(data);
    for (UInt64 i = 0; i + 1 < bytes; i += 2)
        std::swap(samples[i], samples[i + 1]);
}

// The raw depth the host gave, from which the white level follows; 16383
// when it is unknown.
unsigned short WhiteLevelOf(CTIFFImageExpansion& image)
{
    unsigned short bits = 0;
    if (!image.GetDNGPrivateDataParameter(kRawBitsTable, kRawBitsEntity, bits) || bits < 1 || bits > 16)
        return 16383;
    return static_cast<unsigned short>((1u << bits) - 1);
}

// One container call as a record's steps see it: the image, the record and
// the raw image directory that Open chose.
struct Call
{
    CTIFFImageExpansion& image;
    QVPHandle handle;
    QVPData& record;
    unsigned int rawIfd;
};
using Step = int (*)(Call&);

// What a record does with each operation. A record kept as one private-data
// table answers HAS and DELETE by that table; others by their `has` step,
// and DELETE with 200. An info record's SET and GET first check version,
// payload and size (`recordSize`, 0 for records that check themselves).
struct RecordSteps
{
    const QString* table;
    Step has;
    Step set;
    Step get;
    UInt64 recordSize;
};

int Answer(const RecordSteps& steps, unsigned int operation, QVPHandle handle, QVPData* record)
{
    CTIFFImageExpansion* image = ImageOf(handle);
    if (image == nullptr)
        return Status::kBadParameter;
    Call call{*image, handle, *record, ContainerRawDirectory(handle)};
    switch (operation) {
    case kHas:
        if (steps.table != nullptr)
            return image->HasDNGPrivateData(*steps.table) ? Status::kOk : Status::kNoItem;
        return steps.has(call);
    case kDelete:
        if (steps.table == nullptr)
            return Status::kUnsupported;
        return image->DeleteDNGPrivateData(*steps.table) ? Status::kOk : Status::kNoItem;
    case kSet:
    case kGet: {
        if (steps.recordSize != 0) {
            const int checked = CheckInfo(record, steps.recordSize);
            if (checked != 0)
                return checked;
        }
        return (operation == kSet ? steps.set : steps.get)(call);
    }
    case kSize:
        return Status::kUnsupported;
    default:
        return Status::kOk;
    }
}

template <const RecordSteps& steps>
int Feature(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return Answer(steps, operation, handle, record);
}

RFPImageInfo& InfoOf(Call& call)
{
    return *static_cast<RFPImageInfo*>(call.record.pData);
}

// ---- raw image ----

int SetRawImageInfo(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const unsigned int ifd = call.rawIfd;
    const RFPImageInfo& info = InfoOf(call);
    image.SetDNGPrivateDataParameter(kRawBitsTable, kRawBitsEntity, static_cast<unsigned short>(info.bitsPerSample));
    const auto bits =
        static_cast<unsigned short>(info.bitsPerSample >= 9 && info.bitsPerSample <= 16 ? 16 : info.bitsPerSample);
    QByteArray pattern;
    if (PatternOf(info.layout, pattern)) {
        QList<unsigned short> depth = {bits};
        EPhotometricInterpretation cfa = PhotometricCFA;
        unsigned short samples = 1;
        SCFARepeatPatternDim repeat{2, 2};
        QByteArray planes("\x00\x01\x02", 3);
        unsigned short cfaLayout = 1;
        unsigned int split = 0;
        if (image.BitsPerSample(Op::SET, ifd, &depth, nullptr) != 0
            || image.PhotometricInterpretation(Op::SET, ifd, &cfa, nullptr) != 0
            || image.SamplesPerPixel(Op::SET, ifd, &samples, nullptr) != 0
            || image.CFARepeatPatternDim(Op::SET, ifd, &repeat, nullptr) != 0
            || image.CFAPattern(Op::SET, ifd, &pattern, nullptr) != 0
            || image.CFAPlaneColor(Op::SET, ifd, &planes, nullptr) != 0
            || image.CFALayout(Op::SET, ifd, &cfaLayout, nullptr) != 0
            || image.BayerGreenSplit(Op::SET, ifd, &split, nullptr) != 0)
            return Status::kUnableToSet;
    } else if (info.layout == kRGB) {
        QList<unsigned short> depth = {bits, bits, bits};
        EPhotometricInterpretation linear = PhotometricLinearRaw;
        unsigned short samples = 3;
        if (image.BitsPerSample(Op::SET, ifd, &depth, nullptr) != 0
            || image.PhotometricInterpretation(Op::SET, ifd, &linear, nullptr) != 0
            || image.SamplesPerPixel(Op::SET, ifd, &samples, nullptr) != 0)
            return Status::kUnableToSet;
        for (const unsigned short tag : {33421, 33422, 50710, 50711, 50733})
            image.DeleteTag(ifd, tag);
    } else if (info.layout == kGray) {
        return Status::kUnableToSet;
    }
    SSize size{info.width, info.height};
    ECompression compression = info.compression == kJPEG ? CompressionJPEG : CompressionNone;
    if (image.ImageSize(Op::SET, ifd, &size, nullptr) != 0 || image.Compression(Op::SET, ifd, &compression, nullptr) != 0)
        return Status::kUnableToSet;
    return Status::kOk;
}

int GetRawImageInfo(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const unsigned int ifd = call.rawIfd;
    RFPImageInfo& info = InfoOf(call);
    ClearInfo(info);
    SSize size;
    if (image.ImageSize(Op::GET, ifd, &size, nullptr) != 0)
        return Status::kUnableToGet;
    unsigned short stored = 0;
    if (image.GetDNGPrivateDataParameter(kRawBitsTable, kRawBitsEntity, stored)) {
        info.bitsPerSample = stored;
    } else {
        QList<unsigned short> depth;
        if (image.BitsPerSample(Op::GET, ifd, &depth, nullptr) != 0)
            return Status::kUnableToGet;
        info.bitsPerSample = depth.size() == 1 ? depth.first() : 0;
    }
    ECompression compression = CompressionNone;
    EPhotometricInterpretation photometric = PhotometricCFA;
    if (image.Compression(Op::GET, ifd, &compression, nullptr) != 0
        || image.PhotometricInterpretation(Op::GET, ifd, &photometric, nullptr) != 0)
        return Status::kUnableToGet;
    if (photometric == PhotometricCFA) {
        QByteArray pattern;
        if (image.CFAPattern(Op::GET, ifd, &pattern, nullptr) != 0)
            return Status::kUnableToGet;
        info.layout = LayoutOf(pattern);
    } else {
        info.layout = kRGB;
    }
    info.width = size.nWidth;
    info.height = size.nHeight;
    info.compression = CompressionCode(compression);
    return Status::kOk;
}

int HasRawImageInfo(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const unsigned int ifd = call.rawIfd;
    if (!Has(image, ifd, kTagWidth) || !Has(image, ifd, kTagLength) || !Has(image, ifd, kTagCompression)
        || !(image.HasDNGPrivateData(kRawBitsTable) || Has(image, ifd, kTagBits)))
        return Status::kNoItem;
    EPhotometricInterpretation photometric = PhotometricCFA;
    if (image.PhotometricInterpretation(Op::GET, ifd, &photometric, nullptr) != 0)
        return Status::kUnableToGet;
    if (photometric == PhotometricCFA && image.CFAPattern(Op::HAS, ifd, nullptr, nullptr) != 0)
        return Status::kNoItem;
    return Status::kOk;
}

const RecordSteps kRawImageInfo{nullptr, HasRawImageInfo, SetRawImageInfo, GetRawImageInfo, sizeof(RFPImageInfo)};

// The photometric interpretation of the raw directory, CFA when the tag is
// absent; false when it is there but cannot be read.
bool RawPhotometric(CTIFFImageExpansion& image, unsigned int ifd, EPhotometricInterpretation& photometric)
{
    photometric = PhotometricCFA;
    if (!Has(image, ifd, kTagPhotometric))
        return true;
    return image.PhotometricInterpretation(Op::GET, ifd, &photometric, nullptr) == 0;
}

// A LinearRaw block holds exactly three planes of width x height 16-bit
// samples: anything else would be read or written past one of its ends.
bool IsThreePlanes(CTIFFImageExpansion& image, unsigned int ifd, UInt64 bytes)
{
    SSize size;
    if (image.ImageSize(Op::GET, ifd, &size, nullptr) != 0)
        return false;
    return bytes % kPixelBytes == 0 && bytes / kPixelBytes == UInt64(size.nWidth) * size.nHeight;
}

int SetRawImageData(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const unsigned int ifd = call.rawIfd;
    const QVPData& record = call.record;
    if (record.index != 0)
        return Status::kOk;
    if (record.pData == nullptr || record.length < 2 || record.length > kMaxStripBytes)
        return Status::kUnableToSet;
    SSize size;
    const unsigned int sized = image.ImageSize(Op::GET, ifd, &size, nullptr);
    if (sized != 0)
        return int(sized);
    SDefaultCropSize crop;
    crop.rHorizontal = {size.nWidth, 1};
    crop.rVertical = {size.nHeight, 1};
    SActiveArea area{0, 0, size.nHeight, size.nWidth};
    if (image.DefaultCropSize(Op::SET, ifd, &crop, nullptr) != 0 || image.ActiveArea(Op::SET, ifd, &area, nullptr) != 0)
        return Status::kUnableToSet;
    ECompression compression = CompressionNone;
    if (Has(image, ifd, kTagCompression) && image.Compression(Op::GET, ifd, &compression, nullptr) != 0)
        return Status::kUnableToGet;
    EPhotometricInterpretation photometric = PhotometricCFA;
    if (!RawPhotometric(image, ifd, photometric))
        return Status::kOk;
    const auto bytes = static_cast<unsigned int>(record.length);
    bool swapped = false;
    if (photometric == PhotometricCFA)
        return image.SetImageData(ifd, size.nWidth, size.nHeight, record.pData, bytes, compression, swapped) == 0
            ? Status::kOk
            : Status::kUnableToSet;
    if (photometric != PhotometricLinearRaw)
        return Status::kOk;
    if (!IsThreePlanes(image, ifd, record.length))
        return Status::kUnableToSet;
    // Every sample is written by the shuffle: no need to clear the block.
    const std::unique_ptr<std::uint16_t[]> triples(new std::uint16_t[record.length / sizeof(std::uint16_t)]);
    PlaneShuffle::Interleave(static_cast<const std::uint16_t*>(record.pData), record.length / kPixelBytes, triples.get());
    return image.SetImageData(ifd, size.nWidth, size.nHeight, triples.get(), bytes, compression, swapped) == 0
        ? Status::kOk
        : Status::kUnableToSet;
}

int GetRawImageData(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const unsigned int ifd = call.rawIfd;
    const QVPData& record = call.record;
    if (record.index != 0)
        return Status::kUnableToGet;
    EPhotometricInterpretation photometric = PhotometricCFA;
    if (!RawPhotometric(image, ifd, photometric))
        return Status::kUnableToGet;
    // The container counts in 32 bits; a larger payload is read into its
    // first 4 GiB, which is all a strip can hold.
    unsigned int capacity = static_cast<unsigned int>(record.length < kMaxStripBytes ? record.length : kMaxStripBytes);
    unsigned int width = 0;
    unsigned int height = 0;
    bool uncompressed = false;
    ECompression compression = CompressionNone;
    if (photometric == PhotometricCFA) {
        void* target = record.pData;
        return image.GetImageData(ifd, width, height, &target, capacity, true, uncompressed, compression, false) == 0
            ? Status::kOk
            : Status::kUnableToGet;
    }
    if (photometric != PhotometricLinearRaw || !IsThreePlanes(image, ifd, record.length))
        return Status::kUnableToGet;
    // Cleared: a damaged file's strips may hold fewer bytes than the image.
    const std::unique_ptr<std::uint16_t[]> triples(new std::uint16_t[record.length / sizeof(std::uint16_t)]());
    void* target = triples.get();
    if (image.GetImageData(ifd, width, height, &target, capacity, true, uncompressed, compression, false) != 0)
        return Status::kUnableToGet;
    PlaneShuffle::Split(triples.get(), record.length / kPixelBytes, static_cast<std::uint16_t*>(record.pData));
    return uncompressed ? Status::kOk : Status::kUnableToGet;
}

// Pixels in strips or tiles, with their size and compression.
int HasPixels(CTIFFImageExpansion& image, unsigned int ifd)
{
    return Has(image, ifd, kTagWidth) && Has(image, ifd, kTagLength) && Has(image, ifd, kTagCompression)
            && (Has(image, ifd, kTagStripOffsets) || Has(image, ifd, kTagTileOffsets))
        ? Status::kOk
        : Status::kNoItem;
}

int HasRawImageData(Call& call)
{
    return HasPixels(call.image, call.rawIfd);
}

const RecordSteps kRawImageData{nullptr, HasRawImageData, SetRawImageData, GetRawImageData, 0};

// ---- preview and thumbnail ----

struct Pixmap
{
    const QString& info;
    const QString& data;
    bool checked;   // the info SET and GET stop at the first failure and report it
    bool byteOrder; // the data carries "1ByteOrder" and may be swapped
};

const Pixmap kPreview{kPreviewInfo, kPreviewData, true, true};
const Pixmap kThumbnail{kThumbnailInfo, kThumbnailData, false, false};

// The five entities of an info table, in the order they are written and
// read.
template <typename Visit>
void EachPixmapField(RFPImageInfo& info, Visit visit)
{
    auto layout = static_cast<int>(info.layout);
    auto compression = static_cast<int>(info.compression);
    visit(QStringLiteral("1ImageType"), layout) && visit(QStringLiteral("1DimX"), info.width)
        && visit(QStringLiteral("1DimY"), info.height) && visit(QStringLiteral("1Compression"), compression)
        && visit(QStringLiteral("1BitsPerPixel"), info.bitsPerSample);
    info.layout = UInt32(layout);
    info.compression = UInt32(compression);
}

// The preview stops at its first failing write or missing entity; the
// thumbnail makes every write and read and reports none.
template <const Pixmap& pixmap>
int SetPixmapInfo(Call& call)
{
    RFPImageInfo info = InfoOf(call);
    bool written = true;
    EachPixmapField(info, [&](const QString& entity, auto& value) {
        written = call.image.SetDNGPrivateDataParameter(pixmap.info, entity, value) && written;
        return written || !pixmap.checked;
    });
    return written || !pixmap.checked ? Status::kOk : Status::kUnableToSet;
}

template <const Pixmap& pixmap>
int GetPixmapInfo(Call& call)
{
    RFPImageInfo& info = InfoOf(call);
    ClearInfo(info);
    bool read = true;
    EachPixmapField(info, [&](const QString& entity, auto& value) {
        auto stored = value;
        if (call.image.GetDNGPrivateDataParameter(pixmap.info, entity, stored))
            value = stored;
        else
            read = false;
        return read || !pixmap.checked;
    });
    return read || !pixmap.checked ? Status::kOk : Status::kUnableToGet;
}

// Whether a preview read back must have its 16-bit samples swapped.
bool PreviewNeedsSwap(CTIFFImageExpansion& image)
{
    unsigned int bits = 0;
    if (!image.GetDNGPrivateDataParameter(kPreviewInfo, QStringLiteral("1BitsPerPixel"), bits) || bits < 9 || bits > 16)
        return false;
    bool machineOrder = false;
    if (image.GetDNGPrivateDataParameter(kPreviewData, kByteOrderEntity, machineOrder))
        return !machineOrder;
    bool differs = false;
    return image.DataMustBeSwaped(differs) == 0 && differs;
}

template <const Pixmap& pixmap>
int SetPixmapData(Call& call)
{
    const QVPData& record = call.record;
    if (record.version != 1)
        return Status::kUnsupportedVersion;
    if (record.pData == nullptr || record.length < 2)
        return Status::kOk;
    if (pixmap.byteOrder && !call.image.SetDNGPrivateDataParameter(pixmap.data, kByteOrderEntity, true))
        return Status::kUnableToSet;
    return call.image.SetDNGPrivateDataParameter(pixmap.data, kImageDataEntity, kBlockKind, record.pData, record.length)
        ? Status::kOk
        : Status::kUnableToSet;
}

template <const Pixmap& pixmap>
int GetPixmapData(Call& call)
{
    const QVPData& record = call.record;
    if (record.version != 1)
        return Status::kUnsupportedVersion;
    if (record.pData == nullptr
        || !call.image.GetDNGPrivateDataParameterBestMatchUnbuffered(pixmap.data, kImageDataEntity, record.pData,
                                                                     record.length))
        return Status::kUnableToGet;
    if (pixmap.byteOrder && PreviewNeedsSwap(call.image))
        SwapSamples(record.pData, record.length);
    return Status::kOk;
}

const RecordSteps kPreviewImageInfo{&kPreviewInfo, nullptr, SetPixmapInfo<kPreview>, GetPixmapInfo<kPreview>,
                                    sizeof(RFPImageInfo)};
const RecordSteps kThumbnailImageInfo{&kThumbnailInfo, nullptr, SetPixmapInfo<kThumbnail>, GetPixmapInfo<kThumbnail>,
                                      sizeof(RFPImageInfo)};
const RecordSteps kPreviewImageData{&kPreviewData, nullptr, SetPixmapData<kPreview>, GetPixmapData<kPreview>, 0};
const RecordSteps kThumbnailImageData{&kThumbnailData, nullptr, SetPixmapData<kThumbnail>, GetPixmapData<kThumbnail>,
                                      0};

// ---- public thumbnail (directory 0) ----

// "Gray" is one sample per pixel, black at 0; "RGB " is three planes, kept
// as such (PlanarConfiguration 2) until the data arrives and is interleaved;
// any other layout is chunky RGB.
int SetPublicThumbnailInfo(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const RFPImageInfo& info = InfoOf(call);
    const unsigned int ifd = kThumbnailDirectory;
    const bool gray = info.layout == kGray;
    const auto bits = static_cast<unsigned short>(info.bitsPerSample);
    SSize size{info.width, info.height};
    ECompression compression = info.compression == kJPEG ? CompressionJPEG : CompressionNone;
    QList<unsigned short> depth = gray ? QList<unsigned short>{bits} : QList<unsigned short>{bits, bits, bits};
    EPhotometricInterpretation photometric = gray ? PhotometricMinIsBlack : PhotometricRGB;
    unsigned short samples = gray ? 1 : 3;
    EPlanarConfiguration planar = info.layout == kRGB ? PlanarSeparate : PlanarChunky;
    if (image.ImageSize(Op::SET, ifd, &size, nullptr) != 0 || image.Compression(Op::SET, ifd, &compression, nullptr) != 0
        || image.BitsPerSample(Op::SET, ifd, &depth, nullptr) != 0
        || image.PhotometricInterpretation(Op::SET, ifd, &photometric, nullptr) != 0
        || image.SamplesPerPixel(Op::SET, ifd, &samples, nullptr) != 0
        || image.PlanarConfiguration(Op::SET, ifd, &planar, nullptr) != 0)
        return Status::kUnableToSet;
    return Status::kOk;
}

int GetPublicThumbnailInfo(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    RFPImageInfo& info = InfoOf(call);
    const unsigned int ifd = kThumbnailDirectory;
    ClearInfo(info);
    SSize size;
    QList<unsigned short> depth;
    ECompression compression = CompressionNone;
    EPhotometricInterpretation photometric = PhotometricRGB;
    if (image.ImageSize(Op::GET, ifd, &size, nullptr) != 0 || image.BitsPerSample(Op::GET, ifd, &depth, nullptr) != 0
        || image.Compression(Op::GET, ifd, &compression, nullptr) != 0
        || image.PhotometricInterpretation(Op::GET, ifd, &photometric, nullptr) != 0)
        return Status::kUnableToGet;
    info.width = size.nWidth;
    info.height = size.nHeight;
    info.bitsPerSample = depth.isEmpty() ? 0 : depth.first();
    info.layout = photometric == PhotometricRGB                                                   ? kRGB
        : photometric == PhotometricMinIsWhite || photometric == PhotometricMinIsBlack ? kGray
                                                                                       : kUnknown;
    info.compression = CompressionCode(compression);
    return Status::kOk;
}

int HasPublicThumbnailInfo(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const unsigned int ifd = kThumbnailDirectory;
    return Has(image, ifd, kTagWidth) && Has(image, ifd, kTagLength) && Has(image, ifd, kTagBits)
            && Has(image, ifd, kTagCompression) && Has(image, ifd, kTagPhotometric)
        ? Status::kOk
        : Status::kNoItem;
}

const RecordSteps kPublicThumbnailImageInfo{nullptr, HasPublicThumbnailInfo, SetPublicThumbnailInfo,
                                            GetPublicThumbnailInfo, sizeof(RFPImageInfo)};

// Stores the thumbnail's pixels in directory 0; three planes announced by
// the info record are interleaved first, so that every reader sees chunky
// RGB.
int SetPublicThumbnailData(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const QVPData& record = call.record;
    const unsigned int ifd = kThumbnailDirectory;
    if (record.version != 1)
        return Status::kUnsupportedVersion;
    if (record.pData == nullptr || record.length < 2)
        return Status::kOk;
    if (record.length > kMaxStripBytes)
        return Status::kUnableToSet;
    SSize size;
    ECompression compression = CompressionNone;
    if (image.ImageSize(Op::GET, ifd, &size, nullptr) != 0
        || (Has(image, ifd, kTagCompression) && image.Compression(Op::GET, ifd, &compression, nullptr) != 0))
        return Status::kUnableToSet;
    EPlanarConfiguration planar = PlanarChunky;
    const bool planes = Has(image, ifd, 284) && image.PlanarConfiguration(Op::GET, ifd, &planar, nullptr) == 0
        && planar == PlanarSeparate;
    void* pixels = record.pData;
    std::vector<std::uint8_t> chunky;
    if (planes) {
        QList<unsigned short> depth;
        image.BitsPerSample(Op::GET, ifd, &depth, nullptr);
        const UInt64 sampleBytes = !depth.isEmpty() && depth.first() > 8 ? 2 : 1;
        const UInt64 pixelCount = record.length / (3 * sampleBytes);
        if (compression != CompressionNone || record.length % (3 * sampleBytes) != 0
            || pixelCount != UInt64(size.nWidth) * size.nHeight)
            return Status::kUnableToSet;
        chunky.resize(record.length);
        if (sampleBytes == 2)
            PlaneShuffle::Interleave(static_cast<const std::uint16_t*>(record.pData), pixelCount,
                                     reinterpret_cast<std::uint16_t*>(chunky.data()));
        else
            PlaneShuffle::Interleave(static_cast<const std::uint8_t*>(record.pData), pixelCount, chunky.data());
        pixels = chunky.data();
    }
    bool swapped = false;
    if (image.SetImageData(ifd, size.nWidth, size.nHeight, pixels, static_cast<unsigned int>(record.length), compression,
                           swapped)
        != 0)
        return Status::kUnableToSet;
    if (planes) {
        EPlanarConfiguration interleaved = PlanarChunky;
        image.PlanarConfiguration(Op::SET, ifd, &interleaved, nullptr);
    }
    return Status::kOk;
}

int HasPublicThumbnailData(Call& call)
{
    return HasPixels(call.image, kThumbnailDirectory);
}

// The block cannot be read back on this road.
int GetPublicThumbnailData(Call& call)
{
    return call.record.version != 1 ? Status::kUnsupportedVersion : Status::kUnsupported;
}

const RecordSteps kPublicThumbnailImageData{nullptr, HasPublicThumbnailData, SetPublicThumbnailData,
                                            GetPublicThumbnailData, 0};

// ---- correction ----

// The record's fields after BlackOffset, each with its entity, in record
// order.
template <typename Visit>
void EachCorrectionField(RFPCorrectionMetaData& record, Visit visit)
{
    visit(QStringLiteral("1NumBlackOffsetImages"), record.NumBlackOffsetImages);
    visit(QStringLiteral("1NumBlackRefImages"), record.NumBlackRefImages);
    visit(QStringLiteral("1BlackOffsetRange1"), record.BlackOffsetRange1);
    visit(QStringLiteral("1BlackOffsetRange2"), record.BlackOffsetRange2);
    visit(QStringLiteral("1BlackRefRange1"), record.BlackRefRange1);
    visit(QStringLiteral("1BlackRefRange2"), record.BlackRefRange2);
    visit(QStringLiteral("1Reserved"), record.Reserved);
    visit(QStringLiteral("1BlackOffsetIntegrationTime"), record.BlackOffsetIntegrationTime);
    visit(QStringLiteral("1BlackRefIntegrationTime"), record.BlackRefIntegrationTime);
    visit(QStringLiteral("1BlackOffsetAge"), record.BlackOffsetAge);
    visit(QStringLiteral("1BlackRefAge"), record.BlackRefAge);
    visit(QStringLiteral("1RawDataIsBalanced"), record.RawDataIsBalanced);
    visit(QStringLiteral("1MultishotCorrectionApplied"), record.MultishotCorrectionApplied);
    visit(QStringLiteral("1Reserved1"), record.Reserved1);
    // Kept as 16 bits: the low half of the record's field.
    auto reserved2 = static_cast<unsigned short>(record.Reserved2);
    visit(QStringLiteral("1Reserved2"), reserved2);
    record.Reserved2 = reserved2;
    visit(QStringLiteral("1BlinkerFilterTimeThreshold"), record.BlinkerFilterTimeThreshold);
    visit(QStringLiteral("1Temperature"), record.Temperature);
    visit(QStringLiteral("1TemperatureBlackOffset"), record.TemperatureBlackOffset);
    visit(QStringLiteral("1TemperatureBlackRef"), record.TemperatureBlackRef);
}

int SetCorrection(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const unsigned int ifd = call.rawIfd;
    RFPCorrectionMetaData record = *static_cast<const RFPCorrectionMetaData*>(call.record.pData);
    EPhotometricInterpretation photometric = PhotometricCFA;
    if (image.PhotometricInterpretation(Op::GET, ifd, &photometric, nullptr) == 0
        && (photometric == PhotometricLinearRaw || photometric == PhotometricCFA)) {
        const int count = photometric == PhotometricLinearRaw ? 3 : 1;
        const unsigned short white = WhiteLevelOf(image);
        QList<unsigned int> blacks;
        QList<unsigned short> whites;
        for (int i = 0; i < count; ++i) {
            blacks.append(record.BlackOffset);
            whites.append(white);
        }
        image.BlackLevel(Op::SET, ifd, &blacks, nullptr);
        image.WhiteLevel(Op::SET, ifd, &whites, nullptr);
    }
    EachCorrectionField(record, [&](const QString& entity, auto& value) {
        image.SetDNGPrivateDataParameter(kCorrectionTable, entity, value);
    });
    return Status::kOk;
}

int GetCorrection(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const unsigned int ifd = call.rawIfd;
    auto& record = *static_cast<RFPCorrectionMetaData*>(call.record.pData);
    record = RFPCorrectionMetaData{};
    QList<unsigned int> blacks;
    int fallback = 0;
    if (image.BlackLevel(Op::GET, ifd, &blacks, nullptr) == 0 && !blacks.isEmpty())
        record.BlackOffset = blacks.first();
    else if (image.GetDNGPrivateDataParameter(kCorrectionTable, QStringLiteral("1BlackOffset"), fallback))
        record.BlackOffset = UInt32(fallback);
    EachCorrectionField(record, [&](const QString& entity, auto& value) {
        auto read = value;
        if (image.GetDNGPrivateDataParameter(kCorrectionTable, entity, read))
            value = read;
    });
    return Status::kOk;
}

const RecordSteps kCorrectionMetaData{&kCorrectionTable, nullptr, SetCorrection, GetCorrection,
                                      sizeof(RFPCorrectionMetaData)};

// ---- blemish data ----

// Each open image's blemish bytes: a GET hands out a pointer into them,
// valid until the next blemish call on the image or its Close.
struct BlemishBuffers
{
    std::mutex mutex;
    std::map<unsigned int, std::vector<std::uint8_t>> byImage;
};

BlemishBuffers& Blemishes()
{
    static BlemishBuffers buffers;
    return buffers;
}

int SetBlemish(Call& call)
{
    const QVPData& record = call.record;
    if (record.version != 1)
        return Status::kUnsupportedVersion;
    if (record.pData == nullptr)
        return Status::kBadParameter;
    if (record.length < kBlemishMinBytes || record.length > kBlemishMaxBytes)
        return Status::kInvalidSize;
    const std::lock_guard<std::mutex> hold(Blemishes().mutex);
    std::vector<std::uint8_t>& buffer = Blemishes().byImage[ImageIdOf(call.handle)];
    const auto* bytes = static_cast<const std::uint8_t*>(record.pData);
    buffer.assign(bytes, bytes + record.length);
    return call.image.SetDNGPrivateDataParameter(kBlemishTable, kBlemishEntity, kBlockKind, buffer.data(),
                                                 buffer.size())
        ? Status::kOk
        : Status::kUnableToSet;
}

int GetBlemish(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    QVPData& record = call.record;
    if (record.version != 1)
        return Status::kUnsupportedVersion;
    const std::lock_guard<std::mutex> hold(Blemishes().mutex);
    std::vector<std::uint8_t>& buffer = Blemishes().byImage[ImageIdOf(call.handle)];
    buffer.clear();
    unsigned long long size = 0;
    // A stored block outside the accepted lengths is another writer's or
    // damaged; it is not handed out.
    const bool read = image.GetDNGPrivateDataParameterSize(kBlemishTable, kBlemishEntity, size)
        && size >= kBlemishMinBytes && size <= kBlemishMaxBytes && (buffer.resize(size), true)
        && image.GetDNGPrivateDataParameterBestMatchUnbuffered(kBlemishTable, kBlemishEntity, buffer.data(), size);
    if (!read) {
        buffer.clear();
        record.pData = nullptr;
        record.length = 0;
        return Status::kUnableToGet;
    }
    record.pData = buffer.data();
    record.length = buffer.size();
    return Status::kOk;
}

const RecordSteps kBlemishData{&kBlemishTable, nullptr, SetBlemish, GetBlemish, 0};

// ---- image name ----

int SetImageName(Call& call)
{
    CTIFFImageExpansion& image = call.image;
    const auto& name = *static_cast<const RFPString*>(call.record.pData);
    if (name.count > kPIStringCapacity)
        return Status::kInvalidSize;
    QString text = TextOf(name);
    if (text.isEmpty()) {
        image.SetDNGPrivateDataParameter(kImageNameTable, cEntityName_Name, QStringLiteral(" "));
        return Status::kOk;
    }
    image.SetDNGPrivateDataParameter(kImageNameTable, cEntityName_Name, text);
    image.XMP_crsRawFileName(true, text);
    return Status::kOk;
}

int GetImageName(Call& call)
{
    auto& name = *static_cast<RFPString*>(call.record.pData);
    QString text;
    // No name, and the stored " " of an empty one, read as an empty record.
    if (!call.image.GetDNGPrivateDataParameter(kImageNameTable, cEntityName_Name, text) || text == QStringLiteral(" "))
        text.clear();
    PutText(text, name);
    return Status::kOk;
}

const RecordSteps kImageName{&kImageNameTable, nullptr, SetImageName, GetImageName, kImageNameBytes};

// The container road's record handlers.
constexpr FeatureHandler FeatureRawImageInfo = &Feature<kRawImageInfo>;
constexpr FeatureHandler FeatureRawImageData = &Feature<kRawImageData>;
constexpr FeatureHandler FeaturePreviewImageInfo = &Feature<kPreviewImageInfo>;
constexpr FeatureHandler FeaturePreviewImageData = &Feature<kPreviewImageData>;
constexpr FeatureHandler FeatureThumbnailImageInfo = &Feature<kThumbnailImageInfo>;
constexpr FeatureHandler FeatureThumbnailImageData = &Feature<kThumbnailImageData>;
constexpr FeatureHandler FeaturePublicThumbnailImageInfo = &Feature<kPublicThumbnailImageInfo>;
constexpr FeatureHandler FeaturePublicThumbnailImageData = &Feature<kPublicThumbnailImageData>;
constexpr FeatureHandler FeatureCorrectionMetaData = &Feature<kCorrectionMetaData>;
constexpr FeatureHandler FeatureBlemishData = &Feature<kBlemishData>;
constexpr FeatureHandler FeatureImageName = &Feature<kImageName>;

} // namespace

void ImageRecordsClosed(unsigned int image)
{
    const std::lock_guard<std::mutex> hold(Blemishes().mutex);
    Blemishes().byImage.erase(image);
}

const std::vector<ContainerRecord>& ImageContainerRecords()
{
    static const std::vector<ContainerRecord> table = {
        {Id("RawI"), FeatureRawImageInfo},
        {Id("RawD"), FeatureRawImageData},
        {Id("PrvI"), FeaturePreviewImageInfo},
        {Id("PrvD"), FeaturePreviewImageData},
        {Id("TmbI"), FeatureThumbnailImageInfo},
        {Id("TmbD"), FeatureThumbnailImageData},
        {Id("PTbI"), FeaturePublicThumbnailImageInfo},
        {Id("PTbD"), FeaturePublicThumbnailImageData},
        {Id("Corr"), FeatureCorrectionMetaData},
        {Id("Blem"), FeatureBlemishData},
        {Id("ImgN"), FeatureImageName},
    };
    return table;
}

const std::vector<BridgeRecord>& ImageBridgeRecords()
{
    static const std::vector<BridgeRecord> table = {
        {Id("RawI"), &DNGFile::HasRawImageInfo, &DNGFile::GetRawImageInfo, &DNGFile::SetRawImageInfo},
        {Id("RawD"), &DNGFile::HasRawImageData, nullptr, nullptr},
        {Id("PrvI"), &DNGFile::HasPreviewImageInfo, &DNGFile::GetPreviewImageInfo, &DNGFile::SetPreviewImageInfo},
        {Id("PrvD"), &DNGFile::HasPreviewImageData, &DNGFile::GetPreviewImageData, nullptr},
        {Id("TmbI"), &DNGFile::HasThumbnailImageInfo, &DNGFile::GetThumbnailImageInfo, &DNGFile::SetThumbnailImageInfo},
        {Id("TmbD"), &DNGFile::HasThumbnailImageData, &DNGFile::GetThumbnailImageData, nullptr},
        {Id("PTbI"), &DNGFile::HasPublicThumbnailImageInfo, &DNGFile::GetPublicThumbnailImageInfo,
         &DNGFile::SetPublicThumbnailImageInfo},
        {Id("Corr"), &DNGFile::HasCorrectionMetaData, &DNGFile::GetCorrectionMetaData, &DNGFile::SetCorrectionMetaData},
        {Id("ImgN"), &DNGFile::HasImageName, &DNGFile::GetImageName, &DNGFile::SetImageName},
    };
    return table;
}

} // namespace RawFile
