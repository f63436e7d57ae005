// The hardware layer's public records. Plain structures in declaration order;
// every record ending in _v1 starts with its version, 1.0.0 whenever the
// layer makes or converts one. Four-character codes hold the first character
// in the most significant byte. Text fields own their strings.
#pragma once

#include "HCBufferIF.h"
#include "TKRational.h"
#include "TKString.h"

#include <cstddef>
#include <cstdint>

using UInt8 = std::uint8_t;
using UInt16 = std::uint16_t;
using UInt32 = std::uint32_t;
using UInt64 = std::uint64_t;
using SInt32 = std::int32_t;
using SInt64 = std::int64_t;

enum : UInt32 {
    eHCMaxNumShots = 36,
    eHCMaxBlackShaderEntry = 2,
};

// Read as one u32: major in bits 24-31, minor in 16-23, sub in 0-15.
struct HCVersion {
    UInt16 Sub;
    UInt8 Minor;
    UInt8 Major;
};

struct HCVersionInfo {
    HCVersion Version;
    SInt64 DateTime;
    TKString Description;
};

struct HCBuffer {
    void* Buffer;
    UInt64 Size;
};

struct HCPos {
    UInt32 x;
    UInt32 y;
};

struct HCDim {
    UInt32 width;
    UInt32 height;
};

struct HCImageDim {
    HCDim Dim;
    UInt32 BitsPerPixel;
};

struct HCRect {
    HCPos upperleft;
    HCPos lowerright;
};

struct HCRange {
    double Min;
    double Max;
};

struct HCScannerPos {
    UInt32 X;
    UInt32 Y;
    double PiezoX;
    double PiezoY;
    UInt64 Spare;
};

struct HCScannerData_v1 {
    HCVersion Version;
    UInt32 Param1;
    UInt32 Param2;
    HCRange Range;
    UInt32 Count;
    HCScannerPos Positions[eHCMaxNumShots];
};

struct HCImageInfo_v1 {
    HCVersion Version;
    HCImageDim ImageDim;
    UInt32 AcquisitionMode;
    UInt32 ImageType;
    UInt32 PixelOrder;
    UInt32 Compression;
    UInt32 PosX;
    UInt32 PosY;
    UInt32 ImageFormat;
};

struct HCShotPosition {
    UInt32 x;
    UInt32 y;
};

struct HCPiezoPosition {
    double x;
    double y;
};

struct HCImageMetaData_v1 {
    HCVersion Version;
    UInt32 ImageSource;
    SInt64 CaptureTime;
    UInt32 NumShots;
    double IntegrationTime;
    double DemoireeLevel;
    SInt32 Rotation;
    SInt32 Inclination;
    UInt16 BlackOffset;
    double DigitalGain;
    double AnalogGain;
    double Temperature;
    UInt32 ASAUser;
    UInt32 ASASensor;
    UInt32 LightSource;
    double WhiteBalance[3];
    TKURat32_t Aperture;
    TKURat32_t ExposureTime;
    TKURat32_t FocalLength;
    TKURat32_t Distance;
    UInt16 ExposureProgram;
    UInt16 ExposureMode;
    UInt16 LightMeteringMode;
    UInt16 Flash;
    UInt16 WhiteBalanceMode;
    UInt16 ExifLightSource;
    UInt16 Spare16[4];
    UInt64 ImageID;
    UInt32 ImageCounter;
    UInt32 MultiShotIndex;
    HCShotPosition ShotPosition[eHCMaxNumShots];
    HCPiezoPosition PiezoPosition[eHCMaxNumShots];
    UInt32 Spare32;
    UInt32 IsShaded;
};

struct HCRawImage_v1 {
    HCVersion Version;
    HCBufferIF* Data; // a plain reference: never retained, locked or released
    HCImageInfo_v1 Info;
    HCImageMetaData_v1 MetaData;
};

struct HCSensorMetaData_v1 {
    HCVersion Version;
    TKString SerialNumber;
    TKString BatchNumber;
    UInt32 SensorType;
    UInt32 DimX;
    UInt32 DimY;
    UInt32 BitsPerPixel;
    double PitchX;
    double PitchY;
    double Rotation;
    double LineReadOutTime;
    double LineSummationTime;
};

struct HCBackMetaData_v1 {
    HCVersion Version;
    UInt64 GUID;
    UInt32 VendorID;
    UInt32 Model;
    TKString Name;
    TKString SerialNumber;
    HCSensorMetaData_v1 Sensor;
    UInt32 Asa;
    UInt32 AsaMin;
    UInt32 AsaMax;
    UInt32 Interface;
    HCRange PiezoRangeX;
    HCRange PiezoRangeY;
    HCVersionInfo Firmware;
    HCVersionInfo LCA;
    HCVersionInfo Hardware;
};

