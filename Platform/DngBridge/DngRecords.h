#pragma once

// The bridge's records of one DNG file, byte for byte as the raw-file
// plug-in reads and writes them. Machine byte order (little-endian), doubles
// in IEEE 754. Every field that a caller uses sits at a fixed offset, checked
// below; the bytes between them are reserved and kept as they are.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct PublicData
{
    std::uint8_t reserved0[4];
    std::uint32_t exposureTimeNom;
    std::uint32_t exposureTimeDenom;
    std::uint16_t exposureProgram;
    std::uint16_t isoSpeed;
    std::uint32_t fNumberNom;
    std::uint32_t fNumberDenom;
    std::uint32_t subjectDistanceNom;
    std::uint32_t subjectDistanceDenom;
    std::uint16_t meteringMode;
    std::uint16_t lightSource;
    std::uint16_t flash;
    std::uint8_t reserved38[2];
    std::uint32_t focalLengthNom;
    std::uint32_t focalLengthDenom;
    std::uint16_t exposureMode;
    std::uint16_t whiteBalance;
    std::uint8_t reserved52[4];
    std::uint64_t rawWidth;
    std::uint64_t rawHeight;
    std::int64_t captureTime; // Toolkit time: seconds << 16 | fraction
    std::uint8_t reserved80[16];
    std::uint32_t rawSampleBits; // storage width, a multiple of 8
    std::uint8_t reserved100[4];
    char cameraModel[256];
    std::uint32_t rawLayout; // four-character code, "RGGB" .. "RGB "
    std::uint8_t reserved364[4];
    double balance[3];
    std::uint8_t reserved392[8];
    std::uint32_t rawBitsPerSample; // significant bits; 0 when unknown
    std::uint32_t blackLevel;
    std::uint8_t reserved408[4];
    std::int32_t rotation; // whole degrees
    char software[256];
    char make[256];
    std::uint8_t cameraMatrixValid;
    std::uint8_t reserved929[7];
    double cameraMatrix[9];
    std::uint32_t arrayCount; // bytes of `array`
    std::uint8_t reserved1012[4];
    std::uint8_t* array; // a copy's own public thumbnail bytes (array new)
    std::uint32_t thumbnailWidth;
    std::uint32_t thumbnailHeight;
    std::uint16_t thumbnailBitsPerSample;
    std::uint8_t reserved1034[2];
    std::uint32_t thumbnailLayout; // "RGB ": three planes; else interleaved
    std::uint8_t reserved1040[8];
    std::uint64_t thumbnailBlockSize;
};

