// Development records through the loaded plug-in, on both roads: a container
// image (a DNG whose private tag belongs to the container) and a file the
// bridge creates.
#include "DNGProfileName.h"
#include "DngBridgeTestFiles.h"
#include "RawDngApi.h"
#include "RawFilePluginShared.h"

#include "CRationalAddon.h"
#include "CTIFFImageExpansion.h"

#include <gtest/gtest.h>
#include <lcms2.h>


#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <limits>
#include <string>
#include <vector>

using namespace RawFile;
using namespace DngTestFiles;

namespace {

using Bytes = std::vector<unsigned char>;
using Call = int (*)(QVPHandle, QVPData*, QVPProgress*, void*);

using Api = RawDngApi::EntryPoints;

enum class Road { Container, Bridge };

const char* NameOf(Road road)
{
    return road == Road::Container ? "container" : "bridge";
}

template <typename Record>
Bytes BytesOf(const Record& record)
{
    Bytes bytes(sizeof(record));
    std::memcpy(bytes.data(), &record, sizeof(record));
    return bytes;
}

template <typename Record>
Record RecordOf(const Bytes& bytes)
{
    Record record;
    std::memcpy(&record, bytes.data(), sizeof(record));
    return record;
}

RFPChannelAdjustment Adjustment(double a, double b, double c, UInt32 enabled)
{
    RFPChannelAdjustment value{};
    value.Param1 = a;
    value.Param2 = b;
    value.Param3 = c;
    value.Enabled = enabled;
    return value;
}

RFPColorBalance Balance(double g1, double g2, double g3)
{
    RFPColorBalance value{};
    value.Gain1 = g1;
    value.Gain2 = g2;
    value.Gain3 = g3;
    return value;
}

RFPExposureCompensation Exposure(double value, UInt32 automatic, UInt32 enabled)
{
    RFPExposureCompensation record{};
    record.Value = value;
    record.AutoExposure = automatic;
    record.Enabled = enabled;
    return record;
}

class RawDngDevelop : public ::testing::Test
{
protected:
    // The entry points the shared loader resolved from the built module.
    void SetUp() override
    {
        QString error;
        const RawDngApi* api = RawDngApi::Get(&error);
        ASSERT_NE(api, nullptr) << error.toStdString();
        s_api = api->Entries();
    }

    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static QVPHandle OpenPath(const QString& path)
    {
        const std::u16string text = path.toStdU16String();
        QVPHandle handle = nullptr;
        return s_api.open(reinterpret_cast<const unsigned short*>(text.c_str()), &handle) == 0 ? handle : nullptr;
    }

    // A new file of the road: a container image, or a file the bridge makes.
    QVPHandle NewFile(Road road, const char* name)
    {
        const QString path = File(name);
        if (road == Road::Container)
            return WriteContainerDng(path) ? OpenPath(path) : nullptr;
        const std::u16string text = path.toStdU16String();
        QVPHandle handle = nullptr;
        return s_api.create(reinterpret_cast<const unsigned short*>(text.c_str()), &handle) == 0 ? handle : nullptr;
    }

    static int Access(Call call, QVPHandle handle, UInt32 id, void* payload, UInt64 length, UInt32 version = 1)
    {
        QVPData record = QVPRecord(id, 0, payload, length);
        record.version = version;
        return call(handle, &record, nullptr, nullptr);
    }
    template <typename Record>
    static int Set(QVPHandle handle, UInt32 id, Record value)
    {
        return Access(s_api.set, handle, id, &value, sizeof(value));
    }
    template <typename Record>
    static int Get(QVPHandle handle, UInt32 id, Record& value)
    {
        return Access(s_api.get, handle, id, &value, sizeof(value));
    }
    static int Delete(QVPHandle handle, UInt32 id)
    {
        unsigned char payload[8] = {};
        return Access(s_api.remove, handle, id, payload, sizeof(payload));
    }

    static Api s_api;
    QTemporaryDir m_dir;
};

Api RawDngDevelop::s_api;

struct RecordSize
{
    UInt32 id;
    UInt64 size;
    bool container = true; // the container road serves it
};
const RecordSize kRecords[] = {
    {Id("CBal"), 152}, {Id("CTaT"), 8},  {Id("CM33"), 72}, {Id("Gamm"), 8},  {Id("Brgs"), 32},
    {Id("Cntr"), 32},  {Id("Satn"), 32}, {Id("ExpC"), 16}, {Id("Sens"), 16}, {Id("Neat"), 48},
    {Id("UMsk"), 32},  {Id("DsNt"), 8},  {Id("Ornt"), 16}, {Id("Crop"), 48}, {Id("Scal"), 32, false},
    {Id("ORng"), 32},  {Id("Rtng"), 4},  {Id("Lock"), 4},  {Id("PMsk"), 8},  {Id("Grad"), 2072},
    {Id("FTyp"), 2080}, {Id("ColW"), 1036},
};


// A container file opened directly, for what the plug-in left in it.
struct Direct
{
    CTIFFImageExpansion image;
    bool open;
    explicit Direct(const QString& path) : open(image.Open(path) == 0) {}
    ~Direct() { image.Close(); }
};

} // namespace

TEST_F(RawDngDevelop, RecordChecksRunInTheirOrderOnBothRoads)
{
    unsigned char payload[4096] = {};
    for (const Road road : {Road::Container, Road::Bridge}) {
        const QVPHandle handle = NewFile(road, "checks.dng");
        ASSERT_NE(handle, nullptr) << NameOf(road);
        for (const RecordSize& record : kRecords) {
            if (road == Road::Container && !record.container) {
                EXPECT_FALSE(s_api.has(handle, record.id, 0));
                for (const Call call : {s_api.get, s_api.set, s_api.remove})
                    EXPECT_EQ(Access(call, handle, record.id, payload, record.size), 170) << record.id;
                continue;
            }
            // Only the container's temperature and tint skips the version.
            const bool noVersion = road == Road::Container && record.id == Id("CTaT");
            const struct
            {
                const char* name;
                UInt32 version;
                UInt64 length;
                int status;
            } cases[] = {
                {"version 2", 2, record.size, noVersion ? 0 : 1003},
                {"one byte short", 1, record.size - 1, 1004},
                {"one byte long", 1, record.size + 1, 1004},
                {"version 2 and one byte long", 2, record.size + 1, noVersion ? 1004 : 1003},
                {"version 0", 0, record.size, noVersion ? 0 : 1003},
            };
            for (const auto& row : cases) {
                SCOPED_TRACE(std::string(NameOf(road)) + " " + std::to_string(record.id) + " " + row.name);
                std::memset(payload, 0, sizeof(payload));
                EXPECT_EQ(Access(s_api.set, handle, record.id, payload, row.length, row.version), row.status);
                if (row.status != 0) {
                    EXPECT_EQ(Access(s_api.get, handle, record.id, payload, row.length, row.version), row.status);
                }
            }
        }
        EXPECT_EQ(s_api.close(handle), 0);
        QFile::remove(File("checks.dng"));
    }
}

