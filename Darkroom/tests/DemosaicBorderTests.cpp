#include "BVAlgorithmen0.h"
#include "DemosaicBorderTiles.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using darkroom_test::Plane;
using darkroom_test::Planes;
using darkroom_test::RegionOf;

namespace {

constexpr int kMaxGrey = 16383;
constexpr int kFast = 2018;
// Border width of the fast variant.
constexpr int kFastBorder = 6;

std::unique_ptr<HalmoInterpolationsInterface1> NewInterface()
{
    return std::unique_ptr<HalmoInterpolationsInterface1>(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(kMaxGrey)));
}

int Demosaic(HalmoInterpolationsInterface1& interface, int id, CBereich_Offset& region, Plane& raw, Planes& out)
{
    return interface.BayermaskenInterpolation(id, &region, raw.view(), out.red.view(), out.green.view(),
                                              out.blue.view());
}

// Writes block 2000 with the sieve switch and the border mode.
void SetDemosaicBlock(HalmoInterpolationsInterface1& interface, int sieve, int borderMode)
{
    int ints[9] = {sieve, 0, 0, 0, 2, 8, 100, 1, borderMode};
    double doubles[1] = {};
    interface.SetParameter(2000, ints, doubles);
}

// The step numbers and names ("Linker Rand" of "Linker Rand : 1 2 3 4").
std::vector<std::pair<int, std::string>> Steps(const CTimeTable& table)
{
    std::vector<std::pair<int, std::string>> steps;
    for (int i = 0; i < table.Count; ++i) {
        const std::string label = table.Labels[i];
        steps.emplace_back(table.Steps[i], label.substr(0, label.find(" :")));
    }
    return steps;
}

std::string Label(const CTimeTable& table, int index)
{
    return table.Labels[index];
}

TEST(DemosaicWithBorder, FrameEqualsStitchedSixteenTiles)
{
    // Uneven tile sizes, every red offset.
    const int rows = 98;
    const int columns = 134;
    const std::vector<int> rowCuts = {0, 24, 49, 73, rows};
    const std::vector<int> columnCuts = {0, 33, 67, 100, columns};
    for (int redOffset = 0; redOffset < 4; ++redOffset) {
        Plane raw(rows, columns);
        raw.randomise(static_cast<std::uint32_t>(redOffset), kMaxGrey);
        auto interface = NewInterface();
        CBereich_Offset frame = RegionOf(0, 0, rows - 1, columns - 1, redOffset);
        Planes whole(rows, columns);
        ASSERT_EQ(Demosaic(*interface, kFast, frame, raw, whole), 0);

        const Planes stitched = darkroom_test::StitchTiles(
            rowCuts, columnCuts, redOffset,
            [&](CBereich_Offset& tile, Planes& out) { return Demosaic(*interface, kFast, tile, raw, out); });
        EXPECT_EQ(stitched.red.pixels(), whole.red.pixels()) << redOffset;
        EXPECT_EQ(stitched.green.pixels(), whole.green.pixels()) << redOffset;
        EXPECT_EQ(stitched.blue.pixels(), whole.blue.pixels()) << redOffset;
    }
}

class BorderModes : public ::testing::Test
{
protected:
    static constexpr int kRows = 40;
    static constexpr int kColumns = 52;

    BorderModes() : raw(kRows, kColumns), region(RegionOf(3, 5, 3 + kRows / 2, 5 + kColumns / 2, 1))
    {
        raw.randomise(21, kMaxGrey);
    }

    Planes Run(int mode)
    {
        SetDemosaicBlock(*interface, 0, mode);
        Planes out(OutRows(), OutColumns(), 7777);
        EXPECT_EQ(Demosaic(*interface, kFast, region, raw, out), 0) << mode;
        return out;
    }
    int OutRows() const { return region.LastRow - region.FirstRow + 1; }
    int OutColumns() const { return region.LastColumn - region.FirstColumn + 1; }
    bool InCore(int r, int c) const
    {
        return r >= kFastBorder && r < OutRows() - kFastBorder && c >= kFastBorder && c < OutColumns() - kFastBorder;
    }

    std::unique_ptr<HalmoInterpolationsInterface1> interface = NewInterface();
    Plane raw;
    CBereich_Offset region;
};

