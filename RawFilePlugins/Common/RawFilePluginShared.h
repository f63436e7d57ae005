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

// The capture metadata records. Texts are either an RFPString or a 256-byte
// 8-bit text (Mac Roman) that ends with a zero byte; integers in the
// machine's byte order; four-character codes with the first character in
// the most significant byte. The padding words keep the 64-bit fields
// aligned as the host lays them out.
constexpr std::size_t kRecordTextBytes = 256;

struct RFPAppMetaData
{
    RFPString Software;
    RFPString Make;
    RFPString VersionString;
    UInt32 Signature;
    UInt32 VersionMajor;
    UInt32 VersionMinor;
    UInt32 VersionBugFix;
    UInt64 BuildNumber;
};

struct RFPCameraBackMetaData
{
    UInt64 GUID;
    SInt32 Model;
    SInt32 VendorID;
    char Name[kRecordTextBytes];
    char SerialNumber[kRecordTextBytes];
    char SensorSerialNumber[kRecordTextBytes];
    char SensorBatchNumber[kRecordTextBytes];
    SInt32 SensorDimX;
    SInt32 SensorDimY;
    UInt32 SensorBlock[4]; // the host's back data, kept as it comes
    UInt32 BitsPerPixel;
    UInt32 SensorRotation;
    UInt32 SensorAsa;
    UInt32 SensorAsaMin;
    UInt32 SensorAsaMax;
    SInt32 InterfaceType;
    UInt32 FirmwareVersionMajor;
    UInt32 FirmwareVersionMinor;
    UInt32 FirmwareVersionSub;
    UInt32 padding1;
    std::int64_t FirmwareVersionDateTime;
    char FirmwareVersionDescription[kRecordTextBytes];
    UInt32 HardwareVersionMajor;
    UInt32 HardwareVersionMinor;
    UInt32 HardwareVersionSub;
    UInt32 padding2;
    std::int64_t HardwareVersionDateTime;
    char HardwareVersionDescription[kRecordTextBytes];
    UInt32 LCAVersionMajor;
    UInt32 LCAVersionMinor;
    UInt32 LCAVersionSub;
    UInt32 padding3;
    std::int64_t LCAVersionDateTime;
    char LCAVersionDescription[kRecordTextBytes];
};

struct RFPCameraBodyMetaData
{
    SInt32 Model;
    SInt32 Manufacturer;
    char Name[kRecordTextBytes];
    char SerialNumber[kRecordTextBytes];
    char LensName[kRecordTextBytes];
    UInt32 FirmwareVersionMajor;
    UInt32 FirmwareVersionMinor;
    UInt32 FirmwareVersionSub;
    UInt32 padding1;
    std::int64_t FirmwareVersionDateTime;
    char FirmwareVersionDescription[kRecordTextBytes];
    UInt32 HardwareVersionMajor;
    UInt32 HardwareVersionMinor;
    UInt32 HardwareVersionSub;
    UInt32 padding2;
    std::int64_t HardwareVersionDateTime;
    char HardwareVersionDescription[kRecordTextBytes];
};

// Exposure values in the form of the Exif tags of the same names.
struct RFPBasicExifMetaData
{
    UInt32 ExposureTimeNom;
    UInt32 ExposureTimeDenom;
    UInt32 FNumberNom;
    UInt32 FNumberDenom;
    std::int16_t ExposureProgram;
    std::uint16_t padding1;
    UInt32 SubjectDistanceNom;
    UInt32 SubjectDistanceDenom;
    std::int16_t MeteringMode;
    std::int16_t LightSource;
    std::int16_t Flash;
    std::uint16_t padding2;
    UInt32 FocalLengthNom;
    UInt32 FocalLengthDenom;
    std::int16_t ExposureMode;
    std::int16_t WhiteBalance;
};

// The capture's acquisition. `DateTime` is a Toolkit time: local wall-clock
// seconds since 1970 in the upper 48 bits, 1/65536 s in the lower 16.
struct RFPAcquisitionMetaData
{
    std::int64_t DateTime;
    double SensorIntegrationTime;
    double DemoireeLevel;
    SInt32 SensorOrientation;
    SInt32 Rotation;
    SInt32 Inclination;
    UInt32 padding1;
    double Balance1;
    double Balance2;
    double Balance3;
    UInt32 Asa;
    UInt32 AsaSensor;
    SInt32 AquisitionMode;
    SInt32 AtelierRCMMode;
    SInt32 ImageSource;
    UInt32 padding2;
    double DigitalCameraGain;
    double AnalogCameraGain;
};

