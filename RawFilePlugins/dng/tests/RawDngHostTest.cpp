// The plug-in as the host sees it: loaded at run time through TKPlugin, its
// nine entry points resolved by name, every call made through them.
#include "RawDngApi.h"

#include "DngBridgeTestFiles.h"
#include "RawFilePluginShared.h"

#include "TKString.h"
#include "XDebug.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <set>
#include <string>

using namespace RawFile;
using namespace DngTestFiles;

namespace {

class RawDngHost : public ::testing::Test
{
protected:
    // The host's calls go straight through the entry points that the shared
    // loader resolved.
    void SetUp() override
    {
        QString error;
        m_api = RawDngApi::Get(&error);
        ASSERT_NE(m_api, nullptr) << error.toStdString();
        s_api = m_api->Entries();
    }

    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    int OpenFile(const QString& path, QVPHandle& handle) const { return m_api->Open(path, handle); }
    int CreateFile(const QString& path, QVPHandle& handle) const { return m_api->Create(path, handle); }
    static bool IsBridgeHandle(QVPHandle handle)
    {
        const auto bits = reinterpret_cast<std::uintptr_t>(handle);
        return (bits & 0xFFFFFFFFu) == 0 && bits != 0;
    }

    static RawDngApi::EntryPoints s_api;
    const RawDngApi* m_api = nullptr;
    QTemporaryDir m_dir;
};

RawDngApi::EntryPoints RawDngHost::s_api;

} // namespace

TEST(RawFileShared, ContainerStatusesMapOntoTheBoundary)
{
    const struct
    {
        unsigned int container;
        int boundary;
    } cases[] = {{0, 0}, {910, 280}, {920, 290}, {940, 300}, {950, 310}, {1010, 320}, {1030, 330}, {123, 1015}, {330, 1015}};
    for (const auto& row : cases)
        EXPECT_EQ(MapTiffLibStatus(row.container), row.boundary) << row.container;
}

TEST(RawFileShared, CopyStringKeepsAtMost255UnitsWithoutTerminator)
{
    RFPString record;
    std::memset(&record, 0xEE, sizeof(record));
    CopyString(TKString(std::string(300, 'x').c_str()), record);
    EXPECT_EQ(record.count, 255);
    EXPECT_EQ(record.units[254], 'x');
    CopyString(TKString("dng"), record);
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.units[3], 0);
    TKString back;
    CopyString(record, back);
    EXPECT_EQ(back.GetLength(), 3u);
}

TEST_F(RawDngHost, ExtensionAndSupportedVersionsAnswerWithoutAFile)
{
    unsigned char payload[256];
    const struct
    {
        const char* name;
        UInt32 version;
        UInt64 length;
        bool payload;
        int status;
    } cases[] = {
        {"version 1, 256 bytes", 1, 256, true, 0},
        {"version 2", 2, 256, true, 1003},
        {"255 bytes", 1, 255, true, 1004},
        {"no payload", 1, 256, false, -50},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::memset(payload, 0xAB, sizeof(payload));
        QVPData record = QVPRecord(Id("PExt"), 0, row.payload ? payload : nullptr, row.length);
        record.version = row.version;
        EXPECT_EQ(s_api.get(nullptr, &record, nullptr, nullptr), row.status);
    }
    QVPData record = QVPRecord(Id("PExt"), 0, payload, 256);
    ASSERT_EQ(s_api.get(nullptr, &record, nullptr, nullptr), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(payload), "dng");
    EXPECT_EQ(std::count(payload + 3, payload + 256, 0), 253);
    EXPECT_TRUE(s_api.has(nullptr, Id("PExt"), 0));
    EXPECT_TRUE(s_api.has(reinterpret_cast<QVPHandle>(0x1234), Id("PExt"), 0));
    EXPECT_EQ(s_api.set(nullptr, &record, nullptr, nullptr), 1005);
    EXPECT_EQ(s_api.remove(nullptr, &record, nullptr, nullptr), 1005);

    EXPECT_EQ(s_api.supported(nullptr, Id("RawI"), 0), 1u);
    EXPECT_EQ(s_api.supported(reinterpret_cast<QVPHandle>(7), Id("PExt"), 0), 1u);
    for (const UInt32 id : {Id("CMCP"), Id("Scal"), Id("FilS"), Id("Nope")})
        EXPECT_EQ(s_api.supported(nullptr, id, 0), 0u) << id;
    int supported = 0;
    for (const DataId& entry : kDataIds)
        supported += int(s_api.supported(nullptr, entry.id, 0));
    EXPECT_EQ(supported, 41);
}

