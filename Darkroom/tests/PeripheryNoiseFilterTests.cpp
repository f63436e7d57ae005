#include "CTimeTable.h"
#include "NoiseScenes.h"
#include "RauschfilterKrmGlt000.h"
#include "RauschfilterLM100.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using darkroom_test::ColumnMean;
using darkroom_test::Deviation;
using darkroom_test::NoisyStep;
using darkroom_test::Plane;

TEST(OnceLowPassedFilter, BlendsWithTheOnceLowPassedImage)
{
    // Radius 0 for both low-passes of filter A: the measure is 0 and the
    // blend returns the input.
    std::vector<int> ints(40, 1);
    ints[5] = ints[7] = 0;
    ints[16] = ints[17] = ints[18] = 128;
    Plane in = NoisyStep(24, 32, 2000, 3000, 16, 40.0, 1), out(24, 32);
    RauschfilterLM100 filter;
    filter.SetParameter(ints.data(), nullptr);
    ASSERT_EQ(filter.Filterung(in.view(), out.view()), 0);
    EXPECT_EQ(out.pixels(), in.pixels());

    // With the defaults it smooths flat noise and keeps the step, but not
    // as the twice low-passed blend does.
    std::vector<int> defaults(40, 1);
    defaults[16] = defaults[17] = defaults[18] = 128;
    filter.SetParameter(defaults.data(), nullptr);
    Plane once(24, 32), twice(24, 32);
    ASSERT_EQ(filter.Filterung(in.view(), once.view()), 0);
    RauschfilterLM000 plain;
    ASSERT_EQ(plain.Filterung(in.view(), twice.view()), 0);
    EXPECT_NE(once.pixels(), twice.pixels());
    EXPECT_LT(Deviation(once, 2, 22, 2, 13), 0.7 * Deviation(in, 2, 22, 2, 13));
    EXPECT_GT(ColumnMean(once, 17, 2, 22) - ColumnMean(once, 14, 2, 22), 0.95 * 3000);
    // Max grey is no parameter here.
    std::vector<int> general = {1000, 0};
    EXPECT_EQ(filter.SetParameterHKIA(general.data(), nullptr), -1);
}

TEST(FixedLocalMeanKit, WeightingBLetsTheLargerQuotientDecide)
{
    struct Case
    {
        int f, e, expected;
    };
    // x = 1000, s = 2000, Tg = Tc = 128.
    const Case cases[] = {
        {128, 100, 1000},  // F / Tg = 1 beats E / Tc = 0: the green blend, which keeps x at F = Tg
        {64, 128, 1000},   // E / Tc = 1 ties up: the own blend keeps x
        {64, 32, 1750},    // both 0: the own blend (1000 * 32 + 2000 * 96) / 128
        {129, 0, 1000},    // F above its threshold
    };
    RauschFilterA000 kit;
    for (const Case& c : cases) {
        Plane in(1, 1, 1000), out(1, 1, 2000), green(1, 1, c.f), own(1, 1, c.e);
        EXPECT_EQ(kit.WichtungsFilterB(in.view(), out.view(), green.view(), 128, own.view(), 128), 0);
        EXPECT_EQ(out.at(0, 0), c.expected) << c.f << " " << c.e;
    }
    Plane a(2, 2), b(2, 3);
    EXPECT_EQ(kit.WichtungsFilterB(a.view(), b.view(), a.view(), 1, a.view(), 1), 1);
    EXPECT_EQ(kit.WichtungsFilterB(a.view(), a.view(), b.view(), 1, a.view(), 1), 2);
}

TEST(FixedLocalMeanKit, FilterBNeedsFilterAFirstAndThenSmoothsTheDifference)
{
    Plane green = NoisyStep(20, 20, 3000, 0, 0, 30.0, 2), difference = NoisyStep(20, 20, 16384, 0, 0, 30.0, 3);
    Plane out(20, 20, 9), work(20, 20), greenOut(20, 20), greenWork(20, 20);
    RauschFilterA000 kit;
    EXPECT_EQ(kit.FilterB(difference.view(), out.view(), work.view()), -1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(400, 9));
    ASSERT_EQ(kit.FilterA(green.view(), greenOut.view(), greenWork.view()), 0);
    ASSERT_EQ(kit.FilterB(difference.view(), out.view(), work.view()), 0);
    EXPECT_LT(Deviation(greenOut, 2, 18, 2, 18), 0.7 * Deviation(green, 2, 18, 2, 18));
    EXPECT_LT(Deviation(out, 2, 18, 2, 18), 0.7 * Deviation(difference, 2, 18, 2, 18));
}

// The repeated curvature smoothing with its counts at ints 5, 9 and 13 is the
// curvature filter with the same counts at 31, 32 and 33.
TEST(RepeatedCurvatureFilter, ReadsItsCountsFromTheLowPassPositions)
{
    std::vector<int> counts(40, 0), curvature(40, 0);
    counts[5] = 2;
    counts[9] = 3;
    counts[13] = 0;
    curvature[31] = 2;
    curvature[32] = 3;
    curvature[33] = 0;
    RauschfilterLM200 filter;
    filter.SetParameter(counts.data(), nullptr);
    RauschfilterKrmGlt000 reference;
    reference.SetParameter(curvature.data(), nullptr);
    EXPECT_EQ(filter.GetMaxSendCount(nullptr, nullptr), 2 + 2 + 3 + 1);
    EXPECT_EQ(filter.GetMaxSendCount0(nullptr, nullptr), 3);

    std::vector<Plane> in, out, in2, out2;
    for (int i = 0; i < 3; ++i) {
        in.push_back(NoisyStep(16, 18, 3000 + 100 * i, 1000, 9, 40.0, 10 + i));
        in2.push_back(in.back());
        out.emplace_back(16, 18);
        out2.emplace_back(16, 18);
    }
    CTimeTable table;
    filter.SetZeitTabelle(&table);
    ASSERT_EQ(filter.Filterung(in[0].view(), in[1].view(), in[2].view(), out[0].view(), out[1].view(),
                               out[2].view()),
              0);
    ASSERT_EQ(reference.Filterung(in2[0].view(), in2[1].view(), in2[2].view(), out2[0].view(), out2[1].view(),
                                  out2[2].view()),
              0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[i].pixels(), out2[i].pixels());
    // Start, differences, 2 + 1 green steps, 3 red, 1 blue copy, sums.
    EXPECT_EQ(table.Count, 1 + 1 + 3 + 3 + 1 + 1);
    EXPECT_EQ(std::string(table.Labels[4]).rfind("SchnelleBildCopy 0 0", 0), 0u);
}
