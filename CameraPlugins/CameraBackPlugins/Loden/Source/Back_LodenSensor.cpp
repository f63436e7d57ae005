// Sensor settings, calibration data and back metadata: sensitivity, the
// sensor status record, cooling, the scanner positions of the multi-shot
// modes, the linearisation table, the blemish list and the back's own
// description.
#include "Back_Loden.h"

#include "BackLodenCommon.h"
#include "TKCommonTime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace BackLoden;

namespace {

constexpr const char* kSource = "Source/Back_Loden";

constexpr std::size_t kScannerRecordBytes = 1184;
constexpr std::size_t kScannerHeaderBytes = 32;
constexpr std::size_t kScannerEntryBytes = 32;
// The record holds no more positions.
constexpr std::uint32_t kMaxScannerPositions = 36;

std::uint16_t TruncatedU16(double value)
{
    const double t = std::trunc(value);
    if (!(t > -9.0e18 && t < 9.0e18))
        return 0;
    return std::uint16_t(std::int64_t(t));
}

// The pattern size of a multi-shot mode; 0 for another mode.
std::uint32_t PatternSize(std::uint64_t mode)
{
    if (mode == tk_fourcc("16St"))
        return 16;
    if (mode == tk_fourcc("4Sht") || mode == tk_fourcc("4S_H"))
        return 4;
    return 0;
}

void Version(PIVersion& version, std::uint32_t major, std::uint32_t minor, std::uint16_t year, std::uint8_t month,
             std::uint8_t day, const char* text)
{
    version = PIVersion{};
    version.major = major;
    version.minor = minor;
    if (year != 0) {
        TKDateTime date{};
        date.year = std::int16_t(year);
        date.month = month;
        date.day = day;
        version.dateTime = std::uint64_t(TKGetAbsoluteTime(&date));
    }
    version.text.AssignASCII(text);
}

} // namespace

// ---- sensitivity ----

TKStatus Back_Loden::GetSensitivity(QVPData& d)
{
    switch (d.subTagID) {
    case eValueSubTag:
        return Reply<std::uint32_t>(d, mSensitivity.load());
    case eIndexSubTag: {
        const std::uint32_t value = mSensitivity.load();
        std::uint32_t index = 0;
        while (index < kSensitivities && SensitivityValues[index] != value)
            ++index;
        return Reply<std::uint32_t>(d, index);
    }
    case eDescSubTag: {
        if (const TKStatus status = Check(d, sizeof(PIDescription)))
            return status;
        if (d.index >= kSensitivities)
            return eQVP_OutOfRange;
        PIDescription description;
        std::memcpy(&description, d.pData, sizeof description);
        description.index = std::uint32_t(d.index);
        description.value.rational.numerator = SensitivityValues[d.index];
        description.text.AssignASCII(SensitivityDescName[d.index]);
        std::memcpy(d.pData, &description, sizeof description);
        return 0;
    }
    case eNumDescSubTag:
        return Reply<std::uint32_t>(d, std::uint32_t(kSensitivities));
    case eFeatureSubTag:
        return Reply<std::uint32_t>(d, 6);
    default:
        return eQVP_UnknownSubTag;
    }
}

TKStatus Back_Loden::SetSensitivity(QVPData& d)
{
    switch (d.subTagID) {
    case eValueSubTag:
        return Store(d, mSensitivity);
    case eIndexSubTag: {
        std::uint32_t index = 0;
        if (const TKStatus status = Take(d, index))
            return status;
        if (index >= kSensitivities || d.index >= kSensitivities)
            return eQVP_OutOfRange;
        mSensitivity = SensitivityValues[index];
        return 0;
    }
    case eDescSubTag:
    case eNumDescSubTag:
        return eQVP_ReadOnly;
    default:
        return eQVP_UnknownSubTag;
    }
}

// ---- sensor status and cooling ----

TKStatus Back_Loden::GetSensorStatus(QVPData& d)
{
    if (const TKStatus status = Check(d, 14))
        return status;
    std::uint8_t record[14] = {};
    if (mCamera->GetSensorStatus(record) != FireC_RES_OK)
        return eQVP_UnableToGet;
    std::memcpy(d.pData, record, sizeof record);
    return 0;
}

TKStatus Back_Loden::SetSensorStatus(QVPData& d)
{
    if (const TKStatus status = Check(d, 14))
        return status;
    std::uint8_t record[14];
    std::memcpy(record, d.pData, sizeof record);
    return mCamera->SetSensorStatus(record) == FireC_RES_OK ? 0 : eQVP_UnableToSet;
}

