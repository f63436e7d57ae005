// Frames that failed on the way, and the start that follows them on the same
// open transfer with no abort between: it delivers its own frame whole.
#include "IsoCamTestBus.h"

#include <deque>

namespace {

class IsoCamFrameFault : public IsoCamBus {
protected:
    void SetUp() override
    {
        IsoCamBus::SetUp();
        camera = PlugAndConnect(BackGuid(1));
        camera->WithPersonality(
            [](SimPersonality& p) { dynamic_cast<SimBasicBack&>(p).frameBytes = {{0, 20 * 2048}}; });
        fint ms = 40;
        ASSERT_EQ(FireC_InternConfig(BackGuid(1), &ms, 8), FireC_RES_OK);
        size = Open(BackGuid(1), {0}).at(0);
    }
    // Starts one frame of index 0 and waits for its end.
    Event Capture()
    {
        const std::size_t before = events.Of(Event::Frame).size();
        held.push_back({std::vector<fuint8>(size)});
        EXPECT_EQ(Start(BackGuid(1), held.back(), 1), FireC_RES_OK);
        EXPECT_TRUE(events.WaitCount(Event::Frame, before + 1));
        const auto frames = events.Of(Event::Frame);
        return frames.size() > before ? frames.back() : Event(Event::Frame);
    }

    std::shared_ptr<SimCamera> camera;
    fuint size = 0;
    // Buffers stay alive until the library is shut down.
    std::deque<std::vector<std::vector<fuint8>>> held;
};

struct FaultCase {
    const char* name;
    std::function<void(SimFaults&)> fault;
};

} // namespace

TEST_F(IsoCamFrameFault, AFailedFrameLeavesTheNextStartAWholeFrame)
{
    const FaultCase cases[] = {
        {"the back's transfer error", [](SimFaults& f) { f.frameStatus = 7; }},
        {"the back's abort", [](SimFaults& f) { f.frameStatus = 6; }},
        {"a dropped packet", [](SimFaults& f) { f.skipPackets = {4}; }},
        {"a duplicated packet", [](SimFaults& f) { f.duplicatePackets = {4}; }},
        {"a duplicated last packet", [](SimFaults& f) { f.duplicatePackets = {19}; }},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera->UpdateFaults(c.fault);
        const Event failed = Capture();
        EXPECT_NE(failed.status, 5u);
        camera->UpdateFaults([](SimFaults& f) { f = SimFaults(); });
        const Event next = Capture();
        EXPECT_EQ(next.status, 5u);
        ASSERT_FALSE(camera->SentFrames().empty());
        EXPECT_TRUE(next.data == *camera->SentFrames().back().data);
    }
}

TEST_F(IsoCamFrameFault, APacketPastTheLastFrameLeavesADeliveredBufferAlone)
{
    // Packet 18 comes twice, so the frame counts as complete before the back
    // reports it and sends its real last packet: one packet too many.
    camera->UpdateFaults([](SimFaults& f) {
        f.statusBeforeLastPacket = true;
        f.duplicatePackets = {18};
    });
    Capture();
    ASSERT_TRUE(WaitUntil([&] { return !camera->Streaming(); }));
    ASSERT_FALSE(camera->SentFrames().empty());
    const std::vector<fuint8> sent = *camera->SentFrames().back().data;
    camera->UpdateFaults([](SimFaults& f) { f = SimFaults(); });
    const Event next = Capture();
    // The packet too many went nowhere: the first packets of the buffer the
    // back's frame was delivered into are still the frame's.
    const std::vector<fuint8>& buffer = held.front().front();
    EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + 18 * 2048, buffer.begin()));
    EXPECT_EQ(next.status, 5u);
    EXPECT_TRUE(next.data == *camera->SentFrames().back().data);
}

// The client's callback thread is busy while the back reports a frame of an
// acquisition that then ends for the client: a start whose answer was lost,
// or an abort. The reports still queued must not reach the next capture,
// where the old frame's end would pass for the new one's.
TEST_F(IsoCamFrameFault, ReportsOfAnAcquisitionThatEndedForTheClientStayOutOfTheNext)
{
    struct EndCase {
        const char* name;
        std::function<void(SimFaults&)> fault;
        std::function<void(std::vector<std::vector<fuint8>>&)> run;
    };
    const EndCase cases[] = {
        {"a lost start answer", [](SimFaults& f) { f.dropStartAnswers = 1; },
         [this](std::vector<std::vector<fuint8>>& buffers) {
             EXPECT_EQ(Start(BackGuid(1), buffers, 1), FireC_RES_TIMEOUT_ERROR);
         }},
        {"an abort after the frame", [](SimFaults&) {},
         [this](std::vector<std::vector<fuint8>>& buffers) {
             ASSERT_EQ(Start(BackGuid(1), buffers, 1), FireC_RES_OK);
             ASSERT_TRUE(WaitUntil([&] { return !camera->Streaming() && !camera->SentFrames().empty(); }));
             EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);
         }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first report of the frame holds the callback thread until the
        // acquisition has ended for the client.
        std::mutex gateMutex;
        std::condition_variable gateCond;
        bool open = false;
        events.SetHook([&](const Event& e) {
            if (e.kind != Event::Frame || e.status != 2)
                return;
            std::unique_lock<std::mutex> lock(gateMutex);
            gateCond.wait(lock, [&] { return open; });
        });
        camera->UpdateFaults([&](SimFaults& f) {
            c.fault(f);
            f.progressStatuses = {2};
        });
        const std::size_t before = events.Of(Event::Frame).size();
        held.push_back({std::vector<fuint8>(size)});
        c.run(held.back());
        {
            std::lock_guard<std::mutex> lock(gateMutex);
            open = true;
        }
        gateCond.notify_all();
        ASSERT_TRUE(events.WaitCount(Event::Frame, before + 1));
        events.SetHook(nullptr);
        camera->UpdateFaults([](SimFaults& f) { f = SimFaults(); });

        const Event next = Capture();
        EXPECT_EQ(next.status, 5u);
        ASSERT_FALSE(camera->SentFrames().empty());
        EXPECT_TRUE(next.data == *camera->SentFrames().back().data);
        // The held report, then the next capture's end: nothing in between.
        std::vector<fuint> statuses;
        for (const Event& e : events.Of(Event::Frame))
            statuses.push_back(e.status);
        statuses.erase(statuses.begin(), statuses.begin() + std::ptrdiff_t(before));
        EXPECT_EQ(statuses, (std::vector<fuint>{2, 5}));
    }
}
