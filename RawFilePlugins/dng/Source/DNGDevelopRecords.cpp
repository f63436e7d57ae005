// Development records on both roads: colour balance and camera matrix,
// tone adjustments and exposure compensation. This file holds the family's
// tables and the container road's handlers; the bridge road's methods are in
// DNGFileDevelop.cpp.
#include "DNGRecordTables.h"

#include "CImageOperator.h"
#include "CMathAddon.h"
#include "DNGLog.h"
#include "DNGProfileName.h"
#include "CRationalAddon.h"
#include "addon_xmp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace RawFile {

namespace {

CTIFFImageExpansion* ImageOf(QVPHandle handle)
{
    const auto id = static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(handle) & 0xFFFFFFFFu);
    return CSingleton<CImageOperator>::GetInstance()->GetImage(id);
}

// The frame every container handler of the family shares: no image answers
// -50, SIZE 200, operations without a meaning (3, 4, above 6) 0.
template <typename Body>
int ContainerFrame(unsigned int operation, QVPHandle handle, Body body)
{
    CTIFFImageExpansion* image = ImageOf(handle);
    if (image == nullptr)
        return Status::kBadParameter;
    if (operation == kSize)
        return Status::kUnsupported;
    if (operation != kHas && operation != kSet && operation != kGet && operation != kDelete)
        return Status::kOk;
    return body(*image);
}

// The container road's record check: version, payload, size.
int CheckVersionFirst(const QVPData* record, UInt64 size)
{
    if (record->version != 1)
        return Status::kUnsupportedVersion;
    if (record->pData == nullptr)
        return Status::kBadParameter;
    return record->length != size ? Status::kInvalidSize : Status::kOk;
}

// One private-data entity of a record: its name, where it sits in the
// payload and the type it is stored as.
enum class Stored { Double, UInt32, SInt32, UInt64 };
struct Entity
{
    const char* name;
    std::size_t offset;
    Stored type;
};

// A record kept as one private-data table.
struct EntityTable
{
    const char* table;
    const Entity* entities;
    std::size_t count;
    UInt64 size;
};

template <std::size_t N>
constexpr EntityTable MakeTable(const char* table, const Entity (&entities)[N], UInt64 size)
{
    return {table, entities, N, size};
}

// An entity as stored; absent, or stored with another type: the type's zero.
template <typename T>
T ReadEntity(CTIFFImageExpansion& image, const QString& table, const QString& entity)
{
    T value{};
    if (!image.GetDNGPrivateDataParameter(table, entity, value))
        value = T{};
    return value;
}

template <typename T>
bool StoreOne(CTIFFImageExpansion& image, const QString& table, const QString& name, const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof(value));
    return image.SetDNGPrivateDataParameter(table, name, value);
}

template <typename T>
void LoadOne(CTIFFImageExpansion& image, const QString& table, const QString& name, unsigned char* at)
{
    const T value = ReadEntity<T>(image, table, name);
    std::memcpy(at, &value, sizeof(value));
}

// Stores one entity of a record from the payload; false when the store
// failed.
bool StoreEntity(CTIFFImageExpansion& image, const QString& table, const Entity& entity, const void* payload)
{
    const QString name = QString::fromLatin1(entity.name);
    const auto* at = static_cast<const unsigned char*>(payload) + entity.offset;
    switch (entity.type) {
    case Stored::Double:
        return StoreOne<double>(image, table, name, at);
    case Stored::UInt32:
        return StoreOne<unsigned int>(image, table, name, at);
    case Stored::SInt32:
        return StoreOne<int>(image, table, name, at);
    case Stored::UInt64:
        return StoreOne<unsigned long long>(image, table, name, at);
    }
    return false;
}

// Stores the entities in table order; a failed store does not stop the
// ones after it and is not reported.
void StoreEntities(CTIFFImageExpansion& image, const EntityTable& table, const void* payload)
{
    const QString name = QString::fromLatin1(table.table);
    for (std::size_t i = 0; i < table.count; ++i)
        StoreEntity(image, name, table.entities[i], payload);
}

// Reads the entities into the payload; an absent entity, or one stored with
// another type, reads as 0. Bytes without an entity are left as they were.
void LoadEntities(CTIFFImageExpansion& image, const EntityTable& table, void* payload)
{
    const QString name = QString::fromLatin1(table.table);
    for (std::size_t i = 0; i < table.count; ++i) {
        const Entity& entity = table.entities[i];
        const QString entityName = QString::fromLatin1(entity.name);
        auto* at = static_cast<unsigned char*>(payload) + entity.offset;
        switch (entity.type) {
        case Stored::Double:
            LoadOne<double>(image, name, entityName, at);
            break;
        case Stored::UInt32:
            LoadOne<unsigned int>(image, name, entityName, at);
            break;
        case Stored::SInt32:
            LoadOne<int>(image, name, entityName, at);
            break;
        case Stored::UInt64:
            LoadOne<unsigned long long>(image, name, entityName, at);
            break;
        }
    }
}

// HAS and DELETE of a record kept as one table, and the record check before
// `body` does its GET or SET.
template <typename Body>
int TableOperation(unsigned int operation, QVPHandle handle, QVPData* record, const QString& table, UInt64 size,
                   Body body, int nothingToDelete = Status::kNoItem)
{
    return ContainerFrame(operation, handle, [&](CTIFFImageExpansion& image) {
        if (operation == kHas)
            return image.HasDNGPrivateData(table) ? Status::kOk : Status::kNoItem;
        if (operation == kDelete)
            return image.DeleteDNGPrivateData(table) ? Status::kOk : nothingToDelete;
        const int checked = CheckVersionFirst(record, size);
        if (checked != Status::kOk)
            return checked;
        body(image);
        return Status::kOk;
    });
}

// A record whose fields are the table's entities; `afterSet` runs after a
// SET stored them (the record's tag or XMP mirror).
template <typename AfterSet>
int TableRecord(unsigned int operation, QVPHandle handle, QVPData* record, const EntityTable& table,
                AfterSet afterSet, int nothingToDelete = Status::kNoItem)
{
    return TableOperation(
        operation, handle, record, QString::fromLatin1(table.table), table.size,
        [&](CTIFFImageExpansion& image) {
            if (operation == kGet) {
                LoadEntities(image, table, record->pData);
            } else {
                StoreEntities(image, table, record->pData);
                afterSet(image, record->pData);
            }
        },
        nothingToDelete);
}

