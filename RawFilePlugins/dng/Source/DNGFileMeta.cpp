// The capture metadata records on the bridge road: application, back and
// body in the private record (with a few texts from or to the public one),
// Exif values in the public record, acquisition in both.
#include "DNGFile.h"

#include "DNGLog.h"
#include "DNGMetaText.h"
#include "RawFilePluginShared.h"

#include <cstddef>
#include <cstring>
#include <memory>

using namespace RawFile;

namespace {

// The back record lies whole in the private record; the acquisition record
// too, from its first byte to its last.
constexpr std::size_t kBackAt = offsetof(OstranePrivateData, back);
static_assert(offsetof(OstranePrivateData, backRest) + sizeof(OstranePrivateData::backRest) - kBackAt
                  == sizeof(RFPCameraBackMetaData),
              "the back record fills its part of the private record");
constexpr std::size_t kAcquisitionAt = offsetof(OstranePrivateData, acquisition);
static_assert(offsetof(OstranePrivateData, acquisitionAnalogGain) + sizeof(double) - kAcquisitionAt
                  == sizeof(RFPAcquisitionMetaData),
              "the acquisition record fills its part of the private record");

// The parts of the acquisition record that travel: everything but its two
// padding words.
struct Span
{
    std::size_t from;
    std::size_t to;
};
constexpr Span kAcquisitionSpans[] = {
    {0, offsetof(RFPAcquisitionMetaData, padding1)},
    {offsetof(RFPAcquisitionMetaData, Balance1), offsetof(RFPAcquisitionMetaData, padding2)},
    {offsetof(RFPAcquisitionMetaData, DigitalCameraGain), sizeof(RFPAcquisitionMetaData)},
};

constexpr char kPublicNull[] = ": GetPublicData returns NULL pointer";
constexpr char kPrivateNull[] = ": GetOstranePrivateData returns NULL pointer";
constexpr char kPublicStatus[] = ": GetPublicData with status: ";
constexpr char kPrivateStatus[] = ": GetOstranePrivateData with status: ";
constexpr char kMarloStatus[] = ": GetMarlo65PrivateData with status: ";
constexpr char kNeither[] = ": There is neither Marlo65 private data nor Ostrane private data!";

// The bridge's application texts: one byte per UTF-16 unit (its low byte),
// at most 255, and back, each byte widened to one unit.
template <std::size_t N>
void Narrow(const RFPString& text, char (&field)[N])
{
    std::memset(field, 0, N);
    const std::size_t count = text.Length() < N - 1 ? text.Length() : N - 1;
    for (std::size_t i = 0; i < count; ++i)
        field[i] = static_cast<char>(text.units[i] & 0xFF);
}

template <std::size_t N>
void Widen(const char (&field)[N], RFPString& text)
{
    const std::size_t length = strnlen(field, N);
    UInt16 units[kPIStringCapacity] = {};
    const std::size_t count = length < kPIStringCapacity ? length : kPIStringCapacity;
    for (std::size_t i = 0; i < count; ++i)
        units[i] = static_cast<unsigned char>(field[i]);
    text.Assign(units, count);
}

// Every text of the back record ends within its field.
void BoundTexts(RFPCameraBackMetaData& back)
{
    for (char* field : {back.Name, back.SerialNumber, back.SensorSerialNumber, back.SensorBatchNumber,
                        back.FirmwareVersionDescription, back.HardwareVersionDescription, back.LCAVersionDescription})
        field[kRecordTextBytes - 1] = '\0';
}

// A field that lies in a record and in one of the bridge's records: its
// offsets in both and its width; texts are copied up to their first zero,
// at most 255 bytes, the rest of the field cleared.
struct Part
{
    std::size_t record;
    std::size_t bridge;
    std::size_t size;
    bool text;
};

#define PART(Record, field, Bridge, member) \
    {offsetof(Record, field), offsetof(Bridge, member), sizeof(Record::field), false}
#define TEXT_PART(Record, field, Bridge, member) \
    {offsetof(Record, field), offsetof(Bridge, member), sizeof(Record::field), true}

const Part kBodyParts[] = {
    PART(RFPCameraBodyMetaData, Model, OstranePrivateData, bodyModel),
    PART(RFPCameraBodyMetaData, Manufacturer, OstranePrivateData, bodyManufacturer),
    TEXT_PART(RFPCameraBodyMetaData, Name, OstranePrivateData, bodyName),
    TEXT_PART(RFPCameraBodyMetaData, SerialNumber, OstranePrivateData, bodySerialNumber),
    TEXT_PART(RFPCameraBodyMetaData, LensName, OstranePrivateData, bodyLensName),
    {offsetof(RFPCameraBodyMetaData, FirmwareVersionMajor), offsetof(OstranePrivateData, bodyFirmwareVersion), 12, false},
    PART(RFPCameraBodyMetaData, FirmwareVersionDateTime, OstranePrivateData, bodyFirmwareDateTime),
    TEXT_PART(RFPCameraBodyMetaData, FirmwareVersionDescription, OstranePrivateData, bodyFirmwareDescription),
    {offsetof(RFPCameraBodyMetaData, HardwareVersionMajor), offsetof(OstranePrivateData, bodyHardwareVersion), 12, false},
    PART(RFPCameraBodyMetaData, HardwareVersionDateTime, OstranePrivateData, bodyHardwareDateTime),
    TEXT_PART(RFPCameraBodyMetaData, HardwareVersionDescription, OstranePrivateData, bodyHardwareDescription),
};

// The Exif record in the public record, `Flash` included; the 16-bit codes
// travel as their bits.
const Part kExifParts[] = {
    {offsetof(RFPBasicExifMetaData, ExposureTimeNom), offsetof(PublicData, exposureTimeNom), 8, false},
    PART(RFPBasicExifMetaData, ExposureProgram, PublicData, exposureProgram),
    {offsetof(RFPBasicExifMetaData, FNumberNom), offsetof(PublicData, fNumberNom), 8, false},
    {offsetof(RFPBasicExifMetaData, SubjectDistanceNom), offsetof(PublicData, subjectDistanceNom), 8, false},
    {offsetof(RFPBasicExifMetaData, MeteringMode), offsetof(PublicData, meteringMode), 6, false},
    {offsetof(RFPBasicExifMetaData, FocalLengthNom), offsetof(PublicData, focalLengthNom), 8, false},
    {offsetof(RFPBasicExifMetaData, ExposureMode), offsetof(PublicData, exposureMode), 4, false},
};

#undef PART
#undef TEXT_PART

static_assert(offsetof(PublicData, flash) == offsetof(PublicData, meteringMode) + 4, "metering, light, flash in a row");
static_assert(offsetof(PublicData, whiteBalance) == offsetof(PublicData, exposureMode) + 2, "mode, balance in a row");

enum class Direction { kToBridge, kFromBridge };

template <typename Record, typename Bridge, std::size_t N>
void CopyParts(const Part (&parts)[N], Record& record, Bridge& bridge, Direction direction)
{
    auto* recordBytes = reinterpret_cast<unsigned char*>(&record);
    auto* bridgeBytes = reinterpret_cast<unsigned char*>(&bridge);
    for (const Part& part : parts) {
        unsigned char* to = direction == Direction::kToBridge ? bridgeBytes + part.bridge : recordBytes + part.record;
        const unsigned char* from =
            direction == Direction::kToBridge ? recordBytes + part.record : bridgeBytes + part.bridge;
        if (part.text) {
            std::memset(to, 0, part.size);
            std::memcpy(to, from, strnlen(reinterpret_cast<const char*>(from), part.size - 1));
        } else {
            std::memcpy(to, from, part.size);
        }
    }
}

// Back models of other makers' cameras, by the file's full model name.
SInt32 ModelOfCameraName(const char* name)
{
    static const struct
    {
        const char* name;
        std::uint32_t model;
    } kModels[] = {
        {"Vozod S2", Id("LeS2")},
        {"Vozod S (Typ 006)", Id("LeS6")},
        {"VOZOD S (Typ 006)", Id("LeS6")},
        {"Vozod S (Typ 007)", Id("LeS7")},
        {"VOZOD S (Typ 007)", Id("LeS7")},
        {"Velmoraback S 30|45", Id("Le34")},
    };
    for (const auto& entry : kModels)
        if (std::strcmp(name, entry.name) == 0)
            return static_cast<SInt32>(entry.model);
    return 0;
}

// A copy of the private record whose part `present` is set: 0, else 1008
// (a failed copy logged).
int PrivatePart(const DngHelper& file, const char* signature, OstranePrivateData& copy,
                std::uint8_t OstranePrivateData::*present)
{
    if (const int status = file.GetOstranePrivateData(copy)) {
        LogError(signature, kPrivateStatus, status);
        return Status::kUnableToGet;
    }
    return copy.*present != 0 ? Status::kOk : Status::kUnableToGet;
}

} // namespace

