// Application, back, body, Exif and acquisition records on both roads. On
// the container road each field is an entity of a private-data table, and a
// few fields are mirrored into TIFF tags and the XMP packet; on the bridge
// road the DNGFile methods of DNGFileMeta.cpp serve them.
#include "DNGLog.h"
#include "DNGMetaText.h"
#include "DNGRecordTables.h"

#include "CImageOperator.h"
#include "TKCommonTime.h"

#include <array>
#include <cstring>

namespace RawFile {

// The container road's back model from a serial number (with the display
// name when asked), and the TIFF Model tag from the stored body and back
// names.
SInt32 Get_KarstBackTypeFromSerialNumber(const QString& serial, QString* name);
void SetModelName(CTIFFImageExpansion& image);
int GetCameraBackMetaData(QVPHandle handle, QVPData* request, QVPProgress* progress, void* user);
int GetCameraBodyMetaData(QVPHandle handle, QVPData* request, QVPProgress* progress, void* user);

namespace {

const QString cTableName_AppMetaData = QStringLiteral("AppMetaData1");
const QString cTableName_CameraBackMetaData = QStringLiteral("CameraBackMetaData1");
const QString cTableName_CameraBodyMetaData = QStringLiteral("CameraBodyMetaData1");
const QString cTableName_BasicExifMetaData = QStringLiteral("BasicExifMetaData1");
const QString cTableName_AcquisitionMetaData = QStringLiteral("AcquisitionMetaData1");

constexpr SInt32 kBackKarst75 = SInt32(Id("KR75"));
constexpr SInt32 kBackKarst75II = SInt32(Id("75II"));

// Serial numbers of Karst 75 backs whose programmable logic has revision
// 1.0. The production list is not available here; with it empty every
// "KR75" back reads as "75II".
constexpr std::array<const char*, 0> kKarstFPGA10Serial{};

CTIFFImageExpansion* ImageOf(QVPHandle handle)
{
    const auto number = static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(handle) & 0xFFFFFFFFu);
    return CSingleton<CImageOperator>::GetInstance()->GetImage(number);
}

// One field of a record and its private-data entity.
enum class Kind { kU32, kS32, kU64, kS64, kS16, kF64, kText };

struct Field
{
    const char* entity;
    std::size_t offset;
    Kind kind;
};

template <typename T>
bool PutValue(CTIFFImageExpansion& image, const QString& table, const char* entity, const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof(value));
    return image.SetDNGPrivateDataParameter(table, QLatin1String(entity), value);
}

template <typename T>
void TakeValue(CTIFFImageExpansion& image, const QString& table, const char* entity, unsigned char* at)
{
    T value{};
    if (!image.GetDNGPrivateDataParameter(table, QLatin1String(entity), value))
        value = T{};
    std::memcpy(at, &value, sizeof(value));
}

bool PutField(CTIFFImageExpansion& image, const QString& table, const Field& field, const unsigned char* record)
{
    const unsigned char* at = record + field.offset;
    switch (field.kind) {
    case Kind::kU32:
        return PutValue<unsigned int>(image, table, field.entity, at);
    case Kind::kS32:
        return PutValue<int>(image, table, field.entity, at);
    case Kind::kU64:
        return PutValue<unsigned long long>(image, table, field.entity, at);
    case Kind::kS64:
        return PutValue<long long>(image, table, field.entity, at);
    case Kind::kS16:
        return PutValue<short>(image, table, field.entity, at);
    case Kind::kF64:
        return PutValue<double>(image, table, field.entity, at);
    case Kind::kText:
        return image.SetDNGPrivateDataParameter(table, QLatin1String(field.entity),
                                                TextOf(reinterpret_cast<const char*>(at), kRecordTextBytes));
    }
    return false;
}

