// The frame-feature model's register mapping and accessors on models loaded
// with register tables directly: settings read from the bit layouts, the
// feature values composed from the settings, and how the accessors limit
// requests to what a back accepts.
#include "FrameFeatures.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using FF = FrameFeatureTypes;

struct Register {
    std::uint32_t id;
    std::uint16_t min;
    std::uint16_t max;
    std::uint16_t mask;
    std::uint16_t val;
};

// A writable register of the full 16-bit range.
Register Full(std::uint32_t id, std::uint16_t val = 0)
{
    return Register{id, 0, 0xFFFF, 0xFFFF, val};
}

using Writes = std::vector<std::pair<std::uint32_t, std::uint16_t>>;

// A model whose feature list is a register table, as if read from a back.
class TableModel : public FrameFeatures {
public:
    explicit TableModel(const std::vector<Register>& registers)
    {
        for (const Register& r : registers)
            faets.Append(FrameFeature{{FrameFeatureId(r.id), r.min, r.max, r.mask}, r.val});
        UpdateBinning();
        UpdateSubsampling();
        UpdateData();
    }
    // What a flush would write: the composed values that differ.
    Writes Pending() const
    {
        TKList<FrameFeature> list;
        CollectData(list);
        GetDirtyFrameFeatures(list);
        Writes writes;
        for (std::uint64_t i = 0; i < list.Count(); ++i)
            writes.emplace_back(list.Get(i)->desc.id, list.Get(i)->val);
        return writes;
    }
};

// Events 1, 2, 4, 5 in inputs 1 to 4 of an event block.
constexpr std::uint16_t kEventBlock = 0 | (1 << 4) | (2 << 7) | (4 << 10) | (5 << 13);
// Actions 1, 2, 3, 0, 1, 2 in outputs 1 to 6 of an action block.
constexpr std::uint16_t kActionBlock = 1 | (1 << 4) | (2 << 6) | (3 << 8) | (0 << 10) | (1 << 12) | (2 << 14);
// Frame header, extended header and tail on, source 2, clock 5, one byte
// per pixel, 16-bit swap, reduce type 2.
constexpr std::uint16_t kGeneral1 = (1 << 9) | (1 << 10) | (1 << 12) | (2 << 3) | (5 << 5) | (1 << 2) | (2 << 14);

} // namespace

TEST(LodenFrameFeatureMapping, ModeGeneral1FieldsAreReadOnlyWhereTheBackLetsThemBeWritten)
{
    struct Row {
        const char* name;
        std::vector<Register> registers;
        int hdr, ext, tail;
        std::uint32_t src, clk, swap;
        int reduction;
        std::uint32_t reduce;
    };
    const Row rows[] = {
        {"all fields writable", {Full(0, kGeneral1)}, 1, 1, 1, 2, 5, FF::kSWT_2Byte, 1, FF::kRT_High},
        {"nothing writable", {{0, 0, 0xFFFF, 0, kGeneral1}}, 0, 0, 0, 0, 0, FF::kSWT_Off, 0, 0},
        {"two bytes per pixel", {Full(0, 0x0100)}, 0, 0, 0, 0, 0, FF::kSWT_Off, 0, FF::kRT_Sqrt},
        {"register missing", {}, 0, 0, 0, 0, 0, FF::kSWT_Off, 0, 0},
    };
    for (const Row& row : rows) {
        const TableModel model(row.registers);
        const FF::Data& d = model.GetData();
        EXPECT_EQ(d.bFrmHdr, row.hdr) << row.name;
        EXPECT_EQ(d.bExtFrmHdr, row.ext) << row.name;
        EXPECT_EQ(d.bFrmTail, row.tail) << row.name;
        EXPECT_EQ(d.dataSrc, row.src) << row.name;
        EXPECT_EQ(d.pxlClk, row.clk) << row.name;
        EXPECT_EQ(d.dataSwap, row.swap) << row.name;
        EXPECT_EQ(d.dataReduction.enable, row.reduction) << row.name;
        EXPECT_EQ(d.dataReduction.type, row.reduce) << row.name;
        EXPECT_EQ(model.IsDirty(), 0) << row.name;
    }
    // Straight from the values, the getters see reduction by the bit alone.
    const TableModel twoBytes({Full(0, 0x0100)});
    EXPECT_EQ(twoBytes.IsDataReductionEnabled(0), 0);
    const TableModel without({});
    EXPECT_EQ(without.IsDataReductionEnabled(0), 1);
    EXPECT_EQ(without.GetDataReduction(0).enable, 0);
    EXPECT_EQ(without.GetDataReduction(0).type, FF::kRT_Sqrt);
}

