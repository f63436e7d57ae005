// The back manager on the simulated bus: backs reported to the camera core
// after their attach delay and once at removal, the plug-in's own data ids,
// handles of backs that are gone, backs held by a call while they are
// removed, plug and pull races, and the "Loden" text commands.
#include "BackLodenCommon.h"
#include "BackMgr_Loden.h"
#include "LodenBackFixture.h"
#include "LodenDebug.h"
#include "TKTsm.h"
#include "TKWaitSupport.h"
#include "WaitUntil.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Model = SimLodenBack::Model;

// The camera core's side: the attach and detach reports, with the time of
// each on the monotonic clock.
class Reports {
public:
    struct Report {
        std::uint64_t guid;
        bool attached;
        double ms;
    };
    static void Connect(ConnectionData* data, bool attached, void* user)
    {
        auto& self = *static_cast<Reports*>(user);
        std::unique_lock<std::mutex> lock(self.mLock);
        self.mReports.push_back({data->guid, attached, tk_monotonic_ms()});
        // An attach report may be held, as a camera core busy with it would.
        if (attached)
            self.mReleased.wait(lock, [&] { return !self.mHold; });
    }
    void Hold(bool hold)
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mHold = hold;
        mReleased.notify_all();
    }
    std::vector<Report> Of(std::uint64_t guid) const
    {
        const std::lock_guard<std::mutex> lock(mLock);
        std::vector<Report> found;
        for (const Report& report : mReports)
            if (report.guid == guid)
                found.push_back(report);
        return found;
    }
    std::size_t Count(std::uint64_t guid, bool attached) const
    {
        std::size_t n = 0;
        for (const Report& report : Of(guid))
            n += report.attached == attached ? 1 : 0;
        return n;
    }

private:
    mutable std::mutex mLock;
    std::condition_variable mReleased;
    bool mHold = false;
    std::vector<Report> mReports;
};

class LodenManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimBus::Instance().Reset();
        SimBus::Instance().SetTimeScale(0.01);
        manager.Init(&Reports::Connect, &reports);
    }
    void TearDown() override
    {
        for (const std::uint64_t guid : plugged)
            Pull(guid);
        manager.Exit();
        SimBus::Instance().Reset();
    }

    std::uint64_t Plug(Model model = Model::L75H, const std::function<void(SimLodenBack&)>& change = {})
    {
        const std::uint64_t guid = SimLodenBack::Guid(model, std::uint16_t(0x0100 + serial++));
        auto back = std::make_unique<SimLodenBack>(model);
        if (change)
            change(*back);
        SimBus::Instance().Plug(std::make_shared<SimCamera>(guid, std::move(back)));
        plugged.push_back(guid);
        return guid;
    }
    // Pulls a back and waits until the camera core has heard of it.
    void Pull(std::uint64_t guid)
    {
        const auto at = std::find(plugged.begin(), plugged.end(), guid);
        if (at == plugged.end())
            return;
        plugged.erase(at);
        const std::size_t before = reports.Count(guid, false);
        SimBus::Instance().Unplug(guid);
        EXPECT_TRUE(WaitUntil([&] { return reports.Count(guid, false) > before; }));
    }
    // Connects the back once the manager has made it (before it is reported).
    void* Connect(std::uint64_t guid, PluginCallbackIF* table)
    {
        void* handle = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            try {
                handle = manager.Connect(guid, table);
                return true;
            } catch (const std::invalid_argument&) {
                return false;
            }
        }));
        return handle;
    }
    TKStatus GetData(void* handle, TKType tag, void* data, std::uint64_t length, std::uint32_t version = 1)
    {
        QVPData record{};
        record.tagID = tag;
        record.version = version;
        record.length = length;
        record.pData = data;
        return manager.GetData(handle, &record, nullptr, nullptr);
    }

    BackMgr_Loden& manager = BackMgr_Loden::GetInstance();
    Reports reports;
    std::vector<std::uint64_t> plugged;
    // Every back of the program has a GUID of its own.
    static inline std::uint16_t serial = 0;
};