TKStatus Back_Loden::SetCooling(QVPData& d)
{
    double power = 0.0;
    if (const TKStatus status = Take(d, power))
        return status;
    if (!(power >= 0.0 && power <= 1.0))
        return eQVP_OutOfRange;
    const std::uint16_t fan = power > 0.0 && power < 0.4 ? 40 : std::uint16_t(power * 100 + 0.5);
    const double peltier = std::min(power, 0.6);
    std::memcpy(d.pData, &peltier, sizeof peltier);
    const FireC_RES fanResult = mCamera->SetFan(fan);
    const FireC_RES peltierResult = mCamera->SetPeltier(std::uint16_t(peltier * 100 + 0.5));
    return TKStatus(fanResult != FireC_RES_OK ? fanResult : peltierResult);
}

// ---- scanner positions ----

TKStatus Back_Loden::GetScannerData(QVPData& d)
{
    if (const TKStatus status = Check(d, kScannerRecordBytes))
        return status;
    const std::uint32_t n = PatternSize(d.index);
    if (n == 0)
        return eQVP_InvalidValue;
    const TKList<Camera::ScannerPair> pattern = mCamera->GetScannerPositions(n);
    if (pattern.Count() != n)
        return eQVP_UnableToGet;
    auto* record = static_cast<std::uint8_t*>(d.pData);
    PutLE32(record + 4, Type().scannerNumber);
    PutLEDouble(record + 16, Type().scannerConstant);
    PutLE32(record + 24, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const Camera::ScannerPair* pair = pattern.Get(i);
        if (!pair)
            tk_raise_assertion("thePair", kSource, __LINE__);
        std::uint8_t* entry = record + kScannerHeaderBytes + kScannerEntryBytes * i;
        PutLE32(entry, pair->column);
        PutLE32(entry + 4, pair->row);
        PutLEDouble(entry + 8, pair->positionX);
        PutLEDouble(entry + 16, pair->positionY);
    }
    return 0;
}

TKStatus Back_Loden::SetScannerData(QVPData& d)
{
    if (Type().modeCount == 0 || !HasMode(TKType(d.index)) || d.index > 0xFFFFFFFFu)
        return eQVP_InvalidValue;
    if (const TKStatus status = Check(d, kScannerRecordBytes))
        return status;
    const auto* record = static_cast<const std::uint8_t*>(d.pData);
    const std::uint32_t n = LE32(record + 24);
    if (n > kMaxScannerPositions)
        return eQVP_OutOfRange;
    TKList<Camera::ScannerPair> pattern;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* entry = record + kScannerHeaderBytes + kScannerEntryBytes * i;
        Camera::ScannerPair pair{};
        pair.column = LE32(entry);
        pair.row = LE32(entry + 4);
        pair.positionX = TruncatedU16(LEDouble(entry + 8));
        pair.positionY = TruncatedU16(LEDouble(entry + 16));
        pattern.Append(pair);
    }
    mCamera->SetScannerPositions(pattern, n);
    return 0;
}

TKStatus Back_Loden::ResetScannerData(QVPData& d)
{
    if (const TKStatus status = CheckVersion(d))
        return status;
    if (!HasMode(TKType(d.index)) || d.index > 0xFFFFFFFFu)
        return eQVP_InvalidValue;
    const std::uint32_t n = PatternSize(d.index);
    if (n == 4)
        mCamera->SetScannerPositions(TKList<Camera::ScannerPair>(mDefault4Positions), 4);
    else if (n == 16)
        mCamera->SetScannerPositions(TKList<Camera::ScannerPair>(mDefault16Positions), 16);
    return 0;
}

// ---- linearisation and blemishes ----

TKStatus Back_Loden::GetLinearizationData(QVPData& d)
{
    if (const TKStatus status = Check(d, sizeof(PILinearizationRequest)))
        return status;
    PILinearizationRequest request;
    std::memcpy(&request, d.pData, sizeof request);
    if (request.count == 0 || !request.values)
        return eQVP_BadParameter;
    if (mWhiteRefFile.HasPath() && mWhiteRef.ReadLinData(mWhiteRefFile, nullptr) == 0 && mWhiteRef.GetLinData()) {
        if (request.count != mWhiteRef.GetLinCount())
            return eQVP_InvalidSize;
        std::memcpy(request.values, mWhiteRef.GetLinData(), sizeof(double) * request.count);
        mWhiteRef.Reset();
        return 0;
    }
    const double* table = mCamera->GetLinearizationData();
    if (!table)
        return eQVP_UnableToGet;
    if (request.count != mCamera->GetLinearizationSize())
        return eQVP_InvalidSize;
    std::memcpy(request.values, table, sizeof(double) * request.count);
    return 0;
}

