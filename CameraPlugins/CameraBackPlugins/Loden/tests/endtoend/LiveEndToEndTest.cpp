// Live view of a Loden 86 H back through the camera core: overview frames
// at a binning, detail frames of a region, and the transfer reopened with
// the new size when either changes while it is open.
#include "EndToEndSupport.h"
#include "KeepUpPace.h"

namespace {

using Model = LodenEndToEnd::Model;

LodenEndToEnd* const gCore = LodenEndToEnd::Register(Model::L86H);

// Overview frames are read from slot 2, detail frames from slot 1.
SimLodenReadout ReadoutOf(std::uint32_t slot)
{
    return gCore->Read<SimLodenReadout>([slot](SimLodenBack& back) { return back.Readout(slot); });
}

std::vector<UInt32> SizeReports(std::size_t before)
{
    std::vector<UInt32> sizes;
    for (const CameraEvent& event : ReadyEventsAfter(gCore->Events(), "ImageBufferSizeChanged", before))
        sizes.push_back(UInt32(event.value));
    return sizes;
}

std::size_t SizeReportCount()
{
    return gCore->Events().Named("ImageBufferSizeChanged").size();
}

// Takes a live frame and checks it against the back's readout of the slot.
void ExpectLiveFrame(CaptureDriver& driver, std::uint32_t slot, TKType mode)
{
    // Overview frames can be larger than the host's receive ring, so they
    // come at kKeepUpPace, which a host on a loaded machine keeps up with.
    const BusPace real(kKeepUpPace);
    const CaptureResult frame = driver.Start();
    // Live programs run their blocks without notifying: the end of the last
    // block completes the frame, once.
    EXPECT_EQ(frame.Statuses(), (std::vector<UInt32>{5}));
    ASSERT_FALSE(frame.events.empty());
    const SimLodenReadout readout = ReadoutOf(slot);
    EXPECT_EQ(frame.Image().imageInfo.acquisitionMode, mode);
    EXPECT_TRUE(InfoTellsTheReadout(frame.Image().imageInfo, readout));
    EXPECT_TRUE(PixelsAreTheFrames(frame.buffer, readout, driver.LastSentFrame()));
}

} // namespace

TEST(LodenEndToEndLive, OverviewFramesFollowTheBinningAndTheTransferReopensWithTheNewSize)
{
    CCCamera& camera = gCore->Camera();
    camera.SetAcquisitionMode(tk_fourcc("Live"));
    camera.SetIntegrationTime(0.01);
    camera.SetBinningFactor(4);
    CaptureDriver driver(*gCore);
    const std::size_t size = driver.Enable();
    EXPECT_EQ(size, InPackets(ReadoutOf(2).FrameBytes()));
    ExpectLiveFrame(driver, 2, tk_fourcc("Live"));
    const std::uint32_t width4 = ReadoutOf(2).Width();

    const std::size_t before = SizeReportCount();
    camera.SetBinningFactor(2);
    const SimLodenReadout binned2 = ReadoutOf(2);
    EXPECT_EQ(binned2.Width(), 2 * width4);
    EXPECT_EQ(SizeReports(before), (std::vector<UInt32>{UInt32(InPackets(binned2.FrameBytes()))}));
    ExpectLiveFrame(driver, 2, tk_fourcc("Live"));
    driver.Disable();
}

TEST(LodenEndToEndLive, DetailFramesShowTheRegionAndARegionChangeReopensTheTransfer)
{
    CCCamera& camera = gCore->Camera();
    camera.SetAcquisitionMode(tk_fourcc("Detl"));
    camera.SetIntegrationTime(0.01);
    camera.SetSensorRegion(CCRect{2900, 1000, 200, 120}); // across the seam of the two halves
    CaptureDriver driver(*gCore);
    driver.Enable();
    ExpectLiveFrame(driver, 1, tk_fourcc("Detl"));
    EXPECT_EQ(ReadoutOf(1).Width(), 200u);

    const std::size_t before = SizeReportCount();
    camera.SetSensorRegion(CCRect{100, 200, 64, 48});
    const SimLodenReadout smaller = ReadoutOf(1);
    EXPECT_EQ(smaller.Width(), 64u);
    EXPECT_EQ(smaller.Height(), 48u);
    EXPECT_EQ(SizeReports(before), (std::vector<UInt32>{UInt32(InPackets(smaller.FrameBytes()))}));
    ExpectLiveFrame(driver, 1, tk_fourcc("Detl"));
    driver.Disable();
}