bool DNGFile::HasAppMetaData()
{
    if (HasOstranePrivateData()) {
        OstranePrivateData copy;
        return GetOstranePrivateData(copy) == 0 && copy.applicationPresent != 0;
    }
    PublicData copy;
    return HasMarlo65PrivateData() && CopyPublicData(copy) == 0;
}

bool DNGFile::HasCameraBackMetaData()
{
    if (HasOstranePrivateData()) {
        OstranePrivateData copy;
        return GetOstranePrivateData(copy) == 0 && copy.backPresent != 0;
    }
    if (!HasMarlo65PrivateData())
        return false;
    Marlo65PrivateData marlo;
    PublicData copy;
    return GetMarlo65PrivateData(marlo) == 0 && CopyPublicData(copy) == 0;
}

bool DNGFile::HasCameraBodyMetaData()
{
    if (HasOstranePrivateData()) {
        OstranePrivateData copy;
        return GetOstranePrivateData(copy) == 0 && copy.bodyPresent != 0;
    }
    Marlo65PrivateData marlo;
    return HasMarlo65PrivateData() && GetMarlo65PrivateData(marlo) == 0;
}

int DNGFile::SetAppMetaData(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::SetAppMetaData(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPAppMetaData)))
        return checked;
    RFPAppMetaData app;
    std::memcpy(&app, record->pData, sizeof(app));
    PublicData* pub = GetPublicData();
    if (pub == nullptr) {
        LogError(kSignature, kPublicNull);
        return Status::kUnableToSet;
    }
    PutText(TextOf(app.Software) + QLatin1Char(' ') + TextOf(app.VersionString), pub->software);
    PutText(TextOf(app.Make), pub->make);
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError(kSignature, kPrivateNull);
        return Status::kUnableToSet;
    }
    Narrow(app.Software, own->appSoftware);
    Narrow(app.Make, own->appMake);
    Narrow(app.VersionString, own->appVersionString);
    own->appVersion[0] = app.Signature;
    own->appVersion[1] = app.VersionMajor;
    own->appVersion[2] = app.VersionMinor;
    own->appVersion[3] = app.VersionBugFix;
    own->appBuildNumber = app.BuildNumber;
    own->applicationPresent = 1;
    SetOstranePrivateData(true);
    return Status::kOk;
}