TEST_F(RawDngDevelop, DeleteAnswersOnBothRoads)
{
    const struct
    {
        UInt32 id;
        int container;      // after a set
        int containerAgain; // a second delete
        int bridge;
    } cases[] = {
        {Id("CBal"), 0, 170, 1000}, {Id("CTaT"), 200, 200, 1000}, {Id("CM33"), 0, 170, 1014},
        {Id("Gamm"), 0, 170, 1000}, {Id("Brgs"), 0, 170, 1000},   {Id("Cntr"), 0, 170, 1000},
        {Id("Satn"), 0, 170, 1000}, {Id("ExpC"), 0, 0, 1000},    {Id("Sens"), 0, 170, 1000},
        {Id("Neat"), 0, 170, 1000}, {Id("UMsk"), 0, 170, 1000},  {Id("DsNt"), 0, 170, 1000},
        {Id("Ornt"), 0, 170, 1000}, {Id("Crop"), 0, 170, 1000},  {Id("ORng"), 0, 170, 1000},
        {Id("Rtng"), 0, 1014, 1000}, {Id("Lock"), 0, 1014, 1000}, {Id("PMsk"), 0, 1014, 1000},
        {Id("Grad"), 0, 170, 1000}, {Id("FTyp"), 0, 170, 1000},  {Id("ColW"), 0, 170, 1000},
        // Profile blocks: the bridge removes them and answers 0 every time.
        {Id("CamM"), 0, 170, 0},    {Id("CamP"), 0, 170, 0},     {Id("WksP"), 0, 170, 0},
    };
    const QVPHandle container = NewFile(Road::Container, "container.dng");
    const QVPHandle bridge = NewFile(Road::Bridge, "bridge.dng");
    ASSERT_NE(container, nullptr);
    ASSERT_NE(bridge, nullptr);
    unsigned char payload[2080] = {};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.id);
        const UInt32 id = row.id;
        UInt64 size = 16; // a profile block's
        for (const RecordSize& record : kRecords)
            if (record.id == id)
                size = record.size;
        const bool block = row.bridge == 0;
        std::memset(payload, 0, sizeof(payload));
        payload[0] = 1; // a gamma the bridge keeps, a strength that is not 0
        ASSERT_EQ(Access(s_api.set, container, id, payload, size), 0);
        ASSERT_EQ(Access(s_api.set, bridge, id, payload, size), 0);
        EXPECT_EQ(Delete(container, id), row.container);
        EXPECT_EQ(Delete(container, id), row.containerAgain);
        EXPECT_EQ(Delete(bridge, id), row.bridge);
        EXPECT_EQ(s_api.has(bridge, id, 0), !block) << "only a bridge block is removed";
        if (block) {
            EXPECT_EQ(Delete(bridge, id), 0);
        }
    }
    EXPECT_FALSE(s_api.has(container, Id("CM33"), 0));
    EXPECT_EQ(s_api.close(container), 0);
    Direct direct(File("container.dng"));
    ASSERT_TRUE(direct.open);
    EXPECT_NE(direct.image.ColorMatrix2(CTIFFImageExpansion::HAS, nullptr, nullptr), 0u);
    EXPECT_EQ(s_api.close(bridge), 0);
}

TEST_F(RawDngDevelop, RecordsReadBackAsSetInAnotherProcess)
{
    RFPColorBalance balance{};
    const double doubles[18] = {0.01, 0.02, 0.03, 2, 1, 1.5, 0.1, 0.2, 0.3, 0.9, 0.8, 0.7, 0, 0.5, 0, 1.9, 1.1, 1.4};
    std::memcpy(&balance, doubles, sizeof(doubles));
    balance.LightSourceEnabled = 1;
    RFP3x3CameraMatrix matrix{};
    const double entries[9] = {0.5, 1.0 / 3, -0.2, -0.4521, 1.2, 0.07, 0.0123, -0.3, 0.9};
    std::memcpy(matrix.Values, entries, sizeof(entries));
    const double gamma = 2.2;
    const RFPCrop crop{0.1, 0.2, 0.9, 0.8, 1, {}, 3, 2};
    const RFPScale scale{240, 1.5, 2.5, 1, 0, 2, 1, {}};
    const RFPNINoiseFilter noise{0.1, 0.2, 0.3, 0.4, 1, 0, 1, {}};
    const SInt32 rating = 4;
    const UInt32 locked = 1;
    const UInt64 mask = 0x00000000DEADBEEFull;
    RFPGradationCurve gradation{};
    gradation.NumCurvePoints[0] = 3;
    const double curve1[] = {0, 0, 0.5, 0.25, 1, 1};
    std::copy(std::begin(curve1), std::end(curve1), gradation.Points[0]);
    gradation.NumCurvePoints[2] = 2;
    const double curve3[] = {0.1, 0.2, 0.7, 0.9};
    std::copy(std::begin(curve3), std::end(curve3), gradation.Points[2]);
    gradation.Enabled = 1;
    RFPFilmType film{};
    film.FilmID = -1;
    film.NumCurvePoints[0] = 2;
    film.NumCurvePoints[3] = 1;
    const double filmCurve[] = {0.3, 0.1, 0.6, 0.9};
    std::copy(std::begin(filmCurve), std::end(filmCurve), film.Points[0]);
    film.Points[3][0] = 0.4;
    film.Points[3][1] = 0.45;
    film.GainCompensation = 1.25;
    RFPColorWorld world{};
    world.CameraProfileName.AssignASCII("Camera 8");
    world.WorkspaceProfileName.AssignASCII("Workspace");
    world.UseStoredCameraProfile = 1;
    world.RenderingIntent = 3;
    const struct
    {
        UInt32 id;
        Bytes value;
        bool container = true;
    } records[] = {
        {Id("CBal"), BytesOf(balance)},
        {Id("CTaT"), BytesOf(RFPColorTempAndTint{5500, -12})},
        {Id("CM33"), BytesOf(matrix)},
        {Id("Gamm"), BytesOf(gamma)},
        {Id("Brgs"), BytesOf(Adjustment(1.0, 1.2, 1.4, 1))},
        {Id("Cntr"), BytesOf(Adjustment(1.0, 1.25, 1.5, 0))},
        {Id("Satn"), BytesOf(Adjustment(0.44, 0.45, 0.44, 1))},
        // Kept although its XMP text is not exactly 1/3.
        {Id("ExpC"), BytesOf(Exposure(1.0 / 3, 1, 1))},
        {Id("Sens"), BytesOf(RFPSensitivity{200, 1, {}})},
        {Id("Neat"), BytesOf(noise)},
        {Id("UMsk"), BytesOf(RFPUnsharpMask{1.5, 0.8, 3, 1, {}})},
        {Id("DsNt"), BytesOf(RFPDesaturateNeutrals{2, 1})},
        {Id("Ornt"), BytesOf(RFPOrientation{90.5, 1, {}})},
        {Id("Crop"), BytesOf(crop)},
        {Id("Scal"), BytesOf(scale), false},
        {Id("ORng"), BytesOf(RFPOutputRange{0.02, 0.98, 300, 16, {}})},
        {Id("Rtng"), BytesOf(rating)},
        {Id("Lock"), BytesOf(locked)},
        {Id("PMsk"), BytesOf(mask)},
        {Id("Grad"), BytesOf(gradation)},
        {Id("FTyp"), BytesOf(film)},
        {Id("ColW"), BytesOf(world)},
    };
    for (const Road road : {Road::Container, Road::Bridge}) {
        SCOPED_TRACE(NameOf(road));
        const QVPHandle handle = NewFile(road, "all.dng");
        ASSERT_NE(handle, nullptr);
        Bytes expected;
        for (const auto& record : records) {
            if (road == Road::Container && !record.container)
                continue;
            Bytes value = record.value;
            ASSERT_EQ(Access(s_api.set, handle, record.id, value.data(), value.size()), 0) << record.id;
            if (road == Road::Container && record.id == Id("CM33")) {
                // The container keeps the matrix as decimal rationals.
                RFP3x3CameraMatrix back = matrix;
                for (double& entry : back.Values)
                    entry = CRationalAddon::GetDouble(CRationalAddon::GetRational64(entry));
                value = BytesOf(back);
            }
            expected.push_back(1);
            expected.insert(expected.end(), value.begin(), value.end());
        }
        ASSERT_EQ(s_api.flush(handle), 0);
        ASSERT_EQ(s_api.close(handle), 0);

        const QString path = File("all.dng");
        const Bytes seen = InChild([&] {
            Bytes out;
            const QVPHandle reopened = OpenPath(path);
            for (const auto& record : records) {
                if (road == Road::Container && !record.container)
                    continue;
                Bytes value(record.value.size(), 0);
                out.push_back(s_api.has(reopened, record.id, 0) ? 1 : 0);
                if (Access(s_api.get, reopened, record.id, value.data(), value.size()) != 0)
                    value.assign(value.size(), 0xEE);
                out.insert(out.end(), value.begin(), value.end());
            }
            s_api.close(reopened);
            return out;
        });
        EXPECT_EQ(seen, expected);
        QFile::remove(path);
    }
}

TEST_F(RawDngDevelop, ColourBalanceWritesTheAsShotNeutral)
{
    const QVPHandle handle = NewFile(Road::Container, "neutral.dng");
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(Set(handle, Id("CBal"), Balance(2.0, 1.0, 1.5)), 0);
    EXPECT_EQ(s_api.has(handle, Id("CBal"), 0), true);
    // A gain not above its offset has no neutral: the tag keeps the last
    // one, the record is stored.
    RFPColorBalance wrapped = Balance(2.0, 1.0, 1.5);
    wrapped.Offset2 = 1.0;
    ASSERT_EQ(Set(handle, Id("CBal"), wrapped), 0);
    RFPColorBalance back{};
    ASSERT_EQ(Get(handle, Id("CBal"), back), 0);
    EXPECT_EQ(back.Offset2, 1.0);
    EXPECT_EQ(s_api.close(handle), 0);

    Direct direct(File("neutral.dng"));
    ASSERT_TRUE(direct.open);
    QList<URATIONAL64> neutral;
    ASSERT_EQ(direct.image.AsShotNeutral(CTIFFImageExpansion::GET, &neutral, nullptr), 0u);
    ASSERT_EQ(neutral.size(), 3);
    const UInt32 expected[3][2] = {{100000, 200000}, {100000, 100000}, {100000, 150000}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(neutral[i].numerator, expected[i][0]) << i;
        EXPECT_EQ(neutral[i].denominator, expected[i][1]) << i;
    }
}

