#include "CNoisefilter.h"
#include "HalmoInterpolationsInterface1.h"
#include "NoiseScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using darkroom_test::ColumnMean;
using darkroom_test::Deviation;
using darkroom_test::NoisyStep;
using darkroom_test::Plane;

namespace {

constexpr int kMaxGrey = 16383;

CBereich_Offset Area(int firstRow, int firstColumn, int rows, int columns, int redOffset = 0)
{
    CBereich_Offset area;
    area.Init2(firstColumn, firstRow, firstColumn + columns - 1, firstRow + rows - 1, redOffset);
    return area;
}

}  // namespace

TEST(SusanFilter, ConstantPlanesLoseAtMostTheTruncatedLevel)
{
    // The single-precision sums land just below some levels.
    CNoisefilterSUSAN susan;
    Plane thirteen(12, 12, 13), three(12, 12, 3), out(12, 12);
    CBereich_Offset whole = Area(0, 0, 12, 12);
    ASSERT_EQ(susan.WorkCI(&whole, thirteen.view(), out.view()), 0);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(144, 12));
    ASSERT_EQ(susan.WorkBM(&whole, three.view(), out.view()), 0);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(144, 2));
    for (int v : {0, 100, 1000, 4095, 16383}) {
        Plane p(10, 10, static_cast<unsigned short>(v));
        Plane o(10, 10);
        CBereich_Offset area = Area(0, 0, 10, 10);
        ASSERT_EQ(susan.WorkCI(&area, p.view(), o.view()), 0);
        for (unsigned short x : o.pixels())
            EXPECT_TRUE(x == v || x == v - 1) << v << " " << x;
    }
}

TEST(SusanFilter, AnIsolatedPixelWhoseWeightsVanishKeepsItsValue)
{
    Plane in(11, 11, 100), out(11, 11);
    in.at(5, 5) = 10000;
    CNoisefilterSUSAN susan;
    CBereich_Offset area = Area(0, 0, 11, 11);
    ASSERT_EQ(susan.WorkCI(&area, in.view(), out.view()), 0);
    EXPECT_EQ(out.at(5, 5), 10000);
    EXPECT_LE(out.at(5, 4), 100);
}

// An area at the border is filtered as if the plane went on mirrored, the
// edge row and column repeated.
TEST(SusanFilter, BordersAreMirroredWithTheEdgeRepeated)
{
    constexpr int r = 3;
    Plane in(10, 9);
    in.randomise(6, 3000);
    Plane mirrored(10 + 2 * r, 9 + 2 * r);
    const auto reflect = [](int k, int n) { return k < 0 ? -1 - k : k >= n ? 2 * n - 1 - k : k; };
    for (int y = 0; y < mirrored.rows(); ++y)
        for (int x = 0; x < mirrored.columns(); ++x)
            mirrored.at(y, x) = in.at(reflect(y - r, 10), reflect(x - r, 9));
    CNoisefilterSUSAN susan;
    Plane direct(10, 9), reference(10, 9);
    CBereich_Offset whole = Area(0, 0, 10, 9), inner = Area(r, r, 10, 9);
    ASSERT_EQ(susan.WorkCI(&whole, in.view(), direct.view()), 0);
    ASSERT_EQ(susan.WorkCI(&inner, mirrored.view(), reference.view()), 0);
    EXPECT_EQ(direct.pixels(), reference.pixels());
}

TEST(SusanFilter, MosaicPhasesStayApartAndEveryPixelIsWrittenOnce)
{
    const int levels[4] = {1000, 3000, 5000, 7000};
    Plane in(14, 15), out(9, 11, 1);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 15; ++x)
            in.at(y, x) = static_cast<unsigned short>(levels[2 * (y % 2) + x % 2]);
    CNoisefilterSUSAN susan;
    CBereich_Offset area = Area(3, 2, 9, 11);
    ASSERT_EQ(susan.WorkBM(&area, in.view(), out.view()), 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) {
            const int v = in.at(3 + y, 2 + x);
            ASSERT_TRUE(out.at(y, x) == v || out.at(y, x) == v - 1) << y << " " << x;
        }
}

TEST(SusanFilter, RefusesWithoutWriting)
{
    Plane in(12, 12, 100), out(12, 12, 9), small(10, 12, 9);
    CBereich_Offset whole = Area(0, 0, 12, 12), outside = Area(4, 4, 12, 12);
    CNoisefilterSUSAN susan;
    EXPECT_EQ(susan.WorkCI(&whole, in.view(), small.view()), 1);
    EXPECT_EQ(susan.WorkCI(&outside, in.view(), out.view()), 1);
    EXPECT_EQ(susan.WorkBM(&whole, in.view(), in.view()), 1);
    EXPECT_EQ(susan.SetParameter(0, 1, 350.0, 0), 2);
    EXPECT_EQ(susan.WorkCI(&whole, in.view(), out.view()), 1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(144, 9));
    EXPECT_EQ(susan.SetParameter(kMaxGrey, 1, 350.0, 5), 0);
}

