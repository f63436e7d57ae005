// The front library as its clients use it: linked, loading the real IsoCam
// beside it, with simulated backs on the simulated bus.
#include "ClientLog.h"
#include "IsoCamX.h"
#include "SimBus.h"
#include "SimCamera.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <thread>

namespace {

// IsoCam's diagnostic lines stay off in tests unless asked for.
const bool gQuiet = [] {
    setenv("ISOCAM_DIAGNOSTICS", "0", 0);
    return true;
}();

// Supported backs (vendor 3910, model 2) and a device of another maker.
fuint64 BackGuid(fuint serial)
{
    return (0xF46ull << 40) | (2ull << 16) | serial;
}
constexpr fuint64 kOtherDevice = (0x44Cull << 40) | (3ull << 16) | 7;

class IsoCamXOnBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimBus::Instance().Reset();
        SimBus::Instance().SetTimeScale(0.01);
    }
    void TearDown() override
    {
        for (void* handle : handles)
            EXPECT_EQ(FireC_Exit(handle), FireC_RES_OK);
        handles.clear();
        SimBus::Instance().Reset();
    }

    std::shared_ptr<SimCamera> Plug(fuint64 guid)
    {
        auto camera = std::make_shared<SimCamera>(guid);
        SimBus::Instance().Plug(camera, true);
        return camera;
    }

    void* Register(Client& client)
    {
        void* handle = nullptr;
        EXPECT_EQ(FireC_Init(&handle, &ClientLog::Callback, &client), FireC_RES_OK);
        if (handle)
            handles.push_back(handle);
        return handle;
    }

    void Unregister(void* handle)
    {
        EXPECT_EQ(FireC_Exit(handle), FireC_RES_OK);
        handles.erase(std::remove(handles.begin(), handles.end(), handle), handles.end());
    }

    // The camera search through the front library: its result and the count.
    static std::pair<FireC_RES, fuint> Search()
    {
        fuint count = 8;
        fuint64 guids[8] = {};
        const FireC_RES result = FireC_FindCameras(0, &count, guids);
        return {result, count};
    }

    // Clients live as long as the fixture: TearDown unregisters them.
    Client& NewClient()
    {
        clients.emplace_back(log);
        return clients.back();
    }

    ClientLog log;
    std::deque<Client> clients;
    std::vector<void*> handles;
};

TEST_F(IsoCamXOnBus, ClientsShareIsoCamUntilTheLastOneLeaves)
{
    Client& a = NewClient();
    Client& b = NewClient();
    void* ha = Register(a);
    void* hb = Register(b);
    auto back = Plug(BackGuid(1));
    ASSERT_TRUE(log.WaitFor(a, FireC_GEN_STATUS_NEW_CAMERA, BackGuid(1)));
    ASSERT_TRUE(log.WaitFor(b, FireC_GEN_STATUS_NEW_CAMERA, BackGuid(1)));
    EXPECT_TRUE(WaitUntil([] { return Search() == std::make_pair(FireC_RES(FireC_RES_OK), fuint(1)); }));

    Unregister(ha);
    const std::size_t seenByA = log.Of(a).size();
    EXPECT_EQ(Search().first, FireC_RES_OK);
    SimBus::Instance().Unplug(BackGuid(1));
    ASSERT_TRUE(log.WaitFor(b, FireC_GEN_STATUS_CAMERA_REMOVED, BackGuid(1)));
    EXPECT_EQ(log.Of(a).size(), seenByA);

    // IsoCam is shut down with the last client, and started anew by the next.
    Unregister(hb);
    EXPECT_EQ(Search().first, FireC_RES_INIT_FAILED);
    Client& c = NewClient();
    Register(c);
    EXPECT_EQ(Search().first, FireC_RES_OK);
    EXPECT_TRUE(log.WaitFor(c, FireC_GEN_STATUS_NEW_DEVICE, SimBus::Instance().AdapterGUID()));
}

TEST_F(IsoCamXOnBus, LateClientLearnsOfTheDevicesAlreadyOnTheBus)
{
    Plug(BackGuid(2));
    Plug(kOtherDevice);
    Client& early = NewClient();
    Register(early);
    ASSERT_TRUE(log.WaitFor(early, FireC_GEN_STATUS_NEW_CAMERA, BackGuid(2)));
    ASSERT_TRUE(log.WaitFor(early, FireC_GEN_STATUS_NEW_DEVICE, kOtherDevice));
    std::vector<fuint64> arrival;
    for (const GeneralEvent& e : log.Of(early))
        if (e.status == FireC_GEN_STATUS_NEW_DEVICE)
            arrival.push_back(e.guid);
    ASSERT_EQ(arrival.size(), 3u); // the host adapter, the back, the other device

    Client& late = NewClient();
    Register(late);
    std::vector<GeneralEvent> expected;
    for (const fuint64 guid : arrival) {
        expected.push_back({&late, FireC_GEN_STATUS_NEW_DEVICE, 3, 1, guid});
        if (guid == BackGuid(2))
            expected.push_back({&late, FireC_GEN_STATUS_NEW_CAMERA, 3, 1, guid});
    }
    auto replay = log.Of(late);
    replay.resize(std::min(replay.size(), expected.size()));
    EXPECT_EQ(replay, expected);
}

