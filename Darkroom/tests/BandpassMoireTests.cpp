// The band-pass moire filters: what leaves an image alone, the marks and
// reductions per pixel, the progress and timing a run leaves, the reduction
// of a colour pattern that green does not share, and the interface's choice
// of filter.
#include "AblaufUeberwachung.h"
#include "BPMoireFilter.h"
#include "BayerRegions.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using darkroom_test::Plane;
using darkroom_test::RegionOf;

namespace {

struct Six
{
    Plane r, g, b, outR, outG, outB;
    Six(int rows, int columns, int outRows, int outColumns)
        : r(rows, columns), g(rows, columns), b(rows, columns), outR(outRows, outColumns),
          outG(outRows, outColumns), outB(outRows, outColumns)
    {
    }
};

int Row1(const Plane& p, int i)
{
    return p.at(0, i);
}

// Mean absolute deviation of a plane from its mean inside a margin.
double Spread(const Plane& p, int margin)
{
    double sum = 0;
    int n = 0;
    for (int y = margin; y < p.rows() - margin; ++y)
        for (int x = margin; x < p.columns() - margin; ++x, ++n)
            sum += p.at(y, x);
    const double mean = sum / n;
    double spread = 0;
    for (int y = margin; y < p.rows() - margin; ++y)
        for (int x = margin; x < p.columns() - margin; ++x)
            spread += std::fabs(p.at(y, x) - mean);
    return spread / n;
}

}  // namespace

TEST(BandpassMoire, ColourMarksNeedOppositeDeviationsBeyondTheThreshold)
{
    // a, b: blue and its small mean; c, d: red and its small mean.
    Plane blue{{100, 200, 100}}, blueMean{{170, 130, 170}}, red{{200, 100, 200}}, redMean{{140, 160, 220}};
    Plane out(1, 3);
    BPMoireFilter009 f;
    ASSERT_EQ(f.MoireMarkierung(blue.view(), blueMean.view(), red.view(), redMean.view(), out.view()), 1);
    EXPECT_EQ(Row1(out, 0), 70);  // red 60 above its mean, blue 70 below
    EXPECT_EQ(Row1(out, 1), 70);  // red 60 below, blue 70 above
    EXPECT_EQ(Row1(out, 2), 0);   // both above
    Plane other(2, 3);
    EXPECT_EQ(f.MoireMarkierung(blue.view(), blueMean.view(), red.view(), other.view(), out.view()), -2);
}

TEST(BandpassMoire, ReductionsRemoveTheBandOnlyWhereMarkedAndNeverGoBelowTheirFloor)
{
    BPMoireFilter011 f;  // thresholds 50 and 400
    // hue, small, large, upper band, lower band, mark
    Plane hue{{1000, 1000, 1000, 1000, 100}}, small{{1300, 1300, 1300, 1300, 900}}, large{{1000, 1000, 1000, 1000, 100}};
    Plane upper{{30, 30, 30, 30, 30}}, lower{{10, 30, 10, 10, 10}}, mark{{51, 51, 50, 51, 51}};
    Plane out(1, 5);
    ASSERT_EQ(f.BandPassReduktion(hue.view(), small.view(), large.view(), upper.view(), lower.view(), mark.view(),
                                  out.view()),
              1);
    EXPECT_EQ(out.row(0), (std::vector<int>{700, 1000, 1000, 700, 0}));
    // The six-plane form of the middle of the chain keeps at least 1.
    BPMoireFilter009 g;
    Plane moire{{1, 1, 0}}, edge{{0, 1, 0}}, h{{100, 100, 100}}, s{{500, 500, 500}}, m{{100, 100, 100}}, o(1, 3);
    ASSERT_EQ(g.BandPassReduktion(h.view(), s.view(), m.view(), moire.view(), edge.view(), o.view()), 1);
    EXPECT_EQ(o.row(0), (std::vector<int>{1, 100, 100}));
}

TEST(BandpassMoire, UniformImageIsLeftAsItIsByBothFilters)
{
    for (int id : {-1, 7002, 7003}) {
        auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
        auto& hi = static_cast<HalmoInterpolationsInterface1&>(*interface);
        Six p(120, 230, 100, 200);
        std::fill(p.r.pixels().begin(), p.r.pixels().end(), 3000);
        std::fill(p.g.pixels().begin(), p.g.pixels().end(), 3000);
        std::fill(p.b.pixels().begin(), p.b.pixels().end(), 3000);
        CBereich_Offset region = RegionOf(10, 20, 109, 219, 0);
        ASSERT_EQ(hi.BandpassMoireFilter(id, &region, p.r.view(), p.g.view(), p.b.view(), p.outR.view(),
                                         p.outG.view(), p.outB.view()),
                  0)
            << id;
        for (const Plane* out : {&p.outR, &p.outG, &p.outB})
            for (unsigned short v : out->pixels())
                ASSERT_EQ(v, 3000) << id;
        ASSERT_EQ(hi.SchrittTabelle->Count, 2);
        EXPECT_STREQ(hi.SchrittTabelle->Labels[0], "Start : 99 199 10 20");
        EXPECT_STREQ(hi.SchrittTabelle->Labels[1], "Ende : 99 199 10 20");
    }
}