// Through the interface: 6003 on each form lowers the noise and keeps the
// step; 6004 on three planes filters green and rebuilds red and blue from
// their differences to it.
TEST(SusanFilter, InterfaceLowersNoiseAndKeepsColourDifferencesFor6004)
{
    constexpr int kRows = 40, kColumns = 40, kEdge = 20;
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(kMaxGrey));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    CBereich_Offset region = Area(0, 0, kRows, kColumns);
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        std::vector<Plane> in, out;
        for (int i = 0; i < 3; ++i) {
            in.push_back(NoisyStep(kRows, kColumns, 2000, 3000, kEdge, 40.0, 50 + i));
            out.emplace_back(kRows, kColumns);
        }
        const std::vector<Plane> original(in.begin(), in.end());
        const auto kind = static_cast<darkroom_test::NoiseForm>(form);
        ASSERT_EQ(darkroom_test::RunNoiseOperation(hi, 6003, kind, &region, in, out), 0);
        for (int i = 0; i < (form == 2 ? 3 : 1); ++i) {
            EXPECT_LT(Deviation(out[i], 2, 38, 2, 16), 0.7 * Deviation(original[i], 2, 38, 2, 16));
            EXPECT_GT(ColumnMean(out[i], kEdge, 2, 38) - ColumnMean(out[i], kEdge - 1, 2, 38), 0.95 * 3000);
        }
    }

    Plane r(16, 16), g(16, 16), b(16, 16);
    g.randomise(3, 8000);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            r.at(y, x) = static_cast<unsigned short>(g.at(y, x) + 10);
            b.at(y, x) = static_cast<unsigned short>(g.at(y, x) < 50 ? 0 : g.at(y, x) - 50);
        }
    const Plane g0(g);
    Plane outR(16, 16), outG(16, 16), outB(16, 16), expected(16, 16);
    CBereich_Offset whole = Area(0, 0, 16, 16);
    ASSERT_EQ(hi.NoisefilterSUSAN.WorkCI(&whole, g.view(), expected.view()), 0);
    ASSERT_EQ(hi.RauschFilter(6004, &whole, r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);
    EXPECT_EQ(outG.pixels(), expected.pixels());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(outR.at(y, x), outG.at(y, x) + 10);
            EXPECT_EQ(outB.at(y, x), std::max(0, outG.at(y, x) + b.at(y, x) - g0.at(y, x)));
        }
    EXPECT_EQ(g.pixels(), g0.pixels());
}

TEST(SignalSusanFilter, TableFollowsTheGreyValueOfEachColour)
{
    CNoisefilterSUSAN1 susan;
    EXPECT_EQ(susan.TableOf(0, 0), 11);
    EXPECT_EQ(susan.TableOf(0, 4095), 16);
    EXPECT_EQ(susan.TableOf(0, 16383), 39);  // 50, limited to the last table
    EXPECT_EQ(susan.TableOf(1, 0), 10);
    EXPECT_EQ(susan.TableOf(1, 4095), 16);
    EXPECT_EQ(susan.TableOf(2, 0), 9);
    EXPECT_EQ(susan.TableOf(2, 4095), 21);
    Plane in(12, 12, 63), out(12, 12);
    CBereich_Offset whole = Area(0, 0, 12, 12);
    ASSERT_EQ(susan.WorkBM(&whole, in.view(), out.view()), 0);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(144, 62));
    // A red offset outside the four phases is refused.
    CBereich_Offset odd = Area(0, 0, 12, 12, 4);
    EXPECT_EQ(susan.WorkBM(&odd, in.view(), out.view()), 1);
}

// The tables are kept while the values they were made from stay the same:
// every change, a return to earlier values, repeats, refused values and
// members changed by hand give what a fresh filter gives.
TEST(SusanFilter, RepeatedAndChangedParametersFilterLikeAFreshFilter)
{
    struct Setting
    {
        int MaxGrey;
        double Threshold;
        int Mask;
        int Result;
    };
    const Setting settings[] = {
        {kMaxGrey, 350.0, 3, 0}, {kMaxGrey, 350.0, 3, 0}, {kMaxGrey, 900.0, 3, 0}, {kMaxGrey, 900.0, 2, 0},
        {4095, 900.0, 2, 0},     {0, 900.0, 2, 1},        {0, 900.0, 2, 1},        {4095, 900.0, 0, 1},
        {4095, 900.0, 2, 0},     {kMaxGrey, 350.0, 3, 0}, {kMaxGrey, 350.0, 3, 0},
    };
    Plane in(24, 24);
    in.randomise(7, kMaxGrey);
    CBereich_Offset area = Area(0, 0, 24, 24);
    const auto filtered = [&](CNoisefilterSUSAN& f) {
        Plane plane(24, 24), mosaic(24, 24);
        f.WorkCI(&area, in.view(), plane.view());
        f.WorkBM(&area, in.view(), mosaic.view());
        return std::vector<std::vector<unsigned short>>{plane.pixels(), mosaic.pixels()};
    };
    CNoisefilterSUSAN reused;
    std::vector<std::vector<unsigned short>> first;
    for (const Setting& s : settings) {
        EXPECT_EQ(reused.SetParameter(s.MaxGrey, 1, s.Threshold, s.Mask), s.Result) << s.MaxGrey << " " << s.Mask;
        CNoisefilterSUSAN fresh;
        fresh.SetParameter(s.MaxGrey, 1, s.Threshold, s.Mask);
        const auto result = filtered(reused);
        EXPECT_EQ(result, filtered(fresh)) << s.MaxGrey << " " << s.Threshold << " " << s.Mask;
        if (first.empty())
            first = result;
    }
    // A threshold set by hand: the next push of that same value must still
    // make its table.
    reused.Schwelle = 900.0;
    EXPECT_EQ(reused.SetParameter(kMaxGrey, 1, 900.0, 3), 0);
    CNoisefilterSUSAN fresh;
    fresh.SetParameter(kMaxGrey, 1, 900.0, 3);
    const auto changed = filtered(reused);
    EXPECT_EQ(changed, filtered(fresh));
    EXPECT_NE(changed, first);
}