TEST_F(IsoCamXOnBus, FramesArriveThroughTheFrontLibrary)
{
    struct FrameLog {
        std::mutex mutex;
        std::vector<std::pair<fuint, std::vector<fuint8>>> frames;
        static void Callback(fuint status, fusrval user, PFireC_BUFFER buffer)
        {
            auto* self = static_cast<FrameLog*>(user);
            std::lock_guard<std::mutex> lock(self->mutex);
            self->frames.emplace_back(status, buffer ? std::vector<fuint8>(buffer->data, buffer->data + buffer->size)
                                                     : std::vector<fuint8>());
        }
    } frames;

    auto back = Plug(BackGuid(3));
    Register(NewClient());
    ASSERT_TRUE(WaitUntil([] { return Search() == std::make_pair(FireC_RES(FireC_RES_OK), fuint(1)); }));
    ASSERT_EQ(FireC_ConnectCamera(BackGuid(3), nullptr, nullptr), FireC_RES_OK);

    FireC_FRAME_SEQUENCE* sequence = FireC_Alloc_FRAME_SEQUENCE(1);
    ASSERT_NE(sequence, nullptr);
    sequence->count = 1;
    sequence->frames[0] = FireC_FRAME_SEQUENCE_ENTRY{0, 0, 0};
    ASSERT_EQ(FireC_OpenFrameTransfer(BackGuid(3), sequence), FireC_RES_OK);
    std::vector<fuint8> buffer(sequence->frames[0].size);
    FireC_Free(sequence);
    ASSERT_FALSE(buffer.empty());

    FireC_BUFFER record{buffer.data(), fuint(buffer.size())};
    FireC_BUFFER* records[1] = {&record};
    FireC_ACQPARA* parameters = FireC_Alloc_ACQPARA(1);
    ASSERT_NE(parameters, nullptr);
    parameters->bufferCount = 1;
    parameters->buffers = records;
    parameters->repeat = 1;
    parameters->frameCount = 0;
    parameters->callback = &FrameLog::Callback;
    parameters->user = &frames;
    EXPECT_EQ(FireC_GetFrameTransferMode(BackGuid(3)), -1);
    ASSERT_EQ(FireC_StartAcquisition(BackGuid(3), parameters), FireC_RES_OK);
    FireC_Free(parameters);

    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(frames.mutex);
        return !frames.frames.empty();
    }));
    const auto sent = back->SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    {
        std::lock_guard<std::mutex> lock(frames.mutex);
        EXPECT_EQ(frames.frames[0].first, 5u);
        EXPECT_TRUE(frames.frames[0].second == *sent[0].data);
    }
    EXPECT_EQ(FireC_AbortAcquisition(BackGuid(3)), FireC_RES_OK);
    EXPECT_EQ(FireC_CloseFrameTransfer(BackGuid(3)), FireC_RES_OK);
    EXPECT_EQ(FireC_DisconnectCamera(BackGuid(3)), FireC_RES_OK);
}

// Clients that register and leave on several threads while backs are
// plugged and pulled. Each registration keeps the events it got, marked as
// replayed when they came on its own thread (during its FireC_Init).
class Churn {
public:
    struct Registration {
        std::thread::id thread;
        std::atomic<bool> exited{false};
        std::atomic<int> lateCalls{0};
        std::mutex mutex;
        std::vector<std::pair<GeneralEvent, bool>> events;

        static void Callback(FireC_GEN_STATUS status, fusrval user, fuint nodes, fuint cameras, fuint64 guid)
        {
            auto* r = static_cast<Registration*>(user);
            if (r->exited)
                ++r->lateCalls;
            std::lock_guard<std::mutex> lock(r->mutex);
            r->events.push_back({GeneralEvent{nullptr, status, nodes, cameras, guid},
                                 std::this_thread::get_id() == r->thread});
        }
    };

    // Runs `clients` threads of `rounds` registrations each until all are done.
    void Run(int clients, int rounds)
    {
        std::atomic<bool> stop{false};
        std::thread plugger([&] { Plugger(stop); });
        std::vector<std::thread> threads;
        for (int t = 0; t < clients; ++t)
            threads.emplace_back([this, t, rounds] { Client(t, rounds); });
        for (auto& thread : threads)
            thread.join();
        stop = true;
        plugger.join();
    }