struct OstranePrivateData
{
    std::uint8_t reserved0[288];
    std::uint8_t previewInfoPresent;
    std::uint8_t reserved289[3];
    std::uint32_t previewInfo[4]; // width, height, bitsPerSample, layout
    std::uint32_t previewCompression;
    std::uint8_t reserved312[8];
    std::uint8_t previewDataPresent;
    std::uint8_t reserved321[7];
    std::uint64_t previewDataSize;
    std::uint8_t reserved336[16];
    std::uint8_t thumbnailInfoPresent;
    std::uint8_t reserved353[3];
    std::uint32_t thumbnailInfo[4];
    std::uint32_t thumbnailCompression;
    std::uint8_t reserved376[8];
    std::uint8_t thumbnailDataPresent;
    std::uint8_t reserved385[7];
    std::uint64_t thumbnailDataSize;
    std::uint8_t reserved400[16];
    std::uint8_t applicationPresent;
    char appSoftware[256];
    char appMake[256];
    char appVersionString[256];
    std::uint8_t reserved1185[3];
    std::uint32_t appVersion[4]; // Signature, major, minor, bug fix
    std::uint8_t reserved1204[4];
    std::uint64_t appBuildNumber;
    std::uint8_t backPresent;
    std::uint8_t reserved1217[7];
    std::uint8_t back[1064]; // the back record, its bytes 0 .. 1063
    std::uint32_t backBitsPerPixel;
    std::uint32_t backSensorRotation;
    std::uint32_t backSensorAsa;
    std::uint8_t backRest[852]; // the back record, bytes 1076 .. 1927
    std::uint8_t bodyPresent;
    std::uint8_t reserved3153[3];
    std::int32_t bodyModel;
    std::int32_t bodyManufacturer;
    char bodyName[256];
    char bodySerialNumber[256];
    char bodyLensName[256];
    std::uint8_t reserved3932[4];
    std::uint32_t bodyFirmwareVersion[3];
    std::uint8_t reserved3948[4];
    std::int64_t bodyFirmwareDateTime;
    char bodyFirmwareDescription[256];
    std::uint32_t bodyHardwareVersion[3];
    std::uint8_t reserved4228[4];
    std::int64_t bodyHardwareDateTime;
    char bodyHardwareDescription[256];
    std::uint8_t acquisitionPresent;
    std::uint8_t reserved4497[7];
    std::uint8_t acquisition[88]; // the acquisition record, bytes 0 .. 87
    double acquisitionDigitalGain;
    double acquisitionAnalogGain;
    std::uint8_t correctionPresent;
    std::uint8_t reserved4609[3];
    std::uint8_t correctionCounts[24];
    std::uint8_t reserved4636[4];
    std::uint8_t correctionTimes[32];
    std::uint8_t correctionFlags[2];
    std::uint8_t reserved4674[6];
    std::uint8_t correctionLevels[32];
    std::uint8_t paramMaskPresent;
    std::uint8_t reserved4713[7];
    std::uint64_t paramMask;
    std::uint8_t lockPresent;
    std::uint8_t reserved4729[3];
    std::uint32_t locked;
    std::uint8_t colorBalancePresent;
    std::uint8_t reserved4737[7];
    double colorBalance[18];
    std::uint8_t reserved4888[4];
    std::uint32_t lightSourceEnabled;
    std::uint8_t colorWorldPresent;
    char cameraProfileName[512];
    char workspaceProfileName[512];
    std::uint8_t reserved5921[3];
    std::uint32_t useStoredCameraProfile;
    std::uint32_t useStoredWorkspaceProfile;
    std::int32_t renderingIntent;
    std::uint8_t cameraMatrixProfilePresent;
    std::uint8_t reserved5937[15];
    std::uint32_t cameraMatrixProfileSize;
    std::uint8_t reserved5956[12];
    std::uint8_t cameraMultiChProfilePresent;
    std::uint8_t reserved5969[15];
    std::uint32_t cameraMultiChProfileSize;
    std::uint8_t reserved5988[12];
    std::uint8_t cameraICCProfilePresent;
    std::uint8_t reserved6001[15];
    std::uint32_t cameraICCProfileSize;
    std::uint8_t reserved6020[12];
    std::uint8_t workspaceICCProfilePresent;
    std::uint8_t reserved6033[15];
    std::uint32_t workspaceICCProfileSize;
    std::uint8_t reserved6052[12];
    std::uint8_t gradationPresent;
    std::uint8_t reserved6065[3];
    std::uint32_t gradationCounts[4];
    std::uint8_t reserved6084[4];
    double gradation[4][64];
    std::uint32_t gradationEnabled;
    std::uint8_t reserved8140[4];
    std::uint8_t orientationPresent;
    std::uint8_t reserved8145[7];
    double orientationRotation;
    std::uint32_t orientationFlip;
    std::uint8_t reserved8164[4];
    std::uint8_t cropPresent;
    std::uint8_t reserved8169[7];
    double crop[4]; // top, left, bottom, right
    std::uint32_t cropEnabled;
    std::uint32_t cropAspectRatioNom;
    std::uint32_t cropAspectRatioDenom;
    std::uint8_t reserved8220[4];
    std::uint8_t scalePresent;
    std::uint8_t reserved8225[7];
    double scaleResolution;
    double scaleFactorX;
    double scaleFactorY;
    std::uint8_t scaleFlags[4]; // recalculate, constrain, unit, enabled
    std::uint8_t reserved8260[4];
    std::uint8_t outputRangePresent;
    std::uint8_t reserved8265[7];
    double outputRange[3]; // low, high, resolution
    std::uint32_t outputBitsPerPixel;
    std::uint8_t reserved8300[4];
    std::uint8_t filmTypePresent;
    std::uint8_t reserved8305[3];
    std::uint32_t filmId;
    std::uint32_t filmCounts[4];
    double film[4][64];
    double filmGainCompensation;
    std::uint8_t brightnessPresent;
    std::uint8_t reserved10385[7];
    double brightness[3];
    std::uint32_t brightnessEnabled;
    std::uint8_t reserved10420[4];
    std::uint8_t contrastPresent;
    std::uint8_t reserved10425[7];
    double contrast[3];
    std::uint32_t contrastEnabled;
    std::uint8_t reserved10460[4];
    std::uint8_t saturationPresent;
    std::uint8_t reserved10465[7];
    double saturation[3];
    std::uint32_t saturationEnabled;
    std::uint8_t reserved10500[4];
    std::uint8_t unsharpMaskPresent;
    std::uint8_t reserved10505[7];
    double unsharpMask[3]; // amount, radius, threshold
    std::uint32_t unsharpMaskEnabled;
    std::uint8_t reserved10540[4];
    std::uint8_t desaturatePresent;
    std::uint8_t reserved10545[3];
    std::uint32_t desaturateStrength;
    std::uint32_t desaturateEnabled;
    std::uint8_t reserved10556[4];
    std::uint8_t noiseFilterPresent;
    std::uint8_t reserved10561[7];
    double noiseFilter[4]; // luminance/chrominance thresholds and amounts
    std::uint32_t noiseFilterFlags[3]; // smooth, very low, enabled
    std::uint8_t reserved10612[4];
    std::uint8_t sensitivityPresent;
    std::uint8_t reserved10617[7];
    double sensitivityAsa;
    std::uint32_t sensitivityEnabled;
    std::uint8_t reserved10636[4];
    std::uint8_t exposurePresent;
    std::uint8_t reserved10641[7];
    double exposureValue;
    std::uint32_t exposureAuto;
    std::uint32_t exposureEnabled;
    std::uint8_t ratingPresent;
    std::uint8_t reserved10665[3];
    std::int32_t rating;
    std::uint8_t gammaPresent;
    std::uint8_t reserved10673[7];
    double gamma;
};