void TakeField(CTIFFImageExpansion& image, const QString& table, const Field& field, unsigned char* record)
{
    unsigned char* at = record + field.offset;
    switch (field.kind) {
    case Kind::kU32:
        return TakeValue<unsigned int>(image, table, field.entity, at);
    case Kind::kS32:
        return TakeValue<int>(image, table, field.entity, at);
    case Kind::kU64:
        return TakeValue<unsigned long long>(image, table, field.entity, at);
    case Kind::kS64:
        return TakeValue<long long>(image, table, field.entity, at);
    case Kind::kS16:
        return TakeValue<short>(image, table, field.entity, at);
    case Kind::kF64:
        return TakeValue<double>(image, table, field.entity, at);
    case Kind::kText: {
        QString text;
        if (!image.GetDNGPrivateDataParameter(table, QLatin1String(field.entity), text))
            text.clear();
        PutText(text, reinterpret_cast<char*>(at), kRecordTextBytes);
        return;
    }
    }
}

template <std::size_t N>
void PutFields(CTIFFImageExpansion& image, const QString& table, const Field (&fields)[N], const unsigned char* record)
{
    for (const Field& field : fields)
        PutField(image, table, field, record);
}

template <std::size_t N>
void TakeFields(CTIFFImageExpansion& image, const QString& table, const Field (&fields)[N], unsigned char* record)
{
    for (const Field& field : fields)
        TakeField(image, table, field, record);
}

template <typename Record>
const unsigned char* BytesOf(const Record& record)
{
    return reinterpret_cast<const unsigned char*>(&record);
}

template <typename Record>
unsigned char* BytesOf(Record& record)
{
    return reinterpret_cast<unsigned char*>(&record);
}

#define FIELD(record, name, kind) {"1" #name, offsetof(record, name), Kind::kind}

// The back's entities around the serial number and the sensor size, which
// live in a DNG tag and in XMP.
const Field kBackHead[] = {
    FIELD(RFPCameraBackMetaData, GUID, kU64),
    FIELD(RFPCameraBackMetaData, Model, kS32),
    FIELD(RFPCameraBackMetaData, VendorID, kS32),
    FIELD(RFPCameraBackMetaData, Name, kText),
};
const Field kBackSensor[] = {
    FIELD(RFPCameraBackMetaData, SensorSerialNumber, kText),
    FIELD(RFPCameraBackMetaData, SensorBatchNumber, kText),
};
const Field kBackTail[] = {
    FIELD(RFPCameraBackMetaData, BitsPerPixel, kU32),
    FIELD(RFPCameraBackMetaData, SensorRotation, kU32),
    FIELD(RFPCameraBackMetaData, SensorAsa, kU32),
    FIELD(RFPCameraBackMetaData, SensorAsaMin, kU32),
    FIELD(RFPCameraBackMetaData, SensorAsaMax, kU32),
    FIELD(RFPCameraBackMetaData, InterfaceType, kS32),
    FIELD(RFPCameraBackMetaData, FirmwareVersionMajor, kU32),
    FIELD(RFPCameraBackMetaData, FirmwareVersionMinor, kU32),
    FIELD(RFPCameraBackMetaData, FirmwareVersionSub, kU32),
    FIELD(RFPCameraBackMetaData, FirmwareVersionDateTime, kS64),
    FIELD(RFPCameraBackMetaData, FirmwareVersionDescription, kText),
    FIELD(RFPCameraBackMetaData, HardwareVersionMajor, kU32),
    FIELD(RFPCameraBackMetaData, HardwareVersionMinor, kU32),
    FIELD(RFPCameraBackMetaData, HardwareVersionSub, kU32),
    FIELD(RFPCameraBackMetaData, HardwareVersionDateTime, kS64),
    FIELD(RFPCameraBackMetaData, HardwareVersionDescription, kText),
    FIELD(RFPCameraBackMetaData, LCAVersionMajor, kU32),
    FIELD(RFPCameraBackMetaData, LCAVersionMinor, kU32),
    FIELD(RFPCameraBackMetaData, LCAVersionSub, kU32),
    FIELD(RFPCameraBackMetaData, LCAVersionDateTime, kS64),
    FIELD(RFPCameraBackMetaData, LCAVersionDescription, kText),
};