int DNGFile::GetAppMetaData(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::GetAppMetaData(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPAppMetaData)))
        return checked;
    RFPAppMetaData app{};
    std::memcpy(record->pData, &app, sizeof(app));
    if (HasOstranePrivateData()) {
        OstranePrivateData copy;
        if (const int status = PrivatePart(*this, kSignature, copy, &OstranePrivateData::applicationPresent))
            return status;
        Widen(copy.appSoftware, app.Software);
        Widen(copy.appMake, app.Make);
        Widen(copy.appVersionString, app.VersionString);
        app.Signature = copy.appVersion[0];
        app.VersionMajor = copy.appVersion[1];
        app.VersionMinor = copy.appVersion[2];
        app.VersionBugFix = copy.appVersion[3];
        app.BuildNumber = copy.appBuildNumber;
    } else if (HasMarlo65PrivateData()) {
        PublicData copy;
        if (const int status = CopyPublicData(copy)) {
            LogError(kSignature, kPublicStatus, status);
            return Status::kUnableToGet;
        }
        Widen(copy.software, app.Software);
        Widen(copy.make, app.Make);
    } else {
        LogError(kSignature, kNeither);
        return Status::kUnableToGet;
    }
    std::memcpy(record->pData, &app, sizeof(app));
    return Status::kOk;
}

