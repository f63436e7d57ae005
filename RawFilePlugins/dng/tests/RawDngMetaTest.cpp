// The capture metadata records (application, back, body, Exif, acquisition)
// through the plug-in's entry points on both roads: a container file (a DNG
// whose private data belongs to the container) and a bridge file.
#include "RawDngApi.h"

#include "DngBridgeTestFiles.h"
#include "RawFilePluginShared.h"

#include "CTIFFImageExpansion.h"
#include "TKString.h"
#include "XDebug.h"
#include "XmpTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <string>
#include <vector>

using namespace RawFile;
using namespace DngTestFiles;

namespace {

// The plug-in through the shared loader; each test's SetUp stops it when
// the plug-in could not be loaded.
const RawDngApi& Api()
{
    return *RawDngApi::Get();
}

// A four-character code from its text.
UInt32 Code(const char* text)
{
    return UInt32(std::uint8_t(text[0])) << 24 | UInt32(std::uint8_t(text[1])) << 16 | UInt32(std::uint8_t(text[2])) << 8
        | UInt32(std::uint8_t(text[3]));
}

template <std::size_t N>
void Put(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

template <typename Record>
std::vector<unsigned char> Bytes(const Record& record)
{
    const auto* at = reinterpret_cast<const unsigned char*>(&record);
    return std::vector<unsigned char>(at, at + sizeof(record));
}

RFPAppMetaData SampleApp()
{
    RFPAppMetaData app{};
    app.Software.AssignASCII("Tarvik Capture");
    app.Make.AssignASCII("Velmora");
    app.VersionString.AssignASCII("3.2.1");
    app.Signature = Id("TRVK");
    app.VersionMajor = 3;
    app.VersionMinor = 2;
    app.VersionBugFix = 1;
    app.BuildNumber = 0x100000007ull; // above 32 bits
    return app;
}

RFPCameraBackMetaData SampleBack()
{
    RFPCameraBackMetaData back{};
    back.GUID = 0x0123456789ABCDEFull;
    back.Model = SInt32(Id("AB12"));
    back.VendorID = 77;
    Put(back.Name, "Karst 60");
    Put(back.SerialNumber, "K60-4711");
    Put(back.SensorSerialNumber, "S-99");
    Put(back.SensorBatchNumber, "B-7");
    back.SensorDimX = 8984;
    back.SensorDimY = 6732;
    for (UInt32 i = 0; i < 4; ++i)
        back.SensorBlock[i] = 0xA0 + i;
    back.BitsPerPixel = 16;
    back.SensorRotation = 90;
    back.SensorAsa = 50;
    back.SensorAsaMin = 50;
    back.SensorAsaMax = 800;
    back.InterfaceType = -3;
    back.FirmwareVersionMajor = 4;
    back.FirmwareVersionMinor = 5;
    back.FirmwareVersionSub = 6;
    back.FirmwareVersionDateTime = -123456789012345ll;
    Put(back.FirmwareVersionDescription, "firmware \x8E"); // Mac Roman e acute
    back.HardwareVersionMajor = 7;
    back.HardwareVersionMinor = 8;
    back.HardwareVersionSub = 9;
    back.HardwareVersionDateTime = 42;
    Put(back.HardwareVersionDescription, "hardware");
    back.LCAVersionMajor = 10;
    back.LCAVersionMinor = 11;
    back.LCAVersionSub = 12;
    back.LCAVersionDateTime = 1ll << 40;
    Put(back.LCAVersionDescription, "logic");
    return back;
}

RFPCameraBodyMetaData SampleBody()
{
    RFPCameraBodyMetaData body{};
    body.Model = SInt32(Id("BD01"));
    body.Manufacturer = -9;
    Put(body.Name, "Atelier 6x7");
    Put(body.SerialNumber, "AT-1");
    Put(body.LensName, "80 mm");
    body.FirmwareVersionMajor = 1;
    body.FirmwareVersionMinor = 2;
    body.FirmwareVersionSub = 3;
    body.FirmwareVersionDateTime = 99;
    Put(body.FirmwareVersionDescription, "body firmware");
    body.HardwareVersionMajor = 4;
    body.HardwareVersionMinor = 5;
    body.HardwareVersionSub = 6;
    body.HardwareVersionDateTime = -1;
    Put(body.HardwareVersionDescription, "body hardware");
    return body;
}

// 1/125 s at f/8.
RFPBasicExifMetaData SampleExif()
{
    RFPBasicExifMetaData exif{};
    exif.ExposureTimeNom = 1;
    exif.ExposureTimeDenom = 125;
    exif.FNumberNom = 8;
    exif.FNumberDenom = 1;
    exif.ExposureProgram = 1;
    exif.SubjectDistanceNom = 35;
    exif.SubjectDistanceDenom = 10;
    exif.MeteringMode = 2;
    exif.LightSource = 4;
    exif.Flash = 16;
    exif.FocalLengthNom = 80;
    exif.FocalLengthDenom = 1;
    exif.ExposureMode = 1;
    exif.WhiteBalance = -1;
    return exif;
}

// ISO 100 at 2001-09-09 01:46:40 wall clock, half a second in.
constexpr std::int64_t kCaptureTime = (1000000000ll << 16) | 0x8000;

RFPAcquisitionMetaData SampleAcquisition()
{
    RFPAcquisitionMetaData acquisition{};
    acquisition.DateTime = kCaptureTime;
    acquisition.SensorIntegrationTime = 0.008;
    acquisition.DemoireeLevel = 0.25;
    acquisition.SensorOrientation = 270;
    acquisition.Rotation = 90;
    acquisition.Inclination = -5;
    acquisition.Balance1 = 1.5;
    acquisition.Balance2 = 1.0;
    acquisition.Balance3 = 2.25;
    acquisition.Asa = 100;
    acquisition.AsaSensor = 50;
    acquisition.AquisitionMode = 2;
    acquisition.AtelierRCMMode = 3;
    acquisition.ImageSource = 4;
    acquisition.DigitalCameraGain = 1.25;
    acquisition.AnalogCameraGain = 2.0;
    return acquisition;
}

// Central Europe: 2001-09-09 falls in summer time, +02:00.
constexpr char kZone[] = "CET-1CEST,M3.5.0,M10.5.0/3";

class RawDngMeta : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_NE(RawDngApi::Get(&error), nullptr) << error.toStdString();
    }

    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // A container file (private data of the container's owner) or a new
    // bridge file, open.
    QVPHandle Container(const char* name)
    {
        QVPHandle handle = nullptr;
        EXPECT_TRUE(WriteContainerDng(File(name), 8, 6));
        EXPECT_EQ(Api().Open(File(name), handle), 0);
        return handle;
    }
    QVPHandle Bridge(const char* name)
    {
        QVPHandle handle = nullptr;
        EXPECT_EQ(Api().Create(File(name), handle), 0);
        return handle;
    }