TEST(LodenFrameFeatureMapping, WholeRegistersGiveRegionDelaysPathFormatAndScannerPositions)
{
    const TableModel model({Full(64, 100), Full(65, 600), Full(66, 50), Full(60, 0x2345), Full(61, 0x0001),
                            Full(48, 400), Full(4, 2), Full(6, 1), Full(50, 7), Full(51, 8), Full(46, 9),
                            Full(47, 10)});
    const FF::Data& d = model.GetData();
    EXPECT_EQ(d.region.pos.x, 100);
    EXPECT_EQ(d.region.pos.y, 50);
    EXPECT_EQ(d.region.dim.w, 500);
    EXPECT_EQ(d.region.dim.h, 0) << "no stop register in y";
    EXPECT_EQ(d.delays.delay[FF::kDT_Scanner], 0x12345u);
    EXPECT_EQ(d.delays.delay[FF::kDT_Exposure], 400u) << "the high half missing";
    EXPECT_EQ(d.delays.delay[FF::kDT_Pre], 0u);
    EXPECT_EQ(d.dataPath, FF::kDP_Flash2FireWire);
    EXPECT_EQ(d.dataFmt, FF::kDF_DNG);
    EXPECT_EQ(d.scannerpos[FF::kSP_Act].x, 7);
    EXPECT_EQ(d.scannerpos[FF::kSP_Act].y, 8);
    EXPECT_EQ(d.scannerpos[FF::kSP_Next].x, 9);
    EXPECT_EQ(d.scannerpos[FF::kSP_Next].y, 10);
    EXPECT_EQ(model.GetWidth(0), 500);
    EXPECT_EQ(model.GetHeight(0), 0);
    EXPECT_EQ(model.GetDelays(0).delay[FF::kDT_Scanner], 0x12345u);
    EXPECT_EQ(model.GetDelays(0).delay[FF::kDT_NextScanner], 0u);
}

TEST(LodenFrameFeatureMapping, BinningAndSubsamplingComeFromBinSkipOrModeSubsampling)
{
    struct Row {
        const char* name;
        std::vector<Register> registers;
        FF::Pos binning;
        FF::SubsamplingValue x, y;
        int binX, binY, subsX; // supported
    };
    const Row rows[] = {
        {"binning fields of ModeSubsampling in x only",
         {{1, 0, 0xFFFF, 0xF000, 0x3000}},
         {3, 1},
         {0, FF::kST_Factor2Pattern0011, 1},
         {0, FF::kST_Factor2Pattern0011, 1},
         1, 0, 0},
        {"skip1 of BinSkipX only",
         {{76, 0, 0xFFFF, 0x00F0, 0x0035}},
         {1, 1},
         {0, FF::kST_Factor2Pattern0011, 4},
         {0, FF::kST_Factor2Pattern0011, 1},
         0, 0, 1},
        {"bin1 before bin2 of BinSkipY",
         {{77, 0, 0xFFFF, 0x0F0F, 0x0302}},
         {1, 2},
         {0, FF::kST_Factor2Pattern0011, 1},
         {0, FF::kST_Factor2Pattern0011, 1},
         0, 1, 0},
        {"pattern types and enables of ModeSubsampling",
         {{1, 0, 0xFFFF, 0x00FF, 0x0035}},
         {1, 1},
         {1, FF::kST_Factor2Pattern0101, 0},
         {1, FF::kST_Factor2Pattern1010, 0},
         0, 0, 0},
        {"skip2 of BinSkipX with a read-only enable",
         {{76, 0, 0xFFFF, 0xF000, 0x2000}, {1, 0, 0xFFFF, 0x0000, 0x0001}},
         {1, 1},
         {1, FF::kST_Factor2Pattern0011, 3},
         {0, FF::kST_Factor2Pattern0011, 1},
         0, 0, 1},
    };
    for (const Row& row : rows) {
        const TableModel model(row.registers);
        const FF::Data& d = model.GetData();
        EXPECT_EQ(d.binFac.x, row.binning.x) << row.name;
        EXPECT_EQ(d.binFac.y, row.binning.y) << row.name;
        EXPECT_TRUE(FF::IsEqual(d.subs.x, row.x)) << row.name << ": x " << d.subs.x.enable << "/" << d.subs.x.type
                                                 << "/" << d.subs.x.factor;
        EXPECT_TRUE(FF::IsEqual(d.subs.y, row.y)) << row.name << ": y " << d.subs.y.enable << "/" << d.subs.y.type
                                                 << "/" << d.subs.y.factor;
        EXPECT_EQ(model.IsBinningFactorXSupported(), row.binX) << row.name;
        EXPECT_EQ(model.IsBinningFactorYSupported(), row.binY) << row.name;
        EXPECT_EQ(model.IsSubsamplingFactorXSupported(), row.subsX) << row.name;
    }
}

