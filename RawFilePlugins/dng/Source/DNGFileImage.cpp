// The bridge road's raw image, preview, thumbnail, correction and image-name
// records: fields of the bridge's PublicData, OstranePrivateData,
// Marlo65PrivateData and XMPMetaData records.
#include "DNGFile.h"

#include "DNGLog.h"
#include "RawFilePluginShared.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

using namespace RawFile;

namespace {

constexpr UInt32 kRGB = Id("RGB ");
constexpr UInt32 kInterleaved = Id("ILV ");
constexpr UInt32 kSquareRoot = Id("SQRT");
constexpr UInt32 kLinear = Id("LINR");

std::string GetterSignature(const char* stem)
{
    return std::string("int DNGFile::Get") + stem + "(QVPData *, QVPProgress *, void *)";
}

std::string SetterSignature(const char* stem)
{
    return std::string("int DNGFile::Set") + stem + "(QVPData *, QVPProgress *, void *)";
}

// A copy of one of the bridge's records and the status of taking it.
template <typename Record>
struct Copy
{
    template <typename File>
    Copy(const File& file, int (File::*get)(Record&) const) : status((file.*get)(data))
    {
    }
    bool ok() const { return status == 0; }

    Record data{};
    int status = 0;
};

Copy<PublicData> PublicOf(const DNGFile& file)
{
    return Copy<PublicData>(file, &DNGFile::CopyPublicData);
}

Copy<OstranePrivateData> OstraneOf(const DngHelper& file)
{
    return Copy<OstranePrivateData>(file, &DngHelper::GetOstranePrivateData);
}

Copy<Marlo65PrivateData> Marlo65Of(const DngHelper& file)
{
    return Copy<Marlo65PrivateData>(file, &DngHelper::GetMarlo65PrivateData);
}

// The correction values the bridge keeps, as byte ranges of the host's
// record and of OstranePrivateData: counts and ranges, times and ages, the
// two flags, the threshold and temperatures. The reserved fields are not
// exchanged.
struct CorrectionSpan
{
    std::size_t recordOffset;
    std::size_t bridgeOffset;
    std::size_t bytes;
};
constexpr CorrectionSpan kCorrectionSpans[] = {
    {offsetof(RFPCorrectionMetaData, NumBlackOffsetImages), offsetof(OstranePrivateData, correctionCounts), 24},
    {offsetof(RFPCorrectionMetaData, BlackOffsetIntegrationTime), offsetof(OstranePrivateData, correctionTimes), 32},
    {offsetof(RFPCorrectionMetaData, RawDataIsBalanced), offsetof(OstranePrivateData, correctionFlags), 2},
    {offsetof(RFPCorrectionMetaData, BlinkerFilterTimeThreshold), offsetof(OstranePrivateData, correctionLevels), 32},
};

} // namespace

// Where a pixmap's description and data live in the bridge's records.
struct DNGFile::PixmapFields
{
    const char* stem;
    std::uint8_t OstranePrivateData::*infoPresent;
    std::uint32_t (OstranePrivateData::*info)[4];
    std::uint32_t OstranePrivateData::*compression;
    std::uint8_t OstranePrivateData::*dataPresent;
    std::uint64_t OstranePrivateData::*dataSize;
    std::uint32_t Marlo65PrivateData::*width;
    std::uint32_t Marlo65PrivateData::*height;
    int (DngHelper::*read)(void*, std::uint64_t) const;
    bool thumbnail; // a locked file's thumbnail comes from PublicData
};

namespace {

const DNGFile::PixmapFields kPreview{"PreviewImageInfo",
                                    &OstranePrivateData::previewInfoPresent,
                                    &OstranePrivateData::previewInfo,
                                    &OstranePrivateData::previewCompression,
                                    &OstranePrivateData::previewDataPresent,
                                    &OstranePrivateData::previewDataSize,
                                    &Marlo65PrivateData::previewWidth,
                                    &Marlo65PrivateData::previewHeight,
                                    &DngHelper::ReadPreviewData,
                                    false};
const DNGFile::PixmapFields kThumbnail{"ThumbnailImageInfo",
                                      &OstranePrivateData::thumbnailInfoPresent,
                                      &OstranePrivateData::thumbnailInfo,
                                      &OstranePrivateData::thumbnailCompression,
                                      &OstranePrivateData::thumbnailDataPresent,
                                      &OstranePrivateData::thumbnailDataSize,
                                      &Marlo65PrivateData::thumbnailWidth,
                                      &Marlo65PrivateData::thumbnailHeight,
                                      &DngHelper::ReadThumbnailData,
                                      true};

} // namespace