const Field kBodyFields[] = {
    FIELD(RFPCameraBodyMetaData, Model, kS32),
    FIELD(RFPCameraBodyMetaData, Manufacturer, kS32),
    FIELD(RFPCameraBodyMetaData, Name, kText),
    FIELD(RFPCameraBodyMetaData, SerialNumber, kText),
    FIELD(RFPCameraBodyMetaData, LensName, kText),
    FIELD(RFPCameraBodyMetaData, FirmwareVersionMajor, kU32),
    FIELD(RFPCameraBodyMetaData, FirmwareVersionMinor, kU32),
    FIELD(RFPCameraBodyMetaData, FirmwareVersionSub, kU32),
    FIELD(RFPCameraBodyMetaData, FirmwareVersionDateTime, kS64),
    FIELD(RFPCameraBodyMetaData, FirmwareVersionDescription, kText),
    FIELD(RFPCameraBodyMetaData, HardwareVersionMajor, kU32),
    FIELD(RFPCameraBodyMetaData, HardwareVersionMinor, kU32),
    FIELD(RFPCameraBodyMetaData, HardwareVersionSub, kU32),
    FIELD(RFPCameraBodyMetaData, HardwareVersionDateTime, kS64),
    FIELD(RFPCameraBodyMetaData, HardwareVersionDescription, kText),
};

const Field kAppNumbers[] = {
    FIELD(RFPAppMetaData, Signature, kU32),
    FIELD(RFPAppMetaData, VersionMajor, kU32),
    FIELD(RFPAppMetaData, VersionMinor, kU32),
    FIELD(RFPAppMetaData, VersionBugFix, kU32),
};

// The acquisition entities in the order they are written and read.
const Field kAcquisitionFields[] = {
    FIELD(RFPAcquisitionMetaData, DateTime, kS64),
    FIELD(RFPAcquisitionMetaData, Balance1, kF64),
    FIELD(RFPAcquisitionMetaData, Balance2, kF64),
    FIELD(RFPAcquisitionMetaData, Balance3, kF64),
    FIELD(RFPAcquisitionMetaData, SensorIntegrationTime, kF64),
    FIELD(RFPAcquisitionMetaData, DemoireeLevel, kF64),
    FIELD(RFPAcquisitionMetaData, Rotation, kS32),
    FIELD(RFPAcquisitionMetaData, Inclination, kS32),
    FIELD(RFPAcquisitionMetaData, Asa, kU32),
    FIELD(RFPAcquisitionMetaData, AsaSensor, kU32),
    FIELD(RFPAcquisitionMetaData, AquisitionMode, kS32),
    FIELD(RFPAcquisitionMetaData, AtelierRCMMode, kS32),
    FIELD(RFPAcquisitionMetaData, ImageSource, kS32),
    FIELD(RFPAcquisitionMetaData, SensorOrientation, kS32),
    FIELD(RFPAcquisitionMetaData, DigitalCameraGain, kF64),
    FIELD(RFPAcquisitionMetaData, AnalogCameraGain, kF64),
};

// The Exif record in record order; the XMP mirror is applied beside it.
const Field kExifFields[] = {
    FIELD(RFPBasicExifMetaData, ExposureTimeNom, kU32),
    FIELD(RFPBasicExifMetaData, ExposureTimeDenom, kU32),
    FIELD(RFPBasicExifMetaData, FNumberNom, kU32),
    FIELD(RFPBasicExifMetaData, FNumberDenom, kU32),
    FIELD(RFPBasicExifMetaData, ExposureProgram, kS16),
    FIELD(RFPBasicExifMetaData, SubjectDistanceNom, kU32),
    FIELD(RFPBasicExifMetaData, SubjectDistanceDenom, kU32),
    FIELD(RFPBasicExifMetaData, MeteringMode, kS16),
    FIELD(RFPBasicExifMetaData, LightSource, kS16),
    FIELD(RFPBasicExifMetaData, Flash, kS16),
    FIELD(RFPBasicExifMetaData, FocalLengthNom, kU32),
    FIELD(RFPBasicExifMetaData, FocalLengthDenom, kU32),
    FIELD(RFPBasicExifMetaData, ExposureMode, kS16),
    FIELD(RFPBasicExifMetaData, WhiteBalance, kS16),
};