int DNGFile::SetCameraBackMetaData(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPCameraBackMetaData)))
        return checked;
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError("int DNGFile::SetCameraBackMetaData(QVPData *, QVPProgress *, void *)", kPrivateNull);
        return Status::kUnableToSet;
    }
    RFPCameraBackMetaData back;
    std::memcpy(&back, record->pData, sizeof(back));
    BoundTexts(back);
    std::memcpy(reinterpret_cast<unsigned char*>(own) + kBackAt, &back, sizeof(back));
    own->backPresent = 1;
    SetOstranePrivateData(true);
    return Status::kOk;
}

int DNGFile::GetCameraBackMetaData(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::GetCameraBackMetaData(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPCameraBackMetaData)))
        return checked;
    RFPCameraBackMetaData back{};
    std::memcpy(record->pData, &back, sizeof(back));
    // A copy serves the read: a read-only file (another maker's) has no live
    // public record, and its camera name is what gives its back model.
    PublicData pub;
    if (const int status = CopyPublicData(pub)) {
        LogError(kSignature, kPublicStatus, status);
        return Status::kUnableToSet;
    }
    CopyText(pub.cameraModel, sizeof(pub.cameraModel), back.Name);
    if (HasOstranePrivateData()) {
        OstranePrivateData copy;
        const int status = GetOstranePrivateData(copy);
        if (status != 0) {
            LogError(kSignature, kPrivateStatus, status);
        } else if (copy.backPresent != 0) {
            std::memcpy(&back, reinterpret_cast<const unsigned char*>(&copy) + kBackAt, sizeof(back));
            BoundTexts(back);
        }
    } else {
        back.Model = ModelOfCameraName(back.Name);
    }
    std::memcpy(record->pData, &back, sizeof(back));
    return Status::kOk;
}

int DNGFile::SetCameraBodyMetaData(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPCameraBodyMetaData)))
        return checked;
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError("int DNGFile::SetCameraBodyMetaData(QVPData *, QVPProgress *, void *)", kPrivateNull);
        return Status::kUnableToSet;
    }
    RFPCameraBodyMetaData body;
    std::memcpy(&body, record->pData, sizeof(body));
    CopyParts(kBodyParts, body, *own, Direction::kToBridge);
    own->bodyPresent = 1;
    SetOstranePrivateData(true);
    return Status::kOk;
}

int DNGFile::GetCameraBodyMetaData(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::GetCameraBodyMetaData(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPCameraBodyMetaData)))
        return checked;
    RFPCameraBodyMetaData body{};
    std::memcpy(record->pData, &body, sizeof(body));
    if (HasOstranePrivateData()) {
        OstranePrivateData copy;
        if (const int status = PrivatePart(*this, kSignature, copy, &OstranePrivateData::bodyPresent))
            return status;
        CopyParts(kBodyParts, body, copy, Direction::kFromBridge);
    } else if (HasMarlo65PrivateData()) {
        Marlo65PrivateData marlo;
        if (const int status = GetMarlo65PrivateData(marlo)) {
            LogError(kSignature, kMarloStatus, status);
            return Status::kUnableToGet;
        }
        CopyText(marlo.bodyName, sizeof(marlo.bodyName), body.Name);
    } else {
        LogError(kSignature, kNeither);
        return Status::kUnableToGet;
    }
    std::memcpy(record->pData, &body, sizeof(body));
    return Status::kOk;
}

bool DNGFile::HasBasicExifMetaData()
{
    PublicData copy;
    if (const int status = CopyPublicData(copy)) {
        LogError("bool DNGFile::HasBasicExifMetaData()", kPublicStatus, status);
        return false;
    }
    return true;
}

bool DNGFile::HasAcquisitionMetaData()
{
    PublicData copy;
    return CopyPublicData(copy) == 0;
}