// ---- raw image ----

bool DNGFile::HasRawImageInfo()
{
    return PublicOf(*this).ok();
}

int DNGFile::GetRawImageInfo(QVPData* record, QVPProgress*, void*)
{
    const int checked = CheckQVPData(record, 1, sizeof(RFPImageInfo));
    if (checked != 0)
        return checked;
    const auto pub = PublicOf(*this);
    if (!pub.ok()) {
        LogError(GetterSignature("RawImageInfo").c_str(), ": GetPublicData with status: ", pub.status);
        return Status::kUnableToGet;
    }
    RFPImageInfo info{};
    info.width = static_cast<UInt32>(pub.data.rawWidth);
    info.height = static_cast<UInt32>(pub.data.rawHeight);
    info.layout = pub.data.rawLayout;
    info.bitsPerSample = pub.data.rawBitsPerSample != 0 ? pub.data.rawBitsPerSample : pub.data.rawSampleBits;
    info.compression = info.bitsPerSample == 8 ? kSquareRoot : 0;
    std::memcpy(record->pData, &info, sizeof(info));
    return Status::kOk;
}

int DNGFile::SetRawImageInfo(QVPData* record, QVPProgress*, void*)
{
    const int checked = CheckQVPData(record, 1, sizeof(RFPImageInfo));
    if (checked != 0)
        return checked;
    PublicData* pub = GetPublicData();
    if (pub == nullptr) {
        LogError(SetterSignature("RawImageInfo").c_str(), ": GetPublicData returns NULL pointer");
        return Status::kUnableToSet;
    }
    OstranePrivateData* ostrane = GetOstranePrivateData();
    if (ostrane == nullptr) {
        LogError(SetterSignature("RawImageInfo").c_str(), ": GetOstranePrivateData returns NULL pointer");
        return Status::kUnableToSet;
    }
    RFPImageInfo info;
    std::memcpy(&info, record->pData, sizeof(info));
    pub->rawWidth = info.width;
    pub->rawHeight = info.height;
    pub->rawSampleBits = (info.bitsPerSample + 7) / 8 * 8;
    pub->rawLayout = info.layout;
    ostrane->backBitsPerPixel = info.bitsPerSample;
    // Marks the record present, so that the depth is written with the file
    // even when no other record of it has been set.
    SetOstranePrivateData(true);
    return Status::kOk;
}

bool DNGFile::HasRawImageData()
{
    const auto pub = PublicOf(*this);
    if (!pub.ok() && DNGLogOn(0))
        DebugStream() << "bool DNGFile::HasRawImageData()" << ": GetPublicData with status: " << pub.status << "\n";
    return pub.ok();
}

// ---- preview and thumbnail ----

bool DNGFile::HasPixmapInfo(const PixmapFields& pixmap)
{
    if (HasOstranePrivateData()) {
        const auto ostrane = OstraneOf(*this);
        return ostrane.ok() && ostrane.data.*pixmap.infoPresent != 0;
    }
    return HasMarlo65PrivateData() && Marlo65Of(*this).ok();
}

int DNGFile::GetPixmapInfo(const PixmapFields& pixmap, QVPData* record)
{
    const int checked = CheckQVPData(record, 1, sizeof(RFPImageInfo));
    if (checked != 0)
        return checked;
    const std::string signature = GetterSignature(pixmap.stem);
    RFPImageInfo info{};
    std::memset(record->pData, 0, sizeof(info));
    if (HasOstranePrivateData()) {
        const auto ostrane = OstraneOf(*this);
        if (!ostrane.ok()) {
            LogError(signature.c_str(), ": GetOstranePrivateData with status: ", ostrane.status);
            return Status::kUnableToGet;
        }
        if (ostrane.data.*pixmap.infoPresent == 0)
            return Status::kUnableToGet;
        const std::uint32_t(&fields)[4] = ostrane.data.*pixmap.info;
        info = {fields[0], fields[1], fields[2], fields[3], ostrane.data.*pixmap.compression};
    } else if (HasMarlo65PrivateData()) {
        const auto marlo = Marlo65Of(*this);
        if (!marlo.ok()) {
            LogError(signature.c_str(), ": GetMarlo65PrivateData with status: ", marlo.status);
            return Status::kUnableToGet;
        }
        info.width = marlo.data.*pixmap.width;
        info.height = marlo.data.*pixmap.height;
        info.bitsPerSample = marlo.data.pixmapBitsPerSample;
        info.layout = kRGB;
        info.compression = info.bitsPerSample == 8 ? kLinear : 0;
    } else if (pixmap.thumbnail && GetDngPrivateDataFormat() == DngPrivateDataFormat::kForeign) {
        // A locked file has no live records; its copy holds the same values.
        const auto pub = PublicOf(*this);
        if (!pub.ok()) {
            LogError(signature.c_str(), ": GetPublicData with status: ", pub.status);
            return Status::kUnableToGet;
        }
        info.width = pub.data.thumbnailWidth;
        info.height = pub.data.thumbnailHeight;
        info.bitsPerSample = pub.data.thumbnailBitsPerSample;
        info.layout = kInterleaved;
    } else {
        LogError(signature.c_str(), ": There is neither Marlo65 private data nor Ostrane private data!");
        return Status::kUnableToGet;
    }
    std::memcpy(record->pData, &info, sizeof(info));
    return Status::kOk;
}