#undef FIELD

// The TIFF tag texts are Latin-1.
QByteArray TagText(const QString& text)
{
    return text.toLatin1();
}

void Log(const char* signature, const QString& text)
{
    if (DNGLogOn(0))
        DebugStream() << signature << text.toUtf8().constData() << "\n";
}

// The checks of the inline SET and GET. "Body" checks the payload and the
// image before the length; "Appl" and "Back" the length before the image.
int CheckInline(const QVPData& record, UInt64 size, bool imageBeforeLength, QVPHandle handle,
                CTIFFImageExpansion*& image)
{
    if (record.version != 1)
        return Status::kUnsupportedVersion;
    if (imageBeforeLength) {
        if (record.pData == nullptr)
            return Status::kBadParameter;
        image = ImageOf(handle);
        if (image == nullptr)
            return Status::kInvalidHandle;
        return record.length == size ? Status::kOk : Status::kInvalidSize;
    }
    if (record.length != size)
        return Status::kInvalidSize;
    image = ImageOf(handle);
    return image == nullptr ? Status::kInvalidHandle : Status::kOk;
}

int SetAppMetaData(QVPHandle handle, QVPData* request)
{
    CTIFFImageExpansion* image = nullptr;
    if (const int checked = CheckInline(*request, sizeof(RFPAppMetaData), false, handle, image))
        return checked;
    RFPAppMetaData app;
    std::memcpy(&app, request->pData, sizeof(app));
    image->SetDNGPrivateDataParameter(cTableName_AppMetaData, QStringLiteral("1Software"), TextOf(app.Software));
    QString make = TextOf(app.Make);
    image->XMP_tiffMake(true, make);
    QByteArray makeTag = TagText(make);
    image->Make(CTIFFImageExpansion::SET, 0, &makeTag, nullptr);
    const QString version = TextOf(app.VersionString);
    image->SetDNGPrivateDataParameter(cTableName_AppMetaData, QStringLiteral("1VersionString"), version);
    PutFields(*image, cTableName_AppMetaData, kAppNumbers, BytesOf(app));
    // Only the low 32 bits of the build number are kept on this road.
    image->SetDNGPrivateDataParameter(cTableName_AppMetaData, QStringLiteral("1BuildNumber"),
                                      static_cast<unsigned int>(app.BuildNumber & 0xFFFFFFFFu));
    QString software = TextOf(app.Software) + QLatin1Char(' ') + version;
    QByteArray softwareTag = TagText(software);
    image->Software(CTIFFImageExpansion::SET, 0, &softwareTag, nullptr);
    image->XMP_tiffSoftware(true, software);
    image->XMP_xmpCreatorTool(true, software);
    return Status::kOk;
}

int GetAppMetaData(QVPHandle handle, QVPData* request)
{
    CTIFFImageExpansion* image = nullptr;
    if (const int checked = CheckInline(*request, sizeof(RFPAppMetaData), false, handle, image))
        return checked;
    RFPAppMetaData app{};
    QString text;
    if (image->GetDNGPrivateDataParameter(cTableName_AppMetaData, QStringLiteral("1Software"), text))
        PutText(text, app.Software);
    if (image->GetDNGPrivateDataParameter(cTableName_AppMetaData, QStringLiteral("1VersionString"), text))
        PutText(text, app.VersionString);
    QString make;
    if (!image->XMP_tiffMake(false, make)
        && !image->GetDNGPrivateDataParameter(cTableName_AppMetaData, QStringLiteral("1Make"), make))
        make.clear();
    if (!make.isEmpty())
        PutText(make, app.Make);
    TakeFields(*image, cTableName_AppMetaData, kAppNumbers, BytesOf(app));
    unsigned int build = 0;
    if (image->GetDNGPrivateDataParameter(cTableName_AppMetaData, QStringLiteral("1BuildNumber"), build))
        app.BuildNumber = build;
    std::memcpy(request->pData, &app, sizeof(app));
    return Status::kOk;
}