#define RFP_RECORD_AT(record, field, offset) static_assert(offsetof(record, field) == (offset), #record "." #field)
RFP_RECORD_AT(RFPAppMetaData, Make, 512);
RFP_RECORD_AT(RFPAppMetaData, VersionString, 1024);
RFP_RECORD_AT(RFPAppMetaData, Signature, 1536);
RFP_RECORD_AT(RFPAppMetaData, VersionBugFix, 1548);
RFP_RECORD_AT(RFPAppMetaData, BuildNumber, 1552);
static_assert(sizeof(RFPAppMetaData) == 1560, "RFPAppMetaData size");

RFP_RECORD_AT(RFPCameraBackMetaData, Model, 8);
RFP_RECORD_AT(RFPCameraBackMetaData, Name, 16);
RFP_RECORD_AT(RFPCameraBackMetaData, SerialNumber, 272);
RFP_RECORD_AT(RFPCameraBackMetaData, SensorSerialNumber, 528);
RFP_RECORD_AT(RFPCameraBackMetaData, SensorBatchNumber, 784);
RFP_RECORD_AT(RFPCameraBackMetaData, SensorDimX, 1040);
RFP_RECORD_AT(RFPCameraBackMetaData, SensorBlock, 1048);
RFP_RECORD_AT(RFPCameraBackMetaData, BitsPerPixel, 1064);
RFP_RECORD_AT(RFPCameraBackMetaData, SensorAsa, 1072);
RFP_RECORD_AT(RFPCameraBackMetaData, InterfaceType, 1084);
RFP_RECORD_AT(RFPCameraBackMetaData, FirmwareVersionSub, 1096);
RFP_RECORD_AT(RFPCameraBackMetaData, FirmwareVersionDateTime, 1104);
RFP_RECORD_AT(RFPCameraBackMetaData, FirmwareVersionDescription, 1112);
RFP_RECORD_AT(RFPCameraBackMetaData, HardwareVersionMajor, 1368);
RFP_RECORD_AT(RFPCameraBackMetaData, HardwareVersionDateTime, 1384);
RFP_RECORD_AT(RFPCameraBackMetaData, HardwareVersionDescription, 1392);
RFP_RECORD_AT(RFPCameraBackMetaData, LCAVersionMajor, 1648);
RFP_RECORD_AT(RFPCameraBackMetaData, LCAVersionDateTime, 1664);
RFP_RECORD_AT(RFPCameraBackMetaData, LCAVersionDescription, 1672);
static_assert(sizeof(RFPCameraBackMetaData) == 1928, "RFPCameraBackMetaData size");

RFP_RECORD_AT(RFPCameraBodyMetaData, Name, 8);
RFP_RECORD_AT(RFPCameraBodyMetaData, SerialNumber, 264);
RFP_RECORD_AT(RFPCameraBodyMetaData, LensName, 520);
RFP_RECORD_AT(RFPCameraBodyMetaData, FirmwareVersionMajor, 776);
RFP_RECORD_AT(RFPCameraBodyMetaData, FirmwareVersionDateTime, 792);
RFP_RECORD_AT(RFPCameraBodyMetaData, FirmwareVersionDescription, 800);
RFP_RECORD_AT(RFPCameraBodyMetaData, HardwareVersionMajor, 1056);
RFP_RECORD_AT(RFPCameraBodyMetaData, HardwareVersionDateTime, 1072);
RFP_RECORD_AT(RFPCameraBodyMetaData, HardwareVersionDescription, 1080);
static_assert(sizeof(RFPCameraBodyMetaData) == 1336, "RFPCameraBodyMetaData size");