int DNGFile::SetPixmapInfo(const PixmapFields& pixmap, QVPData* record)
{
    const int checked = CheckQVPData(record, 1, sizeof(RFPImageInfo));
    if (checked != 0)
        return checked;
    OstranePrivateData* ostrane = GetOstranePrivateData();
    if (ostrane == nullptr) {
        LogError(SetterSignature(pixmap.stem).c_str(), ": GetOstranePrivateData returns NULL pointer");
        return Status::kUnableToSet;
    }
    RFPImageInfo info;
    std::memcpy(&info, record->pData, sizeof(info));
    std::uint32_t(&fields)[4] = ostrane->*pixmap.info;
    fields[0] = info.width;
    fields[1] = info.height;
    fields[2] = info.bitsPerSample;
    fields[3] = info.layout;
    ostrane->*pixmap.compression = info.compression;
    ostrane->*pixmap.infoPresent = 1;
    SetOstranePrivateData(true);
    return Status::kOk;
}

int DNGFile::GetPixmapData(const PixmapFields& pixmap, QVPData* record)
{
    if (record->version != 1)
        return Status::kUnsupportedVersion;
    if (record->pData == nullptr || record->length == 0)
        return Status::kBadParameter;
    const std::string signature =
        std::string("int DNGFile::Get") + (pixmap.thumbnail ? "ThumbnailImageData" : "PreviewImageData")
        + "(QVPData *, QVPProgress *, void *)";
    if (HasOstranePrivateData()) {
        const auto ostrane = OstraneOf(*this);
        if (!ostrane.ok()) {
            LogError(signature.c_str(), ": GetOstranePrivateData with status: ", ostrane.status);
            return Status::kUnableToGet;
        }
        if (ostrane.data.*pixmap.dataPresent != 0 || ostrane.data.*pixmap.dataSize != 0)
            return (this->*pixmap.read)(record->pData, record->length);
        return Status::kUnableToGet;
    }
    if (pixmap.thumbnail && GetDngPrivateDataFormat() == DngPrivateDataFormat::kForeign)
        return (this->*pixmap.read)(record->pData, record->length);
    LogError(signature.c_str(), ": data not available!");
    return Status::kUnableToGet;
}

bool DNGFile::HasPreviewImageInfo()
{
    return HasPixmapInfo(kPreview);
}

int DNGFile::GetPreviewImageInfo(QVPData* record, QVPProgress*, void*)
{
    return GetPixmapInfo(kPreview, record);
}

int DNGFile::SetPreviewImageInfo(QVPData* record, QVPProgress*, void*)
{
    return SetPixmapInfo(kPreview, record);
}

bool DNGFile::HasThumbnailImageInfo()
{
    return HasPixmapInfo(kThumbnail);
}

int DNGFile::GetThumbnailImageInfo(QVPData* record, QVPProgress*, void*)
{
    return GetPixmapInfo(kThumbnail, record);
}

int DNGFile::SetThumbnailImageInfo(QVPData* record, QVPProgress*, void*)
{
    return SetPixmapInfo(kThumbnail, record);
}

bool DNGFile::HasPreviewImageData()
{
    if (HasOstranePrivateData()) {
        const auto ostrane = OstraneOf(*this);
        return ostrane.ok() && ostrane.data.previewDataPresent != 0;
    }
    return HasMarlo65PrivateData() && Marlo65Of(*this).ok();
}

int DNGFile::GetPreviewImageData(QVPData* record, QVPProgress*, void*)
{
    return GetPixmapData(kPreview, record);
}