// A body whose question for the open-shutter pin blocks the asking thread
// until it is let go.
struct BlockingBody {
    static bool HasData(void* context, TKType tag, TKType subtag)
    {
        auto& self = *static_cast<BlockingBody*>(context);
        if (tag != tk_fourcc("BOMO") || subtag != tk_fourcc("FOSH") || std::this_thread::get_id() != self.caller)
            return false;
        std::unique_lock<std::mutex> lock(self.lock);
        self.asked = true;
        self.changed.notify_all();
        self.changed.wait_for(lock, kHangGuard, [&] { return self.released; });
        return false;
    }
    void Release()
    {
        const std::lock_guard<std::mutex> hold(lock);
        released = true;
        changed.notify_all();
    }
    bool WaitAsked()
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, kHangGuard, [&] { return asked; });
    }

    std::thread::id caller = std::this_thread::get_id();
    std::mutex lock;
    std::condition_variable changed;
    bool asked = false;
    bool released = false;
};

} // namespace

TEST_F(LodenManager, ABackIsReportedThreeSecondsAfterItIsPluggedAndOnceWhenPulled)
{
    reports.Hold(true);
    const double plugged = tk_monotonic_ms();
    const std::uint64_t guid = Plug();
    ASSERT_TRUE(WaitUntil([&] { return reports.Count(guid, true) != 0; }, std::chrono::milliseconds(30000)));
    // Never before three seconds; how soon after depends on the machine's load.
    EXPECT_GE(reports.Of(guid).front().ms - plugged, 3000.0);

    // The plug-in's exit waits for the report under way: after it, the
    // camera core hears nothing more.
    std::atomic<bool> exited{false};
    std::thread exit([&] {
        manager.Exit();
        exited = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(exited);
    reports.Hold(false);
    exit.join();
    manager.Init(&Reports::Connect, &reports);
    // Reported: the next check has nothing more to say.
    manager.CheckNewCameras();

    PluginCallbackIF table{};
    void* const handle = Connect(guid, &table);
    ASSERT_NE(handle, nullptr);
    Pull(guid);
    const std::vector<Reports::Report> seen = reports.Of(guid);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].attached);
    EXPECT_FALSE(seen[1].attached);
}

TEST_F(LodenManager, APluginAnswersItsOwnIdsWithOrWithoutABack)
{
    const std::uint64_t guid = Plug();
    PluginCallbackIF table{};
    void* const handle = Connect(guid, &table);
    ASSERT_NE(handle, nullptr);
    for (void* const h : {static_cast<void*>(nullptr), handle}) {
        TKType type = 0;
        EXPECT_EQ(GetData(h, ePlugInTypeTag, &type, sizeof type), 0);
        EXPECT_EQ(type, tk_fourcc("lDnB"));
        PIString name{};
        EXPECT_EQ(GetData(h, ePlugInNameTag, &name, sizeof name), 0);
        EXPECT_EQ(std::string(name.units, name.units + name.count), "VelmoraBack Loden 75 H back plugin");
        EXPECT_EQ(GetData(h, ePlugInNameTag, &name, sizeof name, 2), eQVP_UnsupportedVersion);
        std::uint64_t wide = 0;
        EXPECT_THROW(GetData(h, ePlugInTypeTag, &wide, sizeof wide), XAssertion);
        QVPData record{ePlugInNameTag, 0, 1, 0, 0, sizeof name, &name, 0, {}};
        EXPECT_EQ(manager.SetData(h, &record, nullptr, nullptr), eQVP_ReadOnly);
        EXPECT_EQ(manager.GetSupportedDataVersion(h, ePlugInTypeTag, 0), 1u);
        EXPECT_TRUE(manager.HasData(h, ePlugInNameTag, 0));
        EXPECT_THROW(manager.GetData(h, nullptr, nullptr, nullptr), XAssertion);
    }
    // A text command naming the back goes to the back, which answers none.
    EXPECT_EQ(manager.DoTsmHandler(TKString(std::to_string(guid).c_str()), TKList<TKString>()), 0);
    // The back's own ids need the back.
    std::uint32_t mode = 0;
    EXPECT_EQ(GetData(handle, eAcquisitionModeTag, &mode, sizeof mode), 0);
    EXPECT_EQ(mode, tk_fourcc("1Sht"));
    EXPECT_EQ(GetData(nullptr, eAcquisitionModeTag, &mode, sizeof mode), eQVP_UnknownTag);
    EXPECT_FALSE(manager.HasData(nullptr, eAcquisitionModeTag, 0));
    EXPECT_EQ(manager.GetSupportedDataVersion(nullptr, eAcquisitionModeTag, 0), 0u);
}