// --- Colour balance ---

#define BALANCE(name, field) {name, offsetof(RFPColorBalance, field), Stored::Double}
constexpr Entity kBalanceEntities[] = {
    BALANCE("1Offset1", Offset1),
    BALANCE("1Offset2", Offset2),
    BALANCE("1Offset3", Offset3),
    BALANCE("1Gain1", Gain1),
    BALANCE("1Gain2", Gain2),
    BALANCE("1Gain3", Gain3),
    BALANCE("1CustomOffset1", CustomOffset1),
    BALANCE("1CustomOffset2", CustomOffset2),
    BALANCE("1CustomOffset3", CustomOffset3),
    BALANCE("1CustomGain1", CustomGain1),
    BALANCE("1CustomGain2", CustomGain2),
    BALANCE("1CustomGain3", CustomGain3),
    BALANCE("1BlackIn1", BlackIn1),
    BALANCE("1BlackIn2", BlackIn2),
    BALANCE("1BlackIn3", BlackIn3),
    BALANCE("1WhiteIn1", WhiteIn1),
    BALANCE("1WhiteIn2", WhiteIn2),
    BALANCE("1WhiteIn3", WhiteIn3),
    {"1LightSourceEnabled", offsetof(RFPColorBalance, LightSourceEnabled), Stored::UInt32},
};
#undef BALANCE
constexpr EntityTable kBalanceTable = MakeTable("ColorBalance1", kBalanceEntities, sizeof(RFPColorBalance));

// The as-shot neutral of a balance: d_i = trunc((gain_i - offset_i) *
// 100000) as an unsigned 32-bit number, then min(d) / d_i. A channel whose
// gain is not above its offset (or whose difference is not a number or too
// large for the tag) has no neutral: the tag is then not written.
void WriteAsShotNeutral(CTIFFImageExpansion& image, const RFPColorBalance& balance)
{
    const double gains[3] = {balance.Gain1, balance.Gain2, balance.Gain3};
    const double offsets[3] = {balance.Offset1, balance.Offset2, balance.Offset3};
    UInt32 d[3] = {};
    for (int i = 0; i < 3; ++i) {
        const double scaled = std::trunc((gains[i] - offsets[i]) * 100000.0);
        if (!(scaled >= 1.0 && scaled <= double(std::numeric_limits<UInt32>::max())))
            return;
        d[i] = static_cast<UInt32>(scaled);
    }
    const UInt32 m = std::min({d[0], d[1], d[2]});
    QList<URATIONAL64> neutral = {{m, d[0]}, {m, d[1]}, {m, d[2]}};
    image.AsShotNeutral(CTIFFImageExpansion::SET, &neutral, nullptr);
}

int FeatureColorBalance(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kBalanceTable, [](CTIFFImageExpansion& image, const void* payload) {
        RFPColorBalance balance;
        std::memcpy(&balance, payload, sizeof(balance));
        WriteAsShotNeutral(image, balance);
    });
}

// --- Colour temperature and tint: XMP only, no version test ---

int FeatureColorTempAndTint(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return ContainerFrame(operation, handle, [&](CTIFFImageExpansion& image) {
        if (operation == kDelete)
            return Status::kUnsupported;
        int temperature = 0;
        int tint = 0;
        if (operation == kHas)
            return image.XMP_crsTemperature(false, temperature) && image.XMP_crsTint(false, tint) ? Status::kOk
                                                                                                : Status::kNoItem;
        if (record->pData == nullptr)
            return Status::kBadParameter;
        if (record->length != sizeof(RFPColorTempAndTint))
            return Status::kInvalidSize;
        RFPColorTempAndTint value;
        if (operation == kSet) {
            std::memcpy(&value, record->pData, sizeof(value));
            temperature = value.Temperature;
            tint = value.Tint;
            return image.XMP_crsTemperature(true, temperature) && image.XMP_crsTint(true, tint) ? Status::kOk
                                                                                              : Status::kUnsupported;
        }
        if (!image.XMP_crsTemperature(false, temperature) || !image.XMP_crsTint(false, tint))
            return Status::kUnsupported;
        value.Temperature = temperature;
        value.Tint = tint;
        std::memcpy(record->pData, &value, sizeof(value));
        return Status::kOk;
    });
}

// --- Camera matrix: ColorMatrix1 of IFD 0 as signed rationals ---

int Feature3x3CameraMatrix(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return ContainerFrame(operation, handle, [&](CTIFFImageExpansion& image) -> int {
        if (operation == kHas)
            return static_cast<int>(image.ColorMatrix1(CTIFFImageExpansion::HAS, nullptr, nullptr));
        if (operation == kDelete) {
            image.ColorMatrix2(CTIFFImageExpansion::DELETE, nullptr, nullptr);
            return image.ColorMatrix1(CTIFFImageExpansion::DELETE, nullptr, nullptr) == 0 ? Status::kOk
                                                                                         : Status::kNoItem;
        }
        const int checked = CheckVersionFirst(record, sizeof(RFP3x3CameraMatrix));
        if (checked != Status::kOk)
            return checked;
        RFP3x3CameraMatrix matrix;
        QList<RATIONAL64> values;
        if (operation == kSet) {
            std::memcpy(&matrix, record->pData, sizeof(matrix));
            for (const double value : matrix.Values)
                values.append(CRationalAddon::GetRational64(value));
            return static_cast<int>(image.ColorMatrix1(CTIFFImageExpansion::SET, &values, nullptr));
        }
        const unsigned int code = image.ColorMatrix1(CTIFFImageExpansion::GET, &values, nullptr);
        if (code != 0)
            return static_cast<int>(code);
        if (values.size() != 9)
            return Status::kInvalidSize;
        for (int i = 0; i < 9; ++i)
            matrix.Values[i] = CRationalAddon::GetDouble(values[i]);
        std::memcpy(record->pData, &matrix, sizeof(matrix));
        return Status::kOk;
    });
}

// --- Gamma, brightness, contrast and saturation ---