struct Marlo65PrivateData
{
    std::uint8_t reserved0[2656];
    std::uint32_t pixmapBitsPerSample; // of preview and thumbnail
    std::uint8_t reserved2660[4];
    char bodyName[256];
    std::uint8_t reserved2920[296];
    std::uint32_t previewWidth;
    std::uint32_t previewHeight;
    std::uint8_t reserved3224[24];
    std::uint32_t thumbnailWidth;
    std::uint32_t thumbnailHeight;
};

struct XMPMetaData
{
    std::uint8_t reserved0[4];
    std::uint8_t temperatureTintPresent;
    std::uint8_t reserved5[3];
    std::int32_t temperature;
    std::int32_t tint;
    std::uint8_t reserved16[8];
    std::uint8_t imageNamePresent;
    char imageName[256];
    std::uint8_t reserved281[7];
    std::uint8_t exposurePresent;
    std::uint8_t reserved289[15];
    std::uint8_t toneCurvePresent;
    std::uint8_t reserved305[3];
    std::int32_t toneCurveCount;
    std::int32_t toneCurveInputs[16];
    std::int32_t toneCurveOutputs[16];
};

#pragma pack(pop)

static_assert(sizeof(void*) == 8, "the records carry a 64-bit pointer");

#define DNG_RECORD_AT(record, field, offset) static_assert(offsetof(record, field) == (offset), #record "." #field)

