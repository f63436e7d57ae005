// The sequencer programs as the simulated back's registers hold them after
// the back object wrote them.
#include "BackLodenCommon.h"
#include "BackTestSupport.h"

namespace {

using FF = FrameFeatureTypes;
using Model = SimLodenBack::Model;

constexpr TKType T(const char (&code)[5])
{
    return tk_fourcc(code);
}

// The buffer a frame of this many bytes takes: whole packets of 2048 bytes.
constexpr std::uint64_t Packets(std::uint64_t bytes)
{
    return (bytes + 2047) / 2048 * 2048;
}

// A block's register without its type (the low four bits).
constexpr std::uint8_t Block(int n)
{
    return std::uint8_t(80 + n);
}

class LodenPrograms : public LodenBackObject {
protected:
    bool Enabled(int n, std::uint32_t frame = 0)
    {
        const std::uint16_t word = Register(n < 16 ? FF::kFF_BlockEnable1 : FF::kFF_BlockEnable2, frame);
        return (word >> (n < 16 ? n : n - 16)) & 1;
    }
    bool Notified(int n, std::uint32_t frame = 0)
    {
        const std::uint16_t word = Register(n < 16 ? FF::kFF_BlockNotify1 : FF::kFF_BlockNotify2, frame);
        return (word >> (n < 16 ? n : n - 16)) & 1;
    }
    std::uint16_t Pins(int n, std::uint32_t frame = 0) { return Register(Block(n), frame) & 0xFFF0; }
    std::uint32_t Delay(std::uint8_t low, std::uint32_t frame = 0)
    {
        return Register(low, frame) | (std::uint32_t(Register(std::uint8_t(low + 1), frame)) << 16);
    }

    // Starts a capture of the current mode and waits for its end. A body
    // that is not the simulated back's own plays its pins once the program
    // waits for them.
    void Capture(StatusLog& log, const std::function<void(SimLodenBack&)>& body = {})
    {
        std::vector<std::uint8_t> buffer(4 << 20);
        ASSERT_EQ(back->StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), 0, &StatusLog::Callback, &log),
                  0);
        if (body) {
            ASSERT_TRUE(WaitUntil([&] { return Read<bool>([](LodenTestBack& b) { return b.ProgramWaiting(); }); }));
            Edit(body);
        }
        ASSERT_TRUE(log.WaitForEnd());
    }
};

} // namespace

TEST_F(LodenPrograms, PreparationWritesTheBasePrograms)
{
    ConnectBack();
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    EXPECT_TRUE(Register(FF::kFF_ModeGeneral1, 0) & 0x0200);
    EXPECT_TRUE(Enabled(9) && Notified(9));
    EXPECT_TRUE(Enabled(16) && Notified(16));
    EXPECT_TRUE(Enabled(17) && !Notified(17));
    EXPECT_TRUE(Enabled(18) && Notified(18));
    EXPECT_TRUE(!Enabled(20) && Notified(20));
    EXPECT_EQ(Register(FF::kFF_ActScannerDelayLow), 2000);
    EXPECT_EQ(Delay(FF::kFF_ExposureDelayLow), 4000u);

    // The live frames: one byte a pixel, header, block 20 ends the frame.
    for (std::uint32_t frame : {1u, 2u}) {
        EXPECT_EQ(Register(FF::kFF_ModeGeneral1, frame) & 0x0300, 0x0200) << frame;
        EXPECT_TRUE(Enabled(20, frame) && Notified(20, frame)) << frame;
        EXPECT_TRUE(Enabled(12, frame) && !Enabled(13, frame)) << frame;
    }
    // The overview of a 75H at binning 5, and the detail region.
    EXPECT_EQ(Register(FF::kFF_AoiStartX, 2), 6);
    EXPECT_EQ(Register(FF::kFF_AoiStopX, 2), 4986);
    EXPECT_EQ(Register(FF::kFF_AoiStopY, 2), 6660);
    EXPECT_EQ(Register(FF::kFF_BinSkipX, 2) & 0xFF, 0x41);
    EXPECT_EQ(Register(FF::kFF_BinSkipY, 2) & 0x0F, 5);
    EXPECT_EQ(Delay(FF::kFF_ExposureDelayLow, 2), 800u);
    const PIRect region = GetValue<PIRect>(eSensorRegion);
    EXPECT_EQ(Register(FF::kFF_AoiStartX, 1), region.left);
    EXPECT_EQ(Register(FF::kFF_AoiStopY, 1), region.top + region.height);
    EXPECT_EQ(Register(FF::kFF_BinSkipY, 1) & 0xFF, 0x01);
}

