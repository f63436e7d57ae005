// The bridge road's development records: each maps its payload onto fields
// of the bridge's private, public or XMP record of the file.
#include "DNGFile.h"

#include "DNGLog.h"
#include "DNGProfileName.h"
#include "RawFilePluginShared.h"

#include <cmath>
#include <cstddef>
#include <algorithm>
#include <cstring>
#include <string>

using namespace RawFile;

namespace {

// A copy of the public record without its thumbnail array, and the
// bridge's status of taking it.
struct PublicCopy
{
    PublicData data{};
    int status;

    explicit PublicCopy(const DNGFile& file) : status(file.CopyPublicData(data)) {}
};

// A record's payload as a value of its type.
template <typename Record>
Record PayloadOf(const QVPData* record)
{
    Record value;
    std::memcpy(&value, record->pData, sizeof(value));
    return value;
}

template <typename Record>
void Answer(QVPData* record, const Record& value)
{
    std::memcpy(record->pData, &value, sizeof(value));
}

constexpr char kNoPrivate[] = ": GetOstranePrivateData returns NULL pointer";
constexpr char kPrivateStatus[] = ": GetOstranePrivateData with status: ";
constexpr char kNoPublic[] = ": GetPublicData returns NULL pointer";
constexpr char kPublicStatus[] = ": GetPublicData with status: ";
constexpr char kNoXmp[] = ": GetXMPMetaData returns NULL pointer";
constexpr char kXmpStatus[] = ": GetXMPMetaData with status: ";

// A copy of the private record when the file has one and it can be read; the
// copy's flag `present` decides whether the field is there.
bool ReadPrivate(const DngHelper& file, OstranePrivateData& copy, const char* signature)
{
    if (!file.HasOstranePrivateData())
        return false;
    const int status = file.GetOstranePrivateData(copy);
    if (status != 0) {
        LogError(signature, kPrivateStatus, status);
        return false;
    }
    return true;
}

bool HasPrivateField(const DngHelper& file, std::uint8_t OstranePrivateData::*present)
{
    OstranePrivateData copy;
    return file.HasOstranePrivateData() && file.GetOstranePrivateData(copy) == 0 && copy.*present != 0;
}

// A block of the private record: its presence flag and the record's fields
// in it, each (payload offset, block offset, bytes).
struct BlockField
{
    std::size_t payload;
    std::size_t block;
    std::size_t bytes;
};

struct PrivateBlock
{
    const char* stem; // for the log lines: Get<stem>, Set<stem>
    std::size_t present;
    const BlockField* fields;
    std::size_t count;
    UInt64 size;
    bool clearOnGet; // the reader clears the payload before anything else
};

template <std::size_t N>
constexpr PrivateBlock MakeBlock(const char* stem, std::size_t present, const BlockField (&fields)[N], UInt64 size,
                                 bool clearOnGet = false)
{
    return {stem, present, fields, N, size, clearOnGet};
}

#define AT(record, field, blockField) \
    {offsetof(record, field), offsetof(OstranePrivateData, blockField), sizeof(record::field)}
#define AT_ARRAY(record, field, blockField, index) \
    {offsetof(record, field), offsetof(OstranePrivateData, blockField) + (index) * sizeof(double), sizeof(double)}
#define PRESENT(flag) offsetof(OstranePrivateData, flag)

constexpr BlockField kBrightnessFields[] = {
    AT_ARRAY(RFPChannelAdjustment, Param1, brightness, 0), AT_ARRAY(RFPChannelAdjustment, Param2, brightness, 1),
    AT_ARRAY(RFPChannelAdjustment, Param3, brightness, 2), AT(RFPChannelAdjustment, Enabled, brightnessEnabled)};
constexpr BlockField kContrastFields[] = {
    AT_ARRAY(RFPChannelAdjustment, Param1, contrast, 0), AT_ARRAY(RFPChannelAdjustment, Param2, contrast, 1),
    AT_ARRAY(RFPChannelAdjustment, Param3, contrast, 2), AT(RFPChannelAdjustment, Enabled, contrastEnabled)};
constexpr BlockField kSaturationFields[] = {
    AT_ARRAY(RFPChannelAdjustment, Param1, saturation, 0), AT_ARRAY(RFPChannelAdjustment, Param2, saturation, 1),
    AT_ARRAY(RFPChannelAdjustment, Param3, saturation, 2), AT(RFPChannelAdjustment, Enabled, saturationEnabled)};
constexpr BlockField kOrientationFields[] = {AT(RFPOrientation, rotation, orientationRotation),
                                             AT(RFPOrientation, flip, orientationFlip)};
constexpr BlockField kCropFields[] = {
    AT_ARRAY(RFPCrop, top, crop, 0),         AT_ARRAY(RFPCrop, left, crop, 1),
    AT_ARRAY(RFPCrop, bottom, crop, 2),      AT_ARRAY(RFPCrop, right, crop, 3),
    AT(RFPCrop, enabled, cropEnabled),       AT(RFPCrop, aspectRatioNom, cropAspectRatioNom),
    AT(RFPCrop, aspectRatioDenom, cropAspectRatioDenom)};
constexpr BlockField kScaleFields[] = {
    AT(RFPScale, resolution, scaleResolution), AT(RFPScale, scaleFactorX, scaleFactorX),
    AT(RFPScale, scaleFactorY, scaleFactorY),
    {offsetof(RFPScale, recalculatePixels), offsetof(OstranePrivateData, scaleFlags), 4}};
constexpr BlockField kOutputRangeFields[] = {
    AT_ARRAY(RFPOutputRange, lowThreshold, outputRange, 0), AT_ARRAY(RFPOutputRange, highThreshold, outputRange, 1),
    AT_ARRAY(RFPOutputRange, resolution, outputRange, 2), AT(RFPOutputRange, bitsPerPixel, outputBitsPerPixel)};
constexpr BlockField kUnsharpMaskFields[] = {
    AT_ARRAY(RFPUnsharpMask, amount, unsharpMask, 0), AT_ARRAY(RFPUnsharpMask, radius, unsharpMask, 1),
    AT_ARRAY(RFPUnsharpMask, threshold, unsharpMask, 2), AT(RFPUnsharpMask, enabled, unsharpMaskEnabled)};
constexpr BlockField kDesaturateFields[] = {AT(RFPDesaturateNeutrals, strength, desaturateStrength),
                                            AT(RFPDesaturateNeutrals, enabled, desaturateEnabled)};
constexpr BlockField kNoiseFilterFields[] = {
    AT_ARRAY(RFPNINoiseFilter, lumThres, noiseFilter, 0),    AT_ARRAY(RFPNINoiseFilter, chromThres, noiseFilter, 1),
    AT_ARRAY(RFPNINoiseFilter, lumAmount, noiseFilter, 2),   AT_ARRAY(RFPNINoiseFilter, chromAmount, noiseFilter, 3),
    {offsetof(RFPNINoiseFilter, smooth), offsetof(OstranePrivateData, noiseFilterFlags), 12}};
constexpr BlockField kSensitivityFields[] = {AT(RFPSensitivity, asa, sensitivityAsa),
                                             AT(RFPSensitivity, sensitivityEnabled, sensitivityEnabled)};
constexpr BlockField kRatingFields[] = {{0, offsetof(OstranePrivateData, rating), 4}};
constexpr BlockField kLockFields[] = {{0, offsetof(OstranePrivateData, locked), 4}};
constexpr BlockField kParamMaskFields[] = {{0, offsetof(OstranePrivateData, paramMask), 8}};

const PrivateBlock kBrightness =
    MakeBlock("Brightness", PRESENT(brightnessPresent), kBrightnessFields, sizeof(RFPChannelAdjustment), true);
const PrivateBlock kContrast =
    MakeBlock("Contrast", PRESENT(contrastPresent), kContrastFields, sizeof(RFPChannelAdjustment), true);
const PrivateBlock kSaturation =
    MakeBlock("Saturation", PRESENT(saturationPresent), kSaturationFields, sizeof(RFPChannelAdjustment), true);
const PrivateBlock kOrientation =
    MakeBlock("Orientation", PRESENT(orientationPresent), kOrientationFields, sizeof(RFPOrientation));
const PrivateBlock kCrop = MakeBlock("Crop", PRESENT(cropPresent), kCropFields, sizeof(RFPCrop));
const PrivateBlock kScale = MakeBlock("Scale", PRESENT(scalePresent), kScaleFields, sizeof(RFPScale));
const PrivateBlock kOutputRange =
    MakeBlock("OutputRange", PRESENT(outputRangePresent), kOutputRangeFields, sizeof(RFPOutputRange));
const PrivateBlock kUnsharpMask =
    MakeBlock("UnsharpMask", PRESENT(unsharpMaskPresent), kUnsharpMaskFields, sizeof(RFPUnsharpMask));
const PrivateBlock kDesaturate =
    MakeBlock("DesaturateNeutrals", PRESENT(desaturatePresent), kDesaturateFields, sizeof(RFPDesaturateNeutrals));
const PrivateBlock kNoiseFilter =
    MakeBlock("NINoiseFilter", PRESENT(noiseFilterPresent), kNoiseFilterFields, sizeof(RFPNINoiseFilter));
const PrivateBlock kSensitivity =
    MakeBlock("Sensitivity", PRESENT(sensitivityPresent), kSensitivityFields, sizeof(RFPSensitivity));
const PrivateBlock kRating = MakeBlock("Rating", PRESENT(ratingPresent), kRatingFields, kRatingBytes);
const PrivateBlock kLock = MakeBlock("Lock", PRESENT(lockPresent), kLockFields, kLockBytes);
const PrivateBlock kParamMask = MakeBlock("ParamMask", PRESENT(paramMaskPresent), kParamMaskFields, kParamMaskBytes);

#undef AT
#undef AT_ARRAY
#undef PRESENT

std::string Signature(const char* verb, const char* stem)
{
    return std::string("int DNGFile::") + verb + stem + "(QVPData *, QVPProgress *, void *)";
}

unsigned char* BytesOf(OstranePrivateData& record)
{
    return reinterpret_cast<unsigned char*>(&record);
}

const unsigned char* BytesOf(const OstranePrivateData& record)
{
    return reinterpret_cast<const unsigned char*>(&record);
}

bool BlockFlag(const OstranePrivateData& record, const PrivateBlock& block)
{
    return BytesOf(record)[block.present] != 0;
}

// The block's fields into the payload.
void CopyOut(const OstranePrivateData& record, const PrivateBlock& block, void* payload)
{
    for (std::size_t i = 0; i < block.count; ++i) {
        const BlockField& field = block.fields[i];
        std::memcpy(static_cast<unsigned char*>(payload) + field.payload, BytesOf(record) + field.block, field.bytes);
    }
}

// The presence test: the file's private record can be read and holds the block.
bool BlockPresent(const DngHelper& file, const PrivateBlock& block)
{
    OstranePrivateData copy;
    return file.HasOstranePrivateData() && file.GetOstranePrivateData(copy) == 0 && BlockFlag(copy, block);
}

// The reader: 1008 without private data, with an unreadable one (logged) or
// without the block.
int ReadPrivateBlock(const DngHelper& file, QVPData* record, const PrivateBlock& block)
{
    if (const int checked = CheckQVPData(record, 1, block.size); checked != 0)
        return checked;
    if (block.clearOnGet)
        std::memset(record->pData, 0, block.size);
    OstranePrivateData copy;
    if (!ReadPrivate(file, copy, Signature("Get", block.stem).c_str()) || !BlockFlag(copy, block))
        return Status::kUnableToGet;
    CopyOut(copy, block, record->pData);
    return Status::kOk;
}

// The writer: the payload's fields into the bridge's own record, the block
// marked present and the record marked changed; 1009 (logged) when the
// bridge keeps no private record for the file.
int WritePrivateBlock(DngHelper& file, QVPData* record, const PrivateBlock& block)
{
    if (const int checked = CheckQVPData(record, 1, block.size); checked != 0)
        return checked;
    OstranePrivateData* own = file.GetOstranePrivateData();
    if (own == nullptr) {
        LogError(Signature("Set", block.stem).c_str(), kNoPrivate);
        return Status::kUnableToSet;
    }
    for (std::size_t i = 0; i < block.count; ++i) {
        const BlockField& field = block.fields[i];
        std::memcpy(BytesOf(*own) + field.block, static_cast<const unsigned char*>(record->pData) + field.payload,
                    field.bytes);
    }
    BytesOf(*own)[block.present] = 1;
    file.SetOstranePrivateData(true);
    return Status::kOk;
}

} // namespace