int DNGFile::GetBasicExifMetaData(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPBasicExifMetaData)))
        return checked;
    PublicData copy;
    if (const int status = CopyPublicData(copy)) {
        LogError("int DNGFile::GetBasicExifMetaData(QVPData *, QVPProgress *, void *)", kPublicStatus, status);
        return Status::kUnableToGet;
    }
    RFPBasicExifMetaData exif{};
    CopyParts(kExifParts, exif, copy, Direction::kFromBridge);
    std::memcpy(record->pData, &exif, sizeof(exif));
    return Status::kOk;
}

int DNGFile::SetBasicExifMetaData(QVPData* record, QVPProgress*, void*)
{
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPBasicExifMetaData)))
        return checked;
    PublicData* pub = GetPublicData();
    if (pub == nullptr) {
        LogError("int DNGFile::SetBasicExifMetaData(QVPData *, QVPProgress *, void *)", kPublicNull);
        return Status::kUnableToSet;
    }
    RFPBasicExifMetaData exif;
    std::memcpy(&exif, record->pData, sizeof(exif));
    CopyParts(kExifParts, exif, *pub, Direction::kToBridge);
    return Status::kOk;
}

int DNGFile::GetAcquisitionMetaData(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::GetAcquisitionMetaData(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPAcquisitionMetaData)))
        return checked;
    auto* bytes = static_cast<unsigned char*>(record->pData);
    std::memset(bytes, 0, sizeof(RFPAcquisitionMetaData));
    if (HasOstranePrivateData()) {
        OstranePrivateData copy;
        const int status = GetOstranePrivateData(copy);
        if (status != 0) {
            LogError(kSignature, kPrivateStatus, status);
        } else if (copy.acquisitionPresent != 0) {
            const auto* stored = reinterpret_cast<const unsigned char*>(&copy) + kAcquisitionAt;
            for (const Span& span : kAcquisitionSpans)
                std::memcpy(bytes + span.from, stored + span.from, span.to - span.from);
            return Status::kOk;
        }
    }
    PublicData copy;
    if (const int status = CopyPublicData(copy)) {
        LogError(kSignature, kPublicStatus, status);
        return Status::kUnableToGet;
    }
    RFPAcquisitionMetaData acquisition{};
    acquisition.DateTime = copy.captureTime;
    acquisition.Rotation = copy.rotation;
    acquisition.Asa = copy.isoSpeed;
    acquisition.AsaSensor = copy.isoSpeed;
    acquisition.Balance1 = copy.balance[0];
    acquisition.Balance2 = copy.balance[1];
    acquisition.Balance3 = copy.balance[2];
    std::memcpy(bytes, &acquisition, sizeof(acquisition));
    return Status::kOk;
}

int DNGFile::SetAcquisitionMetaData(QVPData* record, QVPProgress*, void*)
{
    static const char kSignature[] = "int DNGFile::SetAcquisitionMetaData(QVPData *, QVPProgress *, void *)";
    if (const int checked = CheckQVPData(record, 1, sizeof(RFPAcquisitionMetaData)))
        return checked;
    PublicData* pub = GetPublicData();
    if (pub == nullptr) {
        LogError(kSignature, kPublicNull);
        return Status::kUnableToSet;
    }
    OstranePrivateData* own = GetOstranePrivateData();
    if (own == nullptr) {
        LogError(kSignature, kPrivateNull);
        return Status::kUnableToSet;
    }
    const auto* bytes = static_cast<const unsigned char*>(record->pData);
    auto* stored = reinterpret_cast<unsigned char*>(own) + kAcquisitionAt;
    for (const Span& span : kAcquisitionSpans)
        std::memcpy(stored + span.from, bytes + span.from, span.to - span.from);
    own->acquisitionPresent = 1;
    SetOstranePrivateData(true);
    RFPAcquisitionMetaData acquisition;
    std::memcpy(&acquisition, bytes, sizeof(acquisition));
    pub->captureTime = acquisition.DateTime;
    pub->rotation = acquisition.Rotation;
    pub->isoSpeed = static_cast<std::uint16_t>(acquisition.Asa & 0xFFFF);
    return Status::kOk;
}