bool DNGFile::HasThumbnailImageData()
{
    if (HasOstranePrivateData()) {
        const auto ostrane = OstraneOf(*this);
        return ostrane.ok() && ostrane.data.thumbnailDataPresent != 0;
    }
    if (HasMarlo65PrivateData())
        return Marlo65Of(*this).ok();
    return GetDngPrivateDataFormat() == DngPrivateDataFormat::kForeign;
}

int DNGFile::GetThumbnailImageData(QVPData* record, QVPProgress*, void*)
{
    const int status = GetPixmapData(kThumbnail, record);
    // Tells the host whether the block it asked for differs in size from the
    // public thumbnail's.
    const auto pub = PublicOf(*this);
    record->reply = pub.ok() && pub.data.thumbnailBlockSize != record->length ? 1 : 0;
    return status;
}

// ---- public thumbnail ----

bool DNGFile::HasPublicThumbnailImageInfo()
{
    if (!PublicOf(*this).ok())
        return false;
    return HasOstranePrivateData() ? OstraneOf(*this).ok() : Marlo65Of(*this).ok();
}

int DNGFile::GetPublicThumbnailImageInfo(QVPData* record, QVPProgress*, void*)
{
    const int checked = CheckQVPData(record, 1, sizeof(RFPImageInfo));
    if (checked != 0)
        return checked;
    const std::string signature = GetterSignature("PublicThumbnailImageInfo");
    const auto pub = PublicOf(*this);
    if (!pub.ok()) {
        LogError(signature.c_str(), ": GetPublicData with status: ", pub.status);
        return Status::kUnableToGet;
    }
    RFPImageInfo info{};
    info.width = pub.data.thumbnailWidth;
    info.height = pub.data.thumbnailHeight;
    info.layout = pub.data.thumbnailLayout != 0 ? pub.data.thumbnailLayout : kRGB;
    // The thumbnail's own depth; files written before it was kept answer
    // the depth of the private records, as they always did.
    if (pub.data.thumbnailBitsPerSample != 0) {
        info.bitsPerSample = pub.data.thumbnailBitsPerSample;
    } else if (HasOstranePrivateData()) {
        const auto ostrane = OstraneOf(*this);
        if (!ostrane.ok()) {
            LogError(signature.c_str(), ": GetOstranePrivateData with status: ", ostrane.status);
            return Status::kUnableToGet;
        }
        info.bitsPerSample = ostrane.data.backBitsPerPixel;
    } else if (HasMarlo65PrivateData()) {
        const auto marlo = Marlo65Of(*this);
        if (!marlo.ok()) {
            LogError(signature.c_str(), ": GetMarlo65PrivateData with status: ", marlo.status);
            return Status::kUnableToGet;
        }
        info.bitsPerSample = marlo.data.pixmapBitsPerSample;
    } else {
        LogError(signature.c_str(), ": There is neither Marlo65 private data nor Ostrane private data!");
        return Status::kUnableToGet;
    }
    std::memcpy(record->pData, &info, sizeof(info));
    return Status::kOk;
}

int DNGFile::SetPublicThumbnailImageInfo(QVPData* record, QVPProgress*, void*)
{
    const int checked = CheckQVPData(record, 1, sizeof(RFPImageInfo));
    if (checked != 0)
        return checked;
    PublicData* pub = GetPublicData();
    if (pub == nullptr) {
        LogError(SetterSignature("PublicThumbnailImageInfo").c_str(), ": GetPublicData returns NULL pointer");
        return Status::kUnableToSet;
    }
    RFPImageInfo info;
    std::memcpy(&info, record->pData, sizeof(info));
    pub->thumbnailWidth = info.width;
    pub->thumbnailHeight = info.height;
    // Kept so that the host reads back the depth it sized its buffer for; a
    // depth beyond the field saturates rather than wrapping to a plausible one.
    pub->thumbnailBitsPerSample = std::uint16_t(std::min<UInt32>(info.bitsPerSample, 0xFFFF));
    // Kept so that three planes reach the file interleaved.
    pub->thumbnailLayout = info.layout;
    return Status::kOk;
}

// ---- correction ----

bool DNGFile::HasCorrectionMetaData()
{
    if (HasOstranePrivateData()) {
        const auto ostrane = OstraneOf(*this);
        return ostrane.ok() && ostrane.data.correctionPresent != 0;
    }
    if (HasMarlo65PrivateData() && Marlo65Of(*this).ok())
        return PublicOf(*this).ok();
    return false;
}