    template <typename Record>
    static int Set(QVPHandle handle, const char* id, Record& record, UInt64 length = sizeof(Record),
                   UInt32 version = 1)
    {
        QVPData request = QVPRecord(Code(id), 0, &record, length);
        request.version = version;
        return Api().Set(handle, request);
    }
    template <typename Record>
    static int Get(QVPHandle handle, const char* id, Record& record, UInt64 length = sizeof(Record),
                   UInt32 version = 1)
    {
        QVPData request = QVPRecord(Code(id), 0, &record, length);
        request.version = version;
        return Api().Get(handle, request);
    }
    static int Delete(QVPHandle handle, const char* id)
    {
        unsigned char payload[8] = {};
        QVPData request = QVPRecord(Code(id), 0, payload, sizeof(payload));
        return Api().Delete(handle, request);
    }
    static bool Has(QVPHandle handle, const char* id)
    {
        return Api().Has(handle, Code(id));
    }

    void SetAll(QVPHandle handle)
    {
        RFPAppMetaData app = SampleApp();
        RFPCameraBackMetaData back = SampleBack();
        RFPCameraBodyMetaData body = SampleBody();
        RFPBasicExifMetaData exif = SampleExif();
        RFPAcquisitionMetaData acquisition = SampleAcquisition();
        EXPECT_EQ(Set(handle, "Appl", app), 0);
        EXPECT_EQ(Set(handle, "Back", back), 0);
        EXPECT_EQ(Set(handle, "Body", body), 0);
        EXPECT_EQ(Set(handle, "BExi", exif), 0);
        EXPECT_EQ(Set(handle, "Acqu", acquisition), 0);
    }