TEST_F(RawDngDevelop, ContainerColourRecordsAnswerWhatTheyHold)
{
    const QVPHandle handle = NewFile(Road::Container, "colour.dng");
    ASSERT_NE(handle, nullptr);
    RFPColorBalance balance{};
    std::memset(&balance, 0x5A, sizeof(balance));
    EXPECT_FALSE(s_api.has(handle, Id("CBal"), 0));
    ASSERT_EQ(Get(handle, Id("CBal"), balance), 0);
    EXPECT_EQ(balance.Gain1, 0.0);
    EXPECT_EQ(balance.LightSourceEnabled, 0u);

    RFPColorTempAndTint temperature{7, 8};
    EXPECT_FALSE(s_api.has(handle, Id("CTaT"), 0));
    EXPECT_EQ(Get(handle, Id("CTaT"), temperature), 200);
    EXPECT_EQ(temperature.Temperature, 7);
    ASSERT_EQ(Set(handle, Id("CTaT"), RFPColorTempAndTint{4800, 9}), 0);
    EXPECT_TRUE(s_api.has(handle, Id("CTaT"), 0));
    EXPECT_EQ(s_api.close(handle), 0);

    // Another program changes the temperature and leaves six matrix values.
    {
        Direct direct(File("colour.dng"));
        ASSERT_TRUE(direct.open);
        int temperatureOnly = 5000;
        ASSERT_TRUE(direct.image.XMP_crsTemperature(true, temperatureOnly));
        QList<RATIONAL64> six = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}};
        ASSERT_EQ(direct.image.ColorMatrix1(CTIFFImageExpansion::SET, &six, nullptr), 0u);
    }
    const QVPHandle reopened = OpenPath(File("colour.dng"));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(Get(reopened, Id("CTaT"), temperature), 0);
    EXPECT_EQ(temperature.Temperature, 5000);
    EXPECT_EQ(temperature.Tint, 9);
    RFP3x3CameraMatrix matrix{};
    EXPECT_EQ(Get(reopened, Id("CM33"), matrix), 1004) << "six values are not a 3x3 matrix";
    EXPECT_EQ(s_api.close(reopened), 0);
}

TEST_F(RawDngDevelop, ToneAdjustmentsWriteTheirCameraRawValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        UInt32 id;
        RFPChannelAdjustment value;
        int property;
    } cases[] = {
        {"brightness 1.2", Id("Brgs"), Adjustment(1.0, 1.2, 1.4, 1), 50},
        {"brightness 1.0", Id("Brgs"), Adjustment(1.0, 1.0, 1.0, 1), 0},
        {"brightness above the range", Id("Brgs"), Adjustment(2.0, 2.0, 2.0, 1), 150},
        {"brightness below the range", Id("Brgs"), Adjustment(0.2, 0.3, 0.4, 1), -150},
        {"brightness disabled", Id("Brgs"), Adjustment(2.0, 2.0, 2.0, 0), 0},
        {"brightness not a number", Id("Brgs"), Adjustment(nan, 1.0, 1.0, 1), 0},
        {"contrast 1.25", Id("Cntr"), Adjustment(1.0, 1.25, 1.5, 1), 25},
        {"contrast 0.5", Id("Cntr"), Adjustment(0.5, 0.5, 0.5, 1), -50},
        {"contrast without limit", Id("Cntr"), Adjustment(3.0, 3.0, 3.0, 1), 200},
        {"contrast rounded half away from zero", Id("Cntr"), Adjustment(0.875, 0.875, 0.875, 1), -13},
        {"contrast disabled", Id("Cntr"), Adjustment(3.0, 3.0, 3.0, 0), 0},
        {"contrast beyond int", Id("Cntr"), Adjustment(1e12, 1e12, 1e12, 1), std::numeric_limits<int>::max()},
        {"saturation cut toward zero", Id("Satn"), Adjustment(0.44, 0.45, 0.44, 1), -55},
        {"saturation written when disabled", Id("Satn"), Adjustment(0.44, 0.45, 0.44, 0), -55},
        {"saturation 1.5", Id("Satn"), Adjustment(1.5, 1.5, 1.5, 0), 50},
    };
    const QString path = File("tone.dng");
    ASSERT_TRUE(WriteContainerDng(path));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QVPHandle handle = OpenPath(path);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(Set(handle, row.id, row.value), 0);
        RFPChannelAdjustment back{};
        ASSERT_EQ(Get(handle, row.id, back), 0);
        // The private-data store has no form for a NaN (its store fails).
        if (!std::isnan(row.value.Param1)) {
            EXPECT_EQ(std::memcmp(&back, &row.value, 28), 0);
        }
        ASSERT_EQ(s_api.close(handle), 0);

        Direct direct(path);
        ASSERT_TRUE(direct.open);
        int property = -999;
        bool automatic = true;
        if (row.id == Id("Brgs")) {
            EXPECT_TRUE(direct.image.XMP_crsBrightness(false, property));
            EXPECT_TRUE(direct.image.XMP_crsAutoBrightness(false, automatic));
            EXPECT_FALSE(automatic);
        } else if (row.id == Id("Cntr")) {
            EXPECT_TRUE(direct.image.XMP_crsContrast(false, property));
            EXPECT_TRUE(direct.image.XMP_crsAutoContrast(false, automatic));
            EXPECT_FALSE(automatic);
        } else {
            EXPECT_TRUE(direct.image.XMP_crsSaturation(false, property));
        }
        EXPECT_EQ(property, row.property);
        // A value another program writes there changes nothing that is read.
        int other = 77;
        direct.image.XMP_crsBrightness(true, other);
        direct.image.XMP_crsContrast(true, other);
        direct.image.XMP_crsSaturation(true, other);
    }
    const QVPHandle handle = OpenPath(path);
    RFPChannelAdjustment back{};
    ASSERT_EQ(Get(handle, Id("Satn"), back), 0);
    EXPECT_EQ(back.Param1, 1.5);
    EXPECT_EQ(s_api.close(handle), 0);
}

TEST_F(RawDngDevelop, GammaOnTheBridgeTreatsZeroAndOneAsNone)
{
    const QVPHandle container = NewFile(Road::Container, "gamma-container.dng");
    const QVPHandle bridge = NewFile(Road::Bridge, "gamma-bridge.dng");
    ASSERT_NE(container, nullptr);
    ASSERT_NE(bridge, nullptr);
    double gamma = 5;
    EXPECT_EQ(Get(container, Id("Gamm"), gamma), 0) << "absent reads as 0";
    EXPECT_EQ(gamma, 0.0);
    gamma = 5;
    EXPECT_EQ(Get(bridge, Id("Gamm"), gamma), 1008);
    EXPECT_EQ(gamma, 0.0);
    const struct
    {
        double set;
        bool bridgeHas;
    } cases[] = {{2.2, true}, {1.0, false}, {1.8, true}, {0.0, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.set);
        ASSERT_EQ(Set(container, Id("Gamm"), row.set), 0);
        ASSERT_EQ(Set(bridge, Id("Gamm"), row.set), 0);
        EXPECT_TRUE(s_api.has(container, Id("Gamm"), 0));
        ASSERT_EQ(Get(container, Id("Gamm"), gamma), 0);
        EXPECT_EQ(gamma, row.set);
        EXPECT_EQ(s_api.has(bridge, Id("Gamm"), 0), row.bridgeHas);
        gamma = 5;
        EXPECT_EQ(Get(bridge, Id("Gamm"), gamma), row.bridgeHas ? 0 : 1008);
        EXPECT_EQ(gamma, row.bridgeHas ? row.set : 0.0);
    }
    EXPECT_EQ(s_api.close(container), 0);
    EXPECT_EQ(s_api.close(bridge), 0);
}