constexpr Entity kGammaEntities[] = {{"1Value", 0, Stored::Double}};
constexpr EntityTable kGammaTable = MakeTable("Gamma1", kGammaEntities, kGammaBytes);

#define ADJUST(name, field, type) {name, offsetof(RFPChannelAdjustment, field), Stored::type}
constexpr Entity kAdjustmentEntities[] = {
    ADJUST("1Param1", Param1, Double),
    ADJUST("1Param2", Param2, Double),
    ADJUST("1Param3", Param3, Double),
    ADJUST("1Enabled", Enabled, UInt32),
};
#undef ADJUST
constexpr EntityTable kBrightnessTable = MakeTable("Brightness1", kAdjustmentEntities, sizeof(RFPChannelAdjustment));
constexpr EntityTable kContrastTable = MakeTable("Contrast1", kAdjustmentEntities, sizeof(RFPChannelAdjustment));
constexpr EntityTable kSaturationTable = MakeTable("Saturation1", kAdjustmentEntities, sizeof(RFPChannelAdjustment));

RFPChannelAdjustment AdjustmentOf(const void* payload)
{
    RFPChannelAdjustment adjustment;
    std::memcpy(&adjustment, payload, sizeof(adjustment));
    return adjustment;
}

double MeanOf(const RFPChannelAdjustment& adjustment)
{
    return (adjustment.Param1 + adjustment.Param2 + adjustment.Param3) / 3.0;
}

// Brightness maps the channel mean 0.4 .. 1.6 onto -150 .. +150; the factor
// is 300 / (1.6 - 0.4) as computed in double precision.
constexpr double kBrightnessFactor = 249.99999999999997;

int FeatureGamma(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kGammaTable, [](CTIFFImageExpansion&, const void*) {});
}

int FeatureBrightness(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kBrightnessTable, [](CTIFFImageExpansion& image, const void* payload) {
        const RFPChannelAdjustment adjustment = AdjustmentOf(payload);
        const double mean = MeanOf(adjustment);
        int value = 0;
        if (adjustment.Enabled != 0)
            value = std::isnan(mean)
                ? 0
                : SaturatedInt(std::round((std::min(std::max(mean, 0.4), 1.6) - 0.4) * kBrightnessFactor - 150.0));
        image.XMP_crsBrightness(true, value);
        bool automatic = false;
        image.XMP_crsAutoBrightness(true, automatic);
    });
}

int FeatureContrast(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kContrastTable, [](CTIFFImageExpansion& image, const void* payload) {
        const RFPChannelAdjustment adjustment = AdjustmentOf(payload);
        int value = adjustment.Enabled != 0 ? SaturatedInt(std::round(MeanOf(adjustment) * 100.0 - 100.0)) : 0;
        image.XMP_crsContrast(true, value);
        bool automatic = false;
        image.XMP_crsAutoContrast(true, automatic);
    });
}

int FeatureSaturation(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kSaturationTable, [](CTIFFImageExpansion& image, const void* payload) {
        int value = SaturatedInt(std::trunc(MeanOf(AdjustmentOf(payload)) * 100.0 - 100.0));
        image.XMP_crsSaturation(true, value);
    });
}

// --- Colour world and profile blocks ---

const QString kColorWorldTable = QStringLiteral("ColorWorld1");
constexpr UInt32 kSizeSubId = Id("Size");

int FeatureColorWorld(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableOperation(operation, handle, record, kColorWorldTable, sizeof(RFPColorWorld),
                          [&](CTIFFImageExpansion& image) {
        const QString cameraName = QStringLiteral("1CameraProfileName");
        const QString workspaceName = QStringLiteral("1WorkspaceProfileName");
        const QString useCamera = QStringLiteral("1UseStoredCameraProfile");
        const QString useWorkspace = QStringLiteral("1UseStoredWorkspaceProfile");
        const QString intent = QStringLiteral("1RenderingIntent");
        RFPColorWorld world;
        std::memcpy(&world, record->pData, sizeof(world));
        if (operation == kSet) {
            QString camera = TextOf(world.CameraProfileName);
            image.SetDNGPrivateDataParameter(kColorWorldTable, cameraName, camera);
            image.XMP_crsCameraProfile(true, camera);
            image.SetDNGPrivateDataParameter(kColorWorldTable, workspaceName, TextOf(world.WorkspaceProfileName));
            image.SetDNGPrivateDataParameter(kColorWorldTable, useCamera,
                                             static_cast<unsigned int>(world.UseStoredCameraProfile));
            image.SetDNGPrivateDataParameter(kColorWorldTable, useWorkspace,
                                             static_cast<unsigned int>(world.UseStoredWorkspaceProfile));
            image.SetDNGPrivateDataParameter(kColorWorldTable, intent, static_cast<int>(world.RenderingIntent));
            return;
        }
        world.CameraProfileName = RecordOf(ReadEntity<QString>(image, kColorWorldTable, cameraName));
        world.WorkspaceProfileName = RecordOf(ReadEntity<QString>(image, kColorWorldTable, workspaceName));
        world.UseStoredCameraProfile = ReadEntity<unsigned int>(image, kColorWorldTable, useCamera);
        world.UseStoredWorkspaceProfile = ReadEntity<unsigned int>(image, kColorWorldTable, useWorkspace);
        world.RenderingIntent = ReadEntity<int>(image, kColorWorldTable, intent);
        std::memcpy(record->pData, &world, sizeof(world));
    });
}

// The check of a profile block's GET and SET: version, payload, and for a
// SET the container's limit on a block's size.
int ProfileCheck(unsigned int operation, const QVPData* record)
{
    if (record->version != 1)
        return Status::kUnsupportedVersion;
    if (record->pData == nullptr)
        return Status::kBadParameter;
    return operation == kSet && record->length > kContainerProfileLimit ? Status::kInvalidSize : Status::kOk;
}

