#include "CNoisefilter.h"
#include "HalmoInterpolationsInterface1.h"
#include "NoiseScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using darkroom_test::ColumnMean;
using darkroom_test::Deviation;
using darkroom_test::NoisyStep;
using darkroom_test::Plane;

namespace {

constexpr int kMaxGrey = 16383;

// The whole plane as the area.
CBereich_Offset Whole(const Plane& p)
{
    CBereich_Offset area;
    area.Init2(0, 0, p.columns() - 1, p.rows() - 1, 0);
    return area;
}

Plane Filtered(CNoisefilterHALMO& filter, Plane& in)
{
    Plane out(in.rows(), in.columns(), 1);
    CBereich_Offset area = Whole(in);
    EXPECT_EQ(filter.Work(&area, in.view(), out.view()), 0);
    return out;
}

}  // namespace

TEST(EdgePreservingFilter, KeepsConstantPlanesAndCleanSteps)
{
    CNoisefilterHALMO filter;
    Plane constant(20, 24, 1234);
    EXPECT_EQ(Filtered(filter, constant).pixels(), constant.pixels());
    // Left half 1000, right half 2000: the edge columns keep their values,
    // their neighbours take means of their own half.
    Plane step(20, 24);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 24; ++c)
            step.at(r, c) = c < 12 ? 1000 : 2000;
    for (int n : {3, 5, 7}) {
        filter.SetParameter(kMaxGrey, 0.01, n, false, 0.05);
        EXPECT_EQ(Filtered(filter, step).pixels(), step.pixels()) << n;
    }
}

// Through the interface under its id in all three forms: a noisy step
// comes back with its flat noise lowered and its step kept.
TEST(EdgePreservingFilter, LowersNoiseAndKeepsEdgesInEveryForm)
{
    constexpr int kRows = 48, kColumns = 48, kEdge = 24;
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(kMaxGrey));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    CBereich_Offset region;
    region.Init2(0, 0, kColumns - 1, kRows - 1, 0);
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        std::vector<Plane> in, out;
        for (int i = 0; i < 3; ++i) {
            in.push_back(NoisyStep(kRows, kColumns, 4000, 4000, kEdge, 15.0, 30 + i));
            out.emplace_back(kRows, kColumns);
        }
        const std::vector<Plane> original(in.begin(), in.end());
        const auto kind = static_cast<darkroom_test::NoiseForm>(form);
        ASSERT_EQ(darkroom_test::RunNoiseOperation(hi, 6002, kind, &region, in, out), 0);
        for (int i = 0; i < (form == 2 ? 3 : 1); ++i) {
            EXPECT_LT(Deviation(out[i], 2, 46, 2, 20), 0.7 * Deviation(original[i], 2, 46, 2, 20));
            EXPECT_LT(Deviation(out[i], 2, 46, 28, 46), 0.7 * Deviation(original[i], 2, 46, 28, 46));
            EXPECT_GT(ColumnMean(out[i], kEdge, 2, 46) - ColumnMean(out[i], kEdge - 1, 2, 46), 0.95 * 4000);
        }
    }
}

TEST(EdgePreservingFilter, EdgeFactorOfOneTakesThePlainWindowMean)
{
    CNoisefilterHALMO filter;
    filter.SetParameter(kMaxGrey, 1.0, 3, false, 0.05);
    Plane in(12, 12);
    in.randomise(4, 4000);
    const Plane out = Filtered(filter, in);
    // An inner pixel: the plain 3 x 3 mean, truncated.
    double sum = 0;
    for (int r = 5; r <= 7; ++r)
        for (int c = 3; c <= 5; ++c)
            sum += in.at(r, c);
    EXPECT_EQ(out.at(6, 4), static_cast<int>(sum / 9));
    // The border is filtered too, over the repeated border rows.
    EXPECT_NE(out.row(0), in.row(0));
}

