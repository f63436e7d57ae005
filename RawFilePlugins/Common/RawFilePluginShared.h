#pragma once

// What every raw-file plug-in shares: the counted text record, the record
// check, the data-id table, the extension answer and the mapping of the TIFF
// container's statuses onto the plug-in boundary's.

#include "QVPData.h"
#include "TKString.h"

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

} // namespace RawFile