// A profile block kept as the byte entity "1Profile" of its table. A read
// copies only into a buffer of exactly the block's size; any other read
// clears the record's buffer and length.
int ProfileTable(unsigned int operation, QVPHandle handle, QVPData* record, const QString& table)
{
    return ContainerFrame(operation, handle, [&](CTIFFImageExpansion& image) {
        const QString entity = QStringLiteral("1Profile");
        if (operation == kHas)
            return image.HasDNGPrivateData(table) ? Status::kOk : Status::kNoItem;
        if (operation == kDelete)
            return image.DeleteDNGPrivateData(table) ? Status::kOk : Status::kNoItem;
        if (const int checked = ProfileCheck(operation, record); checked != Status::kOk)
            return checked;
        if (operation == kSet) {
            const QByteArray block(static_cast<const char*>(record->pData), int(record->length));
            return image.SetDNGPrivateDataParameter(table, entity, block) ? Status::kOk : Status::kUnableToSet;
        }
        unsigned long long stored = 0;
        if (record->subTagID == kSizeSubId) {
            if (record->length != kProfileSizeBytes)
                return Status::kInvalidSize;
            if (!image.GetDNGPrivateDataParameterSize(table, entity, stored))
                return Status::kUnableToGet;
            const UInt64 size = stored;
            std::memcpy(record->pData, &size, sizeof(size));
            return Status::kOk;
        }
        if (!image.GetDNGPrivateDataParameterBestMatchUnbuffered(table, entity, record->pData, record->length)) {
            record->pData = nullptr;
            record->length = 0;
            return Status::kUnableToGet;
        }
        return Status::kOk;
    });
}

int FeatureCameraMatProfile(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return ProfileTable(operation, handle, record, QStringLiteral("CameraMatProfile1"));
}

int FeatureWorkspaceProfile(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return ProfileTable(operation, handle, record, QStringLiteral("WorkspaceProfile1"));
}

// "CamP": the camera ICC profile as AsShotICCProfile of IFD 0, with an
// identity AsShotPreProfileMatrix. A buffer shorter than the profile gets
// 1004 and nothing is written into it.
int FeatureCameraProfile(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return ContainerFrame(operation, handle, [&](CTIFFImageExpansion& image) -> int {
        using Image = CTIFFImageExpansion;
        if (operation == kHas)
            return image.AsShotICCProfile(Image::HAS, nullptr, nullptr) == 0 ? Status::kOk : Status::kNoItem;
        if (operation == kDelete) {
            const unsigned int profile = image.AsShotICCProfile(Image::DELETE, nullptr, nullptr);
            const unsigned int matrix = image.AsShotPreProfileMatrix(Image::DELETE, nullptr, nullptr);
            return profile == 0 && matrix == 0 ? Status::kOk : Status::kNoItem;
        }
        if (const int checked = ProfileCheck(operation, record); checked != Status::kOk)
            return checked;
        if (operation == kSet) {
            auto bytes = static_cast<unsigned int>(record->length);
            if (image.AsShotICCProfile(Image::SET, record->pData, &bytes) != 0)
                return Status::kUnableToSet;
            QList<RATIONAL64> identity;
            for (const double entry : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0})
                identity.append(CRationalAddon::GetRational64(entry));
            return static_cast<int>(image.AsShotPreProfileMatrix(Image::SET, &identity, nullptr));
        }
        unsigned int size = 0;
        const bool present = image.AsShotICCProfile(Image::SIZE, nullptr, &size) == 0 && size != 0;
        if (record->subTagID == kSizeSubId) {
            if (record->length != kProfileSizeBytes)
                return Status::kInvalidSize;
            if (!present)
                return Status::kUnableToGet;
            const UInt64 bytes = size;
            std::memcpy(record->pData, &bytes, sizeof(bytes));
            return Status::kOk;
        }
        if (!present) {
            record->length = 0;
            return Status::kUnableToGet;
        }
        if (record->length < size)
            return Status::kInvalidSize;
        record->length = size;
        return image.AsShotICCProfile(Image::GET, record->pData, &size) == 0 ? Status::kOk : Status::kUnableToGet;
    });
}

// --- Gradation curves and film type ---

const QString kGradationTable = QStringLiteral("GradationCurve1");
const QString kFilmTable = QStringLiteral("FilmType1");

// The entity names of the four curves, made once: a document save stores
// up to 256 curve values, and formatting each name took longer than the
// store itself.
struct CurveEntityNames
{
    QString counts[4];
    QString points[4][64];

    CurveEntityNames()
    {
        for (int c = 0; c < 4; ++c) {
            counts[c] = QStringLiteral("1NumCurvePoints") + QString::number(c + 1);
            // Value `index` (from 0) of a curve: "1Points0<curve>_<index + 1>".
            const QString prefix = QStringLiteral("1Points0") + QString::number(c + 1) + QLatin1Char('_');
            for (int i = 0; i < 64; ++i)
                points[c][i] = prefix + QString::number(i + 1);
        }
    }
};

const CurveEntityNames& CurveNames()
{
    static const CurveEntityNames names;
    return names;
}

const QString& CountEntity(int curve)
{
    return CurveNames().counts[curve];
}

const QString& PointEntity(int curve, UInt32 index)
{
    return CurveNames().points[curve][index];
}

// The values of a curve that are stored: two per point, never past the
// slot, and for the film type never past `cap` values.
UInt32 StoredValues(UInt32 count, UInt32 cap)
{
    return std::min(std::min(count, kCurveSlotPoints) * 2, cap);
}

void StoreCurves(CTIFFImageExpansion& image, const QString& table, const UInt32 (&counts)[4],
                 const double (&points)[4][64], UInt32 cap)
{
    for (int c = 0; c < 4; ++c)
        image.SetDNGPrivateDataParameter(table, CountEntity(c), static_cast<unsigned int>(counts[c]));
    for (int c = 0; c < 4; ++c)
        for (UInt32 i = 0; i < StoredValues(counts[c], cap); ++i)
            image.SetDNGPrivateDataParameter(table, PointEntity(c, i), points[c][i]);
}

// Values beyond the stored ones are left as the caller passed them.
void LoadCurves(CTIFFImageExpansion& image, const QString& table, UInt32 (&counts)[4], double (&points)[4][64],
                UInt32 cap)
{
    for (int c = 0; c < 4; ++c)
        counts[c] = ReadEntity<unsigned int>(image, table, CountEntity(c));
    for (int c = 0; c < 4; ++c)
        for (UInt32 i = 0; i < StoredValues(counts[c], cap); ++i)
            points[c][i] = ReadEntity<double>(image, table, PointEntity(c, i));
}

