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
    void SetUp() override
    {
        QString error;
        m_api = RawDngApi::Get(&error);
        ASSERT_NE(m_api, nullptr) << error.toStdString();
    }

    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    static bool IsBridgeHandle(QVPHandle handle)
    {
        const auto bits = reinterpret_cast<std::uintptr_t>(handle);
        return (bits & 0xFFFFFFFFu) == 0 && bits != 0;
    }

    RawDngApi* m_api = nullptr;
    QTemporaryDir m_dir;
};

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
        EXPECT_EQ(m_api->Get(nullptr, record), row.status);
    }
    QVPData record = QVPRecord(Id("PExt"), 0, payload, 256);
    ASSERT_EQ(m_api->Get(nullptr, record), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(payload), "dng");
    EXPECT_EQ(std::count(payload + 3, payload + 256, 0), 253);
    EXPECT_TRUE(m_api->Has(nullptr, Id("PExt")));
    EXPECT_TRUE(m_api->Has(reinterpret_cast<QVPHandle>(0x1234), Id("PExt")));
    EXPECT_EQ(m_api->Set(nullptr, record), 1005);
    EXPECT_EQ(m_api->Delete(nullptr, record), 1005);

    EXPECT_EQ(m_api->Supported(nullptr, Id("RawI")), 1u);
    EXPECT_EQ(m_api->Supported(reinterpret_cast<QVPHandle>(7), Id("PExt")), 1u);
    for (const UInt32 id : {Id("CMCP"), Id("Scal"), Id("FilS"), Id("Nope")})
        EXPECT_EQ(m_api->Supported(nullptr, id), 0u) << id;
    int supported = 0;
    for (const DataId& entry : kDataIds)
        supported += int(m_api->Supported(nullptr, entry.id));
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
        ASSERT_EQ(m_api->Open(File(row.file), handle), row.status);
        if (row.status != 0) {
            EXPECT_EQ(handle, nullptr);
            continue;
        }
        EXPECT_EQ(IsBridgeHandle(handle), row.bridge);
        // "Lock" is always present on the bridge road; the container road
        // does not serve it yet.
        EXPECT_EQ(m_api->Has(handle, Id("Lock")), row.bridge);
        if (!row.bridge) {
            EXPECT_LT(reinterpret_cast<std::uintptr_t>(handle), 0xFFFFFFFFu);
        }
        EXPECT_EQ(m_api->Close(handle), 0);
    }
}

TEST_F(RawDngHost, BridgeFilesAnswerTheirIdsAndKeepBlocksAcrossReopen)
{
    QVPHandle handle = nullptr;
    ASSERT_EQ(m_api->Create(File("new.dng"), handle), 0);
    ASSERT_TRUE(IsBridgeHandle(handle));
    std::vector<unsigned char> profile(500);
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<unsigned char>(i * 13);
    QVPData write = QVPRecord(Id("CamP"), 0, profile.data(), profile.size());
    ASSERT_EQ(m_api->Set(handle, write), 0);
    unsigned char small[8] = {};
    const struct
    {
        const char* name;
        int (RawDngApi::*call)(QVPHandle, QVPData&) const;
        UInt32 id;
        UInt64 length;
        int status;
    } cases[] = {
        {"get Blem", &RawDngApi::Get, Id("Blem"), 8, 1000},
        {"get FilS", &RawDngApi::Get, Id("FilS"), 8, 1000},
        {"get CamP Size sub id", &RawDngApi::Get, Id("CamP"), 8, 1000},
        {"delete Rtng", &RawDngApi::Delete, Id("Rtng"), 8, 1000},
        {"delete CM33", &RawDngApi::Delete, Id("CM33"), 8, 1014},
        {"delete WksP without one", &RawDngApi::Delete, Id("WksP"), 8, 0},
        {"set RawD of size 0", &RawDngApi::Set, Id("RawD"), 0, -50},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QVPData record = QVPRecord(row.id, std::strcmp(row.name, "get CamP Size sub id") == 0 ? Id("Size") : 0, small,
                                   row.length);
        EXPECT_EQ((m_api->*row.call)(handle, record), row.status);
    }
    EXPECT_FALSE(m_api->Has(handle, Id("Blem")));
    EXPECT_TRUE(m_api->Has(handle, Id("PTbD")));
    ASSERT_EQ(m_api->Flush(handle), 0);
    EXPECT_EQ(m_api->Close(handle), 0);

    QVPHandle existing = nullptr;
    EXPECT_EQ(m_api->Create(File("new.dng"), existing), -48);
    EXPECT_EQ(existing, nullptr);

    ASSERT_EQ(m_api->Open(File("new.dng"), handle), 0);
    std::vector<unsigned char> read(500);
    QVPData get = QVPRecord(Id("CamP"), 0, read.data(), read.size());
    ASSERT_EQ(m_api->Get(handle, get), 0);
    EXPECT_EQ(read, profile);
    QVPData remove = QVPRecord(Id("CamP"), 0, small, 8);
    EXPECT_EQ(m_api->Delete(handle, remove), 0);
    EXPECT_NE(m_api->Get(handle, get), 0);
    EXPECT_EQ(m_api->Close(handle), 0);
}