TEST_F(LodenManager, ASecondAnnouncementChangesNothingAndAReconnectMakesTheBackAnew)
{
    manager.DisconnectAndReconnectCurrentBack(); // no back: nothing happens
    const std::uint64_t guid = Plug();
    PluginCallbackIF table{};
    void* const handle = Connect(guid, &table);
    ASSERT_NE(handle, nullptr);
    EXPECT_THROW(manager.DoNewCamera(0, 0, guid), XAssertion);
    std::uint32_t mode = 0;
    EXPECT_EQ(GetData(handle, eAcquisitionModeTag, &mode, sizeof mode), 0);
    // Nothing reports the back gone (its attach may have been reported if
    // connecting outlasted the attach delay on a slow machine).
    EXPECT_EQ(reports.Count(guid, false), 0u);

    // The camera core hears at once that the back went; the new back object
    // is not connected yet.
    manager.DisconnectAndReconnectCurrentBack();
    ASSERT_EQ(reports.Count(guid, false), 1u);
    void* const again = manager.Connect(guid, &table);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(manager.Disconnect(again), 0);
}

TEST_F(LodenManager, AnAnnouncedBackOffTheBusIsNotReportedAndStaysUntilItsRemoval)
{
    // Announced, but never on the bus (as if it left without a removal event).
    const std::uint64_t guid = SimLodenBack::Guid(Model::L75H, 0x7FFF);
    manager.DoNewCamera(0, 0, guid);
    manager.CheckNewCameras();
    EXPECT_TRUE(reports.Of(guid).empty());
    // The back object stays until its removal, which is reported.
    PluginCallbackIF table{};
    EXPECT_THROW(manager.Connect(guid, &table), XFuncErr);
    manager.DoCameraRemoved(0, 0, guid);
    EXPECT_EQ(reports.Count(guid, false), 1u);
    EXPECT_THROW(manager.Connect(guid, &table), std::invalid_argument);
}