// --- Colour balance ---

bool DNGFile::HasColorBalance()
{
    const PublicCopy copy(*this);
    return copy.status == 0;
}

int DNGFile::GetColorBalance(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::GetColorBalance(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPColorBalance)); checked != 0)
        return checked;
    RFPColorBalance balance;
    std::memset(&balance, 0, sizeof(balance));
    Answer(record, balance);
    OstranePrivateData copy;
    if (ReadPrivate(*this, copy, kSignature) && copy.colorBalancePresent != 0) {
        std::memcpy(&balance, copy.colorBalance, sizeof(copy.colorBalance));
        balance.LightSourceEnabled = copy.lightSourceEnabled;
        Answer(record, balance);
        return Status::kOk;
    }
    const PublicCopy pub(*this);
    if (pub.status != 0) {
        LogError(kSignature, kPublicStatus, pub.status);
        return Status::kUnableToGet;
    }
    balance.Gain1 = balance.CustomGain1 = pub.data.balance[0];
    balance.Gain2 = balance.CustomGain2 = pub.data.balance[1];
    balance.Gain3 = balance.CustomGain3 = pub.data.balance[2];
    Answer(record, balance);
    return Status::kOk;
}

int DNGFile::SetColorBalance(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::SetColorBalance(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPColorBalance)); checked != 0)
        return checked;
    PublicData* pub = GetPublicData();
    if (pub == nullptr) {
        LogError(kSignature, kNoPublic);
        return Status::kUnableToSet;
    }
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError(kSignature, kNoPrivate);
        return Status::kUnableToSet;
    }
    const auto balance = PayloadOf<RFPColorBalance>(record);
    static_assert(sizeof(own->colorBalance) == offsetof(RFPColorBalance, LightSourceEnabled),
                  "the private balance holds the record's eighteen doubles");
    std::memcpy(own->colorBalance, &balance, sizeof(own->colorBalance));
    own->lightSourceEnabled = balance.LightSourceEnabled;
    own->colorBalancePresent = 1;
    SetOstranePrivateData(true);
    pub->balance[0] = balance.Gain1;
    pub->balance[1] = balance.Gain2;
    pub->balance[2] = balance.Gain3;
    return Status::kOk;
}