DNG_RECORD_AT(PublicData, exposureTimeNom, 4);
DNG_RECORD_AT(PublicData, exposureTimeDenom, 8);
DNG_RECORD_AT(PublicData, exposureProgram, 12);
DNG_RECORD_AT(PublicData, isoSpeed, 14);
DNG_RECORD_AT(PublicData, fNumberNom, 16);
DNG_RECORD_AT(PublicData, subjectDistanceNom, 24);
DNG_RECORD_AT(PublicData, meteringMode, 32);
DNG_RECORD_AT(PublicData, lightSource, 34);
DNG_RECORD_AT(PublicData, flash, 36);
DNG_RECORD_AT(PublicData, focalLengthNom, 40);
DNG_RECORD_AT(PublicData, exposureMode, 48);
DNG_RECORD_AT(PublicData, whiteBalance, 50);
DNG_RECORD_AT(PublicData, rawWidth, 56);
DNG_RECORD_AT(PublicData, rawHeight, 64);
DNG_RECORD_AT(PublicData, captureTime, 72);
DNG_RECORD_AT(PublicData, rawSampleBits, 96);
DNG_RECORD_AT(PublicData, cameraModel, 104);
DNG_RECORD_AT(PublicData, rawLayout, 360);
DNG_RECORD_AT(PublicData, balance, 368);
DNG_RECORD_AT(PublicData, rawBitsPerSample, 400);
DNG_RECORD_AT(PublicData, blackLevel, 404);
DNG_RECORD_AT(PublicData, rotation, 412);
DNG_RECORD_AT(PublicData, software, 416);
DNG_RECORD_AT(PublicData, make, 672);
DNG_RECORD_AT(PublicData, cameraMatrixValid, 928);
DNG_RECORD_AT(PublicData, cameraMatrix, 936);
DNG_RECORD_AT(PublicData, arrayCount, 1008);
DNG_RECORD_AT(PublicData, array, 1016);
DNG_RECORD_AT(PublicData, thumbnailWidth, 1024);
DNG_RECORD_AT(PublicData, thumbnailHeight, 1028);
DNG_RECORD_AT(PublicData, thumbnailBitsPerSample, 1032);
DNG_RECORD_AT(PublicData, thumbnailLayout, 1036);
DNG_RECORD_AT(PublicData, thumbnailBlockSize, 1048);
static_assert(sizeof(PublicData) == 1056, "PublicData size");