// One curve value as the tone curve's 0 .. 255 integer: limited above at
// 1.0, cut toward zero, low eight bits.
unsigned int ToneByte(double value)
{
    return static_cast<unsigned int>(static_cast<UInt8>(static_cast<UInt32>(SaturatedInt(std::min(value, 1.0) * 255.0))));
}

void LogCurve(const char* message)
{
    if (DNGLogOn(0))
        DebugStream() << "void CheckForXMPCurve(CTIFFImageExpansion *, RFPGradationCurve *)" << message << "\n";
}

// The XMP tone curve wins over curve 1 when it differs from it: another
// number of entries, or an entry whose integers are not those of the point.
// The adopted curve is cut to the slot; curves 2 to 4 are emptied.
void CheckForXMPCurve(CTIFFImageExpansion* image, RFPGradationCurve* curves)
{
    QList<QString> entries;
    if (!image->XMP_crsToneCurve(false, entries))
        return;
    const auto n = static_cast<UInt32>(entries.size());
    bool adopt = n != curves->NumCurvePoints[0];
    if (!adopt) {
        if (n == 0)
            return;
        for (UInt32 k = 0; k < n && k < kCurveSlotPoints; ++k) {
            const QStringList parts = entries[int(k)].split(QStringLiteral(", "));
            if (parts.size() != 2) {
                LogCurve(": The count of an XMP ToneCurve pair is not eaqual to 2");
                return;
            }
            if (std::trunc(255.0 * curves->Points[0][2 * k]) != double(parts[1].toInt())
                || std::trunc(255.0 * curves->Points[0][2 * k + 1]) != double(parts[0].toInt())) {
                adopt = true;
                break;
            }
        }
        if (!adopt)
            return;
    }
    LogCurve(": We use the values from XMP tag since there is a difference between private and XMP tag");
    const UInt32 kept = std::min(n, kCurveSlotPoints);
    curves->NumCurvePoints[0] = kept;
    for (UInt32 k = 0; k < kept; ++k) {
        const QStringList parts = entries[int(k)].split(QStringLiteral(", "));
        if (parts.size() != 2)
            continue;
        curves->Points[0][2 * k] = parts[1].toInt() / 255.0;
        curves->Points[0][2 * k + 1] = parts[0].toInt() / 255.0;
    }
    curves->NumCurvePoints[1] = curves->NumCurvePoints[2] = curves->NumCurvePoints[3] = 0;
}

int FeatureGradationCurve(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableOperation(operation, handle, record, kGradationTable, sizeof(RFPGradationCurve),
                          [&](CTIFFImageExpansion& image) {
        RFPGradationCurve curves;
        std::memcpy(&curves, record->pData, sizeof(curves));
        if (operation == kGet) {
            LoadCurves(image, kGradationTable, curves.NumCurvePoints, curves.Points, 64);
            curves.Enabled = ReadEntity<unsigned int>(image, kGradationTable, QStringLiteral("1Enabled"));
            curves.Reserved = ReadEntity<unsigned int>(image, kGradationTable, QStringLiteral("1Reserved"));
            CheckForXMPCurve(&image, &curves);
            std::memcpy(record->pData, &curves, sizeof(curves));
            return;
        }
        StoreCurves(image, kGradationTable, curves.NumCurvePoints, curves.Points, 64);
        QList<QString> tone;
        for (UInt32 k = 0; k < std::min(curves.NumCurvePoints[0], kCurveSlotPoints); ++k)
            tone.append(QStringLiteral("%1, %2")
                            .arg(ToneByte(curves.Points[0][2 * k + 1]))
                            .arg(ToneByte(curves.Points[0][2 * k])));
        QString name = QStringLiteral("Custom");
        image.XMP_crsToneCurveName(true, name);
        image.XMP_crsToneCurve(true, tone);
        image.SetDNGPrivateDataParameter(kGradationTable, QStringLiteral("1Enabled"),
                                         static_cast<unsigned int>(curves.Enabled));
        image.SetDNGPrivateDataParameter(kGradationTable, QStringLiteral("1Reserved"),
                                         static_cast<unsigned int>(curves.Reserved));
    });
}

// Of each film-type curve at most the first 32 values are kept.
constexpr UInt32 kFilmValues = 32;

int FeatureFilmType(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableOperation(operation, handle, record, kFilmTable, sizeof(RFPFilmType), [&](CTIFFImageExpansion& image) {
        RFPFilmType film;
        std::memcpy(&film, record->pData, sizeof(film));
        const QString id = QStringLiteral("1FilmID");
        const QString reserved = QStringLiteral("1Reserved");
        const QString gain = QStringLiteral("1GainCompensation");
        if (operation == kGet) {
            film.FilmID = ReadEntity<int>(image, kFilmTable, id);
            film.Reserved = ReadEntity<unsigned int>(image, kFilmTable, reserved);
            LoadCurves(image, kFilmTable, film.NumCurvePoints, film.Points, kFilmValues);
            film.GainCompensation = ReadEntity<double>(image, kFilmTable, gain);
            std::memcpy(record->pData, &film, sizeof(film));
            return;
        }
        image.SetDNGPrivateDataParameter(kFilmTable, id, static_cast<int>(film.FilmID));
        image.SetDNGPrivateDataParameter(kFilmTable, reserved, static_cast<unsigned int>(film.Reserved));
        StoreCurves(image, kFilmTable, film.NumCurvePoints, film.Points, kFilmValues);
        image.SetDNGPrivateDataParameter(kFilmTable, gain, film.GainCompensation);
    });
}

// --- Detail, geometry and state ---

void NoMirror(CTIFFImageExpansion&, const void*) {}

