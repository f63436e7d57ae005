#pragma once

// What every raw-file plug-in shares: the counted text record, the record
// check, the data-id table, the extension answer and the mapping of the TIFF
// container's statuses onto the plug-in boundary's.

#include "QVPData.h"
#include "TKString.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace RawFile {

// Statuses at the boundary.
namespace Status {
constexpr int kOk = 0;
constexpr int kFileNotFound = -43;
constexpr int kFileExists = -48;
constexpr int kBadParameter = -50;
constexpr int kNoItem = 170;
constexpr int kUnsupported = 200;
constexpr int kUnknownDataTag = 1000;
constexpr int kInvalidHandle = 1001;
constexpr int kUnsupportedVersion = 1003;
constexpr int kInvalidSize = 1004;
constexpr int kReadOnly = 1005;
constexpr int kUnableToGet = 1008;
constexpr int kUnableToSet = 1009;
constexpr int kUnableToDelete = 1014;
constexpr int kUnknownError = 1015;
} // namespace Status

// Operations of the container's record handlers.
enum Operation : unsigned int { kHas = 0, kSet = 1, kGet = 2, kSize = 5, kDelete = 6 };

constexpr std::uint32_t Id(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16
        | std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

// The counted text of the raw-file records: a u16 count, then 255 UTF-16
// units, zero-filled, no terminator.
using RFPString = PIString;
static_assert(sizeof(RFPString) == 512, "RFPString is 512 bytes");

inline void CopyString(const TKString& text, RFPString& record)
{
    std::memset(&record, 0, sizeof(record));
    UInt16 units[kPIStringCapacity] = {};
    const unsigned long length = text.GetLength();
    const unsigned long wanted = length < kPIStringCapacity ? length : kPIStringCapacity;
    const unsigned long copied = text.GetCharacters(0, wanted, units);
    record.count = static_cast<UInt16>(copied < wanted ? copied : wanted);
    std::memcpy(record.units, units, record.count * sizeof(UInt16));
}

inline void CopyString(const RFPString& record, TKString& text)
{
    text.SetCharacters(static_cast<unsigned long>(record.Length()), record.units);
}

// The standard record check: payload, version, size, in that order.
inline int CheckQVPData(const QVPData* record, UInt32 version, UInt64 size)
{
    if (record == nullptr || record->pData == nullptr)
        return Status::kBadParameter;
    if (record->version != version)
        return Status::kUnsupportedVersion;
    if (record->length != size)
        return Status::kInvalidSize;
    return Status::kOk;
}

// The extension answer ("PExt"): the 8-bit text, NUL-terminated, in a
// 256-byte payload; version before size.
constexpr UInt64 kExtensionBytes = 256;
inline int AnswerExtension(QVPData& record, const char* extension)
{
    if (record.pData == nullptr)
        return Status::kBadParameter;
    if (record.version != 1)
        return Status::kUnsupportedVersion;
    if (record.length != kExtensionBytes)
        return Status::kInvalidSize;
    std::memset(record.pData, 0, kExtensionBytes);
    std::strncpy(static_cast<char*>(record.pData), extension, kExtensionBytes - 1);
    return Status::kOk;
}

// One data id: whether the container road has a handler for it (or the entry
// point answers it inline) and whether the bridge road has record methods.
struct DataId
{
    std::uint32_t id;
    bool container; // a Feature handler of the container road
    bool inlined;   // answered by the entry point on the container road
    bool bridge;    // Has/Get/Set methods on the bridge road
};

inline constexpr DataId kDataIds[] = {
    {Id("Acqu"), true, false, true},  {Id("Appl"), false, true, true},  {Id("BExi"), true, false, true},
    {Id("Back"), false, true, true},  {Id("Blem"), true, false, false}, {Id("Body"), false, true, true},
    {Id("Brgs"), true, false, true},  {Id("CBal"), true, false, true},  {Id("CM33"), true, false, true},
    {Id("CMCP"), false, false, true}, {Id("CTaT"), true, false, true},  {Id("CamM"), true, false, true},
    {Id("CamP"), true, false, true},  {Id("Cntr"), true, false, true},  {Id("ColW"), true, false, true},
    {Id("Corr"), true, false, true},  {Id("Crop"), true, false, true},  {Id("DsNt"), true, false, true},
    {Id("ExpC"), false, true, true},  {Id("FTyp"), true, false, true},  {Id("FilS"), false, false, false},
    {Id("Gamm"), true, false, true},  {Id("Grad"), true, false, true},  {Id("ImgN"), true, false, true},
    {Id("Lock"), true, false, true},  {Id("Neat"), true, false, true},  {Id("ORng"), true, false, true},
    {Id("Ornt"), true, false, true},  {Id("PExt"), false, true, false}, {Id("PMsk"), true, false, true},
    {Id("PTbD"), true, false, true},  {Id("PTbI"), true, false, true},  {Id("PrvD"), true, false, true},
    {Id("PrvI"), true, false, true},  {Id("RawD"), true, false, true},  {Id("RawI"), true, false, true},
    {Id("Rtng"), true, false, true},  {Id("Satn"), true, false, true},  {Id("Scal"), false, false, true},
    {Id("Sens"), true, false, true},  {Id("TmbD"), true, false, true},  {Id("TmbI"), true, false, true},
    {Id("UMsk"), true, false, true},  {Id("WksP"), true, false, true},
};
static_assert(sizeof(kDataIds) / sizeof(kDataIds[0]) == 44, "the data-id table has 44 ids");

inline const DataId* FindDataId(std::uint32_t id)
{
    for (const DataId& entry : kDataIds)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// The exported answer: 1 for every id with a container entry (a handler or
// an inline answer), 0 for every other id; handle and sub id are not used.
inline UInt32 GetSupportedDataVersion(std::uint32_t id)
{
    const DataId* entry = FindDataId(id);
    return entry != nullptr && (entry->container || entry->inlined) ? 1 : 0;
}

// The boundary status of a container status; 0 for unknown ones, which the
// caller logs and answers as kUnknownError.
inline int MapTiffLibStatus(unsigned int code)
{
    switch (code) {
    case 0:
        return Status::kOk;
    case 910:
        return 280;
    case 920:
        return 290;
    case 940:
        return 300;
    case 950:
        return 310;
    case 1010:
        return 320;
    case 1030:
        return 330;
    default:
        return Status::kUnknownError;
    }
}

// --- Development records: colour balance, temperature and tint, camera
// matrix, tone adjustments and exposure compensation. Native byte order,
// doubles in IEEE 754 binary64.

// Per-channel colour balance; channels in the order AsShotNeutral lists them.
struct RFPColorBalance
{
    double Offset1, Offset2, Offset3;
    double Gain1, Gain2, Gain3;
    double BlackIn1, BlackIn2, BlackIn3;
    double WhiteIn1, WhiteIn2, WhiteIn3;
    double CustomOffset1, CustomOffset2, CustomOffset3;
    double CustomGain1, CustomGain2, CustomGain3;
    UInt32 LightSourceEnabled;
    UInt8 padding[4];
};
static_assert(sizeof(RFPColorBalance) == 152, "RFPColorBalance is 152 bytes");
static_assert(offsetof(RFPColorBalance, Gain1) == 24 && offsetof(RFPColorBalance, BlackIn1) == 48
                  && offsetof(RFPColorBalance, WhiteIn1) == 72 && offsetof(RFPColorBalance, CustomOffset1) == 96
                  && offsetof(RFPColorBalance, CustomGain1) == 120 && offsetof(RFPColorBalance, LightSourceEnabled) == 144,
              "RFPColorBalance layout");

struct RFPColorTempAndTint
{
    SInt32 Temperature;
    SInt32 Tint;
};
static_assert(sizeof(RFPColorTempAndTint) == 8 && offsetof(RFPColorTempAndTint, Tint) == 4,
              "RFPColorTempAndTint layout");

// XYZ to camera, row by row (rows the camera's channels, columns X, Y, Z).
struct RFP3x3CameraMatrix
{
    double Values[9];
};
static_assert(sizeof(RFP3x3CameraMatrix) == 72, "RFP3x3CameraMatrix is 72 bytes");

// Brightness, contrast and saturation: one value per channel and a switch.
struct RFPChannelAdjustment
{
    double Param1, Param2, Param3;
    UInt32 Enabled;
    UInt8 padding[4];
};
static_assert(sizeof(RFPChannelAdjustment) == 32 && offsetof(RFPChannelAdjustment, Enabled) == 24,
              "RFPChannelAdjustment layout");

constexpr UInt64 kGammaBytes = sizeof(double);

// A double as a signed 32-bit integer, cut toward zero; a value beyond the
// range is held at its end and one that is not a number counts as 0 (the
// plain conversion of such values is undefined).
inline SInt32 SaturatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<SInt32>(value);
}

// Exposure compensation in stops.
struct RFPExposureCompensation
{
    double Value;
    UInt32 AutoExposure;
    UInt32 Enabled;
};
static_assert(sizeof(RFPExposureCompensation) == 16 && offsetof(RFPExposureCompensation, AutoExposure) == 8
                  && offsetof(RFPExposureCompensation, Enabled) == 12,
              "RFPExposureCompensation layout");

// --- Development records: detail, geometry and state ---

struct RFPOrientation
{
    double rotation; // degrees
    UInt32 flip;
    UInt8 padding[4];
};
static_assert(sizeof(RFPOrientation) == 16 && offsetof(RFPOrientation, flip) == 8, "RFPOrientation layout");

// Edges as fractions of the stored image, before the rotation.
struct RFPCrop
{
    double top, left, bottom, right;
    UInt32 enabled;
    UInt8 padding[4];
    UInt32 aspectRatioNom;
    UInt32 aspectRatioDenom;
};
static_assert(sizeof(RFPCrop) == 48 && offsetof(RFPCrop, enabled) == 32 && offsetof(RFPCrop, aspectRatioNom) == 40
                  && offsetof(RFPCrop, aspectRatioDenom) == 44,
              "RFPCrop layout");

struct RFPScale
{
    double resolution;
    double scaleFactorX;
    double scaleFactorY;
    UInt8 recalculatePixels;
    UInt8 constrainProports;
    UInt8 scaleUnit;
    UInt8 scaleEnabled;
    UInt8 padding[4];
};
static_assert(sizeof(RFPScale) == 32 && offsetof(RFPScale, recalculatePixels) == 24
                  && offsetof(RFPScale, scaleEnabled) == 27,
              "RFPScale layout");

struct RFPOutputRange
{
    double lowThreshold;
    double highThreshold;
    double resolution;
    UInt32 bitsPerPixel;
    UInt8 padding[4];
};
static_assert(sizeof(RFPOutputRange) == 32 && offsetof(RFPOutputRange, bitsPerPixel) == 24, "RFPOutputRange layout");

struct RFPUnsharpMask
{
    double amount;
    double radius;
    double threshold;
    UInt32 enabled;
    UInt8 padding[4];
};
static_assert(sizeof(RFPUnsharpMask) == 32 && offsetof(RFPUnsharpMask, enabled) == 24, "RFPUnsharpMask layout");

struct RFPDesaturateNeutrals
{
    UInt32 strength;
    UInt32 enabled;
};
static_assert(sizeof(RFPDesaturateNeutrals) == 8 && offsetof(RFPDesaturateNeutrals, enabled) == 4,
              "RFPDesaturateNeutrals layout");

struct RFPNINoiseFilter
{
    double lumThres;
    double chromThres;
    double lumAmount;
    double chromAmount;
    UInt32 smooth;
    UInt32 veryLow;
    UInt32 enabled;
    UInt8 padding[4];
};
static_assert(sizeof(RFPNINoiseFilter) == 48 && offsetof(RFPNINoiseFilter, smooth) == 32
                  && offsetof(RFPNINoiseFilter, enabled) == 40,
              "RFPNINoiseFilter layout");

struct RFPSensitivity
{
    double asa;
    UInt32 sensitivityEnabled;
    UInt8 padding[4];
};
static_assert(sizeof(RFPSensitivity) == 16 && offsetof(RFPSensitivity, sensitivityEnabled) == 8,
              "RFPSensitivity layout");

// The single-field state records: rating (s32), lock (u32), parameter mask
// (u64).
constexpr UInt64 kRatingBytes = 4;
constexpr UInt64 kLockBytes = 4;
constexpr UInt64 kParamMaskBytes = 8;

// --- Development records: gradation curves and film type. A curve slot
// holds up to 32 points as 64 values, point k as (output 2k, input 2k+1),
// normalised to 0 .. 1.
constexpr UInt32 kCurveSlotPoints = 32;

struct RFPGradationCurve
{
    UInt32 NumCurvePoints[4];
    double Points[4][64];
    UInt32 Enabled;
    UInt32 Reserved;
};
static_assert(sizeof(RFPGradationCurve) == 2072 && offsetof(RFPGradationCurve, Points) == 16
                  && offsetof(RFPGradationCurve, Enabled) == 2064,
              "RFPGradationCurve layout");

struct RFPFilmType
{
    SInt32 FilmID;
    UInt32 Reserved;
    UInt32 NumCurvePoints[4];
    double Points[4][64];
    double GainCompensation;
};
static_assert(sizeof(RFPFilmType) == 2080 && offsetof(RFPFilmType, NumCurvePoints) == 8
                  && offsetof(RFPFilmType, Points) == 24 && offsetof(RFPFilmType, GainCompensation) == 2072,
              "RFPFilmType layout");

// --- Development records: the colour world and the profile blocks ---

struct RFPColorWorld
{
    RFPString CameraProfileName;
    RFPString WorkspaceProfileName;
    UInt32 UseStoredCameraProfile;
    UInt32 UseStoredWorkspaceProfile;
    SInt32 RenderingIntent;
};
static_assert(sizeof(RFPColorWorld) == 1036 && offsetof(RFPColorWorld, WorkspaceProfileName) == 512
                  && offsetof(RFPColorWorld, UseStoredCameraProfile) == 1024
                  && offsetof(RFPColorWorld, RenderingIntent) == 1032,
              "RFPColorWorld layout");

// The answer of a profile's "Size" read: its byte count.
constexpr UInt64 kProfileSizeBytes = 8;
// The largest profile block the container keeps.
constexpr UInt64 kContainerProfileLimit = 3072000;

} // namespace RawFile