TEST_F(BorderModes, ZeroModeClearsEverythingOutsideTheCore)
{
    const Planes all = Run(1);
    const Planes zero = Run(0);
    for (int r = 0; r < OutRows(); ++r)
        for (int c = 0; c < OutColumns(); ++c)
            for (const auto& [z, a] : {std::pair{&zero.red, &all.red}, std::pair{&zero.green, &all.green},
                                       std::pair{&zero.blue, &all.blue}})
                ASSERT_EQ(z->at(r, c), InCore(r, c) ? a->at(r, c) : 0) << r << " " << c;
    const std::vector<std::pair<int, std::string>> expected = {{0, "Start"}, {1, "Kernbereich"}};
    EXPECT_EQ(Steps(*interface->SchrittTabelle), expected);
}

TEST_F(BorderModes, AllStripesRunLeftRightTopBottom)
{
    const Planes out = Run(1);
    const std::vector<std::pair<int, std::string>> expected = {{0, "Start"},       {1, "Kernbereich"},
                                                               {2, "Linker Rand"}, {3, "Rechter Rand"},
                                                               {4, "Oberer Rand"}, {5, "Unterer Rand"}};
    EXPECT_EQ(Steps(*interface->SchrittTabelle), expected);
    const CTimeTable& steps = *interface->SchrittTabelle;
    EXPECT_EQ(Label(steps, 0), "Start : 21 27 0 0");
    // The bottom stripe: its rows are the border and two margins of twice the
    // border plus 2, its columns the region's and two margins.
    const int margin = 2 * kFastBorder + 2;
    EXPECT_EQ(interface->RandZeilen, kFastBorder + 2 * margin);
    EXPECT_EQ(interface->RandSpalten, OutColumns() + 2 * margin);
    EXPECT_EQ(Label(steps, 5).rfind("Unterer Rand : " + std::to_string(kFastBorder + 2 * margin) + " " +
                                        std::to_string(OutColumns() + 2 * margin) + " ",
                                    0),
              0u);
    for (const Plane* plane : {&out.red, &out.green, &out.blue})
        for (unsigned short v : plane->pixels())
            ASSERT_NE(v, 7777);
}

TEST_F(BorderModes, SelectedStripesAreComputedAndTheOtherSidesMirrored)
{
    Planes expected = Run(1);
    const Planes sides = Run(6);
    CBereich core;
    core.Init(kFastBorder, kFastBorder, OutColumns() - kFastBorder - 1, OutRows() - kFastBorder - 1);
    for (Plane* plane : {&expected.red, &expected.green, &expected.blue})
        ASSERT_EQ(BVA_RandSpiegelung(&core, plane->view(), 0x8 | 0x10), 0);
    EXPECT_EQ(sides.red.pixels(), expected.red.pixels());
    EXPECT_EQ(sides.green.pixels(), expected.green.pixels());
    EXPECT_EQ(sides.blue.pixels(), expected.blue.pixels());
    const std::vector<std::pair<int, std::string>> steps = {
        {0, "Start"}, {1, "Kernbereich"}, {2, "Linker Rand"}, {3, "Rechter Rand"}, {4, "Randspiegelung"}};
    EXPECT_EQ(Steps(*interface->SchrittTabelle), steps);
}

TEST_F(BorderModes, UnknownStripeCodesComputeTheLeftStripe)
{
    Planes left(OutRows(), OutColumns());
    ASSERT_EQ(interface->BayermaskenInterpolationRand(0, kFast, &region, raw.view(), left.red.view(),
                                                      left.green.view(), left.blue.view()),
              0);
    for (int code : {7, -1}) {
        Planes out(OutRows(), OutColumns());
        ASSERT_EQ(interface->BayermaskenInterpolationRand(code, kFast, &region, raw.view(), out.red.view(),
                                                          out.green.view(), out.blue.view()),
                  0);
        EXPECT_EQ(out.green.pixels(), left.green.pixels()) << code;
    }
}

int gStopAt = 0;
bool gStopOnce = false;
int gReports = 0;

int StoppingCallback(int, int)
{
    ++gReports;
    return gStopOnce ? gReports == gStopAt : gReports >= gStopAt;
}