TEST_F(RawDngHost, BadHandlesAnswerInvalidHandle)
{
    ASSERT_TRUE(WriteRampDng(File("own.dng"), 16, 8, 14));
    ASSERT_TRUE(WriteVelmoraDng(File("velmora.dng")));
    QVPHandle closedBridge = nullptr;
    QVPHandle closedContainer = nullptr;
    ASSERT_EQ(m_api->Open(File("own.dng"), closedBridge), 0);
    ASSERT_EQ(m_api->Open(File("velmora.dng"), closedContainer), 0);
    ASSERT_EQ(m_api->Close(closedBridge), 0);
    ASSERT_EQ(m_api->Close(closedContainer), 0);
    unsigned char payload[16] = {};
    const QVPHandle handles[] = {nullptr, closedBridge, closedContainer, reinterpret_cast<QVPHandle>(0xDEAD00000000ull),
                                 reinterpret_cast<QVPHandle>(0x12345678ull)};
    for (const QVPHandle handle : handles) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(handle));
        QVPData record = QVPRecord(Id("RawD"), 0, payload, sizeof(payload));
        EXPECT_EQ(m_api->Get(handle, record), 1001);
        EXPECT_EQ(m_api->Set(handle, record), 1001);
        EXPECT_EQ(m_api->Delete(handle, record), 1001);
        EXPECT_EQ(m_api->Flush(handle), 1001);
        EXPECT_FALSE(m_api->Has(handle, Id("Lock")));
        EXPECT_EQ(m_api->Close(handle), 0);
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
        ASSERT_EQ(m_api->Open(File(bridge ? "own.dng" : "velmora.dng"), handle), 0) << i;
        ASSERT_EQ(IsBridgeHandle(handle), bridge) << i;
        ASSERT_TRUE(seen.insert(handle).second) << i;
        open.emplace_back(handle, bridge);
        if (open.size() > kWindow) {
            ASSERT_EQ(m_api->Close(open.front().first), 0);
            open.erase(open.begin());
        }
        for (const auto& [live, isBridge] : open) {
            if ((i + reinterpret_cast<std::uintptr_t>(live)) % 37 != 0)
                continue;
            QVPData record = QVPRecord(Id("CM33"), 0, payload, sizeof(payload));
            ASSERT_EQ(m_api->Delete(live, record), isBridge ? 1014 : 200) << i;
            ASSERT_EQ(m_api->Has(live, Id("Lock")), isBridge) << i;
        }
    }
    for (const auto& entry : open)
        EXPECT_EQ(m_api->Close(entry.first), 0);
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
    ASSERT_EQ(m_api->Open(File("own.dng"), quiet), 0);
    SetDebugChannel(slot, 1, 1);
    QVPHandle bridge = nullptr;
    QVPHandle container = nullptr;
    ASSERT_EQ(m_api->Open(File("own.dng"), bridge), 0);
    ASSERT_EQ(m_api->Open(File("velmora.dng"), container), 0);
    SetDebugChannel(slot, 1, 0);
    unsigned char payload[8] = {};
    QVPData blem = QVPRecord(Id("Blem"), 0, payload, sizeof(payload));
    EXPECT_EQ(m_api->Get(bridge, blem), 1000);
    QVPData fils = QVPRecord(Id("FilS"), 0, payload, sizeof(payload));
    EXPECT_EQ(m_api->Get(bridge, fils), 1000);
    for (const QVPHandle handle : {quiet, bridge, container})
        m_api->Close(handle);
    SetDebugLogFile(TKPath());

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("Using new DNG PlugIn reader for "), 1) << text.constData();
    EXPECT_EQ(text.count("Using old DNG PlugIn reader for "), 1) << text.constData();
    EXPECT_EQ(text.count("int DNGFile::GetData(QVPData *, QVPProgress *, void *): is not implemented for tagID: "), 1)
        << text.constData();
}