    // The five records as a process that opens the file afresh reads them:
    // each record's bytes after a GET into a zeroed buffer, or its status.
    struct ReadBack
    {
        std::vector<unsigned char> app, back, body, exif, acquisition;
    };
    ReadBack ReadInChild(const QString& path)
    {
        const std::vector<unsigned char> all = InChild([&]() -> std::vector<unsigned char> {
            QVPHandle handle = nullptr;
            if (Api().Open(path, handle) != 0)
                return {};
            RFPAppMetaData app{};
            RFPCameraBackMetaData back{};
            RFPCameraBodyMetaData body{};
            RFPBasicExifMetaData exif{};
            RFPAcquisitionMetaData acquisition{};
            if (Get(handle, "Appl", app) != 0 || Get(handle, "Back", back) != 0 || Get(handle, "Body", body) != 0
                || Get(handle, "BExi", exif) != 0 || Get(handle, "Acqu", acquisition) != 0)
                return {};
            std::vector<unsigned char> out;
            for (const auto& part : {Bytes(app), Bytes(back), Bytes(body), Bytes(exif), Bytes(acquisition)})
                out.insert(out.end(), part.begin(), part.end());
            return out;
        });
        EXPECT_FALSE(all.empty()) << "the child could not read the records back";
        ReadBack result;
        std::size_t at = 0;
        auto take = [&](std::vector<unsigned char>& part, std::size_t size) {
            if (all.size() >= at + size)
                part.assign(all.begin() + long(at), all.begin() + long(at + size));
            at += size;
        };
        take(result.app, sizeof(RFPAppMetaData));
        take(result.back, sizeof(RFPCameraBackMetaData));
        take(result.body, sizeof(RFPCameraBodyMetaData));
        take(result.exif, sizeof(RFPBasicExifMetaData));
        take(result.acquisition, sizeof(RFPAcquisitionMetaData));
        return result;
    }

    QTemporaryDir m_dir;
};

QByteArray ModelTag(const QString& path)
{
    CTIFFImageExpansion image;
    if (image.Open(path) != 0)
        return "(unreadable)";
    QByteArray model;
    if (image.Model(CTIFFImageExpansion::GET, 0, &model, nullptr) != 0)
        model = "(none)";
    image.Close();
    return QByteArray(model.constData()); // without the tag's closing zero
}

} // namespace

// Every record set, flushed and read by another process comes back byte for
// byte; the container road keeps only the low 32 bits of the build number
// and not the back's sensor block.
TEST_F(RawDngMeta, RecordsSurviveFlushAndReopenInAnotherProcess)
{
    for (const bool container : {true, false}) {
        SCOPED_TRACE(container ? "container" : "bridge");
        const char* name = container ? "container.dng" : "bridge.dng";
        const QVPHandle handle = container ? Container(name) : Bridge(name);
        ASSERT_NE(handle, nullptr);
        SetAll(handle);
        ASSERT_EQ(Api().Flush(handle), 0);
        EXPECT_EQ(Api().Close(handle), 0);

        const ReadBack read = ReadInChild(File(name));
        RFPAppMetaData app = SampleApp();
        RFPCameraBackMetaData back = SampleBack();
        if (container) {
            app.BuildNumber &= 0xFFFFFFFFu;
            std::memset(back.SensorBlock, 0, sizeof(back.SensorBlock));
        }
        EXPECT_EQ(read.app, Bytes(app));
        EXPECT_EQ(read.back, Bytes(back));
        EXPECT_EQ(read.body, Bytes(SampleBody()));
        EXPECT_EQ(read.exif, Bytes(SampleExif()));
        EXPECT_EQ(read.acquisition, Bytes(SampleAcquisition()));
    }
}

