// A Loden 75 H back whose bus resets, whose host stalls, and which is then
// pulled, in the middle of a capture: the camera core hears once that the
// capture failed; after the reset and the stall the camera captures again,
// after the pull it goes.
#include "EndToEndSupport.h"

#include "WaitUntil.h"
#include "KeepUpPace.h"

#include <algorithm>
#include <thread>

namespace {

// The back takes its time before the first block of a frame, so the pull
// finds the capture running.
LodenEndToEnd* const gCore =
    LodenEndToEnd::Register(LodenEndToEnd::Model::L75H, [](SimLodenBack& back) { back.exposure = 100.0; });

} // namespace

TEST(LodenEndToEndBusEvents, ABusResetDuringACaptureEndsItOnceAndTheCameraCapturesAgain)
{
    const BackArea area(*gCore, 0, 0, 0, 64, 48);
    gCore->Edit([](SimLodenBack& back) { back.exposure = 0.001; });
    gCore->Sim().UpdateFaults([](SimFaults& f) { f.busResetAfterPackets = 1; });
    CaptureDriver driver(*gCore);
    driver.Enable();
    const CaptureResult reset = driver.Start();
    ASSERT_FALSE(reset.events.empty());
    const std::vector<UInt32> statuses = reset.Statuses();
    EXPECT_EQ(statuses.back(), 65537u) << ::testing::PrintToString(statuses);
    EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(), [](UInt32 s) { return s > 0x10000; }), 1);
    driver.Disable();
    ASSERT_TRUE(WaitUntil([&] {
        try {
            driver.Enable();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }));
    EXPECT_EQ(driver.Start().Statuses(), (std::vector<UInt32>{1, 2, 3, 4, 5}));
    driver.Disable();
    EXPECT_TRUE(gCore->Manager().Removed().empty());
    gCore->Edit([](SimLodenBack& back) { back.exposure = 100.0; });
}

TEST(LodenEndToEndBusEvents, AHostThatStallsDuringATransferLosesThatImageOnceAndCapturesTheNext)
{
    // More packets than the host's receive ring has slots.
    const BackArea area(*gCore, 0, 0, 0, 2496, 2000);
    const auto waiting = [] { return gCore->Read<bool>([](SimLodenBack& back) { return back.ProgramWaiting(); }); };
    const auto sent = [] { return !gCore->Sim().SentFrames().empty(); };
    // The test plays the body: the back waits for its shutter.
    gCore->Edit([](SimLodenBack& back) {
        back.exposure = 0.001;
        back.cameraBody.releases = false;
    });
    CaptureDriver driver(*gCore);
    driver.Enable();
    CaptureResult started = driver.Begin();
    ASSERT_TRUE(WaitUntil(waiting));
    {
        const auto stall = SimBus::Instance().StallReceivers();
        gCore->Edit([](SimLodenBack& back) { back.SetInputLevel(2, SimLodenBack::kHigh); });
        ASSERT_TRUE(WaitUntil([&] { return waiting() || sent(); }));
        gCore->Edit([](SimLodenBack& back) { back.SetInputLevel(2, SimLodenBack::kLow); });
        ASSERT_TRUE(WaitUntil([] { return SimBus::Instance().PacketsLost() > 0; }));
    }
    const CaptureResult lost = driver.Finish(std::move(started));
    const std::vector<UInt32> statuses = lost.Statuses();
    ASSERT_FALSE(statuses.empty());
    EXPECT_GT(statuses.back(), 0x10000u) << ::testing::PrintToString(statuses);
    EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(), [](UInt32 s) { return s > 0x10000; }), 1);

    // The next image, larger than the ring too, at kKeepUpPace.
    gCore->Edit([](SimLodenBack& back) { back.cameraBody.releases = true; });
    const std::uint64_t before = SimBus::Instance().PacketsLost();
    const BusPace real(kKeepUpPace);
    const CaptureResult next = driver.Start();
    EXPECT_EQ(next.Statuses(), (std::vector<UInt32>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(PixelsAreTheFrames(next.buffer, gCore->ReadoutOf(0), driver.LastSentFrame()));
    EXPECT_EQ(SimBus::Instance().PacketsLost(), before);
    driver.Disable();
    EXPECT_TRUE(gCore->Manager().Removed().empty());
    gCore->Edit([](SimLodenBack& back) { back.exposure = 100.0; });
}

TEST(LodenEndToEndBusEvents, AHostThatStallsDuringLiveViewLosesThatFrameOnceAndTheNextFramesAreWhole)
{
    CCCamera& camera = gCore->Camera();
    const TKType mode = camera.GetAcquisitionMode();
    const UInt32 binning = camera.GetBinningFactor();
    camera.SetAcquisitionMode(tk_fourcc("Live"));
    camera.SetBinningFactor(2);
    CaptureDriver driver(*gCore);
    // Live frames larger than the host's receive ring; their readout paces
    // them below the bus's rate, which the host keeps up with unless it is
    // held. The back takes its time before the frame's first block, so the
    // host is held by then.
    EXPECT_GT(driver.Enable(), 4000u * 2048);
    gCore->Edit([](SimLodenBack& back) { back.exposure = 4.0; });
    const std::uint64_t before = SimBus::Instance().PacketsLost();
    CaptureResult started = driver.Begin();
    {
        const auto stall = SimBus::Instance().StallReceivers();
        ASSERT_TRUE(WaitUntil([&] { return SimBus::Instance().PacketsLost() > before; }));
    }
    const std::vector<UInt32> statuses = driver.Finish(std::move(started)).Statuses();
    ASSERT_FALSE(statuses.empty());
    EXPECT_GT(statuses.back(), 0x10000u) << ::testing::PrintToString(statuses);
    EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(), [](UInt32 s) { return s > 0x10000; }), 1);

    gCore->Edit([](SimLodenBack& back) { back.exposure = 0.001; });
    const std::uint64_t lost = SimBus::Instance().PacketsLost();
    for (int k = 0; k < 2; ++k) {
        const CaptureResult frame = driver.Start();
        EXPECT_EQ(frame.Statuses(), (std::vector<UInt32>{5}));
        EXPECT_TRUE(PixelsAreTheFrames(frame.buffer, gCore->ReadoutOf(2), driver.LastSentFrame()));
    }
    EXPECT_EQ(SimBus::Instance().PacketsLost(), lost);
    driver.Disable();
    camera.SetBinningFactor(binning);
    camera.SetAcquisitionMode(mode);
    EXPECT_TRUE(gCore->Manager().Removed().empty());
    gCore->Edit([](SimLodenBack& back) { back.exposure = 100.0; });
}

TEST(LodenEndToEndBusEvents, APullDuringACaptureEndsItWithOneTransferErrorAndRemovesTheCamera)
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
