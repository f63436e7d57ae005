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
        camera = Plug(BackGuid(1));
        Init();
        Connect(BackGuid(1));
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