int SetCameraBackMetaData(QVPHandle handle, QVPData* request)
{
    CTIFFImageExpansion* image = nullptr;
    if (const int checked = CheckInline(*request, sizeof(RFPCameraBackMetaData), false, handle, image))
        return checked;
    RFPCameraBackMetaData back;
    std::memcpy(&back, request->pData, sizeof(back));
    PutFields(*image, cTableName_CameraBackMetaData, kBackHead, BytesOf(back));
    QByteArray serial = TagText(TextOf(back.SerialNumber));
    image->CameraSerialNumber(CTIFFImageExpansion::SET, &serial, nullptr);
    PutFields(*image, cTableName_CameraBackMetaData, kBackSensor, BytesOf(back));
    int width = back.SensorDimX;
    int height = back.SensorDimY;
    image->XMP_exifPixelXDimension(true, width);
    image->XMP_exifPixelYDimension(true, height);
    PutFields(*image, cTableName_CameraBackMetaData, kBackTail, BytesOf(back));
    SetModelName(*image);
    return Status::kOk;
}

int SetCameraBodyMetaData(QVPHandle handle, QVPData* request)
{
    CTIFFImageExpansion* image = nullptr;
    if (const int checked = CheckInline(*request, sizeof(RFPCameraBodyMetaData), true, handle, image))
        return checked;
    RFPCameraBodyMetaData body;
    std::memcpy(&body, request->pData, sizeof(body));
    PutFields(*image, cTableName_CameraBodyMetaData, kBodyFields, BytesOf(body));
    SetModelName(*image);
    return Status::kOk;
}

const QString& TableOf(std::uint32_t id)
{
    if (id == Id("Appl"))
        return cTableName_AppMetaData;
    if (id == Id("Back"))
        return cTableName_CameraBackMetaData;
    return cTableName_CameraBodyMetaData;
}

// The handlers of the Exif and acquisition records share their frame: the
// image, the operation, and the record checks of SET and GET.
template <typename Record>
int Feature(unsigned int operation, QVPHandle handle, QVPData* request, const QString& table,
            void (*set)(CTIFFImageExpansion&, const Record&), void (*get)(CTIFFImageExpansion&, Record&))
{
    CTIFFImageExpansion* image = ImageOf(handle);
    if (image == nullptr)
        return Status::kBadParameter;
    switch (operation) {
    case kHas:
        return image->HasDNGPrivateData(table) ? Status::kOk : Status::kNoItem;
    case kSize:
        return Status::kUnsupported;
    case kDelete:
        return image->DeleteDNGPrivateData(table) ? Status::kOk : Status::kNoItem;
    case kSet:
    case kGet:
        break;
    default:
        return Status::kOk;
    }
    if (request->version != 1)
        return Status::kUnsupportedVersion;
    if (request->pData == nullptr)
        return Status::kBadParameter;
    if (request->length != sizeof(Record))
        return Status::kInvalidSize;
    Record record;
    std::memcpy(&record, request->pData, sizeof(record));
    if (operation == kSet) {
        set(*image, record);
    } else {
        get(*image, record);
        std::memcpy(request->pData, &record, sizeof(record));
    }
    return Status::kOk;
}