TEST(DemosaicWithBorder, StopRequestEndsWithThreeOrFiveAndClearsTheFlags)
{
    auto interface = NewInterface();
    void* callback[4] = {reinterpret_cast<void*>(&StoppingCallback)};
    interface->SetParameter(1002, callback);
    int interval[1] = {1};
    interface->SetParameter(1003, interval, nullptr);
    Plane raw(192, 256);
    raw.randomise(5, kMaxGrey);
    CBereich_Offset frame = RegionOf(0, 0, 191, 255, 0);
    // The variant stops with 3; the monitor's final report may ask again,
    // which makes it 5.
    const struct
    {
        bool once;
        int result;
    } cases[] = {{true, 3}, {false, 5}};
    for (const auto& c : cases) {
        SetDemosaicBlock(*interface, 0, 1);
        ASSERT_TRUE(interface->Blocks[HalmoInterpolationsInterface1::kBMInterpolation].IsSet);
        gReports = 0;
        gStopAt = 2;
        gStopOnce = c.once;
        Planes out(192, 256);
        EXPECT_EQ(Demosaic(*interface, kFast, frame, raw, out), c.result) << c.once;
        EXPECT_FALSE(interface->Blocks[HalmoInterpolationsInterface1::kBMInterpolation].IsSet);
        EXPECT_FALSE(interface->DemosaicLaeuft);
    }
    gStopAt = 1 << 30;
    Planes out(192, 256);
    EXPECT_EQ(Demosaic(*interface, kFast, frame, raw, out), 0);
}

TEST(DemosaicWithBorder, StripesThatDoNotFitAndBadArgumentsAreReported)
{
    auto interface = NewInterface();
    Plane raw(32, 40, 300);
    CBereich_Offset frame = RegionOf(0, 0, 31, 39, 2);
    Planes out(32, 40);
    // A negative id runs the default, the development demosaic 2133, whose
    // border of 30 leaves no stripe to take out of a 32 x 40 image.
    for (int id : {2133, -1}) {
        SetDemosaicBlock(*interface, 0, 1);
        EXPECT_EQ(Demosaic(*interface, id, frame, raw, out), 8) << id;
        EXPECT_FALSE(interface->Blocks[HalmoInterpolationsInterface1::kBMInterpolation].IsSet);
        EXPECT_FALSE(interface->DemosaicLaeuft);
    }
    // A stripe that reaches outside the image by its whole size cannot be
    // taken out of it: id 1 runs the default variant with the widest border.
    EXPECT_EQ(Demosaic(*interface, 1, frame, raw, out), 8);

    Planes narrow(32, 39);
    EXPECT_EQ(interface->BayermaskenInterpolation(kFast, &frame, raw.view(), out.red.view(), out.green.view(),
                                                  narrow.blue.view()),
              HalmoInterpolationsInterface1::kRegionOutside);
    EXPECT_EQ(interface->BayermaskenInterpolation(kFast, nullptr, raw.view(), out.red.view(), out.green.view(),
                                                  out.blue.view()),
              HalmoInterpolationsInterface1::kRegionOutside);
    EXPECT_EQ(interface->BayermaskenInterpolation(kFast, &frame, nullptr, out.red.view(), out.green.view(),
                                                  out.blue.view()),
              HalmoInterpolationsInterface1::kRegionOutside);
}

TEST(DemosaicWithBorder, SieveSwitchSparesTheFastIdAndTheDSeries)
{
    auto interface = NewInterface();
    Plane raw(48, 64);
    raw.randomise(9, kMaxGrey);
    CBereich_Offset frame = RegionOf(0, 0, 47, 63, 3);
    Planes plain(48, 64), sieved(48, 64);
    SetDemosaicBlock(*interface, 0, 1);
    ASSERT_EQ(Demosaic(*interface, kFast, frame, raw, plain), 0);
    SetDemosaicBlock(*interface, 1, 1);
    ASSERT_EQ(Demosaic(*interface, kFast, frame, raw, sieved), 0);
    EXPECT_EQ(sieved.green.pixels(), plain.green.pixels());
    // Ids below the D series go through the sieve filter.
    SetDemosaicBlock(*interface, 1, 1);
    EXPECT_EQ(Demosaic(*interface, 2042, frame, raw, sieved), 0);
}