RFP_RECORD_AT(RFPBasicExifMetaData, FNumberNom, 8);
RFP_RECORD_AT(RFPBasicExifMetaData, ExposureProgram, 16);
RFP_RECORD_AT(RFPBasicExifMetaData, SubjectDistanceNom, 20);
RFP_RECORD_AT(RFPBasicExifMetaData, MeteringMode, 28);
RFP_RECORD_AT(RFPBasicExifMetaData, LightSource, 30);
RFP_RECORD_AT(RFPBasicExifMetaData, Flash, 32);
RFP_RECORD_AT(RFPBasicExifMetaData, FocalLengthNom, 36);
RFP_RECORD_AT(RFPBasicExifMetaData, ExposureMode, 44);
RFP_RECORD_AT(RFPBasicExifMetaData, WhiteBalance, 46);
static_assert(sizeof(RFPBasicExifMetaData) == 48, "RFPBasicExifMetaData size");

RFP_RECORD_AT(RFPAcquisitionMetaData, SensorIntegrationTime, 8);
RFP_RECORD_AT(RFPAcquisitionMetaData, SensorOrientation, 24);
RFP_RECORD_AT(RFPAcquisitionMetaData, Inclination, 32);
RFP_RECORD_AT(RFPAcquisitionMetaData, Balance1, 40);
RFP_RECORD_AT(RFPAcquisitionMetaData, Asa, 64);
RFP_RECORD_AT(RFPAcquisitionMetaData, ImageSource, 80);
RFP_RECORD_AT(RFPAcquisitionMetaData, DigitalCameraGain, 88);
RFP_RECORD_AT(RFPAcquisitionMetaData, AnalogCameraGain, 96);
static_assert(sizeof(RFPAcquisitionMetaData) == 104, "RFPAcquisitionMetaData size");
#undef RFP_RECORD_AT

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

// --- Capture image records ---

// The description of a raw image, preview or thumbnail: 20 bytes, version
// 1. `layout` and `compression` are four-character codes (0 for plain
// samples).
struct RFPImageInfo
{
    UInt32 width;
    UInt32 height;
    UInt32 bitsPerSample;
    UInt32 layout;
    UInt32 compression;
};
static_assert(sizeof(RFPImageInfo) == 20, "RFPImageInfo is 20 bytes");
static_assert(offsetof(RFPImageInfo, bitsPerSample) == 8 && offsetof(RFPImageInfo, compression) == 16,
              "RFPImageInfo layout");

// How the raw data of a capture was corrected: 104 bytes, version 1.
#pragma pack(push, 1)
struct RFPCorrectionMetaData
{
    UInt32 BlackOffset;
    UInt32 NumBlackOffsetImages;
    UInt32 NumBlackRefImages;
    UInt32 BlackOffsetRange1;
    UInt32 BlackOffsetRange2;
    UInt32 BlackRefRange1;
    UInt32 BlackRefRange2;
    UInt32 Reserved;
    double BlackOffsetIntegrationTime;
    double BlackRefIntegrationTime;
    double BlackOffsetAge;
    double BlackRefAge;
    UInt8 RawDataIsBalanced;
    UInt8 MultishotCorrectionApplied;
    UInt16 Reserved1;
    UInt32 Reserved2;
    double BlinkerFilterTimeThreshold;
    double Temperature;
    double TemperatureBlackOffset;
    double TemperatureBlackRef;
};
#pragma pack(pop)
static_assert(sizeof(RFPCorrectionMetaData) == 104, "RFPCorrectionMetaData is 104 bytes");
static_assert(offsetof(RFPCorrectionMetaData, BlackOffsetIntegrationTime) == 32
                  && offsetof(RFPCorrectionMetaData, RawDataIsBalanced) == 64
                  && offsetof(RFPCorrectionMetaData, Reserved2) == 68
                  && offsetof(RFPCorrectionMetaData, BlinkerFilterTimeThreshold) == 72
                  && offsetof(RFPCorrectionMetaData, TemperatureBlackRef) == 96,
              "RFPCorrectionMetaData layout");

// The camera back's blemish block: opaque bytes within these lengths.
constexpr UInt64 kBlemishMinBytes = 11;
constexpr UInt64 kBlemishMaxBytes = 3071999;

// The image name ("ImgN") is an RFPString.
constexpr UInt64 kImageNameBytes = sizeof(RFPString);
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
