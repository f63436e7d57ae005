#include "CCRecords.h"

#include <algorithm>
#include <cstring>

namespace {

// The metadata fields a body may add, from imageSource to whiteBalance. The
// field names are the same in both records, so one template serves both
// directions.
template <class From, class To>
void CopyBodyFields(const From& from, To& to)
{
    to.imageSource = from.imageSource;
    to.dateTime = from.dateTime;
    to.numShots = from.numShots;
    to.integrationTime = from.integrationTime;
    to.demoireeLevel = from.demoireeLevel;
    to.rotation = from.rotation;
    to.inclination = from.inclination;
    to.blackOffset = from.blackOffset;
    to.digitalGain = from.digitalGain;
    to.analogGain = from.analogGain;
    to.temperature = from.temperature;
    to.aperture = from.aperture;
    to.exposureTime = from.exposureTime;
    to.focalLength = from.focalLength;
    to.distance = from.distance;
    to.exposureProgram = from.exposureProgram;
    to.exposureMode = from.exposureMode;
    to.lightMeteringMode = from.lightMeteringMode;
    to.flash = from.flash;
    to.whiteBalanceMode = from.whiteBalanceMode;
    to.exifLightSource = from.exifLightSource;
    std::copy(std::begin(from.modeWords), std::end(from.modeWords), to.modeWords);
    to.imageID = from.imageID;
    to.imageCounter = from.imageCounter;
    to.asaMin = from.asaMin;
    to.asaMax = from.asaMax;
    to.asaUser = from.asaUser;
    to.asaSensor = from.asaSensor;
    to.lightSource = from.lightSource;
    std::copy(std::begin(from.whiteBalance), std::end(from.whiteBalance), to.whiteBalance);
}

// The shot and shading fields and the trailing words; the word count is
// clamped to the 16 words the records hold.
template <class From, class To>
void CopyTailFields(const From& from, To& to)
{
    to.multishotIndex = from.multishotIndex;
    std::copy(std::begin(from.shotPosition), std::end(from.shotPosition), to.shotPosition);
    std::copy(std::begin(from.shotData), std::end(from.shotData), to.shotData);
    to.furtherWord = from.furtherWord;
    to.isShaded = from.isShaded;
    to.isBlackRefRequired = from.isBlackRefRequired;
    const UInt32 count = std::min<UInt32>(from.wordCount, kPIMetaDataWords);
    to.wordCount = count;
    std::copy(from.words, from.words + count, to.words);
}

void CopyVersion(const PIVersion& from, CCVersionInfo& to)
{
    to.version = CCPackVersion(from);
    to.dateTime = from.dateTime;
    to.text = CCStringFromPI(from.text);
}

} // namespace

CCMetaData CCInitialMetaData()
{
    CCMetaData meta{};
    meta.version = kCCRecordVersion;
    meta.rotation = -1;
    meta.inclination = -1;
    meta.digitalGain = 1.0;
    meta.analogGain = 1.0;
    meta.aperture = {0, 1};
    meta.exposureTime = {0, 1};
    meta.focalLength = {0, 1};
    meta.distance = {0, 1};
    std::fill(std::begin(meta.modeWords), std::end(meta.modeWords), UInt16(1));
    return meta;
}

CCRawImage CCInitialRawImage()
{
    CCRawImage image{};
    image.version = kCCRecordVersion;
    image.imageInfo.version = kCCRecordVersion;
    image.metaData = CCInitialMetaData();
    return image;
}

TKString CCStringFromPI(const PIString& text)
{
    TKString result;
    result.SetCharacters(static_cast<unsigned long>(text.Length()), text.units);
    return result;
}

CCVersion CCPackVersion(const PIVersion& version)
{
    return ((version.major & 0xFFu) << 24) | ((version.minor & 0xFFu) << 16) | (version.build & 0xFFFFu);
}

void CCCopyImageInfo(const PIImageInfo& from, CCImageInfo& to)
{
    static_assert(sizeof(CCImageInfo) - offsetof(CCImageInfo, dimX) == sizeof(PIImageInfo),
                  "the wire fields follow the version word");
    std::memcpy(&to.dimX, &from, sizeof from);
}

PIImageInfo CCWireImageInfo(const CCImageInfo& info)
{
    PIImageInfo wire{};
    std::memcpy(&wire, &info.dimX, sizeof wire);
    return wire;
}

PIMetaData CCWireMetaData(const CCMetaData& meta)
{
    PIMetaData wire{};
    CopyBodyFields(meta, wire);
    CopyTailFields(meta, wire);
    return wire;
}

void CCCopyMetaData(const PIMetaData& from, CCMetaData& to)
{
    CopyBodyFields(from, to);
    CopyTailFields(from, to);
}

PIMetaData CCWireMetaDataForBody(const CCMetaData& meta)
{
    PIMetaData wire{};
    CopyBodyFields(meta, wire);
    return wire;
}

void CCCopyMetaDataFromBody(const PIMetaData& from, CCMetaData& to) { CopyBodyFields(from, to); }

void CCCopyBackMetaData(const PIBackMetaData& from, CCBackMetaData& to)
{
    to.guid = from.guid;
    to.modelNumber = from.modelNumber;
    to.backType = from.backType;
    to.name = CCStringFromPI(from.name);
    to.serialNumber = CCStringFromPI(from.serialNumber);
    to.sensorSerialNumber = CCStringFromPI(from.sensorSerialNumber);
    to.fourthText = CCStringFromPI(from.fourthText);
    std::memcpy(to.numbers, from.numbers, sizeof to.numbers);
    CopyVersion(from.firmware, to.firmware);
    CopyVersion(from.programmableLogic, to.programmableLogic);
    CopyVersion(from.hardware, to.hardware);
}

void CCCopyBodyMetaData(const PIBodyMetaData& from, CCBodyMetaData& to)
{
    to.vendor = from.vendor;
    to.model = from.model;
    to.name = CCStringFromPI(from.name);
    to.lensName = CCStringFromPI(from.lensName);
    to.serialNumber = CCStringFromPI(from.serialNumber);
    CopyVersion(from.firmware, to.firmware);
    CopyVersion(from.hardware, to.hardware);
}

void CCCopyScannerData(const PIScannerData& from, CCScannerData& to)
{
    to.header0 = from.header0;
    to.header1 = from.header1;
    std::memcpy(to.headerValues, from.headerValues, sizeof to.headerValues);
    to.count = std::min<UInt32>(from.count, kScannerPositions);
    std::copy(from.entries, from.entries + to.count, to.entries);
}

PIScannerData CCWireScannerData(const CCScannerData& data)
{
    PIScannerData wire{};
    wire.header0 = data.header0;
    wire.header1 = data.header1;
    std::memcpy(wire.headerValues, data.headerValues, sizeof wire.headerValues);
    wire.count = std::min<UInt32>(data.count, kScannerPositions);
    std::copy(data.entries, data.entries + wire.count, wire.entries);
    return wire;
}
