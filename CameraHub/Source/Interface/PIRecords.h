// The fixed-size wire records that travel inside QVPData between the camera
// host and the back and body plug-ins: image information, metadata, versions,
// back and body metadata, scanner positions, black-reference hints and the
// small request records. Part of the plug-in boundary; self-contained.
#pragma once

#include "QVPData.h"

// Ids 'IINF', 'BINF', 'WINF', 'IINA', 'BINA', 'THIN', 'BTIN'.
struct PIImageInfo {
    UInt32 dimX;
    UInt32 dimY;
    UInt32 bitsPerPixel;
    TKType acquisitionMode; // '1Sht', '4Sht', '16St', 'Live' and the back's own
    TKType imageType;       // 'RGB ' marks planar RGB data
    TKType compression;
    UInt32 posX;
    UInt32 posY;
    TKType imageFormat;
};
static_assert(sizeof(PIImageInfo) == 36, "PIImageInfo is 36 bytes");
static_assert(offsetof(PIImageInfo, acquisitionMode) == 12 && offsetof(PIImageInfo, imageFormat) == 32,
              "PIImageInfo layout");

constexpr std::size_t kPIMetaDataWords = 16;

// Ids 'IMET', 'BMET', 'WMET'; also inside the 'BRVA' record.
struct PIMetaData {
    TKType imageSource;
    UInt32 padding0;
    UInt64 dateTime;
    UInt32 numShots;
    UInt32 padding1;
    double integrationTime;   // seconds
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
    UInt16 modeWords[4];      // carried unchanged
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
    UInt32 shotPosition[2];   // carried unchanged
    UInt32 padding4;
    UInt8 shotData[16];       // carried unchanged
    UInt32 furtherWord;       // carried unchanged
    UInt32 isShaded;
    UInt32 isBlackRefRequired;
    UInt32 wordCount;         // valid entries of words, at most 16
    UInt16 words[kPIMetaDataWords];
};
static_assert(sizeof(PIMetaData) == 272, "PIMetaData is 272 bytes");
static_assert(offsetof(PIMetaData, dateTime) == 8 && offsetof(PIMetaData, numShots) == 16, "PIMetaData 8..16");
static_assert(offsetof(PIMetaData, integrationTime) == 24 && offsetof(PIMetaData, rotation) == 40,
              "PIMetaData 24..40");
static_assert(offsetof(PIMetaData, blackOffset) == 48 && offsetof(PIMetaData, digitalGain) == 56,
              "PIMetaData 48..56");
static_assert(offsetof(PIMetaData, temperature) == 72 && offsetof(PIMetaData, aperture) == 80,
              "PIMetaData 72..80");
static_assert(offsetof(PIMetaData, distance) == 104 && offsetof(PIMetaData, exposureProgram) == 112,
              "PIMetaData 104..112");
static_assert(offsetof(PIMetaData, exifLightSource) == 122 && offsetof(PIMetaData, modeWords) == 124,
              "PIMetaData 122..124");
static_assert(offsetof(PIMetaData, imageID) == 136 && offsetof(PIMetaData, lightSource) == 164,
              "PIMetaData 136..164");
static_assert(offsetof(PIMetaData, whiteBalance) == 168 && offsetof(PIMetaData, multishotIndex) == 192,
              "PIMetaData 168..192");
static_assert(offsetof(PIMetaData, shotPosition) == 196 && offsetof(PIMetaData, shotData) == 208,
              "PIMetaData 196..208");
static_assert(offsetof(PIMetaData, furtherWord) == 224 && offsetof(PIMetaData, wordCount) == 236,
              "PIMetaData 224..236");
static_assert(offsetof(PIMetaData, words) == 240, "PIMetaData words");

// A version inside the metadata records.
struct PIVersion {
    UInt32 major;   // low byte used
    UInt32 minor;   // low byte used
    UInt32 build;   // low 16 bits used
    UInt32 padding;
    UInt64 dateTime;
    PIString text;
};
static_assert(sizeof(PIVersion) == 536, "a version is 536 bytes");
static_assert(offsetof(PIVersion, dateTime) == 16 && offsetof(PIVersion, text) == 24, "version layout");

constexpr std::size_t kPIBackNumbersSize = 104;

// Id 'MTBA'.
struct PIBackMetaData {
    UInt64 guid;
    UInt32 modelNumber;
    UInt32 backType;
    PIString name;
    PIString serialNumber;
    PIString sensorSerialNumber;
    PIString fourthText;
    UInt8 numbers[kPIBackNumbersSize]; // back-specific, carried unchanged
    PIVersion firmware;
    PIVersion programmableLogic;
    PIVersion hardware;
};
static_assert(sizeof(PIBackMetaData) == 3776, "back metadata is 3776 bytes");
static_assert(offsetof(PIBackMetaData, name) == 16 && offsetof(PIBackMetaData, serialNumber) == 528,
              "back metadata names");
