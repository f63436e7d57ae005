// A Loden 75 H back whose bus resets, or which is pulled and plugged in
// again, in the middle of a frame: the capture ends once; after the reset
// the same camera captures again without being disabled, after the pull
// the camera of the back plugged in again does.
#include "CaptureFaultMatrix.h"

#include "WaitUntil.h"

#include <algorithm>

namespace {

LodenEndToEnd* const gCore = LodenEndToEnd::Register(LodenEndToEnd::Model::L75H);

std::size_t EndCount(const std::vector<UInt32>& statuses)
{
    return std::size_t(std::count_if(statuses.begin(), statuses.end(),
                                     [](UInt32 s) { return s == kCompleted || s > 0x10000; }));
}

} // namespace

TEST(LodenEndToEndBusFaults, ABusResetMidFrameEndsTheCaptureOnceAndTheNextOneArrivesWhole)
{
    // The start may be refused while the host still handles the reset.
    ExpectFaultThenCapture(*gCore, {"ABusResetMidFrame", [](SimFaults& f) { f.busResetAfterPackets = 2; }, kAborted,
                                    {}, {}, {}, true});
}

TEST(LodenEndToEndBusFaults, APullMidFrameEndsTheCaptureOnceAndTheBackPluggedInAgainCaptures)
{
    CCCameraIF* const pulled = &gCore->Camera();
    std::size_t before = 0;
    {
        const BackArea area(*gCore, 0, 0, 0, 64, 48);
        CaptureDriver driver(*gCore);
        driver.Enable();
        gCore->Sim().UpdateFaults([](SimFaults& f) { f.unplugAfterPackets = 2; });
        const CaptureResult ended = driver.Start();
        before = ended.before;
        EXPECT_EQ(EndCount(ended.Statuses()), 1u) << ::testing::PrintToString(ended.Statuses());
        ASSERT_FALSE(ended.events.empty());
        EXPECT_EQ(ended.Statuses().back(), kTransferError);
        ASSERT_TRUE(WaitUntil([] { return !gCore->Manager().Removed().empty(); }));
        EXPECT_EQ(gCore->Manager().Removed().front(), pulled);
        driver.CameraGone();
    }

    gCore->Replug();
    const BackArea area(*gCore, 0, 0, 0, 64, 48);
    CaptureDriver driver(*gCore);
    driver.Enable();
    const CaptureResult next = driver.Start();
    const SimCamera::SentFrame frame = driver.LastSentFrame();
    driver.Disable();
    EXPECT_EQ(next.Statuses(), (std::vector<UInt32>{1, 2, 3, 4, kCompleted}));
    EXPECT_TRUE(PixelsAreTheFrames(next.buffer, gCore->ReadoutOf(0), frame));
    // Nothing more came for the capture that the pull ended.
    std::vector<UInt32> statuses;
    for (const CameraEvent& event : ReadyEventsAfter(gCore->Events(), "ImageReady", before))
        statuses.push_back(event.status);
    EXPECT_EQ(EndCount(statuses), 2u) << ::testing::PrintToString(statuses);
}