// Inside another operation the run leaves the tables to it, adds its end
// entry as step 0 and still clears the running flag at its end.
TEST(BandpassMoire, NestedRunAddsOnlyItsEndAndClearsTheRunningFlag)
{
    auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*interface);
    Six p(40, 40, 40, 40);
    p.g.randomise(5, 4000);
    CBereich_Offset region = RegionOf(0, 0, 39, 39, 0);
    hi.SchrittTabelle->Reset();
    hi.SchrittTabelle->AddEintrag(0, "Outer");
    hi.OperationLaeuft = true;
    ASSERT_EQ(hi.BandpassMoireFilter(7002, &region, p.r.view(), p.g.view(), p.b.view(), p.outR.view(), p.outG.view(),
                                     p.outB.view()),
              0);
    ASSERT_EQ(hi.SchrittTabelle->Count, 2);
    EXPECT_STREQ(hi.SchrittTabelle->Labels[0], "Outer");
    EXPECT_STREQ(hi.SchrittTabelle->Labels[1], "Ende : 39 39 0 0");
    EXPECT_EQ(hi.SchrittTabelle->Steps[1], 0);
    EXPECT_FALSE(hi.OperationLaeuft);
}

TEST(BandpassMoire, RunReportsItsStepsAndUnits)
{
    Six p(60, 60, 60, 60);
    p.g.randomise(1, 4000);
    p.r.randomise(2, 4000);
    p.b.randomise(3, 4000);
    CBereich_Offset region = RegionOf(0, 0, 59, 59, 0);
    BPMoireFilter011 f;
    int ints[4] = {1, 10, 50, 400};
    f.SetParameter(ints, nullptr);
    CTimeTable table;
    AblaufUeberwachung monitor(5);
    monitor.UnitsTotal = 1000;
    f.SetZeitTabelle(&table);
    f.SetAblaufUeberwachung(&monitor);
    ASSERT_EQ(f.Korrektur(&region, p.r.view(), p.g.view(), p.b.view(), p.outR.view(), p.outG.view(), p.outB.view()),
              0);
    EXPECT_EQ(f.midRadius, 6);
    EXPECT_EQ(monitor.UnitsDone, 24);
    ASSERT_EQ(table.Count, 27);
    // The start label is made before the run's sizes are known.
    EXPECT_STREQ(table.Labels[0], "Start BP : 0 0 0 0 ");
    EXPECT_STREQ(table.Labels[2], "Speicherallokierungen : 60 60 0 0 ");
    EXPECT_STREQ(table.Labels[5], "Kasten Len = 2  : 60 60 0 0 ");
    EXPECT_STREQ(table.Labels[13], "Rot Kasten Len = 6  : 60 60 0 0 ");
    EXPECT_STREQ(table.Labels[14], "Rot Kasten Len = 10  : 60 60 0 0 ");
    EXPECT_STREQ(table.Labels[26], "FarbErzeugung : 60 60 0 0 ");
    EXPECT_EQ(f.GetMaxSendCount(nullptr, nullptr), 25);
}

TEST(BandpassMoire, AbortLeavesTheRunAndRefusalsWriteNothing)
{
    Six p(48, 48, 48, 48);
    p.g.randomise(4, 4000);
    CBereich_Offset region = RegionOf(0, 0, 47, 47, 0);
    BPMoireFilter011 f;
    AblaufUeberwachung monitor(5);
    monitor.UnitsTotal = 1000;
    monitor.CallbackInterval = 1;
    monitor.SetCountMsg(reinterpret_cast<void*>(+[](int, int) { return 1; }));
    f.SetAblaufUeberwachung(&monitor);
    int thrown = 0;
    try {
        f.Korrektur(&region, p.r.view(), p.g.view(), p.b.view(), p.outR.view(), p.outG.view(), p.outB.view());
    } catch (int code) {
        thrown = code;
    }
    EXPECT_EQ(thrown, 5);

    BPMoireFilter013 g;
    Plane small(10, 10, 7);
    EXPECT_EQ(g.Korrektur(&region, p.r.view(), p.g.view(), p.b.view(), small.view(), p.outG.view(), p.outB.view()), -1);
    CBereich_Offset outside = RegionOf(40, 40, 87, 87, 0);
    EXPECT_EQ(g.Korrektur(&outside, p.r.view(), p.g.view(), p.b.view(), p.outR.view(), p.outG.view(), p.outB.view()),
              -1);
    EXPECT_EQ(g.Korrektur(&region, p.r.view(), p.g.view(), p.b.view(), p.r.view(), p.outG.view(), p.outB.view()), -1);
    int zero[1] = {0};
    g.SetParameterHKIA(zero, nullptr);
    EXPECT_EQ(g.Korrektur(&region, p.r.view(), p.g.view(), p.b.view(), p.outR.view(), p.outG.view(), p.outB.view()),
              -1);
    for (unsigned short v : small.pixels())
        ASSERT_EQ(v, 7);
}

TEST(BandpassMoire, ColourPatternUnderFineGreenDetailIsReduced)
{
    // Fine green texture (marks) under a red-blue pattern that green does
    // not share, on a brightness that stays constant.
    const int n = 96;
    Six p(n, n, n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int texture = ((x / 2 + y / 2) % 2) ? 700 : -700;
            const int colour = static_cast<int>(600 * std::sin(x * 0.7) * std::sin(y * 0.7));
            p.g.at(y, x) = static_cast<unsigned short>(4000 + texture);
            p.r.at(y, x) = static_cast<unsigned short>(4000 + colour);
            p.b.at(y, x) = static_cast<unsigned short>(4000 - colour);
        }
    for (int id : {7002, 7003}) {
        auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
        CBereich_Offset region = RegionOf(0, 0, n - 1, n - 1, 0);
        ASSERT_EQ(interface->BandpassMoireFilter(id, &region, p.r.view(), p.g.view(), p.b.view(), p.outR.view(),
                                                 p.outG.view(), p.outB.view()),
                  0);
        EXPECT_EQ(p.outG.pixels(), p.g.pixels()) << id;
        EXPECT_LT(Spread(p.outR, 21), 0.5 * Spread(p.r, 21)) << id;
        EXPECT_LT(Spread(p.outB, 21), 0.5 * Spread(p.b, 21)) << id;
    }
}