static_assert(offsetof(PIBackMetaData, sensorSerialNumber) == 1040 && offsetof(PIBackMetaData, fourthText) == 1552,
              "back metadata texts");
static_assert(offsetof(PIBackMetaData, numbers) == 2064 && offsetof(PIBackMetaData, firmware) == 2168,
              "back metadata numbers and firmware");
static_assert(offsetof(PIBackMetaData, programmableLogic) == 2704 && offsetof(PIBackMetaData, hardware) == 3240,
              "back metadata versions");

// Id 'MTBO'.
struct PIBodyMetaData {
    TKType vendor;
    TKType model;
    PIString name;
    PIString lensName;
    PIString serialNumber;
    PIVersion firmware;
    PIVersion hardware;
};
static_assert(sizeof(PIBodyMetaData) == 2616, "body metadata is 2616 bytes");
static_assert(offsetof(PIBodyMetaData, name) == 8 && offsetof(PIBodyMetaData, lensName) == 520,
              "body metadata names");
static_assert(offsetof(PIBodyMetaData, serialNumber) == 1032 && offsetof(PIBodyMetaData, firmware) == 1544,
              "body metadata serial and firmware");
static_assert(offsetof(PIBodyMetaData, hardware) == 2080, "body metadata hardware");

constexpr std::size_t kScannerPositions = 36;

// One sensor-shift position of a multi-shot mode, carried unchanged.
struct PIScannerPos {
    UInt32 word0;
    UInt32 word1;
    UInt8 values[16];
    UInt64 value;
};
static_assert(sizeof(PIScannerPos) == 32, "a scanner position is 32 bytes");
static_assert(offsetof(PIScannerPos, value) == 24, "scanner position layout");

// Id 'SCDA'.
struct PIScannerData {
    UInt32 header0;
    UInt32 header1;
    UInt8 headerValues[16];
    UInt32 count;           // valid entries, at most 36
    UInt32 padding;
    PIScannerPos entries[kScannerPositions];
};
static_assert(sizeof(PIScannerData) == 1184, "scanner data is 1184 bytes");
static_assert(offsetof(PIScannerData, count) == 24 && offsetof(PIScannerData, entries) == 32,
              "scanner data layout");

// One entry of a black-reference hint answer.
struct PIBlackRefHintEntry {
    TKType kind; // 'BRIM' or 'BROF'
    UInt32 padding;
    UInt8 data[16];
};
static_assert(sizeof(PIBlackRefHintEntry) == 24, "a hint entry is 24 bytes");
static_assert(offsetof(PIBlackRefHintEntry, data) == 8, "hint entry layout");

// 'STOR'/'BRHI' and 'STOR'/'BRTH'.
struct PIBlackRefHintRequest {
    UInt32 count; // capacity in, number of entries out
    UInt32 padding;
    PIBlackRefHintEntry* entries;
};
static_assert(sizeof(PIBlackRefHintRequest) == 16, "the hint request is 16 bytes");
static_assert(offsetof(PIBlackRefHintRequest, entries) == 8, "hint request layout");

// 'THDA' and 'BTDA': three planes of one size each.
struct PIThumbnailRequest {
    UInt32 planeSize;
    UInt32 padding;
    void* planes[3];
};
static_assert(sizeof(PIThumbnailRequest) == 32, "the thumbnail request is 32 bytes");
static_assert(offsetof(PIThumbnailRequest, planes) == 8, "thumbnail request layout");

// 'LIDA'.
struct PILinearizationRequest {
    UInt32 count;
    UInt32 padding;
    double* values;
};
static_assert(sizeof(PILinearizationRequest) == 16, "the linearisation request is 16 bytes");
static_assert(offsetof(PILinearizationRequest, values) == 8, "linearisation request layout");

// 'BRVA': whether black references still fit an image.
struct PIBlackRefValid {
    PIMetaData image;
    const PIMetaData* first;  // or null
    const PIMetaData* second; // or null
    SInt32 verdict;           // non-zero: valid
    UInt32 padding;
};
static_assert(sizeof(PIBlackRefValid) == 296, "the black-reference validity record is 296 bytes");
static_assert(offsetof(PIBlackRefValid, first) == 272 && offsetof(PIBlackRefValid, second) == 280,
              "validity record pointers");
static_assert(offsetof(PIBlackRefValid, verdict) == 288, "validity record verdict");

// 'DAOI': the sensor region in sensor pixels.
struct PIRect {
    UInt32 left;
    UInt32 top;
    UInt32 width;
    UInt32 height;
};
static_assert(sizeof(PIRect) == 16, "the sensor region is 16 bytes");