#define FIELD(record, name, field, type) {name, offsetof(record, field), Stored::type}
constexpr Entity kOrientationEntities[] = {
    FIELD(RFPOrientation, "1Rotation", rotation, Double),
    FIELD(RFPOrientation, "1Flip", flip, UInt32),
};
constexpr Entity kCropEntities[] = {
    FIELD(RFPCrop, "1Top", top, Double),
    FIELD(RFPCrop, "1Left", left, Double),
    FIELD(RFPCrop, "1Bottom", bottom, Double),
    FIELD(RFPCrop, "1Right", right, Double),
    FIELD(RFPCrop, "1Enabled", enabled, UInt32),
    FIELD(RFPCrop, "1AspectRatioNom", aspectRatioNom, UInt32),
    FIELD(RFPCrop, "1AspectRatioDenom", aspectRatioDenom, UInt32),
};
constexpr Entity kOutputRangeEntities[] = {
    FIELD(RFPOutputRange, "1LowThreshold", lowThreshold, Double),
    FIELD(RFPOutputRange, "1HighThreshold", highThreshold, Double),
    FIELD(RFPOutputRange, "1Resolution", resolution, Double),
    FIELD(RFPOutputRange, "1BitsPerPixel", bitsPerPixel, UInt32),
};
constexpr Entity kUnsharpMaskEntities[] = {
    FIELD(RFPUnsharpMask, "1Amount", amount, Double),
    FIELD(RFPUnsharpMask, "1Radius", radius, Double),
    FIELD(RFPUnsharpMask, "1Threshold", threshold, Double),
    FIELD(RFPUnsharpMask, "1Enabled", enabled, UInt32),
};
constexpr Entity kDesaturateEntities[] = {
    FIELD(RFPDesaturateNeutrals, "1Strength", strength, UInt32),
    FIELD(RFPDesaturateNeutrals, "1Enabled", enabled, UInt32),
};
constexpr Entity kNoiseFilterEntities[] = {
    FIELD(RFPNINoiseFilter, "1LumThres", lumThres, Double),
    FIELD(RFPNINoiseFilter, "1ChromThres", chromThres, Double),
    FIELD(RFPNINoiseFilter, "1LumAmount", lumAmount, Double),
    FIELD(RFPNINoiseFilter, "1ChromAmount", chromAmount, Double),
    FIELD(RFPNINoiseFilter, "1Smooth", smooth, UInt32),
    FIELD(RFPNINoiseFilter, "1VeryLow", veryLow, UInt32),
    FIELD(RFPNINoiseFilter, "1Enabled", enabled, UInt32),
};
constexpr Entity kSensitivityEntities[] = {
    FIELD(RFPSensitivity, "1Asa", asa, Double),
    FIELD(RFPSensitivity, "1SensitivityEnabled", sensitivityEnabled, UInt32),
};
#undef FIELD
constexpr Entity kRatingEntities[] = {{"1Rating", 0, Stored::SInt32}};
constexpr Entity kLockEntities[] = {{"1Locked", 0, Stored::UInt32}};
constexpr Entity kParamMaskEntities[] = {{"1ParamMask", 0, Stored::UInt64}};

constexpr EntityTable kOrientationTable = MakeTable("Orientation1", kOrientationEntities, sizeof(RFPOrientation));
constexpr EntityTable kCropTable = MakeTable("Crop1", kCropEntities, sizeof(RFPCrop));
constexpr EntityTable kOutputRangeTable = MakeTable("OutputRange1", kOutputRangeEntities, sizeof(RFPOutputRange));
constexpr EntityTable kUnsharpMaskTable = MakeTable("UnsharpMask1", kUnsharpMaskEntities, sizeof(RFPUnsharpMask));
constexpr EntityTable kDesaturateTable =
    MakeTable("DesaturateNeutrals1", kDesaturateEntities, sizeof(RFPDesaturateNeutrals));
constexpr EntityTable kNoiseFilterTable = MakeTable("NeatImage1", kNoiseFilterEntities, sizeof(RFPNINoiseFilter));
constexpr EntityTable kSensitivityTable = MakeTable("Sensitivity1", kSensitivityEntities, sizeof(RFPSensitivity));
constexpr EntityTable kRatingTable = MakeTable("Rating1", kRatingEntities, kRatingBytes);
constexpr EntityTable kLockTable = MakeTable("ImageLocked1", kLockEntities, kLockBytes);
constexpr EntityTable kParamMaskTable = MakeTable("FeatureParamMask1", kParamMaskEntities, kParamMaskBytes);

// Values the capture records (back and acquisition metadata) keep in the
// private data; read here as stored, absent when not there.
const QString kBackTable = QStringLiteral("CameraBackMetaData1");
const QString kAcquisitionTable = QStringLiteral("AcquisitionMetaData1");

template <typename T>
bool ReadCaptureValue(CTIFFImageExpansion& image, const QString& table, const char* entity, T& value)
{
    return image.GetDNGPrivateDataParameter(table, QString::fromLatin1(entity), value);
}

// "Ornt": the rotation and flip are stored; the Orientation tag gets the
// rotation against the sensor's, flip left out. A failed store of either
// entity leaves the tag as it is.
int FeatureOrientation(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    if (operation != kSet)
        return TableRecord(operation, handle, record, kOrientationTable, NoMirror);
    return ContainerFrame(operation, handle, [&](CTIFFImageExpansion& image) {
        const int checked = CheckVersionFirst(record, sizeof(RFPOrientation));
        if (checked != Status::kOk)
            return checked;
        const QString table = QString::fromLatin1(kOrientationTable.table);
        for (const Entity& entity : kOrientationEntities)
            if (!StoreEntity(image, table, entity, record->pData))
                return Status::kOk;
        RFPOrientation orientation;
        std::memcpy(&orientation, record->pData, sizeof(orientation));
        unsigned int sensor = 0;
        if (!ReadCaptureValue(image, kBackTable, "1SensorRotation", sensor))
            sensor = 0;
        // Signed 32-bit arithmetic that wraps rather than overflows.
        const auto angle = static_cast<int>(static_cast<UInt32>(sensor)
                                            - static_cast<UInt32>(SaturatedInt(orientation.rotation)));
        EOrientation tag = CTIFFImageExpansion::GetAbsoluteDNGOrientation(angle);
        image.Orientation(CTIFFImageExpansion::SET, 0, &tag, nullptr);
        return Status::kOk;
    });
}