// The exposure compensation on the container: the XMP value wins only when
// another program changed it.
TEST_F(RawDngDevelop, ContainerExposureCompensationPrefersAChangedXmpValue)
{
    struct Row
    {
        const char* name;
        bool set;
        RFPExposureCompensation written;
        bool otherProgram; // another program writes crs:Exposure
        double otherValue;
        bool deleted;
        bool has;
        int status;
        RFPExposureCompensation read;
    };
    const Row cases[] = {
        {"enabled", true, Exposure(1.5, 0, 1), false, 0, false, true, 0, Exposure(1.5, 0, 1)},
        {"disabled keeps its value", true, Exposure(1.5, 1, 0), false, 0, false, true, 0, Exposure(1.5, 1, 0)},
        {"a third survives its text", true, Exposure(1.0 / 3, 0, 1), false, 0, false, true, 0,
         Exposure(1.0 / 3, 0, 1)},
        {"seven digits survive", true, Exposure(-1.234567, 0, 1), false, 0, false, true, 0,
         Exposure(-1.234567, 0, 1)},
        {"changed elsewhere", true, Exposure(1.5, 0, 1), true, -0.7, false, true, 0, Exposure(-0.7, 0, 1)},
        {"changed elsewhere while disabled", true, Exposure(1.5, 0, 0), true, 0.5, false, true, 0,
         Exposure(0.5, 0, 1)},
        // Another program's packet also holds crs:AutoExposure true.
        {"only in XMP", false, {}, true, -0.7, false, true, 0, Exposure(-0.7, 1, 1)},
        {"nowhere", false, {}, false, 0, false, false, 1008, Exposure(9, 9, 9)},
        {"deleted", true, Exposure(1.5, 1, 1), false, 0, true, true, 0, Exposure(0.0, 0, 1)},
    };
    for (const Row& row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = File("exposure.dng");
        QFile::remove(path);
        ASSERT_TRUE(WriteContainerDng(path));
        QVPHandle handle = OpenPath(path);
        ASSERT_NE(handle, nullptr);
        if (row.set) {
            ASSERT_EQ(Set(handle, Id("ExpC"), row.written), 0);
        }
        if (row.deleted) {
            ASSERT_EQ(Delete(handle, Id("ExpC")), 0);
        }
        ASSERT_EQ(s_api.close(handle), 0);
        if (row.otherProgram) {
            Direct direct(path);
            double value = row.otherValue;
            ASSERT_TRUE(direct.image.XMP_crsExposure(true, value));
        }
        handle = OpenPath(path);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(s_api.has(handle, Id("ExpC"), 0), row.has);
        RFPExposureCompensation read = Exposure(9, 9, 9);
        EXPECT_EQ(Get(handle, Id("ExpC"), read), row.status);
        EXPECT_EQ(BytesOf(read), BytesOf(row.read));
        EXPECT_EQ(s_api.close(handle), 0);
    }
}

TEST_F(RawDngDevelop, BridgeRecordsOfAForeignFileFallBackOrRefuse)
{
    ASSERT_TRUE(WriteForeignDng(File("foreign.dng"), 8, 6));
    const QVPHandle handle = OpenPath(File("foreign.dng"));
    ASSERT_NE(handle, nullptr);
    // The public balance stands in for both gain triples.
    RFPColorBalance balance{};
    std::memset(&balance, 0x5A, sizeof(balance));
    EXPECT_TRUE(s_api.has(handle, Id("CBal"), 0));
    ASSERT_EQ(Get(handle, Id("CBal"), balance), 0);
    RFPColorBalance expected{};
    expected.Gain1 = expected.CustomGain1 = 1.0;
    expected.Gain2 = expected.CustomGain2 = 1.0;
    expected.Gain3 = expected.CustomGain3 = 1.0;
    EXPECT_EQ(BytesOf(balance), BytesOf(expected));
    RFPExposureCompensation exposure = Exposure(9, 9, 9);
    ASSERT_EQ(Get(handle, Id("ExpC"), exposure), 0) << "no private data reads as nothing applied";
    EXPECT_EQ(BytesOf(exposure), BytesOf(Exposure(0, 0, 0)));
    EXPECT_TRUE(s_api.has(handle, Id("ExpC"), 0)) << "a file without an XMP record";
    EXPECT_TRUE(s_api.has(handle, Id("CM33"), 0));
    // Nothing of a foreign file is written.
    for (const RecordSize& record : kRecords) {
        unsigned char payload[152] = {};
        EXPECT_EQ(Access(s_api.set, handle, record.id, payload, record.size), 1009) << record.id;
    }
    EXPECT_EQ(s_api.close(handle), 0);
}

TEST_F(RawDngDevelop, ToolsSeeTheColourTags)
{
    if (!HaveTool(QStringLiteral("exiftool")))
        GTEST_SKIP() << "exiftool is not installed (scripts/ installs libimage-exiftool-perl)";
    RFP3x3CameraMatrix matrix{};
    const double entries[9] = {0.5, -0.25, 0.125, 1, 2, -3, 0.1, 0.2, 0.3};
    std::memcpy(matrix.Values, entries, sizeof(entries));
    for (const Road road : {Road::Container, Road::Bridge}) {
        SCOPED_TRACE(NameOf(road));
        const QString path = File(road == Road::Container ? "tool-container.dng" : "tool-bridge.dng");
        const QVPHandle handle = NewFile(road, road == Road::Container ? "tool-container.dng" : "tool-bridge.dng");
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(Set(handle, Id("CBal"), Balance(2.0, 1.0, 1.5)), 0);
        ASSERT_EQ(Set(handle, Id("CM33"), matrix), 0);
        ASSERT_EQ(Set(handle, Id("CTaT"), RFPColorTempAndTint{5200, -7}), 0);
        ASSERT_EQ(s_api.flush(handle), 0);
        ASSERT_EQ(s_api.close(handle), 0);
        const ToolResult shown = RunTool(m_dir.path(), QStringLiteral("exiftool"),
                                         {QStringLiteral("-s3"), QStringLiteral("-AsShotNeutral"),
                                          QStringLiteral("-ColorMatrix1"), QStringLiteral("-XMP-crs:ColorTemperature"),
                                          QStringLiteral("-XMP-crs:Tint"), path});
        ASSERT_TRUE(shown.ran);
        EXPECT_EQ(QString::fromUtf8(shown.out).split('\n', Qt::SkipEmptyParts),
                  QStringList({QStringLiteral("0.5 1 0.6666666667"), QStringLiteral("0.5 -0.25 0.125 1 2 -3 0.1 0.2 0.3"),
                               QStringLiteral("5200"), QStringLiteral("-7")}))
            << shown.out.constData() << shown.err.constData();
    }
}

namespace {

// A bridge file of our own whose back record says how the sensor is mounted.
bool WriteBridgeDngWithSensor(const QString& path, UInt32 sensorRotation)
{
    DngHelper dng(PathOf(path), kDNGTypeOwn);
    if (dng.CreateOstraneDNG() != 0)
        return false;
    OstranePrivateData* own = dng.GetOstranePrivateData();
    own->backPresent = 1;
    own->backSensorRotation = sensorRotation;
    dng.SetOstranePrivateData(true);
    return dng.Flush() == 0;
}

// A container file whose back record holds a sensor rotation, as the back
// metadata record stores it.
bool WriteContainerDngWithSensor(const QString& path, UInt32 sensorRotation)
{
    if (!WriteContainerDng(path))
        return false;
    Direct direct(path);
    return direct.open
        && direct.image.SetDNGPrivateDataParameter(QStringLiteral("CameraBackMetaData1"),
                                                   QStringLiteral("1SensorRotation"), sensorRotation);
}

} // namespace