// Version first, then the payload and the length as each road orders them;
// a refused SET stores nothing.
TEST_F(RawDngMeta, RecordChecksAnswerInOrderAndStoreNothing)
{
    const QVPHandle roads[] = {Container("container.dng"), Bridge("bridge.dng")};
    unsigned char payload[2048] = {};
    const struct
    {
        const char* id;
        UInt64 size;
    } ids[] = {{"Appl", 1560}, {"Back", 1928}, {"Body", 1336}, {"BExi", 48}, {"Acqu", 104}};
    const struct
    {
        const char* name;
        UInt32 version;
        long delta;
        int status;
    } cases[] = {
        {"version 2 and a wrong length", 2, 1, 1003},
        {"one byte short", 1, -1, 1004},
        {"one byte long", 1, 1, 1004},
    };
    for (const QVPHandle handle : roads) {
        ASSERT_NE(handle, nullptr);
        for (const auto& id : ids) {
            for (const auto& row : cases) {
                SCOPED_TRACE(std::string(id.id) + ", " + row.name);
                const UInt64 length = UInt64(long(id.size) + row.delta);
                EXPECT_EQ(Set(handle, id.id, payload, length, row.version), row.status);
                EXPECT_EQ(Get(handle, id.id, payload, length, row.version), row.status);
            }
            QVPData empty = QVPRecord(Code(id.id), 0, nullptr, id.size);
            EXPECT_EQ(Api().Set(handle, empty), -50) << id.id;
        }
        // The refused sets left no record behind on the container road.
        if (handle == roads[0]) {
            for (const char* id : {"Appl", "Back", "Body", "BExi", "Acqu"})
                EXPECT_FALSE(Has(handle, id)) << id;
        }
        Api().Close(handle);
    }
}

// Container road: presence is the record's table; a GET of an absent record
// answers zeros; DELETE removes the table once, and leaves the tag and XMP
// copies, which a later GET "Back" still finds.
TEST_F(RawDngMeta, ContainerPresenceGetOfAbsentRecordsAndDelete)
{
    const QVPHandle handle = Container("container.dng");
    ASSERT_NE(handle, nullptr);
    RFPCameraBackMetaData back;
    std::memset(&back, 0xCD, sizeof(back));
    ASSERT_EQ(Get(handle, "Back", back), 0);
    RFPCameraBackMetaData expected{};
    std::memset(expected.SensorBlock, 0xCD, sizeof(expected.SensorBlock));
    for (UInt32* padding : {&expected.padding1, &expected.padding2, &expected.padding3})
        std::memset(padding, 0xCD, sizeof(*padding));
    EXPECT_EQ(Bytes(back), Bytes(expected));
    RFPBasicExifMetaData exif;
    std::memset(&exif, 0xCD, sizeof(exif));
    ASSERT_EQ(Get(handle, "BExi", exif), 0);
    EXPECT_EQ(exif.ExposureTimeNom, 0u);
    EXPECT_EQ(exif.WhiteBalance, 0);

    const struct
    {
        const char* id;
        int missing;
    } deletes[] = {{"Appl", 1014}, {"Back", 1014}, {"Body", 1014}, {"BExi", 170}, {"Acqu", 170}};
    SetAll(handle);
    for (const auto& row : deletes) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(Has(handle, row.id));
        EXPECT_EQ(Delete(handle, row.id), 0);
        EXPECT_FALSE(Has(handle, row.id));
        EXPECT_EQ(Delete(handle, row.id), row.missing);
    }
    back = SampleBack();
    ASSERT_EQ(Get(handle, "Back", back), 0);
    EXPECT_STREQ(back.SerialNumber, "K60-4711");
    EXPECT_EQ(back.SensorDimX, 8984);
    EXPECT_EQ(back.SensorDimY, 6732);
    EXPECT_EQ(back.GUID, 0u);
    EXPECT_STREQ(back.Name, "");
    Api().Close(handle);
}

