// The frame-feature model on the simulated Loden back: its registers read
// into settings, changed settings written back in chunks with their modes,
// failed writes, the description cache, backs listing too many features,
// and values the back keeps in bits the host may not write.
#include "FrameFeatures.h"
#include "LodenBackFixture.h"

#include <algorithm>

namespace {

using FF = FrameFeatureTypes;
using Values = std::vector<std::pair<std::uint8_t, std::uint16_t>>;

void IgnoreDevice(FireC_DEV_STATUS, fusrval, PFireC_MSG) {}

SimFrameFeatures::Feature Register(std::uint8_t id, std::uint16_t min, std::uint16_t max, std::uint16_t mask,
                                   std::uint16_t value)
{
    SimFrameFeatures::Feature feature;
    feature.id = id;
    feature.min = min;
    feature.max = max;
    feature.mask = mask;
    feature.value[0] = feature.value[1] = feature.value[2] = value;
    return feature;
}

// Every binning and skipping field of the simulated Loden back is
// writable; a back driven through the model offers one way to bin and
// skip: bin1 and skip1 of its BinSkip registers, ModeSubsampling read-only.
void OneWayToBinAndSkip(SimLodenBack& b)
{
    for (const std::uint8_t id : {std::uint8_t(76), std::uint8_t(77)}) {
        SimFrameFeatures::Feature feature = *b.features.Find(id);
        feature.mask = 0x00FF;
        b.features.Add(feature);
    }
    SimFrameFeatures::Feature subsampling = *b.features.Find(1);
    subsampling.mask = 0;
    b.features.Add(subsampling);
}

class LodenFrameFeatureBack : public LodenBack {
protected:
    // Plugs a Loden back with one way to bin and skip, changed first, and
    // opens IsoCam's connection to it; the model's description cache starts
    // from the back as plugged.
    void Attach(const std::function<void(SimLodenBack&)>& change = {})
    {
        Plug(SimLodenBack::Model::L75H, [&change](SimLodenBack& b) {
            OneWayToBinAndSkip(b);
            if (change)
                change(b);
        });
        ASSERT_EQ(FireC_ConnectCamera(guid, &IgnoreDevice, nullptr), FireC_RES_OK);
        connected = true;
        FrameFeatures::UpdateDescriptions(guid, 1);
    }
    void TearDown() override
    {
        if (connected)
            FireC_DisconnectCamera(guid);
        LodenBack::TearDown();
    }
    std::vector<SimFrameFeatures::Write> Writes()
    {
        std::vector<SimFrameFeatures::Write> writes;
        Edit([&writes](SimLodenBack& b) { writes = b.features.Writes(); });
        return writes;
    }
    std::uint16_t BackValue(std::uint8_t id, std::uint32_t frame)
    {
        std::uint16_t value = 0;
        Edit([&](SimLodenBack& b) { value = b.features.Find(id)->value[frame]; });
        return value;
    }
    void ChangeRegister(std::uint8_t id, const std::function<void(SimFrameFeatures::Feature&)>& change)
    {
        Edit([&](SimLodenBack& b) {
            SimFrameFeatures::Feature feature = *b.features.Find(id);
            change(feature);
            b.features.Add(feature);
        });
    }

    bool connected = false;
};

} // namespace