TEST_F(LodenPrograms, OneShotWithABodyThatSaysNothingWaitsForItsPins)
{
    ConnectBack();
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    StatusLog log;
    Capture(log);
    EXPECT_FALSE(Enabled(3));
    EXPECT_EQ(Pins(6), 0x0060); // prepare-acquisition pin 1 high, prepare-release pin 2 low
    EXPECT_TRUE(Enabled(6) && !Notified(6));
    EXPECT_EQ(Pins(7), 0x0280); // start pin 2, rising edge
    EXPECT_TRUE(Enabled(7) && Notified(7));
    EXPECT_TRUE(Enabled(8));
    EXPECT_EQ(Delay(FF::kFF_PreDelayLow), 0u);
    EXPECT_EQ(Pins(10), 0x0200); // flash pin 3 high
    EXPECT_TRUE(Enabled(11));
    EXPECT_EQ(Pins(11), 0x0300); // the end pin from the start pin's edge: both edges once masked
    EXPECT_FALSE(Enabled(12));
    EXPECT_EQ(Pins(13), 0x0100); // flash pin 3 low
    EXPECT_EQ(Pins(15), 0x0010); // prepare-acquisition pin 1 low
    EXPECT_TRUE(Register(FF::kFF_BlockEnable2) & 0x8000);
    EXPECT_FALSE(Register(FF::kFF_ModeGeneral2) & 0x1000);
}

TEST_F(LodenPrograms, OneShotWithABodyThatKeepsItsShutterOpenIsTimed)
{
    host.Has(eBodyFeatureTag, 2);
    ConnectBack();
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    StatusLog log;
    Capture(log);
    EXPECT_FALSE(Enabled(11));
    EXPECT_TRUE(Enabled(12));
    EXPECT_EQ(Delay(FF::kFF_ExposureDelayLow), 4000u);
    EXPECT_EQ(Pins(13), 0x0140); // prepare-release pin 2 low, flash pin 3 low
}

TEST_F(LodenPrograms, BodyPinsAndDelaysShapeTheProgram)
{
    host.Has(T("BOMO"), T("FEMA"));
    host.Answer(T("BOMO"), T("FESA"), PIBackIOPin{4, 4});
    host.Answer(T("BOMO"), T("FFLP"), PIBackIOPin{5, 1});
    host.Answer(T("BODE"), 0, 0.25);
    host.Answer(T("BODE"), 1, 2.0);
    ConnectBack();
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    StatusLog log;
    // This body starts the acquisition with a falling edge on input 4.
    Capture(log, [](SimLodenBack& b) {
        b.SetInputLevel(4, SimLodenBack::kHigh);
        b.SetInputLevel(4, SimLodenBack::kLow);
    });
    EXPECT_EQ(log.Statuses().back(), 5u);
    EXPECT_EQ(Pins(7), 4 << 13);     // falling edge on input 4
    EXPECT_EQ(Pins(11), 7 << 13);    // 3 - 4 as a 16-bit value, masked to the field
    EXPECT_EQ(Pins(10), 1 << 12);    // flash pin 5 low
    EXPECT_EQ(Pins(13), 2 << 12);    // and high again
    EXPECT_EQ(Delay(FF::kFF_PreDelayLow), 1000u);
    EXPECT_EQ(Delay(FF::kFF_PostDelayLow), 8000u);
}