// The Orientation tag is the image's rotation against the sensor's, on both
// roads; the flip never enters it.
TEST_F(RawDngDevelop, OrientationTagFollowsTheRotationAgainstTheSensor)
{
    const struct
    {
        UInt32 sensor;
        double rotation;
        int tag;
    } cases[] = {
        {0, 0, 1},   {0, 90, 8},   {0, 180, 3}, {0, 270, 6}, {90, 0, 6},
        {270, 90, 3}, {0, 44.9, 1}, {0, 45, 1},  {0, 46, 8},  {90, 90, 1},
    };
    QStringList files;
    QStringList expected;
    for (const Road road : {Road::Container, Road::Bridge}) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto& row = cases[i];
            const QString name = QStringLiteral("%1-%2.dng").arg(QLatin1String(NameOf(road))).arg(i);
            const QString path = m_dir.filePath(name);
            ASSERT_TRUE(road == Road::Container ? WriteContainerDngWithSensor(path, row.sensor)
                                                : WriteBridgeDngWithSensor(path, row.sensor));
            const QVPHandle handle = OpenPath(path);
            ASSERT_NE(handle, nullptr) << name.toStdString();
            ASSERT_EQ(Set(handle, Id("Ornt"), RFPOrientation{row.rotation, 1, {}}), 0);
            ASSERT_EQ(s_api.flush(handle), 0);
            ASSERT_EQ(s_api.close(handle), 0);
            Direct direct(path);
            EOrientation tag = OrientationTopLeft;
            ASSERT_EQ(direct.image.Orientation(CTIFFImageExpansion::GET, 0, &tag, nullptr), 0u);
            EXPECT_EQ(int(tag), row.tag) << name.toStdString() << " rotation " << row.rotation;
            files << path;
            expected << QStringLiteral("%1\t%2").arg(name).arg(row.tag);
        }
    }
    if (!HaveTool(QStringLiteral("exiftool")))
        GTEST_SKIP() << "exiftool is not installed (scripts/ installs libimage-exiftool-perl)";
    const ToolResult shown = RunTool(m_dir.path(), QStringLiteral("exiftool"),
                                     QStringList{QStringLiteral("-T"), QStringLiteral("-n"),
                                                 QStringLiteral("-FileName"), QStringLiteral("-Orientation")}
                                         + files);
    ASSERT_TRUE(shown.ran);
    EXPECT_EQ(QString::fromUtf8(shown.out).split('\n', Qt::SkipEmptyParts), expected) << shown.err.constData();
}

TEST_F(RawDngDevelop, SensitivityWritesTheBaselineExposureOfTheCapture)
{
    const double none = -1; // not stored
    const struct
    {
        const char* name;
        UInt32 enabled;
        double asa;
        double captureIso;
        double sensorIso;
        double analog;
        double digital;
        RATIONAL64 exposure;
    } cases[] = {
        {"requested 400 on 50 with analog gain 2", 1, 400, none, 50, 2, none, {2, 1}},
        {"capture 100 on 50", 0, 0, 100, 50, none, none, {1, 1}},
        {"requested 25 on 50", 1, 25, none, 50, none, none, {-1, 1}},
        {"no sensor ISO", 1, 400, none, none, 2, 3, {0, 1}},
        {"gains of 0 and below are ignored", 1, 100, none, 50, 0, -2, {1, 1}},
        {"digital gain multiplies", 1, 800, none, 50, 2, 2, {2, 1}},
        {"requested 0", 1, 0, none, 50, none, none, {0, 1}},
        {"requested below 0", 1, -100, none, 50, none, none, {0, 1}},
        {"sensor ISO 0", 0, 0, 100, 0, none, none, {0, 1}},
        {"capture ISO 0", 0, 0, 0, 50, none, none, {0, 1}},
    };
    const QString path = File("sensitivity.dng");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QFile::remove(path);
        ASSERT_TRUE(WriteContainerDng(path));
        {
            Direct direct(path);
            const QString back = QStringLiteral("CameraBackMetaData1");
            const QString acquisition = QStringLiteral("AcquisitionMetaData1");
            if (row.sensorIso != none)
                direct.image.SetDNGPrivateDataParameter(back, QStringLiteral("1SensorAsa"), UInt32(row.sensorIso));
            if (row.captureIso != none)
                direct.image.SetDNGPrivateDataParameter(acquisition, QStringLiteral("1Asa"), UInt32(row.captureIso));
            if (row.analog != none)
                direct.image.SetDNGPrivateDataParameter(acquisition, QStringLiteral("1AnalogCameraGain"), row.analog);
            if (row.digital != none)
                direct.image.SetDNGPrivateDataParameter(acquisition, QStringLiteral("1DigitalCameraGain"),
                                                        row.digital);
        }
        const QVPHandle handle = OpenPath(path);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(Set(handle, Id("Sens"), RFPSensitivity{row.asa, row.enabled, {}}), 0);
        ASSERT_EQ(s_api.close(handle), 0);
        Direct direct(path);
        RATIONAL64 exposure{99, 99};
        ASSERT_EQ(direct.image.BaselineExposure(CTIFFImageExpansion::GET, &exposure, nullptr), 0u);
        EXPECT_EQ(exposure.numerator, row.exposure.numerator);
        EXPECT_EQ(exposure.denominator, row.exposure.denominator);
    }
}