// --- Colour temperature and tint ---

bool DNGFile::HasColorTempAndTint()
{
    XMPMetaData copy;
    return HasXMPMetaDataData() && GetXMPMetaData(copy) == 0 && copy.temperatureTintPresent != 0;
}

int DNGFile::GetColorTempAndTint(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPColorTempAndTint)); checked != 0)
        return checked;
    RFPColorTempAndTint value{};
    Answer(record, value);
    if (!HasXMPMetaDataData())
        return Status::kUnableToGet;
    XMPMetaData copy;
    if (const int status = GetXMPMetaData(copy); status != 0) {
        LogError("int DNGFile::GetColorTempAndTint(QVPData *, QVPProgress *, void *)", kXmpStatus, status);
        return Status::kUnableToGet;
    }
    if (copy.temperatureTintPresent == 0)
        return Status::kUnableToGet;
    value.Temperature = copy.temperature;
    value.Tint = copy.tint;
    Answer(record, value);
    return Status::kOk;
}

int DNGFile::SetColorTempAndTint(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPColorTempAndTint)); checked != 0)
        return checked;
    XMPMetaData* xmp = GetXMPMetaData();
    if (xmp == nullptr) {
        LogError("int DNGFile::SetColorTempAndTint(QVPData *, QVPProgress *, void *)", kNoXmp);
        return Status::kUnableToSet;
    }
    const auto value = PayloadOf<RFPColorTempAndTint>(record);
    xmp->temperature = value.Temperature;
    xmp->tint = value.Tint;
    xmp->temperatureTintPresent = 1;
    SetXMPMetaDataData(true);
    return Status::kOk;
}