TEST_F(LodenFrameFeatureBack, TheLodenRegistersReadIntoSettingsAndChangesTravelBack)
{
    Attach();
    const std::uint16_t width = std::uint16_t(SimLodenBack::Width(SimLodenBack::Model::L75H));
    const std::uint16_t height = std::uint16_t(SimLodenBack::Height(SimLodenBack::Model::L75H));
    FrameFeatures model(guid, 2);
    const FF::Data& d = model.GetData();
    // ModeGeneral1 0x0144: two bytes per pixel at 24576 kHz, 16-bit swap, no header.
    EXPECT_EQ(d.dataSwap, FF::kSWT_2Byte);
    EXPECT_EQ(d.pxlClk, FF::kPC_24576kHz);
    EXPECT_EQ(d.dataReduction.enable, 0);
    EXPECT_EQ(d.bFrmHdr, 0);
    EXPECT_EQ(d.region.pos.x, 0);
    EXPECT_EQ(d.region.dim.w, width);
    EXPECT_EQ(d.region.dim.h, height);
    EXPECT_EQ(d.binFac.x, 1);
    EXPECT_EQ(d.subs.x.factor, 1);
    EXPECT_EQ(d.delays.delay[FF::kDT_Exposure], 400u);
    // The block types are the low nibble of the back's block registers.
    for (std::uint32_t n = 0; n < FF::kBlocks; ++n)
        EXPECT_EQ(d.blocks[n].type, FF::BlockType(BackValue(std::uint8_t(80 + n), 2) & 0xF)) << "block " << n;
    EXPECT_EQ(model.GetMaxWidth(), width);
    EXPECT_EQ(model.IsScannerPosSupported(), 1);

    model.EnableFrameHeader();
    model.SetSensorRegion(36, 18, 720, 360);
    model.SetExposureDelay(0x30001);
    model.SetNextScannerPos(12, 34);
    model.SetScannerPos(1, 1);
    model.EnableBlock(3);
    ASSERT_EQ(model.Flush(0), FireC_RES_OK);
    EXPECT_EQ(model.IsDirty(), 0);
    const auto writes = Writes();
    // Twelve values: a chunk of eleven, then the last in the caller's mode.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].frame, 2);
    EXPECT_EQ(writes[0].mode, 1);
    EXPECT_EQ(writes[0].values, (Values{{0, 0x0344}, {64, 36}, {65, 756}, {66, 18}, {67, 378}, {48, 1}, {49, 3},
                                        {28, 0x0008}, {50, 1}, {51, 1}, {46, 12}}));
    EXPECT_EQ(writes[1].frame, 2);
    EXPECT_EQ(writes[1].mode, 0);
    EXPECT_EQ(writes[1].values, (Values{{47, 34}}));
    EXPECT_EQ(BackValue(65, 2), 756);
    EXPECT_EQ(BackValue(65, 0), width) << "other frame slots keep their values";

    // A new model of the slot reads the same settings back.
    const FrameFeatures again(guid, 2);
    EXPECT_EQ(again.GetSensorRegion(0).dim.w, 720);
    EXPECT_EQ(again.GetExposureDelay(0), 0x30001u);
    EXPECT_EQ(again.GetNextScannerPos(0).y, 34);
    EXPECT_EQ(again.IsBlockEnabled(3, 0), 1);
    EXPECT_EQ(again.IsFrameHeaderEnabled(0), 1);
}

TEST_F(LodenFrameFeatureBack, ManyChangesGoInChunksOfElevenAndOnlyTheLastInTheCallersMode)
{
    Attach();
    FrameFeatures model(guid, 0);
    EXPECT_EQ(model.Flush(3), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(model.Flush(0), FireC_RES_OK) << "nothing changed";
    EXPECT_TRUE(Writes().empty());

    model.SetSensorRegion(2, 2, 100, 100);
    for (const FF::DelayType t : {FF::kDT_Scanner, FF::kDT_Pre, FF::kDT_Exposure, FF::kDT_Post})
        model.SetDelay(t, 0x10001);
    EXPECT_EQ(model.Flush(3), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(model.IsDirty(), 1);
    ASSERT_EQ(model.Flush(2), FireC_RES_OK);
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].values.size(), 11u);
    EXPECT_EQ(writes[0].mode, 1);
    EXPECT_EQ(writes[1].values, (Values{{57, 1}}));
    EXPECT_EQ(writes[1].mode, 2);
}

TEST_F(LodenFrameFeatureBack, AFailedChunkLeavesTheModelChangedAndOnlyItIsSentAgain)
{
    Attach();
    FrameFeatures model(guid, 0);
    model.SetSensorRegion(2, 2, 100, 100);
    for (const FF::DelayType t : {FF::kDT_Scanner, FF::kDT_Pre, FF::kDT_Exposure, FF::kDT_Post})
        model.SetDelay(t, 0x10001);
    // The back now refuses the twelfth value.
    ChangeRegister(57, [](SimFrameFeatures::Feature& f) { f.max = 0; });
    EXPECT_EQ(model.Flush(0), FireC_RES_FRAME_FEATURE_PARAM_MAX);
    EXPECT_EQ(model.IsDirty(), 1);
    ASSERT_EQ(Writes().size(), 1u);

    ChangeRegister(57, [](SimFrameFeatures::Feature& f) { f.max = 0xFFFF; });
    ASSERT_EQ(model.Flush(0), FireC_RES_OK);
    EXPECT_EQ(model.IsDirty(), 0);
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].values, (Values{{57, 1}}));
    EXPECT_EQ(writes[1].mode, 0);
}

TEST_F(LodenFrameFeatureBack, BitsTheHostMayNotWriteAreKeptAcrossFlushes)
{
    // An action block whose type bits the back keeps to itself.
    Attach([](SimLodenBack& b) { b.features.Add(Register(84, 0, 0xFFFF, 0xFFF0, 0x0001)); });
    FrameFeatures model(guid, 0);
    ASSERT_EQ(model.GetBlockType(4, 0), FF::kBT_PinAction);
    model.SetPinAction(4, 0, FF::kPA_HighLevel, 0);
    ASSERT_EQ(model.Flush(0), FireC_RES_OK);
    model.SetPinAction(4, 1, FF::kPA_LowLevel, 0);
    ASSERT_EQ(model.Flush(0), FireC_RES_OK) << "the second write keeps the block's type";
    EXPECT_EQ(BackValue(84, 0), 0x0001 | (2 << 4) | (1 << 6));
}