TEST(RegionMappingDemosaic, RunsTheVariantOfTheIdWithoutBorderPass)
{
    auto interface = NewInterface();
    Plane raw(40, 56);
    raw.randomise(19, kMaxGrey);
    CBereich_Offset region = RegionOf(2, 3, 37, 50, 1);
    CBereichsAbbildung mapping;
    const auto mapped = [&](int id, Planes& out) {
        Plane x(36, 48), y(36, 48);
        return interface->BayermaskenInterpolation(id, &region, raw.view(), out.red.view(), out.green.view(),
                                                   out.blue.view(), x.view(), y.view(), &mapping);
    };
    Planes core(36, 48), viaMapping(36, 48);
    ASSERT_EQ(interface->BayermaskenInterpolationOhneRand(kFast, &region, raw.view(), core.red.view(),
                                                          core.green.view(), core.blue.view()),
              0);
    ASSERT_EQ(mapped(kFast, viaMapping), 0);
    EXPECT_EQ(viaMapping.red.pixels(), core.red.pixels());
    EXPECT_EQ(viaMapping.blue.pixels(), core.blue.pixels());
    // Ids without a held variant of their own, G-series ids included, run
    // variant 014 as id 2015 does.
    Planes by2015(36, 48);
    const int result2015 = mapped(2015, by2015);
    for (int id : {2019, 2202}) {
        Planes out(36, 48);
        EXPECT_EQ(mapped(id, out), result2015) << id;
        EXPECT_EQ(out.green.pixels(), by2015.green.pixels()) << id;
    }
}

// An interface whose green core pass copies the raw pixels of the region's
// core, so that the stripes must supply exactly the rest.
class CopyingGreenCore : public HalmoInterpolationsInterface1
{
public:
    int BayermaskenInterpolationGruenOhneRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                              CI2Matrix* green) override
    {
        ++corePasses;
        const int n = GetMaxBMIRand(id);
        const int rows = region->LastRow - region->FirstRow + 1;
        const int columns = region->LastColumn - region->FirstColumn + 1;
        for (int r = n; r < rows - n; ++r)
            for (int c = n; c < columns - n; ++c)
                green->Pixels[r * green->Columns + c] =
                    raw->Pixels[(region->FirstRow + r) * raw->Columns + region->FirstColumn + c];
        return 0;
    }
    int corePasses = 0;
};

TEST(GreenDemosaic, StripesCompleteTheCoreOfTheRegion)
{
    CopyingGreenCore interface;
    Plane raw(60, 70);
    raw.randomise(13, kMaxGrey);
    CBereich_Offset region = RegionOf(4, 9, 50, 61, 0);
    Plane green(47, 53, 65535);
    ASSERT_EQ(interface.BayermaskenInterpolationGruen(kFast, &region, raw.view(), green.view()), 0);
    for (int r = 0; r < green.rows(); ++r)
        for (int c = 0; c < green.columns(); ++c)
            ASSERT_EQ(green.at(r, c), raw.at(4 + r, 9 + c)) << r << " " << c;
    EXPECT_EQ(interface.corePasses, 5);
    const std::vector<std::pair<int, std::string>> expected = {{0, "Start"},       {1, "Kernbereich"},
                                                               {2, "Linker Rand"}, {3, "Rechter Rand"},
                                                               {4, "Oberer Rand"}, {5, "Unterer Rand"}};
    EXPECT_EQ(Steps(*interface.SchrittTabelle), expected);
    EXPECT_FALSE(interface.DemosaicLaeuft);
    EXPECT_FALSE(interface.GruenDemosaicLaeuft);
}

TEST(GreenDemosaic, FlatMosaicGivesItsGreenEverywhereAndLeavesTheDemosaicBlockSet)
{
    auto interface = NewInterface();
    SetDemosaicBlock(*interface, 0, 1);
    Plane raw(96, 112, 500);
    Plane green(96, 112);
    CBereich_Offset region = RegionOf(0, 0, 95, 111, 0);
    ASSERT_EQ(interface->BayermaskenInterpolationGruen(2133, &region, raw.view(), green.view()), 0);
    for (int r = 0; r < green.rows(); ++r)
        for (int c = 0; c < green.columns(); ++c)
            ASSERT_EQ(green.at(r, c), 500) << r << " " << c;
    EXPECT_TRUE(interface->Blocks[HalmoInterpolationsInterface1::kBMInterpolation].IsSet);
    EXPECT_FALSE(interface->DemosaicLaeuft);
    EXPECT_FALSE(interface->GruenDemosaicLaeuft);
}

}  // namespace