// --- Camera matrix ---

bool DNGFile::Has3x3CameraMatrix()
{
    const PublicCopy copy(*this);
    return copy.status == 0 && copy.data.cameraMatrixValid != 0;
}

int DNGFile::Get3x3CameraMatrix(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::Get3x3CameraMatrix(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFP3x3CameraMatrix)); checked != 0)
        return checked;
    const PublicCopy copy(*this);
    if (copy.status != 0) {
        LogError(kSignature, kPublicStatus, copy.status);
        return Status::kUnableToGet;
    }
    if (copy.data.cameraMatrixValid == 0) {
        LogError(kSignature, ": GetPublicData has no camera matrix values");
        return Status::kUnableToGet;
    }
    RFP3x3CameraMatrix matrix;
    std::memcpy(matrix.Values, copy.data.cameraMatrix, sizeof(matrix.Values));
    Answer(record, matrix);
    return Status::kOk;
}

int DNGFile::Set3x3CameraMatrix(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFP3x3CameraMatrix)); checked != 0)
        return checked;
    PublicData* pub = GetPublicData();
    if (pub == nullptr) {
        LogError("int DNGFile::Set3x3CameraMatrix(QVPData *, QVPProgress *, void *)", kNoPublic);
        return Status::kUnableToSet;
    }
    const auto matrix = PayloadOf<RFP3x3CameraMatrix>(record);
    std::memcpy(pub->cameraMatrix, matrix.Values, sizeof(pub->cameraMatrix));
    pub->cameraMatrixValid = 1;
    return Status::kOk;
}

// --- Gamma: 0.0 and 1.0 mean "no gamma" and clear the field ---

bool DNGFile::HasGamma()
{
    return HasPrivateField(*this, &OstranePrivateData::gammaPresent);
}

int DNGFile::GetGamma(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, kGammaBytes); checked != 0)
        return checked;
    std::memset(record->pData, 0, kGammaBytes);
    OstranePrivateData copy;
    if (!ReadPrivate(*this, copy, "int DNGFile::GetGamma(QVPData *, QVPProgress *, void *)") || copy.gammaPresent == 0)
        return Status::kUnableToGet;
    Answer(record, copy.gamma);
    return Status::kOk;
}

int DNGFile::SetGamma(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, kGammaBytes); checked != 0)
        return checked;
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError("int DNGFile::SetGamma(QVPData *, QVPProgress *, void *)", kNoPrivate);
        return Status::kUnableToSet;
    }
    const auto gamma = PayloadOf<double>(record);
    if (gamma == 0.0 || gamma == 1.0) {
        own->gamma = 0.0;
        own->gammaPresent = 0;
        std::memset(own->reserved10673, 0, sizeof(own->reserved10673));
    } else {
        own->gamma = gamma;
        own->gammaPresent = 1;
    }
    SetOstranePrivateData(true);
    return Status::kOk;
}

// --- Brightness, contrast and saturation ---

bool DNGFile::HasBrightness()
{
    return BlockPresent(*this, kBrightness);
}

int DNGFile::GetBrightness(QVPData* record, QVPProgress*, void*)
{
    return ReadPrivateBlock(*this, record, kBrightness);
}

int DNGFile::SetBrightness(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kBrightness);
}

bool DNGFile::HasContrast()
{
    return BlockPresent(*this, kContrast);
}

int DNGFile::GetContrast(QVPData* record, QVPProgress*, void*)
{
    return ReadPrivateBlock(*this, record, kContrast);
}

int DNGFile::SetContrast(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kContrast);
}

bool DNGFile::HasSaturation()
{
    return BlockPresent(*this, kSaturation);
}