TKStatus Back_Loden::GetBlemishData(QVPData& d, bool sizeOnly)
{
    if (sizeOnly) {
        if (const TKStatus status = Check(d, sizeof(std::uint32_t)))
            return status;
        if (!mCamera->GetBlemishData())
            return eQVP_UnableToGet;
        return Reply<std::uint32_t>(d, mCamera->GetBlemishSize());
    }
    if (const TKStatus status = CheckVersion(d))
        return status;
    if (!mCamera->GetBlemishData())
        return eQVP_UnableToGet;
    const std::uint32_t size = mCamera->GetBlemishSize();
    if (d.length < size || !d.pData)
        return eQVP_InvalidSize;
    std::memcpy(d.pData, mCamera->GetBlemishData(), size);
    return 0;
}

// ---- back metadata ----

TKStatus Back_Loden::GetBackMetaData(QVPData& d)
{
    if (const TKStatus status = Check(d, sizeof(PIBackMetaData)))
        return status;
    PIBackMetaData meta{};
    std::memcpy(&meta.guid, d.pData, sizeof meta.guid);
    meta.guid = mGUID;
    const Camera::CameraTableRow& row = mCamera->GetProperties();
    meta.modelNumber = std::uint32_t(row.vendorId);
    meta.backType = Type().backType;
    meta.name.AssignASCII(Type().backName);
    meta.serialNumber.AssignASCII(mCamera->GetCameraNr());
    meta.sensorSerialNumber.AssignASCII(mCamera->GetSensorNr());

    std::uint8_t* numbers = meta.numbers; // record offset 2064
    PutLE32(numbers + 0, Type().sensorCode);
    PutLE32(numbers + 4, row.width);
    PutLE32(numbers + 8, row.height);
    PutLE32(numbers + 12, row.bitsPerSample);
    PutLEDouble(numbers + 16, Type().pixelSize);
    PutLEDouble(numbers + 24, Type().pixelSize);
    PutLEDouble(numbers + 32, Type().sensorA);
    PutLEDouble(numbers + 40, Type().sensorB);
    PutLEDouble(numbers + 48, Type().sensorC);
    PutLE32(numbers + 56, Type().sensorASA);
    PutLE32(numbers + 60, Type().defaultSensitivity);
    PutLE32(numbers + 64, Type().sensitivityLimit);
    PutLE32(numbers + 68, tk_fourcc("FW04"));

    TKList<Camera::FrameFeature> range;
    range.Append(Camera::FrameFeature{FrameFeatureTypes::kFF_ActScanPosX, 0, 0, 0, 0});
    range.Append(Camera::FrameFeature{FrameFeatureTypes::kFF_ActScanPosY, 0, 0, 0, 0});
    if (const FireC_RES res = mCamera->GetFrameFeatures(range, 0); res != FireC_RES_OK)
        tk_raise(XFuncErr("FireC_QueryFrame", int(res)), kSource, __LINE__);
    PutLEDouble(numbers + 72, range.Get(0)->min);
    PutLEDouble(numbers + 80, range.Get(0)->max);
    PutLEDouble(numbers + 88, range.Get(1)->min);
    PutLEDouble(numbers + 96, range.Get(1)->max);

    std::uint8_t major = 0, minor = 0, day = 0, month = 0, v2major = 0;
    std::uint16_t year = 0, w6 = 0, v2minor = 0;
    std::uint64_t number = 0;
    char text[128] = {};
    if (const FireC_RES res = mCamera->GetVersion(major, minor, day, month, year, text, number, w6, v2major, v2minor);
        res != FireC_RES_OK)
        tk_raise(XFuncErr("FireC_OperateCommand", int(res)), kSource, __LINE__);
    Version(meta.firmware, major, minor, year, month, day, text);
    Version(meta.hardware, v2major, v2minor, 0, 0, 0, "");

    char fpgaText[128] = {};
    std::uint8_t state = 0;
    if (const FireC_RES res = mCamera->GetFPGAVersion(major, minor, day, month, year, fpgaText, state);
        res != FireC_RES_OK)
        tk_raise(XFuncErr("FireC_OperateCommand", int(res)), kSource, __LINE__);
    Version(meta.programmableLogic, major, minor, year, month, day, fpgaText);

    std::memcpy(d.pData, &meta, sizeof meta);
    return 0;
}