// Make, serial number and sensor size are read from XMP and the DNG tag
// first; their entities (written by older files) only where those are
// missing.
TEST_F(RawDngMeta, ContainerReadsTagAndXmpCopiesBeforeEntities)
{
    ASSERT_TRUE(WriteContainerDng(File("older.dng"), 8, 6));
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(File("older.dng")), 0u);
        const QString back = QStringLiteral("CameraBackMetaData1");
        ASSERT_TRUE(image.SetDNGPrivateDataParameter(QStringLiteral("AppMetaData1"), QStringLiteral("1Make"),
                                                     QStringLiteral("Older Make")));
        ASSERT_TRUE(image.SetDNGPrivateDataParameter(back, QStringLiteral("1SerialNumber"), QStringLiteral("S-old")));
        ASSERT_TRUE(image.SetDNGPrivateDataParameter(back, QStringLiteral("1SensorDimX"), 40));
        ASSERT_TRUE(image.SetDNGPrivateDataParameter(back, QStringLiteral("1SensorDimY"), 30));
        ASSERT_EQ(image.Close(), 0u);
    }
    QVPHandle handle = nullptr;
    ASSERT_EQ(Api().Open(File("older.dng"), handle), 0);
    RFPAppMetaData app{};
    ASSERT_EQ(Get(handle, "Appl", app), 0);
    EXPECT_EQ(TKString(app.Make.units), TKString("Older Make"));
    RFPCameraBackMetaData back{};
    ASSERT_EQ(Get(handle, "Back", back), 0);
    EXPECT_STREQ(back.SerialNumber, "S-old");
    EXPECT_EQ(back.SensorDimX, 40);
    EXPECT_EQ(back.SensorDimY, 30);

    app = SampleApp();
    back = SampleBack();
    ASSERT_EQ(Set(handle, "Appl", app), 0);
    ASSERT_EQ(Set(handle, "Back", back), 0);
    app = {};
    back = {};
    ASSERT_EQ(Get(handle, "Appl", app), 0);
    ASSERT_EQ(Get(handle, "Back", back), 0);
    EXPECT_EQ(TKString(app.Make.units), TKString("Velmora"));
    EXPECT_STREQ(back.SerialNumber, "K60-4711");
    EXPECT_EQ(back.SensorDimX, 8984);
    EXPECT_EQ(back.SensorDimY, 6732);
    Api().Close(handle);
}

// The Model tag: body name, a slash, a blank and the back name; either name
// alone; neither keeps the tag it had. The tag's text is Latin-1.
TEST_F(RawDngMeta, ContainerModelTagJoinsBodyAndBackNames)
{
    const struct
    {
        const char* body;
        const char* back;
        const char* model;
    } cases[] = {
        {"Atelier 6x7", "Karst 60", "Atelier 6x7/ Karst 60"},
        {"", "Karst 60", "Karst 60"},
        {"Atelier 6x7", "", "Atelier 6x7"},
        // The record's texts are Mac Roman, the tag's Latin-1: e acute.
        {"Atelier \x8E", "", "Atelier \xE9"},
    };
    int n = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.model);
        const std::string name = "model" + std::to_string(n++) + ".dng";
        const QVPHandle handle = Container(name.c_str());
        ASSERT_NE(handle, nullptr);
        RFPCameraBackMetaData back = SampleBack();
        Put(back.Name, row.back);
        RFPCameraBodyMetaData body = SampleBody();
        Put(body.Name, row.body);
        ASSERT_EQ(Set(handle, "Back", back), 0);
        ASSERT_EQ(Set(handle, "Body", body), 0);
        ASSERT_EQ(Api().Flush(handle), 0);
        Api().Close(handle);
        EXPECT_EQ(ModelTag(File(name.c_str())), QByteArray(row.model));
    }

    const QVPHandle handle = Container("kept.dng");
    RFPCameraBodyMetaData body = SampleBody();
    ASSERT_EQ(Set(handle, "Body", body), 0);
    Put(body.Name, "");
    ASSERT_EQ(Set(handle, "Body", body), 0);
    ASSERT_EQ(Api().Flush(handle), 0);
    Api().Close(handle);
    EXPECT_EQ(ModelTag(File("kept.dng")), QByteArray("Atelier 6x7"));
}

// A "KR75" back is read by its serial number; the production list of early
// backs is empty here, so every such back reads as "75II", logged when the
// values change. Other models are never touched.
TEST_F(RawDngMeta, ContainerCorrectsTheKarst75BackModel)
{
    const QString log = File("debug.log");
    SetDebugLogFile(PathOf(log));
    const QVPHandle handle = Container("container.dng");
    const struct
    {
        const char* model;
        const char* serial;
        const char* name;
        const char* wantModel;
        const char* wantName;
    } cases[] = {
        {"KR75", "1234b", "Karst 75", "75II", "Velmoraback Karst 75II"},
        {"KR75", "0815", "Velmoraback Karst 75II", "75II", "Velmoraback Karst 75II"},
        {"75II", "1234", "Karst 75", "75II", "Karst 75"},
        {"AB12", "1234b", "Karst 60", "AB12", "Karst 60"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.model) + " " + row.serial);
        RFPCameraBackMetaData back = SampleBack();
        back.Model = SInt32(Code(row.model));
        Put(back.SerialNumber, row.serial);
        Put(back.Name, row.name);
        ASSERT_EQ(Set(handle, "Back", back), 0);
        RFPCameraBackMetaData read{};
        ASSERT_EQ(Get(handle, "Back", read), 0);
        EXPECT_EQ(read.Model, SInt32(Code(row.wantModel)));
        EXPECT_STREQ(read.Name, row.wantName);
    }
    Api().Close(handle);
    SetDebugLogFile(TKPath());
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count(": change back model from 1263679285 to 926239049\n"), 2) << text.constData();
    EXPECT_EQ(text.count(": change back name from Karst 75 to Velmoraback Karst 75II\n"), 1) << text.constData();
}