int DNGFile::GetSaturation(QVPData* record, QVPProgress*, void*)
{
    return ReadPrivateBlock(*this, record, kSaturation);
}

int DNGFile::SetSaturation(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kSaturation);
}

// --- Exposure compensation ---

bool DNGFile::HasExposureCompensation()
{
    if (HasOstranePrivateData())
        return HasPrivateField(*this, &OstranePrivateData::exposurePresent);
    if (!HasXMPMetaDataData())
        return true;
    XMPMetaData copy;
    return GetXMPMetaData(copy) == 0 && copy.exposurePresent != 0;
}

int DNGFile::GetExposureCompensation(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPExposureCompensation)); checked != 0)
        return checked;
    RFPExposureCompensation value{};
    Answer(record, value);
    if (!HasOstranePrivateData())
        return Status::kOk;
    OstranePrivateData copy;
    if (!ReadPrivate(*this, copy, "int DNGFile::GetExposureCompensation(QVPData *, QVPProgress *, void *)")
        || copy.exposurePresent == 0)
        return Status::kUnableToGet;
    value.Value = copy.exposureValue;
    value.AutoExposure = copy.exposureAuto;
    value.Enabled = copy.exposureEnabled;
    Answer(record, value);
    return Status::kOk;
}

int DNGFile::SetExposureCompensation(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::SetExposureCompensation(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPExposureCompensation)); checked != 0)
        return checked;
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError(kSignature, kNoPrivate);
        return Status::kUnableToSet;
    }
    if (GetXMPMetaData() == nullptr) {
        LogError(kSignature, kNoXmp);
        return Status::kUnableToSet;
    }
    const auto value = PayloadOf<RFPExposureCompensation>(record);
    own->exposureValue = value.Value;
    own->exposureAuto = value.AutoExposure;
    own->exposureEnabled = value.Enabled;
    own->exposurePresent = 1;
    SetOstranePrivateData(true);
    return Status::kOk;
}

// --- Detail, geometry and state ---

bool DNGFile::HasCrop()
{
    return BlockPresent(*this, kCrop);
}

int DNGFile::GetCrop(QVPData* record, QVPProgress*, void*)
{
    return ReadPrivateBlock(*this, record, kCrop);
}

int DNGFile::SetCrop(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kCrop);
}

bool DNGFile::HasScale()
{
    return BlockPresent(*this, kScale);
}

int DNGFile::GetScale(QVPData* record, QVPProgress*, void*)
{
    return ReadPrivateBlock(*this, record, kScale);
}

int DNGFile::SetScale(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kScale);
}

bool DNGFile::HasOutputRange()
{
    return BlockPresent(*this, kOutputRange);
}

int DNGFile::GetOutputRange(QVPData* record, QVPProgress*, void*)
{
    return ReadPrivateBlock(*this, record, kOutputRange);
}

int DNGFile::SetOutputRange(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kOutputRange);
}

bool DNGFile::HasUnsharpMask()
{
    return BlockPresent(*this, kUnsharpMask);
}

int DNGFile::GetUnsharpMask(QVPData* record, QVPProgress*, void*)
{
    return ReadPrivateBlock(*this, record, kUnsharpMask);
}

int DNGFile::SetUnsharpMask(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kUnsharpMask);
}

bool DNGFile::HasNINoiseFilter()
{
    return BlockPresent(*this, kNoiseFilter);
}

int DNGFile::GetNINoiseFilter(QVPData* record, QVPProgress*, void*)
{
    return ReadPrivateBlock(*this, record, kNoiseFilter);
}

int DNGFile::SetNINoiseFilter(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kNoiseFilter);
}

bool DNGFile::HasRating()
{
    return BlockPresent(*this, kRating);
}

int DNGFile::GetRating(QVPData* record, QVPProgress*, void*)
{
    return ReadPrivateBlock(*this, record, kRating);
}

int DNGFile::SetRating(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kRating);
}

// A strength of 0 means no neutral desaturation: the writer clears the
// block and the reader answers 1008 for it.
bool DNGFile::HasDesaturateNeutrals()
{
    return BlockPresent(*this, kDesaturate);
}

int DNGFile::GetDesaturateNeutrals(QVPData* record, QVPProgress*, void*)
{
    const int status = ReadPrivateBlock(*this, record, kDesaturate);
    if (status != Status::kOk)
        return status;
    return PayloadOf<RFPDesaturateNeutrals>(record).strength == 0 ? Status::kUnableToGet : Status::kOk;
}

int DNGFile::SetDesaturateNeutrals(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPDesaturateNeutrals)); checked != 0)
        return checked;
    if (PayloadOf<RFPDesaturateNeutrals>(record).strength != 0)
        return WritePrivateBlock(*this, record, kDesaturate);
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError(Signature("Set", kDesaturate.stem).c_str(), kNoPrivate);
        return Status::kUnableToSet;
    }
    own->desaturatePresent = 0;
    own->desaturateStrength = 0;
    own->desaturateEnabled = 0;
    SetOstranePrivateData(true);
    return Status::kOk;
}

