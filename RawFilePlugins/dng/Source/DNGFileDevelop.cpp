// The bridge road's development records: each maps its payload onto fields
// of the bridge's private, public or XMP record of the file.
#include "DNGFile.h"

#include "DNGLog.h"
#include "RawFilePluginShared.h"

#include <cstring>

using namespace RawFile;

namespace {

void LogFailure(const char* signature, const char* message)
{
    if (DNGLogOn(0))
        DebugStream() << signature << message << "\n";
}

void LogFailure(const char* signature, const char* message, int status)
{
    if (DNGLogOn(0))
        DebugStream() << signature << message << status << "\n";
}

// A copy of the public record, its thumbnail array owned and freed here.
struct PublicCopy
{
    PublicData data;
    int status;

    explicit PublicCopy(const DngHelper& file)
    {
        std::memset(&data, 0, sizeof(data));
        status = file.GetPublicData(data);
    }
    ~PublicCopy() { delete[] data.array; }
    PublicCopy(const PublicCopy&) = delete;
    PublicCopy& operator=(const PublicCopy&) = delete;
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

// Brightness, contrast and saturation share one shape in the private record.
struct AdjustmentFields
{
    std::uint8_t OstranePrivateData::*present;
    double (OstranePrivateData::*values)[3];
    std::uint32_t OstranePrivateData::*enabled;
    const char* getSignature;
    const char* setSignature;
};

const AdjustmentFields kBrightness = {
    &OstranePrivateData::brightnessPresent, &OstranePrivateData::brightness, &OstranePrivateData::brightnessEnabled,
    "int DNGFile::GetBrightness(QVPData *, QVPProgress *, void *)",
    "int DNGFile::SetBrightness(QVPData *, QVPProgress *, void *)"};
const AdjustmentFields kContrast = {
    &OstranePrivateData::contrastPresent, &OstranePrivateData::contrast, &OstranePrivateData::contrastEnabled,
    "int DNGFile::GetContrast(QVPData *, QVPProgress *, void *)",
    "int DNGFile::SetContrast(QVPData *, QVPProgress *, void *)"};
const AdjustmentFields kSaturation = {
    &OstranePrivateData::saturationPresent, &OstranePrivateData::saturation, &OstranePrivateData::saturationEnabled,
    "int DNGFile::GetSaturation(QVPData *, QVPProgress *, void *)",
    "int DNGFile::SetSaturation(QVPData *, QVPProgress *, void *)"};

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
        LogFailure(signature, kPrivateStatus, status);
        return false;
    }
    return true;
}

bool HasPrivateField(const DngHelper& file, std::uint8_t OstranePrivateData::*present)
{
    OstranePrivateData copy;
    return file.HasOstranePrivateData() && file.GetOstranePrivateData(copy) == 0 && copy.*present != 0;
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
        LogFailure(kSignature, kPublicStatus, pub.status);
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
        LogFailure(kSignature, kNoPublic);
        return Status::kUnableToSet;
    }
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogFailure(kSignature, kNoPrivate);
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
        LogFailure("int DNGFile::GetColorTempAndTint(QVPData *, QVPProgress *, void *)", kXmpStatus, status);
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
        LogFailure("int DNGFile::SetColorTempAndTint(QVPData *, QVPProgress *, void *)", kNoXmp);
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
        LogFailure(kSignature, kPublicStatus, copy.status);
        return Status::kUnableToGet;
    }
    if (copy.data.cameraMatrixValid == 0) {
        LogFailure(kSignature, ": GetPublicData has no camera matrix values");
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
        LogFailure("int DNGFile::Set3x3CameraMatrix(QVPData *, QVPProgress *, void *)", kNoPublic);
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
        LogFailure("int DNGFile::SetGamma(QVPData *, QVPProgress *, void *)", kNoPrivate);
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

namespace {

int GetAdjustment(const DngHelper& file, QVPData* record, const AdjustmentFields& fields)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPChannelAdjustment)); checked != 0)
        return checked;
    RFPChannelAdjustment value;
    std::memset(&value, 0, sizeof(value));
    Answer(record, value);
    OstranePrivateData copy;
    if (!ReadPrivate(file, copy, fields.getSignature) || copy.*fields.present == 0)
        return Status::kUnableToGet;
    value.Param1 = (copy.*fields.values)[0];
    value.Param2 = (copy.*fields.values)[1];
    value.Param3 = (copy.*fields.values)[2];
    value.Enabled = copy.*fields.enabled;
    Answer(record, value);
    return Status::kOk;
}

int SetAdjustment(DngHelper& file, QVPData* record, const AdjustmentFields& fields)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPChannelAdjustment)); checked != 0)
        return checked;
    OstranePrivateData* own = file.GetOstranePrivateData();
    if (own == nullptr) {
        LogFailure(fields.setSignature, kNoPrivate);
        return Status::kUnableToSet;
    }
    const auto value = PayloadOf<RFPChannelAdjustment>(record);
    (own->*fields.values)[0] = value.Param1;
    (own->*fields.values)[1] = value.Param2;
    (own->*fields.values)[2] = value.Param3;
    own->*fields.enabled = value.Enabled;
    own->*fields.present = 1;
    file.SetOstranePrivateData(true);
    return Status::kOk;
}

} // namespace

bool DNGFile::HasBrightness()
{
    return HasPrivateField(*this, kBrightness.present);
}

int DNGFile::GetBrightness(QVPData* record, QVPProgress*, void*)
{
    return GetAdjustment(*this, record, kBrightness);
}

int DNGFile::SetBrightness(QVPData* record, QVPProgress*, void*)
{
    return SetAdjustment(*this, record, kBrightness);
}

bool DNGFile::HasContrast()
{
    return HasPrivateField(*this, kContrast.present);
}

int DNGFile::GetContrast(QVPData* record, QVPProgress*, void*)
{
    return GetAdjustment(*this, record, kContrast);
}

int DNGFile::SetContrast(QVPData* record, QVPProgress*, void*)
{
    return SetAdjustment(*this, record, kContrast);
}

bool DNGFile::HasSaturation()
{
    return HasPrivateField(*this, kSaturation.present);
}

int DNGFile::GetSaturation(QVPData* record, QVPProgress*, void*)
{
    return GetAdjustment(*this, record, kSaturation);
}

int DNGFile::SetSaturation(QVPData* record, QVPProgress*, void*)
{
    return SetAdjustment(*this, record, kSaturation);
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
        LogFailure(kSignature, kNoPrivate);
        return Status::kUnableToSet;
    }
    if (GetXMPMetaData() == nullptr) {
        LogFailure(kSignature, kNoXmp);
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