// The baseline exposure, in exposure steps, that brings the capture to the
// developed sensitivity: log2(ISO / (gain x sensor ISO)); 0/1 when there is
// no finite value (no sensor ISO, or an ISO of 0 or less).
RATIONAL64 BaselineExposureOf(CTIFFImageExpansion& image, const RFPSensitivity& sensitivity)
{
    double gain = 1.0;
    double analog = 0;
    if (ReadCaptureValue(image, kAcquisitionTable, "1AnalogCameraGain", analog) && analog > 0)
        gain = analog;
    double digital = 0;
    if (ReadCaptureValue(image, kAcquisitionTable, "1DigitalCameraGain", digital) && digital > 0)
        gain *= digital;
    unsigned int sensor = 0;
    const bool haveSensor = ReadCaptureValue(image, kBackTable, "1SensorAsa", sensor);
    double iso = 0;
    bool haveIso = false;
    if (sensitivity.sensitivityEnabled != 0) {
        iso = sensitivity.asa;
        haveIso = true;
    } else {
        unsigned int capture = 0;
        haveIso = ReadCaptureValue(image, kAcquisitionTable, "1Asa", capture);
        iso = capture;
    }
    RATIONAL64 exposure{0, 1};
    if (haveSensor && haveIso) {
        const double steps = std::log(iso / (gain * sensor)) / std::log(2.0);
        if (std::isfinite(steps))
            exposure = CMathAddon::Approx64(steps);
    }
    return exposure;
}

int FeatureSensitivity(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kSensitivityTable, [](CTIFFImageExpansion& image, const void* payload) {
        RFPSensitivity sensitivity;
        std::memcpy(&sensitivity, payload, sizeof(sensitivity));
        RATIONAL64 exposure = BaselineExposureOf(image, sensitivity);
        image.BaselineExposure(CTIFFImageExpansion::SET, &exposure, nullptr);
    });
}

int FeatureCrop(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kCropTable, NoMirror);
}

int FeatureOutputRange(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kOutputRangeTable, NoMirror);
}

int FeatureUnsharpMask(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kUnsharpMaskTable, NoMirror);
}

int FeatureDesaturateNeutrals(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kDesaturateTable, NoMirror);
}

int FeatureNeatImage(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kNoiseFilterTable, NoMirror);
}

int FeatureLock(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kLockTable, NoMirror, Status::kUnableToDelete);
}

int FeatureParamMask(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    return TableRecord(operation, handle, record, kParamMaskTable, NoMirror, Status::kUnableToDelete);
}

// "Rtng": xap:Rating comes first on reading, so a rating another program
// set is seen; a SET mirrors the value there once it is stored.
int FeatureRating(unsigned int operation, QVPHandle handle, QVPData* record, QVPProgress*, void*)
{
    if (operation != kSet && operation != kGet)
        return TableRecord(operation, handle, record, kRatingTable, NoMirror, Status::kUnableToDelete);
    return ContainerFrame(operation, handle, [&](CTIFFImageExpansion& image) {
        const int checked = CheckVersionFirst(record, kRatingBytes);
        if (checked != Status::kOk)
            return checked;
        const QString table = QString::fromLatin1(kRatingTable.table);
        int rating = 0;
        if (operation == kSet) {
            std::memcpy(&rating, record->pData, sizeof(rating));
            if (StoreEntity(image, table, kRatingEntities[0], record->pData))
                image.XMP_xmpRating(true, rating);
            return Status::kOk;
        }
        if (!image.XMP_xmpRating(false, rating)) {
            rating = 0;
            if (!image.GetDNGPrivateDataParameter(table, QString::fromLatin1(kRatingEntities[0].name), rating))
                rating = 0;
        }
        std::memcpy(record->pData, &rating, sizeof(rating));
        return Status::kOk;
    });
}

// --- Exposure compensation (inline on the container road) ---

const QString kExposureTable = QStringLiteral("ExposureCompensation1");
const QString kExposureEnabled = QStringLiteral("1ExposureCompensationEnabled");
const QString kExposureValue = QStringLiteral("1ExposureCompensationValue");

// What a SET leaves in crs:Exposure, as it reads back: the value's text when
// enabled, 0.0 when not.
double WrittenExposure(double value, bool enabled)
{
    return enabled ? CXmpAddon::getDoubleValue(CXmpAddon::setDoubleValue(value)) : 0.0;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

} // namespace

const std::vector<ContainerRecord>& DevelopContainerRecords()
{
    static const std::vector<ContainerRecord> table = {
        {Id("CBal"), &FeatureColorBalance}, {Id("CTaT"), &FeatureColorTempAndTint},
        {Id("CM33"), &Feature3x3CameraMatrix}, {Id("Gamm"), &FeatureGamma},
        {Id("Brgs"), &FeatureBrightness}, {Id("Cntr"), &FeatureContrast},
        {Id("Satn"), &FeatureSaturation},
        {Id("Ornt"), &FeatureOrientation}, {Id("Crop"), &FeatureCrop},
        {Id("ORng"), &FeatureOutputRange}, {Id("UMsk"), &FeatureUnsharpMask},
        {Id("DsNt"), &FeatureDesaturateNeutrals}, {Id("Neat"), &FeatureNeatImage},
        {Id("Sens"), &FeatureSensitivity}, {Id("Rtng"), &FeatureRating},
        {Id("Lock"), &FeatureLock}, {Id("PMsk"), &FeatureParamMask},
        {Id("Grad"), &FeatureGradationCurve}, {Id("FTyp"), &FeatureFilmType},
        {Id("ColW"), &FeatureColorWorld}, {Id("CamM"), &FeatureCameraMatProfile},
        {Id("CamP"), &FeatureCameraProfile}, {Id("WksP"), &FeatureWorkspaceProfile},
    };
    return table;
}