    std::atomic<int> failedCalls{0};
    std::deque<std::unique_ptr<Registration>> registrations;

private:
    void Plugger(const std::atomic<bool>& stop)
    {
        std::mt19937 random(7);
        std::vector<std::shared_ptr<SimCamera>> backs;
        for (fuint serial = 10; serial < 13; ++serial)
            backs.push_back(std::make_shared<SimCamera>(BackGuid(serial)));
        std::vector<bool> plugged(backs.size(), false);
        while (!stop) {
            const std::size_t i = random() % backs.size();
            if (plugged[i])
                SimBus::Instance().Unplug(BackGuid(fuint(10 + i)));
            else
                SimBus::Instance().Plug(backs[i], true);
            plugged[i] = !plugged[i];
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void Client(int t, int rounds)
    {
        std::mt19937 random(100 + t);
        for (int round = 0; round < rounds; ++round) {
            Registration* r;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                registrations.push_back(std::make_unique<Registration>());
                r = registrations.back().get();
            }
            r->thread = std::this_thread::get_id();
            void* handle = nullptr;
            failedCalls += FireC_Init(&handle, &Registration::Callback, r) != FireC_RES_OK;
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 15));
            fuint count = 4;
            fuint64 guids[4] = {};
            failedCalls += FireC_FindCameras(0, &count, guids) != FireC_RES_OK;
            failedCalls += FireC_Exit(handle) != FireC_RES_OK;
            r->exited = true;
        }
    }

    std::mutex mMutex;
};

// The last client of one moment is often gone before the next registers, so
// IsoCam is shut down and started again and again: every call succeeds and no
// client is called after its FireC_Exit returned.
TEST_F(IsoCamXOnBus, ClientsComingAndGoingStartAndStopIsoCamSafely)
{
    Churn churn;
    churn.Run(4, 12);
    EXPECT_EQ(churn.failedCalls, 0);
    std::size_t events = 0;
    for (const auto& r : churn.registrations) {
        EXPECT_EQ(r->lateCalls, 0);
        std::lock_guard<std::mutex> lock(r->mutex);
        events += r->events.size();
    }
    EXPECT_GT(events, 0u);
    EXPECT_EQ(Search().first, FireC_RES_INIT_FAILED);
}

// With one client registered throughout, every other client gets, after its
// replay, an unbroken run of the events the long-lived client got, in the
// same order.
TEST_F(IsoCamXOnBus, EveryRegisteredClientGetsEachEventOnceInOrder)
{
    Churn::Registration observer;
    observer.thread = std::this_thread::get_id();
    void* handle = nullptr;
    ASSERT_EQ(FireC_Init(&handle, &Churn::Registration::Callback, &observer), FireC_RES_OK);
    Churn churn;
    churn.Run(3, 10);
    ASSERT_EQ(FireC_Exit(handle), FireC_RES_OK);
    EXPECT_EQ(churn.failedCalls, 0);

    std::vector<GeneralEvent> stream;
    for (const auto& [event, replayed] : observer.events) {
        EXPECT_FALSE(replayed);
        stream.push_back(event);
    }
    for (const auto& r : churn.registrations) {
        EXPECT_EQ(r->lateCalls, 0);
        std::lock_guard<std::mutex> lock(r->mutex);
        std::vector<GeneralEvent> fannedOut;
        for (const auto& [event, replayed] : r->events) {
            if (replayed) {
                EXPECT_TRUE(fannedOut.empty()) << "a replayed event after the fan-out began";
                continue;
            }
            fannedOut.push_back(event);
        }
        if (fannedOut.empty())
            continue;
        EXPECT_NE(std::search(stream.begin(), stream.end(), fannedOut.begin(), fannedOut.end()), stream.end())
            << fannedOut.size() << " events out of " << stream.size();
    }
}

// A process whose client never called FireC_Exit still ends cleanly: IsoCam
// is not left running on code that is being unloaded.
void ExitWithAClientRegistered()
{
    SimBus::Instance().Reset();
    SimBus::Instance().SetTimeScale(0.01);
    auto back = std::make_shared<SimCamera>(BackGuid(4));
    SimBus::Instance().Plug(back, true);
    ClientLog log;
    Client client(log);
    void* handle = nullptr;
    if (FireC_Init(&handle, &ClientLog::Callback, &client) != FireC_RES_OK)
        std::exit(2);
    if (!log.WaitFor(client, FireC_GEN_STATUS_NEW_CAMERA, BackGuid(4)))
        std::exit(3);
    std::exit(0);
}

TEST(IsoCamXAtProcessExit, ClientThatNeverLeftDoesNotCrashTheExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithAClientRegistered(), ::testing::ExitedWithCode(0), "");
}

} // namespace