DNG_RECORD_AT(OstranePrivateData, previewInfoPresent, 288);
DNG_RECORD_AT(OstranePrivateData, previewInfo, 292);
DNG_RECORD_AT(OstranePrivateData, previewCompression, 308);
DNG_RECORD_AT(OstranePrivateData, previewDataPresent, 320);
DNG_RECORD_AT(OstranePrivateData, previewDataSize, 328);
DNG_RECORD_AT(OstranePrivateData, thumbnailInfoPresent, 352);
DNG_RECORD_AT(OstranePrivateData, thumbnailInfo, 356);
DNG_RECORD_AT(OstranePrivateData, thumbnailCompression, 372);
DNG_RECORD_AT(OstranePrivateData, thumbnailDataPresent, 384);
DNG_RECORD_AT(OstranePrivateData, thumbnailDataSize, 392);
DNG_RECORD_AT(OstranePrivateData, applicationPresent, 416);
DNG_RECORD_AT(OstranePrivateData, appSoftware, 417);
DNG_RECORD_AT(OstranePrivateData, appMake, 673);
DNG_RECORD_AT(OstranePrivateData, appVersionString, 929);
DNG_RECORD_AT(OstranePrivateData, appVersion, 1188);
DNG_RECORD_AT(OstranePrivateData, appBuildNumber, 1208);
DNG_RECORD_AT(OstranePrivateData, backPresent, 1216);
DNG_RECORD_AT(OstranePrivateData, back, 1224);
DNG_RECORD_AT(OstranePrivateData, backBitsPerPixel, 2288);
DNG_RECORD_AT(OstranePrivateData, backSensorRotation, 2292);
DNG_RECORD_AT(OstranePrivateData, backSensorAsa, 2296);
DNG_RECORD_AT(OstranePrivateData, bodyPresent, 3152);
DNG_RECORD_AT(OstranePrivateData, bodyModel, 3156);
DNG_RECORD_AT(OstranePrivateData, bodyManufacturer, 3160);
DNG_RECORD_AT(OstranePrivateData, bodyName, 3164);
DNG_RECORD_AT(OstranePrivateData, bodySerialNumber, 3420);
DNG_RECORD_AT(OstranePrivateData, bodyLensName, 3676);
DNG_RECORD_AT(OstranePrivateData, bodyFirmwareVersion, 3936);
DNG_RECORD_AT(OstranePrivateData, bodyFirmwareDateTime, 3952);
DNG_RECORD_AT(OstranePrivateData, bodyFirmwareDescription, 3960);
DNG_RECORD_AT(OstranePrivateData, bodyHardwareVersion, 4216);
DNG_RECORD_AT(OstranePrivateData, bodyHardwareDateTime, 4232);
DNG_RECORD_AT(OstranePrivateData, bodyHardwareDescription, 4240);
DNG_RECORD_AT(OstranePrivateData, acquisitionPresent, 4496);
DNG_RECORD_AT(OstranePrivateData, acquisition, 4504);
DNG_RECORD_AT(OstranePrivateData, acquisitionDigitalGain, 4592);
DNG_RECORD_AT(OstranePrivateData, acquisitionAnalogGain, 4600);
DNG_RECORD_AT(OstranePrivateData, correctionPresent, 4608);
DNG_RECORD_AT(OstranePrivateData, correctionCounts, 4612);
DNG_RECORD_AT(OstranePrivateData, correctionTimes, 4640);
DNG_RECORD_AT(OstranePrivateData, correctionFlags, 4672);
DNG_RECORD_AT(OstranePrivateData, correctionLevels, 4680);
DNG_RECORD_AT(OstranePrivateData, paramMaskPresent, 4712);
DNG_RECORD_AT(OstranePrivateData, paramMask, 4720);
DNG_RECORD_AT(OstranePrivateData, lockPresent, 4728);
DNG_RECORD_AT(OstranePrivateData, locked, 4732);
DNG_RECORD_AT(OstranePrivateData, colorBalancePresent, 4736);
DNG_RECORD_AT(OstranePrivateData, colorBalance, 4744);
DNG_RECORD_AT(OstranePrivateData, lightSourceEnabled, 4892);
DNG_RECORD_AT(OstranePrivateData, colorWorldPresent, 4896);
DNG_RECORD_AT(OstranePrivateData, cameraProfileName, 4897);
DNG_RECORD_AT(OstranePrivateData, workspaceProfileName, 5409);
DNG_RECORD_AT(OstranePrivateData, useStoredCameraProfile, 5924);
DNG_RECORD_AT(OstranePrivateData, useStoredWorkspaceProfile, 5928);
DNG_RECORD_AT(OstranePrivateData, renderingIntent, 5932);
DNG_RECORD_AT(OstranePrivateData, cameraMatrixProfilePresent, 5936);
DNG_RECORD_AT(OstranePrivateData, cameraMatrixProfileSize, 5952);
DNG_RECORD_AT(OstranePrivateData, cameraMultiChProfilePresent, 5968);
DNG_RECORD_AT(OstranePrivateData, cameraMultiChProfileSize, 5984);
DNG_RECORD_AT(OstranePrivateData, cameraICCProfilePresent, 6000);
DNG_RECORD_AT(OstranePrivateData, cameraICCProfileSize, 6016);
DNG_RECORD_AT(OstranePrivateData, workspaceICCProfilePresent, 6032);
DNG_RECORD_AT(OstranePrivateData, workspaceICCProfileSize, 6048);
DNG_RECORD_AT(OstranePrivateData, gradationPresent, 6064);
DNG_RECORD_AT(OstranePrivateData, gradationCounts, 6068);
DNG_RECORD_AT(OstranePrivateData, gradation, 6088);
DNG_RECORD_AT(OstranePrivateData, gradationEnabled, 8136);
DNG_RECORD_AT(OstranePrivateData, orientationPresent, 8144);
DNG_RECORD_AT(OstranePrivateData, orientationRotation, 8152);
DNG_RECORD_AT(OstranePrivateData, orientationFlip, 8160);
DNG_RECORD_AT(OstranePrivateData, cropPresent, 8168);
DNG_RECORD_AT(OstranePrivateData, crop, 8176);
DNG_RECORD_AT(OstranePrivateData, cropEnabled, 8208);
DNG_RECORD_AT(OstranePrivateData, cropAspectRatioNom, 8212);
DNG_RECORD_AT(OstranePrivateData, cropAspectRatioDenom, 8216);
DNG_RECORD_AT(OstranePrivateData, scalePresent, 8224);
DNG_RECORD_AT(OstranePrivateData, scaleResolution, 8232);
DNG_RECORD_AT(OstranePrivateData, scaleFactorX, 8240);
DNG_RECORD_AT(OstranePrivateData, scaleFactorY, 8248);
DNG_RECORD_AT(OstranePrivateData, scaleFlags, 8256);
DNG_RECORD_AT(OstranePrivateData, outputRangePresent, 8264);
DNG_RECORD_AT(OstranePrivateData, outputRange, 8272);
DNG_RECORD_AT(OstranePrivateData, outputBitsPerPixel, 8296);
DNG_RECORD_AT(OstranePrivateData, filmTypePresent, 8304);
DNG_RECORD_AT(OstranePrivateData, filmId, 8308);
DNG_RECORD_AT(OstranePrivateData, filmCounts, 8312);
DNG_RECORD_AT(OstranePrivateData, film, 8328);
DNG_RECORD_AT(OstranePrivateData, filmGainCompensation, 10376);
DNG_RECORD_AT(OstranePrivateData, brightnessPresent, 10384);
DNG_RECORD_AT(OstranePrivateData, brightness, 10392);
DNG_RECORD_AT(OstranePrivateData, brightnessEnabled, 10416);
DNG_RECORD_AT(OstranePrivateData, contrastPresent, 10424);
DNG_RECORD_AT(OstranePrivateData, contrast, 10432);
DNG_RECORD_AT(OstranePrivateData, contrastEnabled, 10456);
DNG_RECORD_AT(OstranePrivateData, saturationPresent, 10464);
DNG_RECORD_AT(OstranePrivateData, saturation, 10472);
DNG_RECORD_AT(OstranePrivateData, saturationEnabled, 10496);
DNG_RECORD_AT(OstranePrivateData, unsharpMaskPresent, 10504);
DNG_RECORD_AT(OstranePrivateData, unsharpMask, 10512);
DNG_RECORD_AT(OstranePrivateData, unsharpMaskEnabled, 10536);
DNG_RECORD_AT(OstranePrivateData, desaturatePresent, 10544);
DNG_RECORD_AT(OstranePrivateData, desaturateStrength, 10548);
DNG_RECORD_AT(OstranePrivateData, desaturateEnabled, 10552);
DNG_RECORD_AT(OstranePrivateData, noiseFilterPresent, 10560);
DNG_RECORD_AT(OstranePrivateData, noiseFilter, 10568);
DNG_RECORD_AT(OstranePrivateData, noiseFilterFlags, 10600);
DNG_RECORD_AT(OstranePrivateData, sensitivityPresent, 10616);
DNG_RECORD_AT(OstranePrivateData, sensitivityAsa, 10624);
DNG_RECORD_AT(OstranePrivateData, sensitivityEnabled, 10632);
DNG_RECORD_AT(OstranePrivateData, exposurePresent, 10640);
DNG_RECORD_AT(OstranePrivateData, exposureValue, 10648);
DNG_RECORD_AT(OstranePrivateData, exposureAuto, 10656);
DNG_RECORD_AT(OstranePrivateData, exposureEnabled, 10660);
DNG_RECORD_AT(OstranePrivateData, ratingPresent, 10664);
DNG_RECORD_AT(OstranePrivateData, rating, 10668);
DNG_RECORD_AT(OstranePrivateData, gammaPresent, 10672);
DNG_RECORD_AT(OstranePrivateData, gamma, 10680);
static_assert(sizeof(OstranePrivateData) == 10688, "OstranePrivateData size");