// The lock is always there: a foreign file reads as locked.
bool DNGFile::HasLock()
{
    return true;
}

int DNGFile::GetLock(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, kLockBytes); checked != 0)
        return checked;
    UInt32 locked = 0;
    OstranePrivateData copy;
    if (GetDngPrivateDataFormat() == DngPrivateDataFormat::kForeign)
        locked = 1;
    else if (HasOstranePrivateData() && GetOstranePrivateData(copy) == 0 && copy.lockPresent != 0)
        locked = copy.locked;
    Answer(record, locked);
    return Status::kOk;
}

int DNGFile::SetLock(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kLock);
}

// Without private data the mask reads as "nothing known": 0, payload as
// the caller filled it.
bool DNGFile::HasParamMask()
{
    return !HasOstranePrivateData() || BlockPresent(*this, kParamMask);
}

int DNGFile::GetParamMask(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, kParamMaskBytes); checked != 0)
        return checked;
    if (!HasOstranePrivateData())
        return Status::kOk;
    const int status = ReadPrivateBlock(*this, record, kParamMask);
    if (status == Status::kUnableToGet)
        LogError(Signature("Get", kParamMask.stem).c_str(), ": no parameter mask");
    return status;
}

int DNGFile::SetParamMask(QVPData* record, QVPProgress*, void*)
{
    return WritePrivateBlock(*this, record, kParamMask);
}

// The sensitivity falls back to the capture's ISO of the public record;
// storing one lets the bridge derive the baseline exposure from it.
bool DNGFile::HasSensitivity()
{
    const PublicCopy copy(*this);
    return copy.status == 0;
}

int DNGFile::GetSensitivity(QVPData* record, QVPProgress*, void*)
{
    const std::string signature = Signature("Get", kSensitivity.stem);
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPSensitivity)); checked != 0)
        return checked;
    const PublicCopy pub(*this);
    if (pub.status != 0) {
        LogError(signature.c_str(), kPublicStatus, pub.status);
        return Status::kUnableToGet;
    }
    RFPSensitivity value = PayloadOf<RFPSensitivity>(record);
    value.asa = pub.data.isoSpeed;
    value.sensitivityEnabled = 1;
    OstranePrivateData copy;
    if (ReadPrivate(*this, copy, signature.c_str()) && copy.sensitivityPresent != 0) {
        value.asa = copy.sensitivityAsa;
        value.sensitivityEnabled = copy.sensitivityEnabled;
    }
    Answer(record, value);
    return Status::kOk;
}

int DNGFile::SetSensitivity(QVPData* record, QVPProgress*, void*)
{
    const int status = WritePrivateBlock(*this, record, kSensitivity);
    if (status != Status::kOk)
        return status;
    SetPublicData();
    const PublicCopy pub(*this);
    if (pub.status != 0)
        LogError(Signature("Set", kSensitivity.stem).c_str(),
                   ": Could not set baseline exposure. GetPublicData failed with status: ", pub.status);
    return Status::kOk;
}

// Without private data the orientation is the public rotation, unflipped.
bool DNGFile::HasOrientation()
{
    if (HasOstranePrivateData())
        return BlockPresent(*this, kOrientation);
    const PublicCopy copy(*this);
    return copy.status == 0;
}

int DNGFile::GetOrientation(QVPData* record, QVPProgress*, void*)
{
    if (HasOstranePrivateData())
        return ReadPrivateBlock(*this, record, kOrientation);
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPOrientation)); checked != 0)
        return checked;
    const PublicCopy pub(*this);
    if (pub.status != 0) {
        LogError(Signature("Get", kOrientation.stem).c_str(), kPublicStatus, pub.status);
        return Status::kUnableToGet;
    }
    RFPOrientation value = PayloadOf<RFPOrientation>(record);
    value.rotation = pub.data.rotation;
    value.flip = 0;
    Answer(record, value);
    return Status::kOk;
}

int DNGFile::SetOrientation(QVPData* record, QVPProgress*, void*)
{
    const int status = WritePrivateBlock(*this, record, kOrientation);
    if (status != Status::kOk)
        return status;
    PublicData* pub = GetPublicData();
    if (pub == nullptr) {
        LogError(Signature("Set", kOrientation.stem).c_str(), kNoPublic);
        return Status::kUnableToSet;
    }
    pub->rotation = SaturatedInt(PayloadOf<RFPOrientation>(record).rotation);
    return Status::kOk;
}

// --- Gradation curves and film type ---

namespace {

constexpr char kAdoptXmp[] = ": We use the values from XMP tag since there is a difference between private and XMP tag";
// The bridge's XMP tone curve holds at most this many points.
constexpr std::int32_t kXmpCurvePoints = 16;

// Copies the counts and, per curve, its points (never past the slot).
template <typename Count>
void CopyCurves(const Count (&fromCounts)[4], const double (&from)[4][64], UInt32 (&toCounts)[4], double (&to)[4][64])
{
    for (int c = 0; c < 4; ++c) {
        toCounts[c] = fromCounts[c];
        const UInt32 values = std::min<UInt32>(toCounts[c], kCurveSlotPoints) * 2;
        std::memcpy(to[c], from[c], values * sizeof(double));
    }
}

} // namespace