// The rating reads xap:Rating first; the packet stays valid for other tools.
TEST_F(RawDngDevelop, ContainerRatingPrefersXmpAndMirrorsIntoIt)
{
    const QString path = File("rating.dng");
    ASSERT_TRUE(WriteContainerDng(path));
    {
        Direct direct(path);
        int three = 3;
        ASSERT_TRUE(direct.image.XMP_xmpRating(true, three));
    }
    QVPHandle handle = OpenPath(path);
    ASSERT_NE(handle, nullptr);
    SInt32 rating = -1;
    EXPECT_FALSE(s_api.has(handle, Id("Rtng"), 0));
    ASSERT_EQ(Get(handle, Id("Rtng"), rating), 0);
    EXPECT_EQ(rating, 3);
    EXPECT_EQ(Delete(handle, Id("Rtng")), 1014);
    ASSERT_EQ(Get(handle, Id("Rtng"), rating), 0);
    EXPECT_EQ(rating, 3);
    ASSERT_EQ(Set(handle, Id("Rtng"), SInt32(4)), 0);
    EXPECT_TRUE(s_api.has(handle, Id("Rtng"), 0));
    ASSERT_EQ(s_api.close(handle), 0);
    {
        Direct direct(path);
        int stored = 0;
        EXPECT_TRUE(direct.image.GetDNGPrivateDataParameter(QStringLiteral("Rating1"), QStringLiteral("1Rating"), stored));
        EXPECT_EQ(stored, 4);
    }
    if (!HaveTool(QStringLiteral("exiftool")))
        GTEST_SKIP() << "exiftool is not installed (scripts/ installs libimage-exiftool-perl)";
    const ToolResult shown =
        RunTool(m_dir.path(), QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-XMP-xmp:Rating"), path});
    EXPECT_EQ(shown.out.trimmed(), QByteArray("4"));
    const ToolResult packet =
        RunTool(m_dir.path(), QStringLiteral("exiftool"), {QStringLiteral("-b"), QStringLiteral("-XMP"), path});
    ASSERT_FALSE(packet.out.isEmpty());
    if (HaveTool(QStringLiteral("xmllint"))) {
        QFile out(File("packet.xmp"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(packet.out);
        out.close();
        const ToolResult lint = RunTool(m_dir.path(), QStringLiteral("xmllint"),
                                        {QStringLiteral("--noout"), File("packet.xmp")});
        EXPECT_EQ(lint.exitCode, 0) << lint.err.constData();
    }
    if (HaveTool(QStringLiteral("exiv2"))) {
        const ToolResult listed = RunTool(m_dir.path(), QStringLiteral("exiv2"), {QStringLiteral("-pa"), path});
        EXPECT_TRUE(listed.err.isEmpty()) << listed.err.constData();
        EXPECT_TRUE(listed.out.contains("Xmp.xmp.Rating")) << listed.out.constData();
    }
}

TEST_F(RawDngDevelop, BridgeStateRecordsAnswerTheirSpecialCases)
{
    const QVPHandle own = NewFile(Road::Bridge, "own.dng");
    ASSERT_NE(own, nullptr);
    // A strength of 0 clears neutral desaturation.
    ASSERT_EQ(Set(own, Id("DsNt"), RFPDesaturateNeutrals{3, 1}), 0);
    EXPECT_TRUE(s_api.has(own, Id("DsNt"), 0));
    ASSERT_EQ(Set(own, Id("DsNt"), RFPDesaturateNeutrals{0, 1}), 0);
    EXPECT_FALSE(s_api.has(own, Id("DsNt"), 0));
    RFPDesaturateNeutrals desaturate{};
    EXPECT_EQ(Get(own, Id("DsNt"), desaturate), 1008);
    // A record never written is absent.
    RFPUnsharpMask sharpen{};
    EXPECT_FALSE(s_api.has(own, Id("UMsk"), 0));
    EXPECT_EQ(Get(own, Id("UMsk"), sharpen), 1008);
    UInt64 mask = 7;
    EXPECT_FALSE(s_api.has(own, Id("PMsk"), 0));
    EXPECT_EQ(Get(own, Id("PMsk"), mask), 1008);
    // Our own file is not locked until it says so.
    UInt32 locked = 9;
    EXPECT_TRUE(s_api.has(own, Id("Lock"), 0));
    ASSERT_EQ(Get(own, Id("Lock"), locked), 0);
    EXPECT_EQ(locked, 0u);
    // Without its block the sensitivity is the capture's ISO, in force.
    RFPSensitivity sensitivity{};
    sensitivity.asa = 5;
    EXPECT_TRUE(s_api.has(own, Id("Sens"), 0));
    ASSERT_EQ(Get(own, Id("Sens"), sensitivity), 0);
    EXPECT_EQ(sensitivity.asa, 0.0);
    EXPECT_EQ(sensitivity.sensitivityEnabled, 1u);
    EXPECT_EQ(s_api.close(own), 0);

    // A foreign file: locked, its mask left as the caller filled it, its
    // orientation and sensitivity from its public data.
    ASSERT_TRUE(WriteForeignDng(File("foreign.dng"), 8, 6));
    {
        Direct direct(File("foreign.dng"));
        EOrientation turned = OrientationRightTop;
        ASSERT_EQ(direct.image.Orientation(CTIFFImageExpansion::SET, 0, &turned, nullptr), 0u);
    }
    const QVPHandle foreign = OpenPath(File("foreign.dng"));
    ASSERT_NE(foreign, nullptr);
    EXPECT_TRUE(s_api.has(foreign, Id("Lock"), 0));
    ASSERT_EQ(Get(foreign, Id("Lock"), locked), 0);
    EXPECT_EQ(locked, 1u);
    mask = 7;
    EXPECT_TRUE(s_api.has(foreign, Id("PMsk"), 0));
    ASSERT_EQ(Get(foreign, Id("PMsk"), mask), 0);
    EXPECT_EQ(mask, 7u);
    RFPOrientation orientation{1, 1, {}};
    EXPECT_TRUE(s_api.has(foreign, Id("Ornt"), 0));
    ASSERT_EQ(Get(foreign, Id("Ornt"), orientation), 0);
    EXPECT_EQ(orientation.rotation, 90.0);
    EXPECT_EQ(orientation.flip, 0u);
    EXPECT_FALSE(s_api.has(foreign, Id("UMsk"), 0));
    EXPECT_EQ(s_api.close(foreign), 0);
}

namespace {

// Curve 1 from (output, input) pairs; curve 3 holds two points.
RFPGradationCurve Curves(std::initializer_list<std::pair<double, double>> curve1)
{
    RFPGradationCurve curves{};
    for (const auto& [output, input] : curve1) {
        curves.Points[0][2 * curves.NumCurvePoints[0]] = output;
        curves.Points[0][2 * curves.NumCurvePoints[0] + 1] = input;
        ++curves.NumCurvePoints[0];
    }
    curves.NumCurvePoints[2] = 2;
    curves.Points[2][0] = 0.3;
    curves.Points[2][3] = 0.6;
    curves.Enabled = 1;
    return curves;
}

QStringList ToneCurveOf(const QString& path)
{
    Direct direct(path);
    QList<QString> entries;
    direct.image.XMP_crsToneCurve(false, entries);
    return QStringList(entries);
}

} // namespace

// Curve 1 is mirrored into crs:ToneCurve; a tone curve that differs there
// (another program's) wins over it and empties curves 2 to 4.
TEST_F(RawDngDevelop, ContainerToneCurvePrecedence)
{
    QStringList fortyEntries;
    for (int k = 0; k < 40; ++k)
        fortyEntries << QStringLiteral("%1, %1").arg(k * 6);
    const struct
    {
        const char* name;
        RFPGradationCurve set;
        QStringList mirrored;        // crs:ToneCurve after the set
        std::optional<QStringList> other; // another program's crs:ToneCurve
        UInt32 count1;               // curve 1 as read back
        double output0, input0;      // its first point
        UInt32 count3;               // 2 when the record was kept
    } cases[] = {
        {"mirrored and kept", Curves({{0, 0}, {1, 1}, {0.5, 0.25}}), {"0, 0", "255, 255", "63, 127"}, {}, 3, 0, 0, 2},
        {"above 1.0 is mirrored as 255 and read back as 1.0", Curves({{1.2, 1.5}}), {"255, 255"}, {}, 1, 1.0, 1.0, 0},
        {"same integers keep the record", Curves({{0.5, 0.25}}), {"63, 127"}, QStringList{"63, 127"}, 1, 0.5, 0.25,
         2},
        {"another count replaces curve 1", Curves({{0.5, 0.25}}), {"63, 127"}, QStringList{"0, 51", "255, 255"}, 2,
         51 / 255.0, 0, 0},
        {"other integers replace curve 1", Curves({{0.5, 0.25}}), {"63, 127"}, QStringList{"64, 127"}, 1,
         127 / 255.0, 64 / 255.0, 0},
        {"an entry without the blank keeps the record", Curves({{0.5, 0.25}}), {"63, 127"}, QStringList{"10,20"}, 1,
         0.5, 0.25, 2},
        {"with another count that entry keeps its point", Curves({{0.5, 0.25}}), {"63, 127"},
         QStringList{"10,20", "255, 255"}, 2, 0.5, 0.25, 0},
        {"an empty curve 1 writes an empty list", Curves({}), {}, {}, 0, 0, 0, 2},
        {"forty entries are cut to the slot", Curves({{0.5, 0.25}}), {"63, 127"}, fortyEntries, 32, 0, 0, 0},
    };
    const QString path = File("curve.dng");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QFile::remove(path);
        ASSERT_TRUE(WriteContainerDng(path));
        QVPHandle handle = OpenPath(path);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(Set(handle, Id("Grad"), row.set), 0);
        ASSERT_EQ(s_api.close(handle), 0);
        EXPECT_EQ(ToneCurveOf(path), row.mirrored);
        if (row.other) {
            Direct direct(path);
            QList<QString> entries = *row.other;
            ASSERT_TRUE(direct.image.XMP_crsToneCurve(true, entries));
        }
        handle = OpenPath(path);
        ASSERT_NE(handle, nullptr);
        auto read = std::make_unique<RFPGradationCurve>();
        ASSERT_EQ(Get(handle, Id("Grad"), *read), 0);
        EXPECT_EQ(read->NumCurvePoints[0], row.count1);
        EXPECT_EQ(read->Points[0][0], row.output0);
        EXPECT_EQ(read->Points[0][1], row.input0);
        EXPECT_EQ(read->NumCurvePoints[2], row.count3);
        EXPECT_EQ(read->Points[2][3], 0.6) << "curve 3's values stay";
        EXPECT_EQ(s_api.close(handle), 0);
    }
}

// On the bridge the tone curve's block holds 16 points; counts past a slot
// are cut, never written or read past the records.
TEST_F(RawDngDevelop, CurveCountsBeyondTheSlotsAreCut)
{
    const QVPHandle bridge = NewFile(Road::Bridge, "curves-bridge.dng");
    const QVPHandle container = NewFile(Road::Container, "curves-container.dng");
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(container, nullptr);
    auto curves = std::make_unique<RFPGradationCurve>();
    std::memset(curves.get(), 0, sizeof(RFPGradationCurve));
    for (int i = 0; i < 64; ++i)
        curves->Points[0][i] = curves->Points[1][i] = 0.5;
    curves->NumCurvePoints[0] = 20; // more than the tone-curve block holds
    curves->NumCurvePoints[1] = 1000;
    ASSERT_EQ(Set(bridge, Id("Grad"), *curves), 0);
    ASSERT_EQ(Set(container, Id("Grad"), *curves), 0);
    auto read = std::make_unique<RFPGradationCurve>();
    ASSERT_EQ(Get(bridge, Id("Grad"), *read), 0);
    EXPECT_EQ(read->NumCurvePoints[0], 16u) << "the tone curve differs in count and wins";
    EXPECT_EQ(read->NumCurvePoints[1], 0u);
    EXPECT_EQ(read->Points[0][31], 127 / 255.0);
    ASSERT_EQ(Get(container, Id("Grad"), *read), 0);
    EXPECT_EQ(read->NumCurvePoints[0], 20u);
    EXPECT_EQ(read->NumCurvePoints[1], 1000u);
    EXPECT_EQ(read->Points[1][63], 0.5);

    // An empty curve 1 leaves the bridge's tone curve: it is adopted again.
    std::memset(curves.get(), 0, sizeof(RFPGradationCurve));
    ASSERT_EQ(Set(bridge, Id("Grad"), *curves), 0);
    ASSERT_EQ(Get(bridge, Id("Grad"), *read), 0);
    EXPECT_EQ(read->NumCurvePoints[0], 16u);

    auto film = std::make_unique<RFPFilmType>();
    std::memset(film.get(), 0, sizeof(RFPFilmType));
    film->FilmID = -1;
    film->NumCurvePoints[0] = 20;
    film->NumCurvePoints[3] = 70;
    for (int i = 0; i < 64; ++i)
        film->Points[0][i] = film->Points[3][i] = i / 64.0;
    ASSERT_EQ(Set(bridge, Id("FTyp"), *film), 0);
    ASSERT_EQ(Set(container, Id("FTyp"), *film), 0);
    for (const QVPHandle handle : {container, bridge}) {
        auto back = std::make_unique<RFPFilmType>();
        for (double& value : back->Points[0])
            value = -1;
        ASSERT_EQ(Get(handle, Id("FTyp"), *back), 0);
        EXPECT_EQ(back->FilmID, -1);
        EXPECT_EQ(back->NumCurvePoints[0], 20u);
        EXPECT_EQ(back->NumCurvePoints[3], 70u);
        EXPECT_EQ(back->Points[0][31], 31 / 64.0);
        // The container keeps 16 points of a film curve, the bridge 32.
        EXPECT_EQ(back->Points[0][32], handle == container ? -1.0 : 0.5);
    }
    EXPECT_EQ(s_api.close(bridge), 0);
    EXPECT_EQ(s_api.close(container), 0);
}

TEST_F(RawDngDevelop, ColourWorldNamesKeepTheirCharacters)
{
    // The container answers a stored name of more than 255 characters cut.
    const QString path = File("world.dng");
    ASSERT_TRUE(WriteContainerDng(path));
    {
        Direct direct(path);
        ASSERT_TRUE(direct.image.SetDNGPrivateDataParameter(
            QStringLiteral("ColorWorld1"), QStringLiteral("1CameraProfileName"), QString(300, QLatin1Char('c'))));
    }
    QVPHandle container = OpenPath(path);
    ASSERT_NE(container, nullptr);
    RFPColorWorld world{};
    ASSERT_EQ(Get(container, Id("ColW"), world), 0);
    EXPECT_EQ(world.CameraProfileName.count, 255);
    EXPECT_EQ(world.WorkspaceProfileName.count, 0);

    RFPColorWorld written{};
    written.CameraProfileName.AssignASCII("Camera 8");
    written.WorkspaceProfileName.AssignASCII("Workspace");
    ASSERT_EQ(Set(container, Id("ColW"), written), 0);
    ASSERT_EQ(Get(container, Id("ColW"), world), 0);
    EXPECT_EQ(world.CameraProfileName.count, 8);
    EXPECT_EQ(world.WorkspaceProfileName.count, 9);
    ASSERT_EQ(s_api.close(container), 0);
    {
        Direct direct(path);
        QString mirrored;
        EXPECT_TRUE(direct.image.XMP_crsCameraProfile(false, mirrored));
        EXPECT_EQ(mirrored, QStringLiteral("Camera 8"));
    }

    // The bridge keeps 511 bytes of UTF-8: a name of 200 three-byte
    // characters keeps 170 of them, whole.
    const QVPHandle bridge = NewFile(Road::Bridge, "world-bridge.dng");
    ASSERT_NE(bridge, nullptr);
    const QString euros(200, QChar(0x20AC));
    written.CameraProfileName = RecordOf(euros);
    ASSERT_EQ(written.CameraProfileName.count, 200);
    ASSERT_EQ(Set(bridge, Id("ColW"), written), 0);
    ASSERT_EQ(Get(bridge, Id("ColW"), world), 0);
    EXPECT_EQ(TextOf(world.CameraProfileName), QString(170, QChar(0x20AC)));
    EXPECT_EQ(TextOf(world.WorkspaceProfileName), QStringLiteral("Workspace"));
    EXPECT_EQ(s_api.close(bridge), 0);
}

namespace {

Bytes SrgbProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

} // namespace

TEST_F(RawDngDevelop, ContainerProfileBlocksKeepTheirSizes)
{
    const QVPHandle handle = NewFile(Road::Container, "profiles.dng");
    ASSERT_NE(handle, nullptr);
    Bytes block(3072001, 0x5C);
    EXPECT_EQ(Access(s_api.set, handle, Id("CamM"), block.data(), block.size()), 1004);
    ASSERT_EQ(Access(s_api.set, handle, Id("CamM"), block.data(), 3072000), 0);
    UInt64 size = 0;
    QVPData sizeRecord = QVPRecord(Id("CamM"), Id("Size"), &size, sizeof(size));
    ASSERT_EQ(s_api.get(handle, &sizeRecord, nullptr, nullptr), 0);
    EXPECT_EQ(size, 3072000u);

    ASSERT_EQ(Access(s_api.set, handle, Id("WksP"), block.data(), 700), 0);
    Bytes read(701, 0);
    QVPData longer = QVPRecord(Id("WksP"), 0, read.data(), read.size());
    EXPECT_EQ(s_api.get(handle, &longer, nullptr, nullptr), 1008);
    EXPECT_EQ(longer.pData, nullptr);
    EXPECT_EQ(longer.length, 0u);
    QVPData exact = QVPRecord(Id("WksP"), 0, read.data(), 700);
    ASSERT_EQ(s_api.get(handle, &exact, nullptr, nullptr), 0);
    EXPECT_EQ(read[699], 0x5C);

    // The camera ICC profile: a shorter buffer is refused untouched, a
    // longer one learns the profile's size.
    const Bytes srgb = SrgbProfile();
    Bytes copy = srgb;
    ASSERT_EQ(Access(s_api.set, handle, Id("CamP"), copy.data(), copy.size()), 0);
    Bytes shorter(srgb.size() - 1, 0xEE);
    EXPECT_EQ(Access(s_api.get, handle, Id("CamP"), shorter.data(), shorter.size()), 1004);
    EXPECT_EQ(shorter, Bytes(srgb.size() - 1, 0xEE));
    Bytes roomy(srgb.size() + 10, 0);
    QVPData profile = QVPRecord(Id("CamP"), 0, roomy.data(), roomy.size());
    ASSERT_EQ(s_api.get(handle, &profile, nullptr, nullptr), 0);
    EXPECT_EQ(profile.length, srgb.size());
    EXPECT_EQ(Bytes(roomy.begin(), roomy.begin() + long(srgb.size())), srgb);

    EXPECT_FALSE(s_api.has(handle, Id("CMCP"), 0));
    for (const Call call : {s_api.get, s_api.set, s_api.remove})
        EXPECT_EQ(Access(call, handle, Id("CMCP"), block.data(), 16), 170);
    ASSERT_EQ(s_api.close(handle), 0);

    // Deleting a profile whose pre-profile matrix is gone answers 170.
    {
        Direct direct(File("profiles.dng"));
        QList<RATIONAL64> matrix;
        ASSERT_EQ(direct.image.AsShotPreProfileMatrix(CTIFFImageExpansion::GET, &matrix, nullptr), 0u);
        EXPECT_EQ(matrix.size(), 9);
        ASSERT_EQ(direct.image.AsShotPreProfileMatrix(CTIFFImageExpansion::DELETE, nullptr, nullptr), 0u);
    }
    const QVPHandle reopened = OpenPath(File("profiles.dng"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(s_api.has(reopened, Id("CamP"), 0));
    EXPECT_EQ(Delete(reopened, Id("CamP")), 170);
    EXPECT_FALSE(s_api.has(reopened, Id("CamP"), 0));
    EXPECT_EQ(s_api.close(reopened), 0);
}

TEST_F(RawDngDevelop, BridgeProfileSizesAndSubIds)
{
    const QVPHandle handle = NewFile(Road::Bridge, "profiles-bridge.dng");
    ASSERT_NE(handle, nullptr);
    UInt64 size = ~0ull;
    QVPData sizeRecord = QVPRecord(Id("CMCP"), Id("Size"), &size, sizeof(size));
    EXPECT_EQ(s_api.get(handle, &sizeRecord, nullptr, nullptr), 1008);
    EXPECT_EQ(Delete(handle, Id("CMCP")), 0) << "never stored";
    Bytes block(700, 0x33);
    ASSERT_EQ(Access(s_api.set, handle, Id("CMCP"), block.data(), block.size()), 0);
    size = ~0ull; // not cleared by the caller
    ASSERT_EQ(s_api.get(handle, &sizeRecord, nullptr, nullptr), 0);
    EXPECT_EQ(size, 700u);
    EXPECT_TRUE(s_api.has(handle, Id("CMCP"), 0));
    EXPECT_TRUE(s_api.has(handle, Id("CMCP"), Id("Size")));
    EXPECT_FALSE(s_api.has(handle, Id("CMCP"), Id("Nope")));
    QVPData other = QVPRecord(Id("CMCP"), Id("Nope"), &size, sizeof(size));
    EXPECT_EQ(s_api.get(handle, &other, nullptr, nullptr), 1000);
    EXPECT_EQ(Delete(handle, Id("ColW")), 1000);
    EXPECT_EQ(s_api.close(handle), 0);
}

// The camera ICC profile is the file's AsShotICCProfile on both roads.
TEST_F(RawDngDevelop, ToolsSeeTheCameraProfile)
{
    if (!HaveTool(QStringLiteral("exiftool")))
        GTEST_SKIP() << "exiftool is not installed (scripts/ installs libimage-exiftool-perl)";
    const Bytes srgb = SrgbProfile();
    for (const Road road : {Road::Container, Road::Bridge}) {
        SCOPED_TRACE(NameOf(road));
        const char* name = road == Road::Container ? "icc-container.dng" : "icc-bridge.dng";
        const QVPHandle handle = NewFile(road, name);
        ASSERT_NE(handle, nullptr);
        Bytes copy = srgb;
        ASSERT_EQ(Access(s_api.set, handle, Id("CamP"), copy.data(), copy.size()), 0);
        ASSERT_EQ(s_api.flush(handle), 0);
        ASSERT_EQ(s_api.close(handle), 0);
        const ToolResult shown = RunTool(m_dir.path(), QStringLiteral("exiftool"),
                                         {QStringLiteral("-b"), QStringLiteral("-AsShotICCProfile"), File(name)});
        ASSERT_TRUE(shown.ran);
        EXPECT_EQ(Bytes(shown.out.begin(), shown.out.end()), srgb);
        cmsHPROFILE opened = cmsOpenProfileFromMem(shown.out.constData(), cmsUInt32Number(shown.out.size()));
        EXPECT_NE(opened, nullptr);
        if (opened != nullptr)
            cmsCloseProfile(opened);
    }
}

namespace {

// A flat grey scene as a 2x2 mosaic would record it under a light whose
// balance gains are 2, 1 and 1.5: red at half, blue at two thirds of green.
std::vector<std::uint16_t> FlatPatch(unsigned int width, unsigned int height, const char (&colours)[5])
{
    std::vector<std::uint16_t> samples(std::size_t(width) * height);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            const char colour = colours[(y % 2) * 2 + x % 2];
            samples[std::size_t(y) * width + x] = colour == 'R' ? 4000 : colour == 'G' ? 8000 : 5333;
        }
    return samples;
}

constexpr unsigned int kPatchWidth = 64;
constexpr unsigned int kPatchHeight = 48;

// The container's new DNG lays its mosaic out as G R / B G.
bool WriteContainerPatch(const QString& path)
{
    CTIFFImageExpansion image;
    if (image.New(path, CTIFFImageExpansion::DNG) != 0)
        return false;
    // A small RGB preview in IFD 0, as every DNG carries one.
    std::vector<std::uint8_t> rgb(std::size_t(8) * 8 * 3, 0x40);
    SSize side{8, 8};
    image.ImageSize(CTIFFImageExpansion::SET, 0, &side, nullptr);
    SStripData strip{8, {0}, {unsigned(rgb.size())}};
    image.StripData(CTIFFImageExpansion::SET, 0, &strip, nullptr);
    image.SetFarData(0, 273, rgb.data(), unsigned(rgb.size()), false, false);
    std::vector<std::uint16_t> samples = FlatPatch(kPatchWidth, kPatchHeight, "GRBG");
    bool swapped = false;
    if (image.SetImageData(1, kPatchWidth, kPatchHeight, samples.data(), unsigned(samples.size() * 2),
                           CompressionNone, swapped)
        != 0)
        return false;
    SDefaultCropSize crop;
    crop.rHorizontal = {kPatchWidth, 1};
    crop.rVertical = {kPatchHeight, 1};
    image.DefaultCropSize(CTIFFImageExpansion::SET, 1, &crop, nullptr);
    SActiveArea active;
    active.nBottom = kPatchHeight;
    active.nRight = kPatchWidth;
    image.ActiveArea(CTIFFImageExpansion::SET, 1, &active, nullptr);
    image.SetDNGPrivateDataParameter(QStringLiteral("Fixture1"), QStringLiteral("1Made"), QStringLiteral("test"));
    return image.Close() == 0;
}

bool WriteBridgePatch(const QString& path)
{
    DngHelper dng(PathOf(path), kDNGTypeOwn);
    if (dng.CreateOstraneDNG() != 0)
        return false;
    PublicData* pub = dng.GetPublicData();
    pub->rawWidth = kPatchWidth;
    pub->rawHeight = kPatchHeight;
    pub->rawSampleBits = 16;
    pub->rawBitsPerSample = 14;
    pub->rawLayout = DngBlockStore::FourCC('R', 'G', 'G', 'B');
    const std::vector<std::uint16_t> samples = FlatPatch(kPatchWidth, kPatchHeight, "RGGB");
    return dng.WriteImageData(samples.data(), samples.size() * 2) == 0 && dng.Flush() == 0;
}

} // namespace

// The colour balance's as-shot neutral makes a raw developer render the
// scene grey, on both roads.
TEST_F(RawDngDevelop, ColourBalanceRendersGreyInARawDeveloper)
{
    if (!HaveTool(QStringLiteral("dcraw")))
        GTEST_SKIP() << "dcraw is not installed (scripts/ installs it)";
    for (const Road road : {Road::Container, Road::Bridge}) {
        SCOPED_TRACE(NameOf(road));
        const QString path = File(road == Road::Container ? "grey-container.dng" : "grey-bridge.dng");
        ASSERT_TRUE(road == Road::Container ? WriteContainerPatch(path) : WriteBridgePatch(path));
        const QVPHandle handle = OpenPath(path);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(Set(handle, Id("CBal"), Balance(2.0, 1.0, 1.5)), 0);
        ASSERT_EQ(s_api.flush(handle), 0);
        ASSERT_EQ(s_api.close(handle), 0);

        const ToolResult developed = RunTool(m_dir.path(), QStringLiteral("dcraw"),
                                             {QStringLiteral("-v"), QStringLiteral("-w"), QStringLiteral("-4"),
                                              QStringLiteral("-c"), path});
        ASSERT_TRUE(developed.ran);
        EXPECT_TRUE(developed.err.contains("multipliers 2.000000 1.000000 1.500000")) << developed.err.constData();
        // A 16-bit PPM: "P6\n<w> <h>\n65535\n", then big-endian RGB samples.
        const QList<QByteArray> header = developed.out.left(64).split('\n');
        ASSERT_GE(header.size(), 3);
        ASSERT_EQ(header[0], QByteArray("P6"));
        const QList<QByteArray> size = header[1].split(' ');
        ASSERT_EQ(size.size(), 2);
        const int width = size[0].toInt();
        const int height = size[1].toInt();
        const int start = header[0].size() + header[1].size() + header[2].size() + 3;
        ASSERT_EQ(developed.out.size(), start + width * height * 6);
        double sums[3] = {};
        const auto* samples = reinterpret_cast<const unsigned char*>(developed.out.constData() + start);
        for (int y = height / 4; y < height * 3 / 4; ++y)
            for (int x = width / 4; x < width * 3 / 4; ++x)
                for (int c = 0; c < 3; ++c) {
                    const unsigned char* at = samples + (std::size_t(y) * width + x) * 6 + c * 2;
                    sums[c] += at[0] << 8 | at[1];
                }
        ASSERT_GT(sums[1], 0.0);
        EXPECT_NEAR(sums[0] / sums[1], 1.0, 0.01);
        EXPECT_NEAR(sums[2] / sums[1], 1.0, 0.01);
    }
}