// Texts: a 256-byte field without a zero byte comes back as its first 255
// bytes; a counted text with a count above 255 reads as 255 units; on the
// bridge each unit of an application text keeps its low byte, and a shorter
// text leaves nothing of a longer one.
TEST_F(RawDngMeta, TextsStayWithinTheirFields)
{
    for (const bool container : {true, false}) {
        SCOPED_TRACE(container ? "container" : "bridge");
        const QVPHandle handle = container ? Container("container.dng") : Bridge("bridge.dng");
        ASSERT_NE(handle, nullptr);
        RFPCameraBackMetaData back = SampleBack();
        std::memset(back.Name, 'n', sizeof(back.Name));
        ASSERT_EQ(Set(handle, "Back", back), 0);
        RFPCameraBackMetaData read{};
        ASSERT_EQ(Get(handle, "Back", read), 0);
        EXPECT_EQ(std::string(read.Name), std::string(255, 'n'));
        EXPECT_EQ(read.SerialNumber[0], 'K'); // the next field is untouched

        RFPAppMetaData app = SampleApp();
        app.Software.count = 300;
        for (UInt16& unit : app.Software.units)
            unit = 's';
        ASSERT_EQ(Set(handle, "Appl", app), 0);
        RFPAppMetaData got{};
        ASSERT_EQ(Get(handle, "Appl", got), 0);
        EXPECT_EQ(got.Software.count, 255);
        EXPECT_EQ(got.Software.units[254], 's');

        const UInt16 accented[] = {'c', 0xE9, 0x263A, 'x', 'y', 'z'};
        app.Software.Assign(accented, 6);
        ASSERT_EQ(Set(handle, "Appl", app), 0);
        app.Software.Assign(accented, 3);
        ASSERT_EQ(Set(handle, "Appl", app), 0);
        ASSERT_EQ(Get(handle, "Appl", got), 0);
        ASSERT_EQ(got.Software.count, 3);
        EXPECT_EQ(got.Software.units[0], 'c');
        EXPECT_EQ(got.Software.units[1], 0xE9);
        // The container keeps the character; the bridge its low byte.
        EXPECT_EQ(got.Software.units[2], container ? 0x263A : 0x3A);
        EXPECT_EQ(got.Software.units[3], 0);
        Api().Close(handle);
    }
}