TEST_F(LodenPrograms, AShotOfAFourShotSeriesMovesTheScanner)
{
    ConnectBack();
    std::uint32_t mode = T("4Sht");
    ASSERT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), 0);
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    const Camera::ScannerPair third = *back->GetCamera().GetScannerPositions(4).Get(2);
    std::vector<std::uint8_t> buffer(1 << 20);
    StatusLog log;
    EXPECT_EQ(back->StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), 4, &StatusLog::Callback, &log),
              eQVP_BadParameter);
    ASSERT_EQ(back->StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), 2, &StatusLog::Callback, &log), 0);
    ASSERT_TRUE(log.WaitFor(5));
    EXPECT_EQ(Register(FF::kFF_ActScanPosX), third.positionX);
    EXPECT_EQ(Register(FF::kFF_ActScanPosY), third.positionY);
    EXPECT_TRUE(Enabled(4) && Enabled(5));
    EXPECT_EQ(Register(FF::kFF_ActScannerDelayLow), 2000);
    EXPECT_FALSE(Register(FF::kFF_ModeGeneral2) & 0x1000);
    PIMetaData meta{};
    ASSERT_EQ(Get(eImageMetaDataTag, 0, &meta, sizeof meta), 0);
    EXPECT_EQ(meta.multishotIndex, 2u);
    EXPECT_EQ(meta.numShots, 4u);
    EXPECT_EQ(meta.shotPosition[0], third.column);
    EXPECT_EQ(meta.shotPosition[1], third.row);
}

TEST_F(LodenPrograms, AMultiShotStartWithoutItsPatternIsRefused)
{
    // The back stores no 4-position pattern.
    ConnectBack(Model::L75H, [](LodenTestBack& b) { b.scanner8[0].type = 0; });
    std::uint32_t mode = T("4Sht");
    ASSERT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), 0);
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    const std::uint32_t requests = sim->GetCounters().frameRequests;
    std::vector<std::uint8_t> buffer(1 << 20);
    StatusLog log;
    EXPECT_EQ(back->StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), 0, &StatusLog::Callback, &log),
              eQVP_BadParameter);
    EXPECT_EQ(sim->GetCounters().frameRequests, requests);
    EXPECT_FALSE(back->IsAcquiring());
}

TEST_F(LodenPrograms, BlackReferenceIsATimedDarkExposure)
{
    ConnectBack();
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    std::vector<std::uint8_t> buffer(1 << 20);
    StatusLog log;
    ASSERT_EQ(back->GetBlackRef(buffer.data(), std::uint32_t(buffer.size()), 0.5, &StatusLog::Callback, &log), 0);
    ASSERT_TRUE(log.WaitFor(5));
    EXPECT_EQ(Delay(FF::kFF_ExposureDelayLow), 2000u);
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 15})
        EXPECT_FALSE(Enabled(n)) << n;
    EXPECT_TRUE(Enabled(12) && !Notified(12));
    EXPECT_TRUE(Enabled(9));
    EXPECT_TRUE(back->HasData(eBlackRefInfoTag, 0));
    EXPECT_FALSE(back->HasData(eImageInfoTag, 0));
}

TEST_F(LodenPrograms, ANewIntegrationTimeRewritesTheProgramOnlyForBodiesThatNeedTheTime)
{
    ConnectBack();
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    double seconds = 20.0;
    ASSERT_EQ(Set(eIntegrationTimeTag, eValueSubTag, &seconds, sizeof seconds), 0);
    EXPECT_EQ(Delay(FF::kFF_ExposureDelayLow), 4000u); // waits for the next start
    host.Has(eBodyFeatureTag, 3);
    ASSERT_EQ(Set(eIntegrationTimeTag, eValueSubTag, &seconds, sizeof seconds), 0);
    EXPECT_EQ(Register(FF::kFF_ExposureDelayLow), 14464);
    EXPECT_EQ(Register(FF::kFF_ExposureDelayHigh), 1);
    EXPECT_EQ(Set(eIntegrationTimeTag, eValueSubTag, &seconds, 4), eQVP_InvalidSize);
}

TEST_F(LodenPrograms, OverviewBinningOnASeventyFive)
{
    ConnectBack();
    std::uint32_t factor = 4;
    ASSERT_EQ(Set(eBinningFactor, 0, &factor, sizeof factor), 0);
    EXPECT_EQ(Register(FF::kFF_AoiStartX, 2), 0);
    EXPECT_EQ(Register(FF::kFF_AoiStopX, 2), 4992);
    EXPECT_EQ(Register(FF::kFF_AoiStopY, 2), 6664);
    EXPECT_EQ(Register(FF::kFF_BinSkipX, 2) & 0xFF, 0x31);
    EXPECT_EQ(Register(FF::kFF_BinSkipY, 2) & 0x0F, 4);
    EXPECT_EQ(Delay(FF::kFF_ExposureDelayLow, 2), 1000u);
    EXPECT_EQ(GetValue<std::uint32_t>(eBinningFactor), 4u);
}