const std::vector<BridgeRecord>& DevelopBridgeRecords()
{
    static const std::vector<BridgeRecord> table = {
        {Id("CBal"), &DNGFile::HasColorBalance, &DNGFile::GetColorBalance, &DNGFile::SetColorBalance},
        {Id("CTaT"), &DNGFile::HasColorTempAndTint, &DNGFile::GetColorTempAndTint, &DNGFile::SetColorTempAndTint},
        {Id("CM33"), &DNGFile::Has3x3CameraMatrix, &DNGFile::Get3x3CameraMatrix, &DNGFile::Set3x3CameraMatrix},
        {Id("Gamm"), &DNGFile::HasGamma, &DNGFile::GetGamma, &DNGFile::SetGamma},
        {Id("Brgs"), &DNGFile::HasBrightness, &DNGFile::GetBrightness, &DNGFile::SetBrightness},
        {Id("Cntr"), &DNGFile::HasContrast, &DNGFile::GetContrast, &DNGFile::SetContrast},
        {Id("Satn"), &DNGFile::HasSaturation, &DNGFile::GetSaturation, &DNGFile::SetSaturation},
        {Id("ExpC"), &DNGFile::HasExposureCompensation, &DNGFile::GetExposureCompensation,
         &DNGFile::SetExposureCompensation},
        {Id("PMsk"), &DNGFile::HasParamMask, &DNGFile::GetParamMask, &DNGFile::SetParamMask},
        {Id("Lock"), &DNGFile::HasLock, &DNGFile::GetLock, &DNGFile::SetLock},
        {Id("Rtng"), &DNGFile::HasRating, &DNGFile::GetRating, &DNGFile::SetRating},
        {Id("Crop"), &DNGFile::HasCrop, &DNGFile::GetCrop, &DNGFile::SetCrop},
        {Id("Scal"), &DNGFile::HasScale, &DNGFile::GetScale, &DNGFile::SetScale},
        {Id("ORng"), &DNGFile::HasOutputRange, &DNGFile::GetOutputRange, &DNGFile::SetOutputRange},
        {Id("Sens"), &DNGFile::HasSensitivity, &DNGFile::GetSensitivity, &DNGFile::SetSensitivity},
        {Id("Ornt"), &DNGFile::HasOrientation, &DNGFile::GetOrientation, &DNGFile::SetOrientation},
        {Id("UMsk"), &DNGFile::HasUnsharpMask, &DNGFile::GetUnsharpMask, &DNGFile::SetUnsharpMask},
        {Id("DsNt"), &DNGFile::HasDesaturateNeutrals, &DNGFile::GetDesaturateNeutrals,
         &DNGFile::SetDesaturateNeutrals},
        {Id("Neat"), &DNGFile::HasNINoiseFilter, &DNGFile::GetNINoiseFilter, &DNGFile::SetNINoiseFilter},
        {Id("Grad"), &DNGFile::HasGradationCurve, &DNGFile::GetGradationCurve, &DNGFile::SetGradationCurve},
        {Id("FTyp"), &DNGFile::HasFilmType, &DNGFile::GetFilmType, &DNGFile::SetFilmType},
        {Id("ColW"), &DNGFile::HasColorWorld, &DNGFile::GetColorWorld, &DNGFile::SetColorWorld},
        // The profile blocks' bytes are the dispatcher's; these answer presence.
        {Id("CamM"), &DNGFile::HasCameraMatProfileSize, nullptr, nullptr},
        {Id("CamP"), &DNGFile::HasCameraICCProfileSize, nullptr, nullptr},
        {Id("WksP"), &DNGFile::HasWorkspaceICCProfileSize, nullptr, nullptr},
        {Id("CMCP"), &DNGFile::HasCameraMultiChProfileSize, nullptr, nullptr},
    };
    return table;
}

// "ExpC" on the container road: the private table keeps the value and its
// switch, crs:Exposure and crs:AutoExposure mirror them. On reading, the XMP
// value wins (and switches the compensation on) only when it differs from
// what a SET left there, so a value another program changed is taken while
// values the text form does not reproduce exactly, and disabled ones, read
// back as stored.
int DevelopInlineRecord(unsigned int operation, QVPHandle handle, QVPData* record)
{
    if (operation == kHas) {
        CTIFFImageExpansion* image = ImageOf(handle);
        if (image == nullptr)
            return Status::kInvalidHandle;
        double exposure = 0;
        return image->HasDNGPrivateData(kExposureTable) || image->XMP_crsExposure(false, exposure) ? Status::kOk
                                                                                                  : Status::kNoItem;
    }
    if (operation == kDelete) {
        CTIFFImageExpansion* image = ImageOf(handle);
        if (image == nullptr)
            return Status::kBadParameter;
        image->DeleteDNGPrivateData(kExposureTable);
        bool automatic = false;
        image->XMP_crsAutoExposure(true, automatic);
        double exposure = 0.0;
        image->XMP_crsExposure(true, exposure);
        return Status::kOk;
    }
    if (operation != kSet && operation != kGet)
        return ImageOf(handle) == nullptr ? Status::kInvalidHandle : Status::kUnsupported;

    if (record->version != 1)
        return Status::kUnsupportedVersion;
    if (record->pData == nullptr)
        return Status::kBadParameter;
    CTIFFImageExpansion* image = ImageOf(handle);
    if (image == nullptr)
        return Status::kInvalidHandle;
    if (record->length != sizeof(RFPExposureCompensation))
        return Status::kInvalidSize;

    RFPExposureCompensation value;
    std::memcpy(&value, record->pData, sizeof(value));
    if (operation == kSet) {
        const bool enabled = value.Enabled != 0;
        image->SetDNGPrivateDataParameter(kExposureTable, kExposureEnabled, enabled);
        image->SetDNGPrivateDataParameter(kExposureTable, kExposureValue, value.Value);
        double exposure = enabled ? value.Value : 0.0;
        image->XMP_crsExposure(true, exposure);
        bool automatic = value.AutoExposure != 0;
        image->XMP_crsAutoExposure(true, automatic);
        return Status::kOk;
    }

    bool enabled = false;
    if (!image->GetDNGPrivateDataParameter(kExposureTable, kExposureEnabled, enabled))
        enabled = false;
    double stored = 0;
    const bool haveStored = image->GetDNGPrivateDataParameter(kExposureTable, kExposureValue, stored);
    double xmp = 0;
    const bool haveXmp = image->XMP_crsExposure(false, xmp);
    if (!haveStored && !haveXmp)
        return Status::kUnableToGet;
    if (haveStored && (!haveXmp || SameBits(xmp, WrittenExposure(stored, enabled)))) {
        value.Value = stored;
        value.Enabled = enabled ? 1 : 0;
    } else {
        value.Value = xmp;
        value.Enabled = 1;
    }
    bool automatic = false;
    value.AutoExposure = image->XMP_crsAutoExposure(false, automatic) && automatic ? 1 : 0;
    std::memcpy(record->pData, &value, sizeof(value));
    return Status::kOk;
}

} // namespace RawFile