int DNGFile::GetCorrectionMetaData(QVPData* record, QVPProgress*, void*)
{
    const int checked = CheckQVPData(record, 1, sizeof(RFPCorrectionMetaData));
    if (checked != 0)
        return checked;
    const std::string signature = GetterSignature("CorrectionMetaData");
    std::memset(record->pData, 0, sizeof(RFPCorrectionMetaData));
    const auto pub = PublicOf(*this);
    if (!pub.ok()) {
        LogError(signature.c_str(), ": GetPublicData with status: ", pub.status);
        return Status::kUnableToGet;
    }
    auto* bytes = static_cast<std::uint8_t*>(record->pData);
    std::memcpy(bytes + offsetof(RFPCorrectionMetaData, BlackOffset), &pub.data.blackLevel, sizeof(UInt32));
    if (HasOstranePrivateData()) {
        const auto ostrane = OstraneOf(*this);
        if (!ostrane.ok())
            LogError(signature.c_str(), ": GetOstranePrivateData with status: ", ostrane.status);
        else if (ostrane.data.correctionPresent != 0)
            for (const CorrectionSpan& span : kCorrectionSpans)
                std::memcpy(bytes + span.recordOffset,
                            reinterpret_cast<const std::uint8_t*>(&ostrane.data) + span.bridgeOffset, span.bytes);
    }
    return Status::kOk;
}

int DNGFile::SetCorrectionMetaData(QVPData* record, QVPProgress*, void*)
{
    const int checked = CheckQVPData(record, 1, sizeof(RFPCorrectionMetaData));
    if (checked != 0)
        return checked;
    const std::string signature = SetterSignature("CorrectionMetaData");
    PublicData* pub = GetPublicData();
    if (pub == nullptr) {
        LogError(signature.c_str(), ": GetPublicData returns NULL pointer");
        return Status::kUnableToSet;
    }
    OstranePrivateData* ostrane = GetOstranePrivateData();
    if (ostrane == nullptr) {
        LogError(signature.c_str(), ": GetOstranePrivateData returns NULL pointer");
        return Status::kUnableToSet;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(record->pData);
    std::memcpy(&pub->blackLevel, bytes + offsetof(RFPCorrectionMetaData, BlackOffset), sizeof(UInt32));
    for (const CorrectionSpan& span : kCorrectionSpans)
        std::memcpy(reinterpret_cast<std::uint8_t*>(ostrane) + span.bridgeOffset, bytes + span.recordOffset, span.bytes);
    ostrane->correctionPresent = 1;
    SetOstranePrivateData(true);
    return Status::kOk;
}

// ---- image name ----

bool DNGFile::HasImageName()
{
    if (!HasXMPMetaDataData())
        return false;
    XMPMetaData xmp{};
    return GetXMPMetaData(xmp) == 0 && xmp.imageNamePresent != 0;
}

int DNGFile::GetImageName(QVPData* record, QVPProgress*, void*)
{
    const int checked = CheckQVPData(record, 1, kImageNameBytes);
    if (checked != 0)
        return checked;
    RFPString name{};
    std::memcpy(record->pData, &name, sizeof(name));
    if (!HasXMPMetaDataData())
        return Status::kUnableToGet;
    XMPMetaData xmp{};
    const int status = static_cast<const DngHelper&>(*this).GetXMPMetaData(xmp);
    if (status != 0) {
        LogError(GetterSignature("ImageName").c_str(), ": GetXMPMetaData with status: ", status);
        return Status::kUnableToGet;
    }
    if (xmp.imageNamePresent == 0)
        return Status::kUnableToGet;
    // Up to the first zero byte, and never past the field's end.
    std::size_t count = 0;
    while (count < kPIStringCapacity && xmp.imageName[count] != '\0') {
        name.units[count] = static_cast<unsigned char>(xmp.imageName[count]);
        ++count;
    }
    name.count = static_cast<UInt16>(count);
    std::memcpy(record->pData, &name, sizeof(name));
    return Status::kOk;
}

int DNGFile::SetImageName(QVPData* record, QVPProgress*, void*)
{
    const int checked = CheckQVPData(record, 1, kImageNameBytes);
    if (checked != 0)
        return checked;
    XMPMetaData* xmp = GetXMPMetaData();
    if (xmp == nullptr) {
        LogError(SetterSignature("ImageName").c_str(), ": GetXMPMetaData returns NULL pointer");
        return Status::kUnableToSet;
    }
    RFPString name;
    std::memcpy(&name, record->pData, sizeof(name));
    std::memset(xmp->imageName, 0, sizeof(xmp->imageName));
    for (std::size_t i = 0; i < name.Length(); ++i)
        xmp->imageName[i] = static_cast<char>(name.units[i] & 0xFF);
    xmp->imageNamePresent = 1;
    SetXMPMetaDataData(true);
    return Status::kOk;
}