// A rational: the denominator only after the numerator was written, the XMP
// property only when both were and the numerator is not 0.
template <typename Setter>
void PutRational(CTIFFImageExpansion& image, const RFPBasicExifMetaData& exif, std::size_t field, Setter setter)
{
    const unsigned char* bytes = BytesOf(exif);
    if (!PutField(image, cTableName_BasicExifMetaData, kExifFields[field], bytes)
        || !PutField(image, cTableName_BasicExifMetaData, kExifFields[field + 1], bytes))
        return;
    UInt32 parts[2];
    std::memcpy(parts, bytes + kExifFields[field].offset, sizeof(parts));
    if (parts[0] == 0)
        return;
    xmpRational value{int(parts[0]), int(parts[1])};
    (image.*setter)(true, value);
}

// A 16-bit code: the XMP property, sign-extended, once the entity is written.
template <typename Setter>
void PutCode(CTIFFImageExpansion& image, const RFPBasicExifMetaData& exif, std::size_t field, Setter setter)
{
    if (!PutField(image, cTableName_BasicExifMetaData, kExifFields[field], BytesOf(exif)))
        return;
    std::int16_t code = 0;
    std::memcpy(&code, BytesOf(exif) + kExifFields[field].offset, sizeof(code));
    int value = code;
    (image.*setter)(true, value);
}

void SetBasicExif(CTIFFImageExpansion& image, const RFPBasicExifMetaData& exif)
{
    PutRational(image, exif, 0, &CTIFFImageExpansion::XMP_exifExposureTime);
    PutRational(image, exif, 2, &CTIFFImageExpansion::XMP_exifFNumber);
    PutCode(image, exif, 4, &CTIFFImageExpansion::XMP_exifExposureProgram);
    PutRational(image, exif, 5, &CTIFFImageExpansion::XMP_exifSubjectDistance);
    PutCode(image, exif, 7, &CTIFFImageExpansion::XMP_exifMeteringMode);
    PutCode(image, exif, 8, &CTIFFImageExpansion::XMP_exifLightSource);
    PutField(image, cTableName_BasicExifMetaData, kExifFields[9], BytesOf(exif)); // Flash: no XMP counterpart
    PutRational(image, exif, 10, &CTIFFImageExpansion::XMP_exifFocalLength);
    PutCode(image, exif, 12, &CTIFFImageExpansion::XMP_exifExposureMode);
    PutCode(image, exif, 13, &CTIFFImageExpansion::XMP_exifWhiteBalance);
}

// Absent entities read 0; the padding stays as the caller passed it.
void GetBasicExif(CTIFFImageExpansion& image, RFPBasicExifMetaData& exif)
{
    TakeFields(image, cTableName_BasicExifMetaData, kExifFields, BytesOf(exif));
}

void SetAcquisition(CTIFFImageExpansion& image, const RFPAcquisitionMetaData& acquisition)
{
    for (const Field& field : kAcquisitionFields) {
        if (!PutField(image, cTableName_AcquisitionMetaData, field, BytesOf(acquisition)))
            continue;
        if (field.offset == offsetof(RFPAcquisitionMetaData, DateTime)) {
            // The Toolkit time counts local wall-clock seconds as if they were
            // UTC, so its UTC calendar fields are the wall-clock ones.
            TKDateTime when{};
            TKGetDateTime(acquisition.DateTime, &when);
            xmpDateTime original{when.year, when.month, when.day, when.hour, when.minute, when.second};
            xmpDateTime digitized = original;
            image.XMP_exifDateTimeOriginal(true, original);
            image.XMP_exifDateTimeDigitized(true, digitized);
        } else if (field.offset == offsetof(RFPAcquisitionMetaData, Asa)) {
            QList<int> speeds{int(acquisition.Asa)};
            image.XMP_exifISOSpeedRatings(true, speeds);
        }
    }
}

void GetAcquisition(CTIFFImageExpansion& image, RFPAcquisitionMetaData& acquisition)
{
    TakeFields(image, cTableName_AcquisitionMetaData, kAcquisitionFields, BytesOf(acquisition));
}

