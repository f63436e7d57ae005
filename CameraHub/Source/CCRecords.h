// The camera core's records as the hardware layer sees them (prefix CC), and
// the conversions from and to the plug-in wire records of PIRecords.h. Every
// record with a version word carries 1 there; the conversions never touch it.
#pragma once

#include "CCExport.h"
#include "PIRecords.h"
#include "TKString.h"

constexpr UInt32 kCCRecordVersion = 1;

// A buffer the caller owns; the camera core never frees it.
struct CCBuffer {
    void* data;
    UInt64 size;
};

// The sensor region: left, top, width, height in sensor pixels.
using CCRect = PIRect;

// One scanner (sensor-shift) position, the same 32 bytes as on the wire.
using CCScannerPos = PIScannerPos;

struct CCImageInfo {
    UInt32 version;
    UInt32 dimX;
    UInt32 dimY;
    UInt32 bitsPerPixel;
    TKType acquisitionMode;
    TKType imageType;
    TKType compression;
    UInt32 posX;
    UInt32 posY;
    TKType imageFormat;
};
static_assert(sizeof(CCImageInfo) == 40, "CCImageInfo is the version word and the nine wire fields");

// PIMetaData with the version word in place of its first four bytes and
// imageSource in the padding behind them; every later field sits where the
// wire record has it.
struct CCMetaData {
    UInt32 version;
    TKType imageSource;
    UInt64 dateTime;
    UInt32 numShots;
    UInt32 padding1;
    double integrationTime;
    double demoireeLevel;
    SInt32 rotation;
    SInt32 inclination;
    UInt16 blackOffset;
    UInt16 padding2[3];
    double digitalGain;
    double analogGain;
    double temperature;
    TKURat32_t aperture;
    TKURat32_t exposureTime;
    TKURat32_t focalLength;
    TKURat32_t distance;
    UInt16 exposureProgram;
    UInt16 exposureMode;
    UInt16 lightMeteringMode;
    UInt16 flash;
    UInt16 whiteBalanceMode;
    UInt16 exifLightSource;
    UInt16 modeWords[4];
    UInt32 padding3;
    UInt64 imageID;
    UInt32 imageCounter;
    UInt32 asaMin;
    UInt32 asaMax;
    UInt32 asaUser;
    UInt32 asaSensor;
    TKType lightSource;
    double whiteBalance[3];
    UInt32 multishotIndex;
    UInt32 shotPosition[2];
    UInt32 padding4;
    UInt8 shotData[16];
    UInt32 furtherWord;
    UInt32 isShaded;
    UInt32 isBlackRefRequired;
    UInt32 wordCount;
    UInt16 words[kPIMetaDataWords];
};
static_assert(sizeof(CCMetaData) == sizeof(PIMetaData), "CCMetaData mirrors PIMetaData");
static_assert(offsetof(CCMetaData, dateTime) == offsetof(PIMetaData, dateTime) &&
                  offsetof(CCMetaData, aperture) == offsetof(PIMetaData, aperture) &&
                  offsetof(CCMetaData, whiteBalance) == offsetof(PIMetaData, whiteBalance) &&
                  offsetof(CCMetaData, words) == offsetof(PIMetaData, words),
              "CCMetaData fields sit where PIMetaData has them");

struct CCRawImage {
    UInt32 version;
    CCBuffer buffer;
    CCImageInfo imageInfo;
    CCMetaData metaData;
};

// The value of a fraction, as the Toolkit's fractions convert it; a zero
// denominator gives an infinity, 0/0 a value that compares with nothing.
inline double CCValueOf(const TKURat32_t& value) { return TKRational<TKURat32_t, unsigned int>(value); }

// Major in the top byte, minor in the next, build in the low 16 bits.
using CCVersion = UInt32;

struct CCVersionInfo {
    CCVersion version = 0;
    UInt64 dateTime = 0;
    TKString text;
};

struct CCBackMetaData {
    UInt32 version = kCCRecordVersion;
    UInt64 guid = 0;
    UInt32 modelNumber = 0;
    UInt32 backType = 0;
    TKString name;
    TKString serialNumber;
    TKString sensorSerialNumber;
    TKString fourthText;
    UInt8 numbers[kPIBackNumbersSize] = {};
    CCVersionInfo firmware;
    CCVersionInfo programmableLogic;
    CCVersionInfo hardware;
};

struct CCBodyMetaData {
    UInt32 version = kCCRecordVersion;
    TKType vendor = 0;
    TKType model = 0;
    TKString name;
    TKString lensName;
    TKString serialNumber;
    CCVersionInfo firmware;
    CCVersionInfo hardware;
};

struct CCScannerData {
    UInt32 version;
    UInt32 header0;
    UInt32 header1;
    UInt8 headerValues[16];
    UInt32 count; // valid entries, at most 36
    CCScannerPos entries[kScannerPositions];
};

enum : TKType {
    eCCBlackRefType_ImageID = tk_fourcc("BRIM"),
    eCCBlackRefType_Offset = tk_fourcc("BROF"),
};

struct CCBlackRefHintInfo {
    TKType blackRefType; // an eCCBlackRefType, or 0 for a kind the plug-in named otherwise
    UInt8 data[16];
};

struct CCBlackRefHint {
    UInt32 version;
    UInt32 num; // capacity in, count out
    CCBlackRefHintInfo* blackRefHintInfo;
};

// The storage kind of a back: 0 none, else the back plug-in's own kind.
using QVStorageType = UInt32;

// Metadata as the camera sets it before every acquisition: zero but for the
// version, rotation and inclination -1, gains 1.0, the four rationals 0/1 and
// the four further mode words 1.
CC_EXPORT CCMetaData CCInitialMetaData();
// A raw image with no buffer, zero image information and initial metadata.
CC_EXPORT CCRawImage CCInitialRawImage();

// Conversions between the records and their wire forms. Strings keep at most
// 255 units, metadata words and their count at most 16, scanner entries and
// their count at most 36.
CC_EXPORT TKString CCStringFromPI(const PIString& text);
CC_EXPORT CCVersion CCPackVersion(const PIVersion& version);
CC_EXPORT void CCCopyImageInfo(const PIImageInfo& from, CCImageInfo& to);
CC_EXPORT PIImageInfo CCWireImageInfo(const CCImageInfo& info);
// Every field of the metadata, both ways.
CC_EXPORT PIMetaData CCWireMetaData(const CCMetaData& meta);
CC_EXPORT void CCCopyMetaData(const PIMetaData& from, CCMetaData& to);
// Only imageSource up to whiteBalance, both ways: what a body may add.
CC_EXPORT PIMetaData CCWireMetaDataForBody(const CCMetaData& meta);
CC_EXPORT void CCCopyMetaDataFromBody(const PIMetaData& from, CCMetaData& to);
CC_EXPORT void CCCopyBackMetaData(const PIBackMetaData& from, CCBackMetaData& to);
CC_EXPORT void CCCopyBodyMetaData(const PIBodyMetaData& from, CCBodyMetaData& to);
CC_EXPORT void CCCopyScannerData(const PIScannerData& from, CCScannerData& to);
CC_EXPORT PIScannerData CCWireScannerData(const CCScannerData& data);
