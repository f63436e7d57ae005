// A Loden 75 H back through the camera core: it attaches after the delay,
// then takes a black reference, a full-frame still and a 4-shot capture.
#include "EndToEndSupport.h"
#include "KeepUpPace.h"


namespace {

using Model = LodenEndToEnd::Model;

LodenEndToEnd* const gCore = LodenEndToEnd::Register(Model::L75H);

const std::vector<UInt32> kStages{1, 2, 3, 4, 5};

SimLodenReadout StillReadout()
{
    return gCore->ReadoutOf(0);
}

SimLodenScene::Shot LastShot()
{
    return gCore->LastShot();
}


} // namespace

TEST(LodenEndToEndStill, TheBackAppearsAsACameraThreeSecondsAfterItIsPlugged)
{
    // The back manager waits three seconds on a monotonic clock: never
    // sooner, and later by as much as the machine's load makes it.
    EXPECT_GE(gCore->AttachTime().count(), 3000);
    EXPECT_EQ(gCore->Manager().New().size(), 1u);
    EXPECT_EQ(gCore->Camera().GetGUID(), gCore->Guid());
    TKString name;
    EXPECT_EQ(gCore->Camera().GetBackName(name), tk_fourcc("lDnB"));
}

TEST(LodenEndToEndStill, AFullFrameStillAndItsBlackReferenceCarryTheBacksFrames)
{
    // Full frames are larger than the host's receive ring.
    const BusPace real(kKeepUpPace);
    CaptureDriver driver(*gCore);
    gCore->Camera().SetIntegrationTime(0.05);
    const std::size_t size = driver.Enable();
    const SimLodenReadout readout = StillReadout();
    ASSERT_EQ(readout.Width(), SimLodenBack::Width(Model::L75H));
    ASSERT_EQ(readout.Height(), SimLodenBack::Height(Model::L75H));
    EXPECT_GE(size, readout.FrameBytes());

    const CaptureResult dark = driver.BlackRef(0.05);
    const SimCamera::SentFrame darkFrame = driver.LastSentFrame();
    const SimLodenScene::Shot darkShot = LastShot();
    const CaptureResult still = driver.Start();
    const SimCamera::SentFrame stillFrame = driver.LastSentFrame();
    const SimLodenScene::Shot stillShot = LastShot();
    driver.Disable();

    EXPECT_EQ(dark.Statuses(), kStages);
    EXPECT_TRUE(InfoTellsTheReadout(dark.Image().imageInfo, readout));
    EXPECT_TRUE(PixelsAreTheFrames(dark.buffer, readout, darkFrame));
    EXPECT_EQ(darkShot.openSeconds, 0.0); // the shutter stayed shut
    EXPECT_NEAR(dark.Image().metaData.integrationTime, darkShot.integrationSeconds, 1e-3);

    EXPECT_EQ(still.Statuses(), kStages);
    for (std::size_t i = 0; i < still.events.size(); ++i) {
        EXPECT_EQ(still.events[i].done, i + 1);
        EXPECT_EQ(still.events[i].total, 5u);
    }
    const CCRawImage& image = still.Image();
    EXPECT_TRUE(InfoTellsTheReadout(image.imageInfo, readout));
    EXPECT_EQ(image.imageInfo.acquisitionMode, tk_fourcc("1Sht"));
    EXPECT_EQ(image.imageInfo.imageType, tk_fourcc("RGGB"));
    EXPECT_EQ(image.imageInfo.bitsPerPixel, SimLodenBack::kSamplingBits);
    EXPECT_TRUE(PixelsAreTheFrames(still.buffer, readout, stillFrame));
    EXPECT_GT(stillShot.openSeconds, 0.0); // the body on the pins opened its shutter
    const CCMetaData& meta = image.metaData;
    EXPECT_EQ(meta.imageSource, tk_fourcc("TETH"));
    EXPECT_EQ(meta.numShots, 1u);
    EXPECT_NEAR(meta.integrationTime, stillShot.integrationSeconds, 1e-3);
    EXPECT_NEAR(meta.temperature, stillShot.temperature, 0.01);
    EXPECT_EQ(meta.asaSensor, 40u);
    // The black reference counted as an image of its own.
    EXPECT_EQ(meta.imageCounter, dark.Image().metaData.imageCounter + 1);
}

TEST(LodenEndToEndStill, AStillAtTheRealPaceTakesItsRowsAndItsBusCycles)
{
    const BusPace real(kKeepUpPace);
    const BackArea area(*gCore, 0, 1200, 3000, 512, 256);
    CaptureDriver driver(*gCore);
    gCore->Camera().SetIntegrationTime(0.02);
    driver.Enable();
    const SimLodenReadout readout = StillReadout();
    ASSERT_EQ(readout.Width(), 512u);
    const double row = gCore->Read<double>([](SimLodenBack& back) { return back.SensorRowSeconds(); });
    const double start = SimBus::Instance().Now();
    const CaptureResult still = driver.Start();
    const double took = SimBus::Instance().Now() - start;
    driver.Disable();

    EXPECT_EQ(still.Statuses(), kStages);
    EXPECT_TRUE(InfoTellsTheReadout(still.Image().imageInfo, readout));
    EXPECT_TRUE(PixelsAreTheFrames(still.buffer, readout, driver.LastSentFrame()));
    // At least the readout of every row, and one bus cycle for each packet.
    const double packets = double(InPackets(readout.FrameBytes()) / gCore->Sim().GetConfig().payload);
    EXPECT_GE(took, readout.Height() * row);
    EXPECT_GE(took, packets * SimBus::kCycleSeconds);
}

TEST(LodenEndToEndStill, FourShotsEachCompleteWithTheFrameOfTheirScannerPosition)
{
    ExpectMultishot(*gCore, tk_fourcc("4Sht"), 4);
}

TEST(LodenEndToEndStill, SixteenShotsAreNotOfferedByThisModel)
{
    EXPECT_ANY_THROW(gCore->Camera().SetAcquisitionMode(tk_fourcc("16St")));
    EXPECT_EQ(gCore->Camera().GetAcquisitionMode(), tk_fourcc("1Sht"));
}