TEST_F(RawDngHost, OpenChoosesTheRoadByWhatTheBridgeAccepts)
{
    ASSERT_TRUE(WriteRampDng(File("own.dng"), 16, 8, 14));
    ASSERT_TRUE(WriteForeignDng(File("foreign.dng"), 8, 6));
    ASSERT_TRUE(WriteVelmoraDng(File("velmora.dng")));
    const struct
    {
        const char* file;
        int status;
        bool bridge;
    } cases[] = {
        {"own.dng", 0, true},
        {"foreign.dng", 0, true},
        {"velmora.dng", 0, false},
        {"missing.dng", -43, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        QVPHandle handle = reinterpret_cast<QVPHandle>(0x55);
        ASSERT_EQ(OpenFile(File(row.file), handle), row.status);
        if (row.status != 0) {
            EXPECT_EQ(handle, nullptr);
            continue;
        }
        EXPECT_EQ(IsBridgeHandle(handle), row.bridge);
        // "Lock" is always present on the bridge road; on the container road
        // only once its table is stored.
        EXPECT_EQ(s_api.has(handle, Id("Lock"), 0), row.bridge);
        if (!row.bridge) {
            EXPECT_LT(reinterpret_cast<std::uintptr_t>(handle), 0xFFFFFFFFu);
        }
        EXPECT_EQ(s_api.close(handle), 0);
    }
}

TEST_F(RawDngHost, BridgeFilesAnswerTheirIdsAndKeepBlocksAcrossReopen)
{
    QVPHandle handle = nullptr;
    ASSERT_EQ(CreateFile(File("new.dng"), handle), 0);
    ASSERT_TRUE(IsBridgeHandle(handle));
    std::vector<unsigned char> profile(500);
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<unsigned char>(i * 13);
    QVPData write = QVPRecord(Id("CamP"), 0, profile.data(), profile.size());
    ASSERT_EQ(s_api.set(handle, &write, nullptr, nullptr), 0);
    unsigned char small[8] = {};
    const struct
    {
        const char* name;
        int (*call)(QVPHandle, QVPData*, QVPProgress*, void*);
        UInt32 id;
        UInt64 length;
        int status;
    } cases[] = {
        {"get Blem", s_api.get, Id("Blem"), 8, 1000},
        {"get FilS", s_api.get, Id("FilS"), 8, 1000},
        {"get CamP Size sub id", s_api.get, Id("CamP"), 8, 0},
        {"get CamP other sub id", s_api.get, Id("CamP"), 8, 1000},
        {"delete Rtng", s_api.remove, Id("Rtng"), 8, 1000},
        {"delete CM33", s_api.remove, Id("CM33"), 8, 1014},
        {"delete WksP without one", s_api.remove, Id("WksP"), 8, 0},
        {"set RawD of size 0", s_api.set, Id("RawD"), 0, -50},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const UInt32 subId = std::strcmp(row.name, "get CamP Size sub id") == 0 ? Id("Size")
            : std::strcmp(row.name, "get CamP other sub id") == 0                ? Id("Nope")
                                                                                  : 0;
        QVPData record = QVPRecord(row.id, subId, small, row.length);
        EXPECT_EQ(row.call(handle, &record, nullptr, nullptr), row.status);
    }
    EXPECT_FALSE(s_api.has(handle, Id("Blem"), 0));
    EXPECT_TRUE(s_api.has(handle, Id("PTbD"), 0));
    ASSERT_EQ(s_api.flush(handle), 0);
    EXPECT_EQ(s_api.close(handle), 0);

    QVPHandle existing = nullptr;
    EXPECT_EQ(CreateFile(File("new.dng"), existing), -48);
    EXPECT_EQ(existing, nullptr);

    ASSERT_EQ(OpenFile(File("new.dng"), handle), 0);
    std::vector<unsigned char> read(500);
    QVPData get = QVPRecord(Id("CamP"), 0, read.data(), read.size());
    ASSERT_EQ(s_api.get(handle, &get, nullptr, nullptr), 0);
    EXPECT_EQ(read, profile);
    QVPData remove = QVPRecord(Id("CamP"), 0, small, 8);
    EXPECT_EQ(s_api.remove(handle, &remove, nullptr, nullptr), 0);
    EXPECT_NE(s_api.get(handle, &get, nullptr, nullptr), 0);
    EXPECT_EQ(s_api.close(handle), 0);
}

TEST_F(RawDngHost, BadHandlesAnswerInvalidHandle)
{
    ASSERT_TRUE(WriteRampDng(File("own.dng"), 16, 8, 14));
    ASSERT_TRUE(WriteVelmoraDng(File("velmora.dng")));
    QVPHandle closedBridge = nullptr;
    QVPHandle closedContainer = nullptr;
    ASSERT_EQ(OpenFile(File("own.dng"), closedBridge), 0);
    ASSERT_EQ(OpenFile(File("velmora.dng"), closedContainer), 0);
    ASSERT_EQ(s_api.close(closedBridge), 0);
    ASSERT_EQ(s_api.close(closedContainer), 0);
    unsigned char payload[16] = {};
    const QVPHandle handles[] = {nullptr, closedBridge, closedContainer, reinterpret_cast<QVPHandle>(0xDEAD00000000ull),
                                 reinterpret_cast<QVPHandle>(0x12345678ull)};
    for (const QVPHandle handle : handles) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(handle));
        QVPData record = QVPRecord(Id("RawD"), 0, payload, sizeof(payload));
        EXPECT_EQ(s_api.get(handle, &record, nullptr, nullptr), 1001);
        EXPECT_EQ(s_api.set(handle, &record, nullptr, nullptr), 1001);
        EXPECT_EQ(s_api.remove(handle, &record, nullptr, nullptr), 1001);
        EXPECT_EQ(s_api.flush(handle), 1001);
        EXPECT_FALSE(s_api.has(handle, Id("Lock"), 0));
        EXPECT_EQ(s_api.close(handle), 0);
    }
}

