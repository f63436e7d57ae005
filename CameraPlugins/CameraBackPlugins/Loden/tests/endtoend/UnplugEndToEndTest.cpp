// A Loden 75 H back pulled from the bus in the middle of a capture: the
// camera core hears once that the capture failed, and the camera goes.
#include "EndToEndSupport.h"

#include "WaitUntil.h"

#include <thread>

namespace {

// The back takes its time before the first block of a frame, so the pull
// finds the capture running.
LodenEndToEnd* const gCore =
    LodenEndToEnd::Register(LodenEndToEnd::Model::L75H, [](SimLodenBack& back) { back.exposure = 100.0; });

} // namespace

TEST(LodenEndToEndUnplug, APullDuringACaptureEndsItWithOneTransferErrorAndRemovesTheCamera)
{
    const BackArea area(*gCore, 0, 0, 0, 64, 48);
    CaptureDriver driver(*gCore);
    driver.Enable();
    CCCameraIF* const camera = &gCore->Camera();
    CaptureResult started = driver.Begin();
    ASSERT_TRUE(WaitUntil([] { return gCore->Sim().GetCounters().frameRequests > 0; }));
    SimBus::Instance().Unplug(gCore->Guid());
    const CaptureResult ended = driver.Finish(std::move(started));
    EXPECT_EQ(ended.Statuses(), (std::vector<UInt32>{65538}));
    ASSERT_TRUE(WaitUntil([] { return !gCore->Manager().Removed().empty(); }));
    EXPECT_EQ(gCore->Manager().Removed().front(), camera);
    driver.CameraGone();
    // Nothing more arrives for the capture that ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadyEventsAfter(gCore->Events(), "ImageReady", ended.before).size(), 1u);
}