// Bridge road: without private data the back model comes from the file's
// camera name, compared in full and by case; a file without a body part
// answers 1008; a foreign file's acquisition comes from its public record.
TEST_F(RawDngMeta, BridgeReadsForeignFilesFromTheirPublicRecord)
{
    const struct
    {
        const char* camera;
        const char* model; // null: 0
    } cases[] = {
        {"Vozod S2", "LeS2"},
        {"VOZOD S (Typ 007)", "LeS7"},
        {"Vozod S (Typ 006)", "LeS6"},
        {"Velmoraback S 30|45", "Le34"},
        {"vozod s2", nullptr},
        {"Vozod S2 ", nullptr},
    };
    int n = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.camera);
        const QString path = File(("foreign" + std::to_string(n++) + ".dng").c_str());
        ASSERT_TRUE(WriteForeignDng(path, 8, 6));
        {
            CTIFFImageExpansion image;
            ASSERT_EQ(image.Open(path), 0u);
            QByteArray model(row.camera);
            image.Model(CTIFFImageExpansion::SET, 0, &model, nullptr);
            EOrientation turned = OrientationRightTop;
            image.Orientation(CTIFFImageExpansion::SET, 0, &turned, nullptr);
            ASSERT_EQ(image.Close(), 0u);
        }
        QVPHandle handle = nullptr;
        ASSERT_EQ(Api().Open(path, handle), 0);
        RFPCameraBackMetaData back;
        std::memset(&back, 0xCD, sizeof(back));
        ASSERT_EQ(Get(handle, "Back", back), 0);
        RFPCameraBackMetaData expected{};
        Put(expected.Name, row.camera);
        expected.Model = row.model != nullptr ? SInt32(Code(row.model)) : 0;
        EXPECT_EQ(Bytes(back), Bytes(expected));

        RFPAcquisitionMetaData acquisition;
        std::memset(&acquisition, 0xCD, sizeof(acquisition));
        ASSERT_EQ(Get(handle, "Acqu", acquisition), 0);
        EXPECT_EQ(acquisition.Rotation, 90);
        EXPECT_EQ(acquisition.DateTime, 0);
        EXPECT_EQ(acquisition.DigitalCameraGain, 0.0);
        Api().Close(handle);
    }

    const QVPHandle created = Bridge("bridge.dng");
    RFPCameraBodyMetaData body;
    EXPECT_FALSE(Has(created, "Body"));
    EXPECT_EQ(Get(created, "Body", body), 1008);
    EXPECT_FALSE(Has(created, "Appl"));
    EXPECT_EQ(Delete(created, "Back"), 1000);
    body = SampleBody();
    ASSERT_EQ(Set(created, "Body", body), 0);
    EXPECT_TRUE(Has(created, "Body"));
    Api().Close(created);
}

// A file with only Marlo65 private data: the application is the public
// software text whole, the body only its name.
TEST_F(RawDngMeta, BridgeReadsMarlo65Files)
{
    PublicData pub{};
    std::strcpy(pub.software, "Marlo Capture 2.0");
    std::strcpy(pub.make, "Marlo");
    Marlo65PrivateData marlo{};
    std::strcpy(marlo.bodyName, "Marlo body");
    ASSERT_TRUE(WriteMarlo65Dng(File("marlo.dng"), pub, marlo));

    QVPHandle handle = nullptr;
    ASSERT_EQ(Api().Open(File("marlo.dng"), handle), 0);
    for (const char* id : {"Appl", "Back", "Body"})
        EXPECT_TRUE(Has(handle, id)) << id;
    RFPAppMetaData app = SampleApp();
    ASSERT_EQ(Get(handle, "Appl", app), 0);
    RFPAppMetaData expectedApp{};
    expectedApp.Software.AssignASCII("Marlo Capture 2.0");
    expectedApp.Make.AssignASCII("Marlo");
    EXPECT_EQ(Bytes(app), Bytes(expectedApp));
    RFPCameraBodyMetaData body = SampleBody();
    ASSERT_EQ(Get(handle, "Body", body), 0);
    RFPCameraBodyMetaData expectedBody{};
    Put(expectedBody.Name, "Marlo body");
    EXPECT_EQ(Bytes(body), Bytes(expectedBody));
    Api().Close(handle);
}

// The capture time is local wall-clock time: the XMP date carries the
// zone of the machine, the Exif tag of a bridge file the same clock time.
TEST_F(RawDngMeta, CaptureTimeIsWrittenAsWallClockTime)
{
    const XmpTest::ScopedTimeZone zone(kZone);
    const QVPHandle container = Container("container.dng");
    const QVPHandle bridge = Bridge("bridge.dng");
    for (const QVPHandle handle : {container, bridge}) {
        RFPAcquisitionMetaData acquisition = SampleAcquisition();
        ASSERT_EQ(Set(handle, "Acqu", acquisition), 0);
        ASSERT_EQ(Api().Flush(handle), 0);
        Api().Close(handle);
    }
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(File("container.dng")), 0u);
    unsigned short type = 0;
    void* data = nullptr;
    unsigned int count = 0;
    ASSERT_EQ(image.GetTag(0, 700, type, &data, count), 0u);
    const QByteArray packet(static_cast<const char*>(data), int(count));
    EXPECT_EQ(packet.count("2001-09-09T01:46:40+02:00"), 2) << packet.constData();
    EXPECT_TRUE(packet.contains("<rdf:li>100</rdf:li>")) << packet.constData();
    image.Close();

    ASSERT_EQ(image.Open(File("bridge.dng")), 0u);
    QByteArray original;
    ASSERT_EQ(image.ExifDateTimeOriginal(CTIFFImageExpansion::GET, &original), 0u);
    EXPECT_EQ(QByteArray(original.constData()), QByteArray("2001:09:09 01:46:40"));
    image.Close();
}