// Files of both roads opened in turn, a window of them open at once: every
// call reaches the road its handle came from.
TEST_F(RawDngHost, TwoThousandFilesOpenedAlternatelyNeverMisroute)
{
    ASSERT_TRUE(WriteRampDng(File("own.dng"), 16, 8, 14));
    ASSERT_TRUE(WriteVelmoraDng(File("velmora.dng")));
    constexpr int kFiles = 2000;
    constexpr std::size_t kWindow = 300;
    std::vector<std::pair<QVPHandle, bool>> open;
    std::set<QVPHandle> seen;
    unsigned char payload[8] = {};
    for (int i = 0; i < kFiles; ++i) {
        const bool bridge = i % 2 == 0;
        QVPHandle handle = nullptr;
        ASSERT_EQ(OpenFile(File(bridge ? "own.dng" : "velmora.dng"), handle), 0) << i;
        ASSERT_EQ(IsBridgeHandle(handle), bridge) << i;
        ASSERT_TRUE(seen.insert(handle).second) << i;
        open.emplace_back(handle, bridge);
        if (open.size() > kWindow) {
            ASSERT_EQ(s_api.close(open.front().first), 0);
            open.erase(open.begin());
        }
        for (const auto& [live, isBridge] : open) {
            if ((i + reinterpret_cast<std::uintptr_t>(live)) % 37 != 0)
                continue;
            // Deleting temperature and tint answers 1000 on the bridge road
            // and 200 on the container road, whatever the file holds.
            QVPData record = QVPRecord(Id("CTaT"), 0, payload, sizeof(payload));
            ASSERT_EQ(s_api.remove(live, &record, nullptr, nullptr), isBridge ? 1000 : 200) << i;
            ASSERT_EQ(s_api.has(live, Id("Lock"), 0), isBridge) << i;
        }
    }
    for (const auto& entry : open)
        EXPECT_EQ(s_api.close(entry.first), 0);
}

// The road taken is logged on the information channel, which is off until
// switched on; unknown ids on the bridge road are logged as errors.
TEST_F(RawDngHost, OpenLogsTheRoadOnTheInformationChannel)
{
    ASSERT_TRUE(WriteRampDng(File("own.dng"), 16, 8, 14));
    ASSERT_TRUE(WriteVelmoraDng(File("velmora.dng")));
    const QString log = File("debug.log");
    SetDebugLogFile(PathOf(log));
    const unsigned int slot = GetDebugContext(Id("DNG "));
    ASSERT_NE(slot, 0u);
    EXPECT_EQ(GetDebugChannel(slot, 1), 0);
    QVPHandle quiet = nullptr;
    ASSERT_EQ(OpenFile(File("own.dng"), quiet), 0);
    SetDebugChannel(slot, 1, 1);
    QVPHandle bridge = nullptr;
    QVPHandle container = nullptr;
    ASSERT_EQ(OpenFile(File("own.dng"), bridge), 0);
    ASSERT_EQ(OpenFile(File("velmora.dng"), container), 0);
    SetDebugChannel(slot, 1, 0);
    unsigned char payload[8] = {};
    QVPData blem = QVPRecord(Id("Blem"), 0, payload, sizeof(payload));
    EXPECT_EQ(s_api.get(bridge, &blem, nullptr, nullptr), 1000);
    QVPData fils = QVPRecord(Id("FilS"), 0, payload, sizeof(payload));
    EXPECT_EQ(s_api.get(bridge, &fils, nullptr, nullptr), 1000);
    for (const QVPHandle handle : {quiet, bridge, container})
        s_api.close(handle);
    SetDebugLogFile(TKPath());

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("Using new DNG PlugIn reader for "), 1) << text.constData();
    EXPECT_EQ(text.count("Using old DNG PlugIn reader for "), 1) << text.constData();
    EXPECT_EQ(text.count("int DNGFile::GetData(QVPData *, QVPProgress *, void *): is not implemented for tagID: "), 1)
        << text.constData();
}