TEST_F(LodenManager, ABackPulledBeforeItsDelayIsReportedGoneOnceAndItsHandleIsRefused)
{
    const auto plugged = std::chrono::steady_clock::now();
    const std::uint64_t guid = Plug(Model::KELD);
    PluginCallbackIF table{};
    void* const handle = Connect(guid, &table);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(manager.PrepareAcquisition(handle), 0);
    const auto pulledAfter = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - plugged);
    EXPECT_TRUE(manager.HasData(handle, eAcquisitionModeTag, 0));
    Pull(guid);
    // The camera core hears that the back is gone before the manager lets
    // the back go (the core may still call it while it hears).
    ASSERT_TRUE(WaitUntil([&] { return !manager.HasData(handle, eAcquisitionModeTag, 0); }));
    manager.CheckNewCameras();
    const std::vector<Reports::Report> seen = reports.Of(guid);
    // On a machine slow enough that connecting took most of the delay, the
    // back may have been reported attached before the pull; it is still
    // reported gone exactly once, last.
    const bool pulledWellBeforeTheDelay = pulledAfter.count() < BackMgr_Loden::kAttachDelayMs - 500.0;
    ASSERT_EQ(seen.size(), pulledWellBeforeTheDelay ? 1u : seen.size());
    ASSERT_GE(seen.size(), 1u);
    ASSERT_LE(seen.size(), 2u);
    EXPECT_FALSE(seen.back().attached);
    if (seen.size() == 2) {
        EXPECT_TRUE(seen.front().attached);
    }

    // The handle names no back any more; neither does an address that never
    // named one.
    int stranger = 0;
    for (void* const h : {handle, static_cast<void*>(&stranger)}) {
        EXPECT_THROW(manager.Disconnect(h), std::invalid_argument);
        EXPECT_THROW(manager.PrepareAcquisition(h), std::invalid_argument);
        std::uint32_t mode = 0;
        EXPECT_EQ(GetData(h, eAcquisitionModeTag, &mode, sizeof mode), eQVP_UnknownTag);
        EXPECT_FALSE(manager.HasData(h, eAcquisitionModeTag, 0));
        std::uint8_t byte = 0;
        EXPECT_EQ(manager.LoadWhiteRef(h, &byte, 1, TKPath()), eQVP_BadParameter);
    }
    EXPECT_THROW(manager.PrepareAcquisition(nullptr), std::invalid_argument);
    try {
        manager.Connect(guid, &table);
        ADD_FAILURE() << "a pulled back connected";
    } catch (const std::invalid_argument& e) {
        char text[80];
        std::snprintf(text, sizeof text, "try to connect unknown back with guid %llx.",
                      static_cast<unsigned long long>(guid));
        EXPECT_STREQ(e.what(), text);
    }
    // A text command for the back that is gone reaches nobody.
    EXPECT_TRUE(TKTsmSendMessage("Loden", std::to_string(guid).c_str()));
}

TEST_F(LodenManager, ABackRemovedDuringACallLivesUntilTheCallReturns)
{
    const std::uint64_t guid = Plug();
    BlockingBody body;
    PluginCallbackIF table{};
    table.HasData = &BlockingBody::HasData;
    table.GetData = [](void*, QVPData*, QVPProgress*, void*) -> TKStatus { return eQVP_UnknownTag; };
    table.context = &body;
    void* const handle = Connect(guid, &table);
    ASSERT_NE(handle, nullptr);

    // The call asks the body, and the back is pulled while it waits there.
    std::thread pull([&] {
        if (body.WaitAsked())
            Pull(guid);
        body.Release();
    });
    QVPData record{eBackHandleShutter, eOpenShutterSubTag, 1, 0, 0, 0, nullptr, 0, {}};
    TKStatus status = -1;
    EXPECT_NO_THROW(status = manager.SetData(handle, &record, nullptr, nullptr));
    pull.join();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reports.Count(guid, false), 1u);
    EXPECT_THROW(manager.Disconnect(handle), std::invalid_argument);
}

TEST_F(LodenManager, ABackPulledDuringACaptureEndsItOnceWithATransferError)
{
    // The program waits long enough for the back to be pulled first.
    const std::uint64_t guid = Plug(Model::L75H, [](SimLodenBack& b) { b.exposure = 100.0; });
    PluginCallbackIF table{};
    void* const handle = Connect(guid, &table);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(manager.PrepareAcquisition(handle), 0);
    UInt32 size = 0;
    ASSERT_EQ(manager.EnableAcquisition(handle, size), 0);
    std::vector<std::uint8_t> buffer(size);
    // Each status with whether the camera core had already heard that the
    // back is gone.
    struct Log {
        const Reports& reports;
        std::uint64_t guid;
        std::mutex lock;
        std::vector<std::uint32_t> statuses;
        bool late = false;
    } log{reports, guid, {}, {}};
    const auto status = [](UInt32 code, UInt32, UInt32, void* user) {
        auto& self = *static_cast<Log*>(user);
        const bool gone = self.reports.Count(self.guid, false) != 0;
        const std::lock_guard<std::mutex> hold(self.lock);
        self.statuses.push_back(code);
        self.late = self.late || gone;
        return false;
    };
    ASSERT_EQ(manager.StartAcquisition(handle, buffer.data(), size, 0, status, &log), 0);
    Pull(guid);
    const auto statuses = [&] {
        const std::lock_guard<std::mutex> hold(log.lock);
        return log.statuses;
    };
    ASSERT_TRUE(WaitUntil([&] { return !statuses().empty(); }));
    // The capture's end is reported first; then the back goes with its
    // handle (an abort meanwhile finds a back that no longer acquires), and
    // nothing more is reported.
    const auto handleRefused = [&] {
        try {
            manager.AbortAcquisition(handle);
        } catch (const std::invalid_argument&) {
            return true;
        } catch (const std::logic_error&) {
        }
        return false;
    };
    EXPECT_TRUE(WaitUntil(handleRefused));
    EXPECT_EQ(statuses(), std::vector<std::uint32_t>({65538}));
    EXPECT_FALSE(log.late);
}