// Container road: a rational with numerator 0 is stored but not mirrored;
// 16-bit codes are mirrored sign-extended.
TEST_F(RawDngMeta, ContainerExifMirrorSkipsZeroRationals)
{
    const QVPHandle handle = Container("container.dng");
    RFPBasicExifMetaData exif = SampleExif();
    exif.ExposureTimeNom = 0;
    ASSERT_EQ(Set(handle, "BExi", exif), 0);
    ASSERT_EQ(Api().Flush(handle), 0);
    RFPBasicExifMetaData read{};
    ASSERT_EQ(Get(handle, "BExi", read), 0);
    EXPECT_EQ(Bytes(read), Bytes(exif));
    Api().Close(handle);
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(File("container.dng")), 0u);
    xmpRational time{};
    EXPECT_FALSE(image.XMP_exifExposureTime(false, time));
    int balance = 0;
    EXPECT_TRUE(image.XMP_exifWhiteBalance(false, balance));
    EXPECT_EQ(balance, -1);
    xmpRational number{};
    EXPECT_TRUE(image.XMP_exifFNumber(false, number));
    EXPECT_EQ(number.numerator, 8);
    image.Close();
}

// exiftool reads the exposure of both roads' files as set, and finds them
// valid.
TEST_F(RawDngMeta, ExiftoolReadsTheExposureOfBothRoads)
{
    if (!HaveTool(QStringLiteral("exiftool")))
        GTEST_SKIP() << "exiftool missing (scripts/packages.txt installs it)";
    const XmpTest::ScopedTimeZone zone(kZone);
    for (const bool container : {true, false}) {
        SCOPED_TRACE(container ? "container" : "bridge");
        const char* name = container ? "container.dng" : "bridge.dng";
        const QVPHandle handle = container ? Container(name) : Bridge(name);
        SetAll(handle);
        ASSERT_EQ(Api().Flush(handle), 0);
        Api().Close(handle);
        const ToolResult shown = RunTool(m_dir.path(), QStringLiteral("exiftool"),
                                         {QStringLiteral("-s"), QStringLiteral("-ExposureTime"), QStringLiteral("-FNumber"),
                                          QStringLiteral("-ISO"), QStringLiteral("-DateTimeOriginal"),
                                          QStringLiteral("-Make"), QStringLiteral("-Software"),
                                          QStringLiteral("-XMP:CreatorTool"),
                                          QString::fromLatin1(name)});
        ASSERT_EQ(shown.exitCode, 0) << shown.err.constData();
        const QByteArray out = shown.out;
        EXPECT_TRUE(out.contains("ExposureTime                    : 1/125")) << out.constData();
        EXPECT_TRUE(out.contains("FNumber                         : 8.0")) << out.constData();
        EXPECT_TRUE(out.contains("ISO                             : 100")) << out.constData();
        EXPECT_TRUE(out.contains(container ? ": 2001:09:09 01:46:40+02:00" : ": 2001:09:09 01:46:40"))
            << out.constData();
        EXPECT_TRUE(out.contains("Make                            : Velmora")) << out.constData();
        EXPECT_TRUE(out.contains("Software                        : Tarvik Capture 3.2.1")) << out.constData();
        // The container mirrors the software into XMP too.
        EXPECT_EQ(out.contains("CreatorTool                     : Tarvik Capture 3.2.1"), container) << out.constData();

        const ToolResult valid = RunTool(m_dir.path(), QStringLiteral("exiftool"),
                                         {QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-a"),
                                          QString::fromLatin1(name)});
        ASSERT_EQ(valid.exitCode, 0) << valid.err.constData();
        // The missing wrapper of the container's XMP packet may be reported;
        // nothing else.
        const bool wrapper = valid.out.contains("XMP is missing xpacket wrapper");
        for (const QByteArray& line : valid.out.split('\n')) {
            if (line.trimmed().isEmpty() || line.contains("xpacket"))
                continue;
            EXPECT_TRUE(line.startsWith("Validate") && (line.contains(": OK") || (wrapper && line.contains(": 1 Warning"))))
                << line.constData();
        }
    }
}