TEST(EdgePreservingFilter, KernelModeWeighsTheGrownRegion)
{
    CNoisefilterHALMO filter;
    filter.SetParameter(kMaxGrey, 1.0, 5, false, 0.05);  // every pixel flat
    filter.Modus = 1;
    filter.SetFilterTyp(1);
    Plane in(16, 16);
    in.randomise(8, 3000);
    const Plane out = Filtered(filter, in);
    const int g5[5][5] = {{0, 1, 1, 1, 0}, {1, 1, 2, 1, 1}, {1, 2, 6, 2, 1}, {1, 1, 2, 1, 1}, {0, 1, 1, 1, 0}};
    long long sum = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            sum += g5[r][c] * in.at(6 + r, 5 + c);
    EXPECT_EQ(out.at(8, 7), sum / 30);
    // With all weights 1 a constant plane stays.
    filter.SetFilterTyp(0);
    Plane constant(16, 16, 777);
    EXPECT_EQ(Filtered(filter, constant).pixels(), constant.pixels());
    // Type 1 with a window of 4 leaves the weights alone.
    filter.SetParameter(kMaxGrey, 1.0, 4, false, 0.05);
    filter.SetFilterTyp(1);
    filter.SetParameter(kMaxGrey, 1.0, 5, false, 0.05);
    EXPECT_EQ(Filtered(filter, constant).pixels(), constant.pixels());
}

TEST(EdgePreservingFilter, MosaicPhasesAreFilteredApartAndEveryPixelOnce)
{
    // Each phase constant, the phases far apart: any mixing shows.
    CNoisefilterHALMO filter;
    const int levels[4] = {1000, 3000, 5000, 7000};
    Plane in(15, 17), out(11, 13, 1);
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 17; ++c)
            in.at(r, c) = static_cast<unsigned short>(levels[2 * (r % 2) + c % 2]);
    CBereich_Offset area;
    area.Init2(3, 1, 15, 11, 0);  // columns 3 ... 15, rows 1 ... 11: starts on phase 3
    ASSERT_EQ(filter.WorkBM(&area, in.view(), out.view()), 0);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 13; ++c)
            ASSERT_EQ(out.at(r, c), in.at(r + 1, c + 3)) << r << " " << c;
}

TEST(EdgePreservingFilter, RefusesWithoutWriting)
{
    Plane in(12, 12, 100), out(12, 12, 9), small(11, 12, 9);
    CBereich_Offset whole = Whole(in), outside;
    outside.Init2(4, 4, 15, 15, 0);
    CNoisefilterHALMO filter;
    EXPECT_EQ(filter.Work(&whole, in.view(), small.view()), -1);
    EXPECT_EQ(filter.Work(&outside, in.view(), out.view()), -1);
    EXPECT_EQ(filter.Work(&whole, in.view(), in.view()), -1);
    filter.SetParameter(kMaxGrey, 0.01, 4, false, 0.05);
    EXPECT_EQ(filter.Work(&whole, in.view(), out.view()), -1);
    filter.SetParameter(0, 0.01, 5, false, 0.05);
    EXPECT_EQ(filter.WorkBM(&whole, in.view(), out.view()), -1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(144, 9));

    // Table parameters outside (0, 0.5) fall back to 0.05; the edge factor
    // is kept as given.
    filter.SetParameter(kMaxGrey, 2.0, 5, true, 0.7);
    int maxGrey = 0, n = 0;
    double factor = 0, p = 0;
    bool type = false;
    filter.GetParameter(&maxGrey, &factor, &n, &type, &p);
    EXPECT_EQ(p, 0.05);
    EXPECT_EQ(factor, 2.0);
    EXPECT_TRUE(type);
}

// Next to an edge (M > 0 on a flat pixel) mode 2 takes the connected mean,
// mode 0 only at the first filtered pixel of a row and keeps the input
// elsewhere.
TEST(EdgePreservingFilter, ModeZeroKeepsPixelsNextToEdges)
{
    Plane in(20, 24);
    std::mt19937 generator(12);
    std::uniform_int_distribution<int> noise(-3, 3);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 24; ++c)
            in.at(r, c) = static_cast<unsigned short>((c < 12 ? 1000 : 2000) + noise(generator));
    CNoisefilterHALMO filter;
    const Plane connected = Filtered(filter, in);
    filter.Modus = 0;
    const Plane kept = Filtered(filter, in);
    int changed = 0;
    for (int r = 2; r < 18; ++r) {
        EXPECT_EQ(kept.at(r, 10), in.at(r, 10)) << r;
        changed += connected.at(r, 10) != in.at(r, 10) ? 1 : 0;
    }
    EXPECT_GT(changed, 8);
}