DNG_RECORD_AT(Marlo65PrivateData, pixmapBitsPerSample, 2656);
DNG_RECORD_AT(Marlo65PrivateData, bodyName, 2664);
DNG_RECORD_AT(Marlo65PrivateData, previewWidth, 3216);
DNG_RECORD_AT(Marlo65PrivateData, previewHeight, 3220);
DNG_RECORD_AT(Marlo65PrivateData, thumbnailWidth, 3248);
DNG_RECORD_AT(Marlo65PrivateData, thumbnailHeight, 3252);
static_assert(sizeof(Marlo65PrivateData) == 3256, "Marlo65PrivateData size");

DNG_RECORD_AT(XMPMetaData, temperatureTintPresent, 4);
DNG_RECORD_AT(XMPMetaData, temperature, 8);
DNG_RECORD_AT(XMPMetaData, tint, 12);
DNG_RECORD_AT(XMPMetaData, imageNamePresent, 24);
DNG_RECORD_AT(XMPMetaData, imageName, 25);
DNG_RECORD_AT(XMPMetaData, exposurePresent, 288);
DNG_RECORD_AT(XMPMetaData, toneCurvePresent, 304);
DNG_RECORD_AT(XMPMetaData, toneCurveCount, 308);
DNG_RECORD_AT(XMPMetaData, toneCurveInputs, 312);
DNG_RECORD_AT(XMPMetaData, toneCurveOutputs, 376);
static_assert(sizeof(XMPMetaData) == 440, "XMPMetaData size");

#undef DNG_RECORD_AT