TEST(LodenFrameFeatureMapping, BlocksAreReadByTheirTypes)
{
    const auto indirect = [](std::uint16_t type, std::uint16_t index, std::uint16_t count) {
        return std::uint16_t(type | (count << 4) | (index << 8));
    };
    const TableModel model({Full(80, kEventBlock), Full(81, kActionBlock), Full(82, indirect(2, 54, 2)),
                            Full(83, indirect(2, 44, 2)), Full(84, indirect(4, 43, 1)), Full(85, 5 | (7 << 8)),
                            Full(86, indirect(6, 47, 1)), Full(87, indirect(6, 48, 2)), Full(88, 3), Full(28, 0x0009),
                            Full(29, 0x001F)});
    const FF::Data& d = model.GetData();
    const std::uint32_t none = 0xFFFFFFFF;
    struct Row {
        std::uint32_t n;
        std::uint32_t type;
        std::vector<std::uint32_t> val;
    };
    const Row rows[] = {
        {0, FF::kBT_WaitForPinEvent, {1, 2, 4, 5, 0, 0}},
        {1, FF::kBT_PinAction, {1, 2, 3, 0, 1, 2}},
        {2, FF::kBT_Delay, {FF::kDT_Pre, 0, 0, 0, 0, 0}},
        {3, FF::kBT_Delay, {none, 0, 0, 0, 0, 0}},
        {4, FF::kBT_StartTimer, {FF::kDT_Flash, 0, 0, 0, 0, 0}},
        {5, FF::kBT_WaitForTimer, {7, 0, 0, 0, 0, 0}},
        {6, FF::kBT_ScannerPos, {FF::kSP_Next, 0, 0, 0, 0, 0}},
        {7, FF::kBT_ScannerPos, {none, 0, 0, 0, 0, 0}},
        {8, FF::kBT_Fixed, {0, 0, 0, 0, 0, 0}},
        {9, FF::kBT_None, {0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(d.blocks[row.n].type, row.type) << "block " << row.n;
        EXPECT_EQ(std::vector<std::uint32_t>(d.blocks[row.n].val, d.blocks[row.n].val + 6), row.val)
            << "block " << row.n;
    }
    EXPECT_EQ(d.blocks[0].enable, 1);
    EXPECT_EQ(d.blocks[3].enable, 1);
    EXPECT_EQ(d.blocks[1].enable, 0);
    EXPECT_EQ(d.blocks[16].enable, 1);
    EXPECT_EQ(d.blocks[0].notify, 0) << "no notify registers";
    EXPECT_EQ(model.GetNumberOfInputPins(0), 4u);
    EXPECT_EQ(model.GetNumberOfOutputPins(1), 6u);
    EXPECT_EQ(model.GetPinEvent(0, 3, 0), 5u);
    EXPECT_EQ(model.GetPinEvent(1, 0, 0), 0xFFFFFFFFu) << "not an event block";
    EXPECT_EQ(model.GetPinAction(1, 2, 1), 3u);
    EXPECT_EQ(model.GetBlockType(21, 0), 0xFFFFFFFFu);
    EXPECT_EQ(model.IsBlockSupported(21), 0);
    EXPECT_EQ(model.IsBlockSupported(8), 1);
}

TEST(LodenFrameFeatureMapping, SettingsAreComposedIntoTheWritableFieldsOnly)
{
    struct Row {
        const char* name;
        std::vector<Register> registers;
        std::function<void(FrameFeatures&)> change;
        Writes expected;
    };
    const Register binSkipBin1{76, 0x0001, 0x0008, 0x000F, 0x0001};
    const Row rows[] = {
        {"frame header on", {Full(0, 0x0144)}, [](FrameFeatures& m) { m.EnableFrameHeader(); }, {{0, 0x0344}}},
        {"automatic swap writes the swap bit 0",
         {Full(0, 0x0144)},
         [](FrameFeatures& m) { m.SetDataSwap(FF::kSWT_Auto); },
         {{0, 0x0140}}},
        {"a read-only swap bit stays",
         {{0, 0, 0xFFFF, 0xFFFB, 0x0144}},
         [](FrameFeatures& m) { m.SetDataSwap(FF::kSWT_Auto); },
         {}},
        {"data reduction on clears two bytes per pixel",
         {Full(0, 0x0144)},
         [](FrameFeatures& m) { m.EnableDataReduction(); },
         {{0, 0x0044}}},
        {"bin1 of BinSkipX", {binSkipBin1}, [](FrameFeatures& m) { m.SetBinningFactorX(2); }, {{76, 0x0002}}},
        {"skip1 alone keeps the binning fields",
         {{76, 0, 0x0070, 0x00F0, 0x0305}},
         [](FrameFeatures& m) { m.SetSubsamplingFactorX(4); },
         {{76, 0x0335}}},
        {"binning and subsampling of ModeSubsampling",
         {Full(1, 0x1100)},
         [](FrameFeatures& m) {
             m.SetBinningFactor(2, 3);
             m.EnableSubsamplingY();
         },
         {{1, 0x2310}}},
        {"a 32-bit delay in two registers",
         {Full(60), Full(61)},
         [](FrameFeatures& m) { m.SetScannerDelay(0x12345); },
         {{60, 0x2345}, {61, 0x0001}}},
        {"notification of block 3 off",
         {Full(83, 3), Full(26, 0x000F)},
         [](FrameFeatures& m) { m.DisableBlockNotification(3); },
         {{26, 0x0007}}},
        {"pin events of block 0, then its enable",
         {Full(80, 0), Full(28, 0)},
         [](FrameFeatures& m) {
             m.SetPinEvent(0, FF::PinEvents{{FF::kPE_LowLevel, FF::kPE_HighLevel, FF::kPE_FallingEdge,
                                             FF::kPE_RisingEdge}},
                           1);
         },
         {{80, kEventBlock}, {28, 0x0001}}},
        {"an output the back lacks keeps its action",
         {{81, 0, 0xFFFF, 0x3FFF, 1}},
         [](FrameFeatures& m) {
             m.SetPinAction(1, 5, FF::kPA_ToggleLevel, 0);
             m.SetPinAction(1, 0, FF::kPA_HighLevel, 0);
         },
         {{81, 0x0021}}},
        {"the sensor region as start and stop",
         {Full(64), Full(65), Full(66), Full(67)},
         [](FrameFeatures& m) { m.SetSensorRegion(10, 20, 300, 400); },
         {{64, 10}, {65, 310}, {66, 20}, {67, 420}}},
        {"path and format",
         {Full(4), Full(6)},
         [](FrameFeatures& m) {
             m.SetDataPath(FF::kDP_Sensor2RAM);
             m.SetDataFormat(FF::kDF_JPGHQ);
         },
         {{4, 3}, {6, 3}}},
        {"the next scanner position, not a read-only current one",
         {Full(46), Full(47), {50, 0, 0x0FFF, 0, 7}, {51, 0, 0x0FFF, 0, 8}},
         [](FrameFeatures& m) {
             m.SetNextScannerPos(5, 6);
             m.SetScannerPos(1, 2);
         },
         {{46, 5}, {47, 6}}},
    };
    for (const Row& row : rows) {
        TableModel model(row.registers);
        row.change(model);
        EXPECT_EQ(model.IsDirty(), 1) << row.name;
        EXPECT_EQ(model.Pending(), row.expected) << row.name;
    }
}

TEST(LodenFrameFeatureAccessors, RequestsAreLimitedToTheRegisters)
{
    TableModel start({{64, 16, 4000, 0xFFFE, 16}, Full(65, 100)});
    EXPECT_EQ(start.SetPosX(1), 16);
    EXPECT_EQ(start.GetPosX(1), 16);
    start.SetPosX(5001);
    EXPECT_EQ(start.GetPosX(1), 4000);
    start.SetPosX(17);
    EXPECT_EQ(start.GetPosX(1), 16) << "the mask drops bit 0";
    EXPECT_EQ(start.GetPosX(0), 16) << "the back's value";

    TableModel width({Full(64), {65, 8, 4000, 0xFFFF, 4000}});
    width.SetPosX(3900);
    width.SetWidth(500);
    EXPECT_EQ(width.GetWidth(1), 100);
    width.SetWidth(2);
    EXPECT_EQ(width.GetWidth(1), 8);
    EXPECT_EQ(width.GetMinWidth(), 8);
    EXPECT_EQ(width.GetMaxWidth(), 4000);

    TableModel region({Full(64), {65, 0, 4000, 0xFFFF, 0}});
    region.SetSensorRegion(0, 0, 5000, 10);
    EXPECT_EQ(region.GetSensorRegion(1).dim.w, 4000);
    EXPECT_EQ(region.GetSensorRegion(1).dim.h, 0) << "no y registers";

    TableModel skip({{76, 0x0000, 0x0070, 0x00F0, 0}});
    skip.SetSubsamplingFactorX(0);
    EXPECT_EQ(skip.GetSubsamplingFactorX(1), 8) << "0 less one wraps, then the skip maximum";
    skip.SetSubsamplingFactorX(3);
    EXPECT_EQ(skip.GetSubsamplingFactorX(1), 3);
    skip.SetSubsamplingFactor(0, 5);
    EXPECT_EQ(skip.GetSubsamplingFactorX(1), 0) << "the pair setter limits the factor itself";
    EXPECT_EQ(skip.GetMinSubsamplingFactorX(), 1);
    EXPECT_EQ(skip.GetMaxSubsamplingFactorX(), 8);

    const TableModel bin2({{76, 0x0100, 0x0400, 0x0F00, 0x0100}});
    EXPECT_EQ(bin2.GetMaxBinningFactorX(), 4);
    EXPECT_EQ(bin2.GetMinBinningFactorX(), 1);
    EXPECT_EQ(bin2.GetMaxBinningFactorY(), 1) << "no binning in y";

    TableModel delays({Full(54), Full(55), {48, 10, 0xFFFF, 0xFFFF, 10}, Full(56), Full(42), Full(43)});
    EXPECT_EQ(delays.SetDelay(FF::DelayType(6), 5), 0u);
    EXPECT_EQ(delays.IsScannerDelaySupported(), 0);
    EXPECT_EQ(delays.IsDelaysSupported(), 1);
    delays.SetDelays(1, 0x20000, 3, 4, 0x50000);
    const FF::Delays set = delays.GetDelays(1);
    EXPECT_EQ(set.delay[FF::kDT_Scanner], 0u);
    EXPECT_EQ(set.delay[FF::kDT_Pre], 0x20000u);
    EXPECT_EQ(set.delay[FF::kDT_Exposure], 10u) << "the low register's minimum; no high register";
    EXPECT_EQ(set.delay[FF::kDT_Post], 4u);
    EXPECT_EQ(set.delay[FF::kDT_Flash], 0x50000u);
    EXPECT_EQ(delays.GetMinExposureDelay(), 10u);
    EXPECT_EQ(delays.GetMaxExposureDelay(), 0xFFFFu);
}

TEST(LodenFrameFeatureAccessors, SettersThatChangeNothingLeaveTheModelClean)
{
    TableModel model({{64, 16, 4000, 0xFFFE, 16}, Full(80, 0x0001), Full(28), Full(83, 0x0000)});
    EXPECT_EQ(model.SetPosX(3), 16) << "clamped back to the present value";
    EXPECT_EQ(model.IsDirty(), 0);
    const FF::PinEvents events{{FF::kPE_LowLevel, FF::kPE_LowLevel, FF::kPE_LowLevel, FF::kPE_LowLevel}};
    const FF::PinEvents rejected = model.SetPinEvent(0, events, 1);
    for (const FF::PinEventType pin : rejected.pin)
        EXPECT_EQ(pin, FF::kPE_None);
    EXPECT_EQ(model.SetPinEvent(0, 0, FF::kPE_LowLevel, 1), 0xFFFFFFFFu) << "block 0 is an action block";
    EXPECT_EQ(model.SetBlockEnabled(21, 1), 0);
    EXPECT_EQ(model.SetDelay(FF::kDT_Pre, 9), 0u) << "no pre-delay registers";
    EXPECT_EQ(model.SetFrameHeaderEnabled(1), 0) << "no ModeGeneral1";
    EXPECT_EQ(model.IsDirty(), 0);
    EXPECT_EQ(model.Pending(), Writes{});

    EXPECT_EQ(model.EnableBlock(3), 0);
    EXPECT_EQ(model.IsDirty(), 1);
    EXPECT_EQ(model.IsBlockEnabled(3, 1), 1);
    EXPECT_EQ(model.IsBlockEnabled(3, 0), 0) << "the back's value until flushed";
}

TEST(LodenFrameFeatureAccessors, ScannerPositionBlocksLimitToTheirValueFeatures)
{
    const std::uint16_t next = std::uint16_t(6 | (2 << 4) | (46 << 8));
    const std::uint16_t empty = std::uint16_t(6 | (2 << 4) | (70 << 8));
    const std::uint16_t act = std::uint16_t(6 | (2 << 4) | (50 << 8));
    TableModel model(
        {Full(85, next), Full(86, empty), Full(87, act), {46, 0, 100, 0xFFFF, 1}, Full(47, 2), Full(28)});
    EXPECT_EQ(model.GetScannerPos(5, 0).x, 1);
    EXPECT_EQ(model.GetScannerPos(5, 0).y, 2);
    const FF::Pos before = model.SetScannerPos(5, FF::Pos{500, 7}, 1);
    EXPECT_EQ(before.x, 1);
    EXPECT_EQ(model.GetNextScannerPos(1).x, 100);
    EXPECT_EQ(model.GetNextScannerPos(1).y, 7);
    EXPECT_EQ(model.IsBlockEnabled(5, 1), 1);
    EXPECT_EQ(model.SetScannerPos(6, FF::Pos{3, 3}, 1).x, 0) << "the block names no scanner register";
    EXPECT_EQ(model.GetScannerPos(6, 0).x, 0);
    EXPECT_EQ(model.SetScannerPos(4, FF::Pos{3, 3}, 1).x, 0) << "no such block";
    EXPECT_EQ(model.SetScannerPos(7, FF::Pos{3, 3}, 1).x, 0) << "its value features are missing";
    EXPECT_EQ(model.IsBlockEnabled(7, 1), 0);
    EXPECT_EQ(model.Pending(), (Writes{{28, 0x0020}, {46, 100}, {47, 7}}));
}

TEST(LodenFrameFeatureAccessors, SetDataAppliesTheFlaggedPartsOnly)
{
    TableModel model({Full(0, 0x0144), Full(64), Full(65, 100), Full(66), Full(67, 100), Full(80, 0), Full(81, 3),
                      Full(28), Full(54), Full(55)});
    FF::Data settings = model.GetData();
    settings.bFrmHdr = 1;
    settings.region = FF::Region{{5, 6}, {50, 60}};
    settings.delays.delay[FF::kDT_Pre] = 0x10002;
    settings.blocks[0].val[0] = FF::kPE_RisingEdge;
    settings.blocks[0].enable = 1;
    settings.blocks[1].enable = 1;
    settings.blocks[1].type = FF::kBT_Fixed;
    FF::DataFlags flags{};
    flags.region = 1;
    flags.blocks[0] = 1;
    flags.blocks[1] = 1;
    flags.delays[FF::kDT_Pre] = 1;
    const FF::Data before = model.SetData(settings, flags);
    EXPECT_EQ(before.region.dim.w, 100);
    EXPECT_EQ(model.GetData().bFrmHdr, 0) << "not flagged";
    EXPECT_EQ(model.Pending(), (Writes{{64, 5}, {65, 55}, {66, 6}, {67, 66}, {54, 2}, {55, 1}, {80, 5 << 4},
                                       {28, 0x0003}}));
}

TEST(LodenFrameFeatureModel, LookupsOfMissingIdsFillTheirRecords)
{
    const TableModel model({{64, 1, 2, 3, 4}});
    FrameFeatures::FrameFeature one{};
    EXPECT_EQ(model.GetFrameFeature(FF::kFF_AoiStartX, one), 1);
    EXPECT_EQ(one.val, 4);
    EXPECT_EQ(one.desc.mask, 3);
    one.val = 9;
    EXPECT_EQ(model.GetFrameFeature(FF::kFF_AoiStopX, one), 0);
    EXPECT_EQ(one.desc.id, 0u);
    EXPECT_EQ(one.desc.max, 0);
    EXPECT_EQ(one.val, 0);

    FrameFeatures::FrameFeature several[2]{};
    several[0].desc.id = FF::kFF_AoiStopX;
    several[1].desc.id = FF::kFF_AoiStartX;
    EXPECT_EQ(model.GetFrameFeatures(several, 2), 1);
    EXPECT_EQ(several[0].desc.id, 0xFFFFFFFFu);
    EXPECT_EQ(several[0].desc.mask, 0xFFFF);
    EXPECT_EQ(several[1].desc.max, 2);
    EXPECT_EQ(model.GetFrameFeatures(nullptr, 1), 0);
}

TEST(LodenFrameFeatureModel, CopiesAndSelfAssignmentKeepTheSettings)
{
    TableModel model({Full(64, 10)});
    model.SetPosX(20);
    FrameFeatures copy(model);
    EXPECT_EQ(copy.GetPosX(1), 20);
    EXPECT_EQ(copy.GetPosX(0), 10);
    EXPECT_EQ(copy.IsDirty(), 1);
    FrameFeatures& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetPosX(1), 20);
    FrameFeatures other;
    other(copy);
    EXPECT_EQ(other.GetPosX(1), 20);
    EXPECT_EQ(other.IsPosXSupported(), 1);
}

TEST(LodenFrameFeatureModel, DebugOutputGoesToTheDebugStream)
{
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    std::FILE* before = FF::SetDebugStream(sink);
    {
        FrameFeatures model(1);
        EXPECT_EQ(model.IsDebugEnabled(), 1);
        EXPECT_EQ(model.DisableDebug(), 1);
        EXPECT_EQ(model.EnableDebug(), 0);
        model.Print("title");
    }
    FF::SetDebugStream(before);
    std::rewind(sink);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, sink))
        text += buffer;
    std::fclose(sink);
    EXPECT_NE(text.find("FrameFeatures::FrameFeatures(int): 0x"), std::string::npos);
    EXPECT_NE(text.find("title: 0x"), std::string::npos);
    EXPECT_NE(text.find("data={"), std::string::npos);
    EXPECT_NE(text.find("FrameFeatures::~FrameFeatures()"), std::string::npos);
}