int FeatureBasicExifMetaData(unsigned int operation, QVPHandle handle, QVPData* request, QVPProgress*, void*)
{
    return Feature<RFPBasicExifMetaData>(operation, handle, request, cTableName_BasicExifMetaData, &SetBasicExif,
                                         &GetBasicExif);
}

int FeatureAcquisitionMetaData(unsigned int operation, QVPHandle handle, QVPData* request, QVPProgress*, void*)
{
    return Feature<RFPAcquisitionMetaData>(operation, handle, request, cTableName_AcquisitionMetaData,
                                           &SetAcquisition, &GetAcquisition);
}

} // namespace

SInt32 Get_KarstBackTypeFromSerialNumber(const QString& serial, QString* name)
{
    SInt32 type = kBackKarst75II;
    if (!serial.endsWith(QLatin1Char('b'))) {
        for (const char* listed : kKarstFPGA10Serial)
            if (serial.endsWith(QLatin1String(listed), Qt::CaseSensitive)) {
                type = kBackKarst75;
                break;
            }
    }
    if (name != nullptr)
        *name = type == kBackKarst75 ? QStringLiteral("Velmoraback Karst 75") : QStringLiteral("Velmoraback Karst 75II");
    return type;
}

void SetModelName(CTIFFImageExpansion& image)
{
    QString body;
    QString back;
    if (!image.GetDNGPrivateDataParameter(cTableName_CameraBodyMetaData, QStringLiteral("1Name"), body))
        body.clear();
    if (!image.GetDNGPrivateDataParameter(cTableName_CameraBackMetaData, QStringLiteral("1Name"), back))
        back.clear();
    QString model = body;
    if (!body.isEmpty() && !back.isEmpty())
        model += QStringLiteral("/ ");
    model += back;
    if (model.isEmpty())
        return;
    QByteArray tag = TagText(model);
    image.Model(CTIFFImageExpansion::SET, 0, &tag, nullptr);
}

int GetCameraBackMetaData(QVPHandle handle, QVPData* request, QVPProgress*, void*)
{
    CTIFFImageExpansion* image = nullptr;
    if (const int checked = CheckInline(*request, sizeof(RFPCameraBackMetaData), false, handle, image))
        return checked;
    // The sensor block and the padding stay as the caller passed them.
    RFPCameraBackMetaData back;
    std::memcpy(&back, request->pData, sizeof(back));
    TakeFields(*image, cTableName_CameraBackMetaData, kBackHead, BytesOf(back));
    QByteArray serial;
    if (image->CameraSerialNumber(CTIFFImageExpansion::GET, &serial, nullptr) == 0 && !serial.isEmpty()) {
        PutText(QString::fromLatin1(serial), back.SerialNumber);
    } else {
        QString text;
        if (!image->GetDNGPrivateDataParameter(cTableName_CameraBackMetaData, QStringLiteral("1SerialNumber"), text))
            text.clear();
        PutText(text, back.SerialNumber);
    }
    TakeFields(*image, cTableName_CameraBackMetaData, kBackSensor, BytesOf(back));
    int dimension = 0;
    if (image->XMP_exifPixelXDimension(false, dimension))
        back.SensorDimX = dimension;
    else if (!image->GetDNGPrivateDataParameter(cTableName_CameraBackMetaData, QStringLiteral("1SensorDimX"),
                                                back.SensorDimX))
        back.SensorDimX = 0;
    if (image->XMP_exifPixelYDimension(false, dimension))
        back.SensorDimY = dimension;
    else if (!image->GetDNGPrivateDataParameter(cTableName_CameraBackMetaData, QStringLiteral("1SensorDimY"),
                                                back.SensorDimY))
        back.SensorDimY = 0;
    TakeFields(*image, cTableName_CameraBackMetaData, kBackTail, BytesOf(back));

    // A "KR75" back is corrected from its serial number; the file is not
    // changed.
    if (back.Model == kBackKarst75) {
        static const char kSignature[] = "int GetCameraBackMetaData(QVPHandle, QVPData *, QVPProgress *, void *)";
        QString name;
        const SInt32 type = Get_KarstBackTypeFromSerialNumber(TextOf(back.SerialNumber), &name);
        if (type != back.Model) {
            Log(kSignature, QStringLiteral(": change back model from %1 to %2")
                                .arg(static_cast<UInt32>(back.Model))
                                .arg(static_cast<UInt32>(type)));
            back.Model = type;
        }
        const QString old = TextOf(back.Name);
        if (name != old) {
            Log(kSignature, QStringLiteral(": change back name from %1 to %2").arg(old, name));
            PutText(name, back.Name);
        }
    }
    std::memcpy(request->pData, &back, sizeof(back));
    return Status::kOk;
}