TEST_F(LodenPrograms, ABinningOrRegionChangeWhileEnabledReopensTheTransferForANewSize)
{
    ConnectBack();
    std::uint32_t mode = T("Live");
    ASSERT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), 0);
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    UInt32 size = 0;
    ASSERT_EQ(back->EnableAcquisition(size), 0);
    EXPECT_EQ(size, Packets(996u * 1332 + 72));
    host.Forget();
    std::uint32_t factor = 3;
    ASSERT_EQ(Set(eBinningFactor, 0, &factor, sizeof factor), 0);
    ASSERT_EQ(host.Count("ImageBufferSizeChanged"), 1u);
    EXPECT_EQ(host.Named("ImageBufferSizeChanged")[0].value, back->GetMinimumSize());
    EXPECT_EQ(back->GetMinimumSize(), Packets(1664u * 2222 + 72));
    ASSERT_EQ(Set(eBinningFactor, 0, &factor, sizeof factor), 0);
    EXPECT_EQ(host.Count("ImageBufferSizeChanged"), 1u);

    // The detail frame: the same region reopens nothing, a moved one does.
    mode = T("Detl");
    ASSERT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), 0);
    const PIRect region = GetValue<PIRect>(eSensorRegion);
    EXPECT_EQ(back->GetMinimumSize(), Packets(std::uint64_t(region.width) * region.height + 72));
    host.Forget();
    PIRect same = region;
    ASSERT_EQ(Set(eSensorRegion, 0, &same, sizeof same), 0);
    EXPECT_EQ(host.Count("ImageBufferSizeChanged"), 0u);
    PIRect moved{101, 51, 301, 201};
    ASSERT_EQ(Set(eSensorRegion, 0, &moved, sizeof moved), 0);
    const PIRect stored = GetValue<PIRect>(eSensorRegion);
    EXPECT_EQ(std::vector<std::uint32_t>({stored.left, stored.top, stored.width, stored.height}),
              std::vector<std::uint32_t>({100, 50, 300, 200}));
    ASSERT_EQ(host.Count("ImageBufferSizeChanged"), 1u);
    EXPECT_EQ(back->GetMinimumSize(), Packets(300u * 200 + 72));
    PIImageInfo info{};
    ASSERT_EQ(Get(eImageInfoForAcquisitionModeTag, T("Detl"), &info, sizeof info), 0);
    EXPECT_EQ(std::vector<std::uint32_t>({info.dimX, info.dimY, info.posX, info.posY}),
              std::vector<std::uint32_t>({300, 200, 100, 50}));
    EXPECT_EQ(back->DisableAcquisition(), 0);
}

TEST_F(LodenPrograms, AnOverviewFrameDrivesTheBodysLCShutter)
{
    host.Has(eLCShutterTag, eFeatureSubTag);
    host.Answer(eLCShutterTag, eValueSubTag, std::uint8_t(1));
    host.Has(T("ELCS"), eFeatureSubTag);
    ConnectBack();
    std::uint32_t mode = T("Live");
    ASSERT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), 0);
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    StatusLog log;
    Capture(log);
    EXPECT_EQ(Pins(6, 2), 2 << 8);  // LC-shutter pin 3 high
    EXPECT_EQ(Pins(13, 2), 1 << 8); // and low
    EXPECT_TRUE(Enabled(6, 2) && Enabled(13, 2) && Enabled(14, 2) && Enabled(8, 2));
    EXPECT_EQ(Delay(FF::kFF_PostDelayLow, 2), 40u);
    EXPECT_EQ(Delay(FF::kFF_PreDelayLow, 2), 4u);
    EXPECT_FALSE(Enabled(19, 2) || Notified(19, 2));
    const auto sets = host.Named("SetData");
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back().tag, T("ELCS"));
    EXPECT_EQ(sets.back().bytes, std::vector<std::uint8_t>({1}));
}