struct HCBodyMetaData_v1 {
    HCVersion Version;
    UInt32 Vendor;
    UInt32 Model;
    TKString Name;
    TKString SerialNumber;
    TKString LensName;
    HCVersionInfo Firmware;
    HCVersionInfo Hardware;
};

struct HCShaderImageInfo {
    UInt32 Count;
    UInt32 Lower[4];
    UInt32 Upper[4];
    double IntegrationTime;
    SInt64 CaptureTime;
    double Temperature;
};

union HCBlackShadingValue {
    UInt16 Offset;
    HCShaderImageInfo Image;
};

enum : UInt16 {
    eHCBlackShadingType_Offset = 0,
    eHCBlackShadingType_Image = 1,
};

struct HCBlackShadingEntry {
    UInt16 Type;
    HCBlackShadingValue Value;
};

struct HCShaderInfo_v1 {
    HCVersion Version;
    UInt8 Enabled;
    UInt16 BlackOffset;
    HCBlackShadingEntry ShaderImageInfo[eHCMaxBlackShaderEntry];
    UInt32 NumberOfEntries;
};

struct HCImageContext_v1 {
    HCVersion Version;
    UInt64 Context;
    UInt64 ImageID;
    UInt32 ImageType;
    HCRawImage_v1 RawImage;
    HCShaderInfo_v1 ShaderInfo;
    HCBodyMetaData_v1 BodyMetaData;
};

using HCScannerData = HCScannerData_v1;
using HCImageInfo = HCImageInfo_v1;
using HCImageMetaData = HCImageMetaData_v1;
using HCRawImage = HCRawImage_v1;
using HCBodyMetaData = HCBodyMetaData_v1;
using HCBackMetaData = HCBackMetaData_v1;
using HCShaderInfo = HCShaderInfo_v1;
using HCImageContext = HCImageContext_v1;

// The version layout: read as one u32 (the layer runs on little-endian
// machines only), 1.0.0 is 0x01000000.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "HCVersion is read as a little-endian u32");
static_assert(sizeof(HCVersion) == 4 && offsetof(HCVersion, Sub) == 0 && offsetof(HCVersion, Minor) == 2
                  && offsetof(HCVersion, Major) == 3,
              "HCVersion is one u32: sub, minor, major from the low byte up");
static_assert(sizeof(HCBuffer) == 16 && sizeof(HCRect) == 16 && sizeof(HCRange) == 16, "small records");
static_assert(sizeof(HCImageDim) == 12 && sizeof(HCScannerPos) == 32, "building blocks");
static_assert(sizeof(HCScannerData_v1) == 40 + 36 * 32 && offsetof(HCScannerData_v1, Range) == 16
                  && offsetof(HCScannerData_v1, Positions) == 40,
              "scanner data layout");
static_assert(sizeof(HCImageInfo_v1) == 44 && offsetof(HCImageInfo_v1, PixelOrder) == 24
                  && offsetof(HCImageInfo_v1, ImageFormat) == 40,
              "image format layout");
static_assert(offsetof(HCImageMetaData_v1, CaptureTime) == 8 && offsetof(HCImageMetaData_v1, BlackOffset) == 48
                  && offsetof(HCImageMetaData_v1, WhiteBalance) == 96 && offsetof(HCImageMetaData_v1, Aperture) == 120
                  && offsetof(HCImageMetaData_v1, ExposureProgram) == 152
                  && offsetof(HCImageMetaData_v1, ImageID) == 176 && offsetof(HCImageMetaData_v1, MultiShotIndex) == 188
                  && offsetof(HCImageMetaData_v1, ShotPosition) == 192
                  && offsetof(HCImageMetaData_v1, PiezoPosition) == 480 && offsetof(HCImageMetaData_v1, Spare32) == 1056
                  && sizeof(HCImageMetaData_v1) == 1064,
              "metadata layout");
static_assert(offsetof(HCRawImage_v1, Data) == 8 && offsetof(HCRawImage_v1, Info) == 16
                  && offsetof(HCRawImage_v1, MetaData) == 64 && sizeof(HCRawImage_v1) == 1128,
              "raw image layout");
static_assert(sizeof(HCShaderImageInfo) == 64 && sizeof(HCBlackShadingEntry) == 72
                  && offsetof(HCShaderInfo_v1, ShaderImageInfo) == 8 && sizeof(HCShaderInfo_v1) == 160,
              "shading layout");
// The image context holds strings (not standard layout): its string-free
// head is pinned through the parts above.