int GetCameraBodyMetaData(QVPHandle handle, QVPData* request, QVPProgress*, void*)
{
    CTIFFImageExpansion* image = nullptr;
    if (const int checked = CheckInline(*request, sizeof(RFPCameraBodyMetaData), true, handle, image))
        return checked;
    RFPCameraBodyMetaData body;
    std::memcpy(&body, request->pData, sizeof(body));
    TakeFields(*image, cTableName_CameraBodyMetaData, kBodyFields, BytesOf(body));
    std::memcpy(request->pData, &body, sizeof(body));
    return Status::kOk;
}

const std::vector<ContainerRecord>& MetaContainerRecords()
{
    static const std::vector<ContainerRecord> table = {
        {Id("BExi"), &FeatureBasicExifMetaData},
        {Id("Acqu"), &FeatureAcquisitionMetaData},
    };
    return table;
}

const std::vector<BridgeRecord>& MetaBridgeRecords()
{
    static const std::vector<BridgeRecord> table = {
        {Id("Appl"), &DNGFile::HasAppMetaData, &DNGFile::GetAppMetaData, &DNGFile::SetAppMetaData},
        {Id("Back"), &DNGFile::HasCameraBackMetaData, &DNGFile::GetCameraBackMetaData, &DNGFile::SetCameraBackMetaData},
        {Id("Body"), &DNGFile::HasCameraBodyMetaData, &DNGFile::GetCameraBodyMetaData, &DNGFile::SetCameraBodyMetaData},
        {Id("BExi"), &DNGFile::HasBasicExifMetaData, &DNGFile::GetBasicExifMetaData, &DNGFile::SetBasicExifMetaData},
        {Id("Acqu"), &DNGFile::HasAcquisitionMetaData, &DNGFile::GetAcquisitionMetaData,
         &DNGFile::SetAcquisitionMetaData},
    };
    return table;
}

// "Appl", "Back" and "Body" of the container road.
int MetaInlineRecord(unsigned int operation, QVPHandle handle, QVPData* record)
{
    const std::uint32_t id = record->tagID;
    switch (operation) {
    case kHas: {
        CTIFFImageExpansion* image = ImageOf(handle);
        return image != nullptr && image->HasDNGPrivateData(TableOf(id)) ? Status::kOk : Status::kNoItem;
    }
    case kDelete: {
        CTIFFImageExpansion* image = ImageOf(handle);
        if (image == nullptr)
            return Status::kInvalidHandle;
        return image->DeleteDNGPrivateData(TableOf(id)) ? Status::kOk : Status::kUnableToDelete;
    }
    case kSet:
        if (id == Id("Appl"))
            return SetAppMetaData(handle, record);
        return id == Id("Back") ? SetCameraBackMetaData(handle, record) : SetCameraBodyMetaData(handle, record);
    case kGet:
        if (id == Id("Appl"))
            return GetAppMetaData(handle, record);
        return id == Id("Back") ? GetCameraBackMetaData(handle, record, nullptr, nullptr)
                                : GetCameraBodyMetaData(handle, record, nullptr, nullptr);
    default:
        return Status::kUnsupported;
    }
}

} // namespace RawFile