TEST_F(LodenFrameFeatureBack, DescriptionsAreAskedOncePerCameraUntilRefreshed)
{
    Attach();
    const FrameFeatures first(guid, 0);
    EXPECT_EQ(first.GetMaxPosX(), SimLodenBack::Width(SimLodenBack::Model::L75H));
    ChangeRegister(64, [](SimFrameFeatures::Feature& f) { f.max = 100; });
    const FrameFeatures second(guid, 1);
    EXPECT_EQ(second.GetMaxPosX(), first.GetMaxPosX()) << "the cached description";
    FrameFeatures::Description description{};
    ASSERT_TRUE(FrameFeatures::FindDescription(guid, FF::kFF_AoiStartX, description));

    ASSERT_EQ(FrameFeatures::UpdateDescriptions(guid, 1), FireC_RES_OK);
    const FrameFeatures third(guid, 1);
    EXPECT_EQ(third.GetMaxPosX(), 100);
    TKList<FrameFeatures::Description> all;
    ASSERT_TRUE(FrameFeatures::FindDescriptions(guid, all));
    Edit([&all](SimLodenBack& b) { EXPECT_EQ(all.Count(), b.features.All().size()); });
}

TEST_F(LodenFrameFeatureBack, ABackListingMoreThanSixtyFeaturesIsRefusedUntilItListsFewer)
{
    // The Loden back's registers and as many more as make 61.
    std::uint8_t lastId = 100;
    Attach([&lastId](SimLodenBack& b) {
        while (b.features.All().size() < 61) {
            ++lastId;
            b.features.Add(Register(lastId, 0, 0xFFFF, 0xFFFF, lastId));
        }
    });
    ASSERT_GT(lastId, 101) << "the sixtieth feature is one of ours";
    std::size_t listed = 0;
    Edit([&listed](SimLodenBack& b) { listed = b.features.All().size(); });
    ASSERT_EQ(listed, 61u);
    EXPECT_EQ(FrameFeatures::UpdateDescriptions(guid, 1), FireC_RES_FAILED);
    TKList<FrameFeatures::Description> none;
    EXPECT_FALSE(FrameFeatures::FindDescriptions(guid, none));
    FrameFeatures model(guid, 0);
    EXPECT_EQ(model.Update(), FireC_RES_FAILED);
    EXPECT_EQ(model.IsPosXSupported(), 0);

    // With 60 the back is asked again and every feature comes with its limits.
    Edit([](SimLodenBack& b) {
        std::vector<SimFrameFeatures::Feature> kept(b.features.All().begin(), b.features.All().end() - 1);
        b.features.Clear();
        for (const auto& f : kept)
            b.features.Add(f);
    });
    ASSERT_EQ(model.Update(), FireC_RES_OK);
    TKList<FrameFeatures::Description> all;
    ASSERT_TRUE(FrameFeatures::FindDescriptions(guid, all));
    ASSERT_EQ(all.Count(), 60u);
    const FrameFeatures::Description& last = *all.Get(59);
    const std::uint8_t sixtieth = std::uint8_t(lastId - 1);
    EXPECT_EQ(last.id, sixtieth);
    EXPECT_EQ(last.max, 0xFFFF);
    FrameFeatures::FrameFeature feature{};
    ASSERT_EQ(model.GetFrameFeature(FF::FrameFeatureId(sixtieth), feature), 1);
    EXPECT_EQ(feature.val, sixtieth) << "values of the second query chunk";
}

TEST_F(LodenFrameFeatureBack, AModelMadeWithSettingsAppliesThemOnTopOfTheBacks)
{
    Attach();
    FF::Data settings{};
    settings.region = FF::Region{{10, 10}, {200, 100}};
    settings.bFrmHdr = 1;
    FF::DataFlags flags{};
    flags.region = 1;
    FrameFeatures model(guid, 1, settings, flags);
    EXPECT_EQ(model.IsDirty(), 1);
    EXPECT_EQ(model.GetSensorRegion(1).dim.w, 200);
    EXPECT_EQ(model.IsFrameHeaderEnabled(1), 0);
    ASSERT_EQ(model.Flush(0), FireC_RES_OK);
    EXPECT_EQ(BackValue(65, 1), 210);
}