bool DNGFile::HasGradationCurve()
{
    return HasPrivateField(*this, &OstranePrivateData::gradationPresent);
}

int DNGFile::GetGradationCurve(QVPData* record, QVPProgress*, void*)
{
    const std::string signature = Signature("Get", "GradationCurve");
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPGradationCurve)); checked != 0)
        return checked;
    RFPGradationCurve curves;
    std::memset(&curves, 0, sizeof(curves));
    Answer(record, curves);
    XMPMetaData xmp;
    std::memset(&xmp, 0, sizeof(xmp));
    if (HasXMPMetaDataData()) {
        if (const int status = GetXMPMetaData(xmp); status != 0) {
            LogError(signature.c_str(), kXmpStatus, status);
            return Status::kUnableToGet;
        }
    }
    bool fromPrivate = false;
    if (HasOstranePrivateData()) {
        OstranePrivateData copy;
        if (const int status = GetOstranePrivateData(copy); status != 0) {
            LogError(signature.c_str(), kPrivateStatus, status);
            return Status::kUnableToGet;
        }
        if (copy.gradationPresent != 0) {
            CopyCurves(copy.gradationCounts, copy.gradation, curves.NumCurvePoints, curves.Points);
            curves.Enabled = copy.gradationEnabled;
            fromPrivate = true;
        }
    }
    if (xmp.toneCurvePresent == 0) {
        Answer(record, curves);
        return fromPrivate ? Status::kOk : Status::kUnableToGet;
    }
    // The XMP tone curve, cut to its block, wins when it differs from curve 1.
    const auto m = static_cast<UInt32>(std::clamp(xmp.toneCurveCount, 0, kXmpCurvePoints));
    bool adopt = m != curves.NumCurvePoints[0];
    for (UInt32 k = 0; !adopt && k < m; ++k)
        adopt = std::trunc(255.0 * curves.Points[0][2 * k + 1]) != double(xmp.toneCurveInputs[k])
            || std::trunc(255.0 * curves.Points[0][2 * k]) != double(xmp.toneCurveOutputs[k]);
    if (adopt) {
        LogError(signature.c_str(), kAdoptXmp);
        curves.NumCurvePoints[0] = m;
        for (UInt32 k = 0; k < m; ++k) {
            curves.Points[0][2 * k] = xmp.toneCurveOutputs[k] / 255.0;
            curves.Points[0][2 * k + 1] = xmp.toneCurveInputs[k] / 255.0;
        }
        curves.NumCurvePoints[1] = curves.NumCurvePoints[2] = curves.NumCurvePoints[3] = 0;
    }
    Answer(record, curves);
    return Status::kOk;
}

int DNGFile::SetGradationCurve(QVPData* record, QVPProgress*, void*)
{
    const std::string signature = Signature("Set", "GradationCurve");
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPGradationCurve)); checked != 0)
        return checked;
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError(signature.c_str(), kNoPrivate);
        return Status::kUnableToSet;
    }
    const auto curves = PayloadOf<RFPGradationCurve>(record);
    CopyCurves(curves.NumCurvePoints, curves.Points, own->gradationCounts, own->gradation);
    own->gradationEnabled = curves.Enabled;
    own->gradationPresent = 1;
    SetOstranePrivateData(true);
    XMPMetaData* xmp = GetXMPMetaData();
    if (xmp == nullptr || curves.NumCurvePoints[0] == 0)
        return Status::kOk;
    const auto count = static_cast<std::int32_t>(std::min<UInt32>(curves.NumCurvePoints[0], kXmpCurvePoints));
    xmp->toneCurveCount = count;
    for (std::int32_t k = 0; k < count; ++k) {
        xmp->toneCurveInputs[k] = SaturatedInt(255.0 * curves.Points[0][2 * k + 1]);
        xmp->toneCurveOutputs[k] = SaturatedInt(255.0 * curves.Points[0][2 * k]);
    }
    xmp->toneCurvePresent = 1;
    SetXMPMetaDataData(true);
    return Status::kOk;
}

bool DNGFile::HasFilmType()
{
    return HasPrivateField(*this, &OstranePrivateData::filmTypePresent);
}

int DNGFile::GetFilmType(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPFilmType)); checked != 0)
        return checked;
    auto film = PayloadOf<RFPFilmType>(record);
    film.FilmID = 0;
    film.Reserved = 0;
    Answer(record, film);
    OstranePrivateData copy;
    if (!ReadPrivate(*this, copy, Signature("Get", "FilmType").c_str()) || copy.filmTypePresent == 0)
        return Status::kUnableToGet;
    film.FilmID = static_cast<SInt32>(copy.filmId);
    CopyCurves(copy.filmCounts, copy.film, film.NumCurvePoints, film.Points);
    film.GainCompensation = copy.filmGainCompensation;
    Answer(record, film);
    return Status::kOk;
}