// Backs come and go while another thread, as the camera core would, connects
// each one it finds and asks it for data until its handle is refused; each
// back is pulled while those calls are under way.
TEST_F(LodenManager, BacksPluggedAndPulledWhileAnotherThreadCallsThem)
{
    std::atomic<std::uint64_t> current{0};
    std::atomic<std::uint64_t> connected{0};
    std::atomic<bool> done{false};
    std::atomic<int> answered{0};
    std::thread caller([&] {
        PluginCallbackIF table{};
        void* handle = nullptr;
        while (!done) {
            const std::uint64_t guid = current;
            if (guid != 0 && guid != connected) {
                try {
                    handle = manager.Connect(guid, &table);
                    connected = guid;
                } catch (...) {
                    handle = nullptr;
                }
            }
            if (!handle) {
                std::this_thread::yield();
                continue;
            }
            std::uint32_t mode = 0;
            QVPData record{eAcquisitionModeTag, 0, 1, 0, 0, sizeof mode, &mode, 0, {}};
            try {
                if (manager.HasData(handle, eAcquisitionModeTag, 0) &&
                    manager.GetData(handle, &record, nullptr, nullptr) == 0)
                    ++answered;
                TKType type = 0;
                GetData(handle, ePlugInTypeTag, &type, sizeof type);
            } catch (...) {
                handle = nullptr;
            }
        }
    });
    std::mt19937 random(1234);
    for (int round = 0; round < 8; ++round) {
        const std::uint64_t guid = Plug(round % 2 ? Model::L86H : Model::L75H);
        current = guid;
        EXPECT_TRUE(WaitUntil([&] { return connected == guid; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 20)(random)));
        Pull(guid);
    }
    done = true;
    caller.join();
    EXPECT_GT(answered.load(), 0);
}

TEST_F(LodenManager, TextCommandsSwitchTheDebugChannels)
{
    bool before[4];
    for (unsigned int n = 0; n < 4; ++n)
        before[n] = LodenDebug::On(n);
    const unsigned int context = manager.GetDebugContext();
    ASSERT_NE(context, 0u);

    // Channel 0 ("Allways") cannot be switched off; channels 1 to 3 can.
    struct Row {
        const char* line;
        bool on[3];
    };
    const Row rows[] = {
        {"Debug off", {false, false, false}},
        {"Debug on Back", {false, true, false}},
        {"debug ON 3", {false, true, true}},
        {"DEBUG 'BackMgr' on", {true, true, true}},
        {"Debug off -1", {true, true, true}}, // a channel that does not exist
        {"Debug off Allways", {true, true, true}},
        {"Debug off info", {true, true, false}},
        {"Debug off", {false, false, false}},
        {"Debug on", {true, true, true}},
        {"Nothing off", {true, true, true}},
        {"", {true, true, true}},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(TKTsmSendMessage("Loden", row.line));
        EXPECT_TRUE(LodenDebug::On(LodenDebug::kAllways)) << row.line;
        for (unsigned int n = 1; n < 4; ++n)
            EXPECT_EQ(LodenDebug::On(n), row.on[n - 1]) << row.line << " channel " << n;
    }
    for (unsigned int n = 0; n < 4; ++n)
        SetDebugChannel(context, n, before[n] ? 1 : 0);
}