int DNGFile::SetFilmType(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPFilmType)); checked != 0)
        return checked;
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError(Signature("Set", "FilmType").c_str(), kNoPrivate);
        return Status::kUnableToSet;
    }
    const auto film = PayloadOf<RFPFilmType>(record);
    own->filmId = static_cast<std::uint32_t>(film.FilmID);
    CopyCurves(film.NumCurvePoints, film.Points, own->filmCounts, own->film);
    own->filmGainCompensation = film.GainCompensation;
    own->filmTypePresent = 1;
    SetOstranePrivateData(true);
    return Status::kOk;
}

// --- Colour world and profile sizes ---

bool DNGFile::HasColorWorld()
{
    return HasPrivateField(*this, &OstranePrivateData::colorWorldPresent);
}

int DNGFile::GetColorWorld(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPColorWorld)); checked != 0)
        return checked;
    RFPColorWorld world;
    std::memset(&world, 0, sizeof(world));
    Answer(record, world);
    OstranePrivateData copy;
    if (!ReadPrivate(*this, copy, Signature("Get", "ColorWorld").c_str()) || copy.colorWorldPresent == 0)
        return Status::kUnableToGet;
    world.CameraProfileName = RecordOf(ReadUtf8Name(copy.cameraProfileName, sizeof(copy.cameraProfileName)));
    world.WorkspaceProfileName =
        RecordOf(ReadUtf8Name(copy.workspaceProfileName, sizeof(copy.workspaceProfileName)));
    world.UseStoredCameraProfile = copy.useStoredCameraProfile;
    world.UseStoredWorkspaceProfile = copy.useStoredWorkspaceProfile;
    world.RenderingIntent = copy.renderingIntent;
    Answer(record, world);
    return Status::kOk;
}

int DNGFile::SetColorWorld(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPColorWorld)); checked != 0)
        return checked;
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError(Signature("Set", "ColorWorld").c_str(), kNoPrivate);
        return Status::kUnableToSet;
    }
    const auto world = PayloadOf<RFPColorWorld>(record);
    WriteUtf8Name(TextOf(world.CameraProfileName), own->cameraProfileName, sizeof(own->cameraProfileName));
    WriteUtf8Name(TextOf(world.WorkspaceProfileName), own->workspaceProfileName, sizeof(own->workspaceProfileName));
    own->useStoredCameraProfile = world.UseStoredCameraProfile;
    own->useStoredWorkspaceProfile = world.UseStoredWorkspaceProfile;
    own->renderingIntent = world.RenderingIntent;
    own->colorWorldPresent = 1;
    SetOstranePrivateData(true);
    return Status::kOk;
}

namespace {

// Where the private record keeps a profile block's presence and byte count.
struct ProfileFields
{
    UInt32 id;
    const char* stem;
    std::uint8_t OstranePrivateData::*present;
    std::uint32_t OstranePrivateData::*size;
};

const ProfileFields kProfiles[] = {
    {Id("CamM"), "CameraMatProfileSize", &OstranePrivateData::cameraMatrixProfilePresent,
     &OstranePrivateData::cameraMatrixProfileSize},
    {Id("CamP"), "CameraICCProfileSize", &OstranePrivateData::cameraICCProfilePresent,
     &OstranePrivateData::cameraICCProfileSize},
    {Id("WksP"), "WorkspaceICCProfileSize", &OstranePrivateData::workspaceICCProfilePresent,
     &OstranePrivateData::workspaceICCProfileSize},
    {Id("CMCP"), "CameraMultiChProfileSize", &OstranePrivateData::cameraMultiChProfilePresent,
     &OstranePrivateData::cameraMultiChProfileSize},
};

const ProfileFields* ProfileOf(UInt32 id)
{
    for (const ProfileFields& profile : kProfiles)
        if (profile.id == id)
            return &profile;
    return nullptr;
}

} // namespace

bool DNGFile::HasCameraMatProfileSize()
{
    return HasPrivateField(*this, kProfiles[0].present);
}

bool DNGFile::HasCameraICCProfileSize()
{
    return HasPrivateField(*this, kProfiles[1].present);
}

bool DNGFile::HasWorkspaceICCProfileSize()
{
    return HasPrivateField(*this, kProfiles[2].present);
}

bool DNGFile::HasCameraMultiChProfileSize()
{
    return HasPrivateField(*this, kProfiles[3].present);
}

int DNGFile::GetProfileSize(QVPData* record)
{
    const ProfileFields* profile = ProfileOf(record->tagID);
    if (profile == nullptr)
        return Status::kUnknownDataTag;
    const std::string signature = Signature("Get", profile->stem);
    if (const int checked = CheckQVPData(record, 1, kProfileSizeBytes); checked != 0)
        return checked;
    if (!HasOstranePrivateData()) {
        LogError(signature.c_str(), ": There is neither Marlo65 private data nor Ostrane private data!");
        return Status::kUnableToGet;
    }
    OstranePrivateData copy;
    if (!ReadPrivate(*this, copy, signature.c_str()) || copy.*profile->present == 0)
        return Status::kUnableToGet;
    const UInt64 size = copy.*profile->size;
    Answer(record, size);
    return Status::kOk;
}
