#include "AblaufUeberwachung.h"
#include "BVAlgorithmen0.h"
#include "CKrmGltFilter000.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "NoiseScenes.h"
#include "RauschfilterKrmGlt000.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using darkroom_test::ColumnMean;
using darkroom_test::Deviation;
using darkroom_test::NoisyStep;
using darkroom_test::Plane;

namespace {

constexpr int kKrmGlt = 6018;

// Pass counts for green, red and blue and the curvature constant, as block
// 6001 holds them.
std::vector<int> NoiseBlock(int green, int red, int blue, int constant = 1)
{
    std::vector<int> ints(40, 0);
    ints[31] = green;
    ints[32] = red;
    ints[33] = blue;
    ints[34] = constant;
    return ints;
}

// n passes of the 6018 curvature filter, computed with the curvature filter
// directly.
Plane Passes(Plane p, int n, int constant = 1)
{
    for (int i = 0; i < n; ++i) {
        Plane next(p.rows(), p.columns());
        CKrmGltFilter008 filter(constant);
        EXPECT_EQ(filter.Glaettung(p.view(), next.view()), 0);
        p.pixels() = next.pixels();
    }
    return p;
}

int StopAt(int done, int, void* context)
{
    return done >= *static_cast<int*>(context) ? 1 : 0;
}

std::vector<std::string> Labels(const CTimeTable& table)
{
    std::vector<std::string> labels;
    for (int i = 0; i < table.Count; ++i)
        labels.emplace_back(table.Labels[i]);
    return labels;
}

}  // namespace

TEST(CurvatureNoiseFilter, LowersNoiseOfAFlatPlaneAndKeepsAnEdge)
{
    Plane in = NoisyStep(96, 96, 4000, 4000, 48, 120.0, 11);
    const Plane original(in);
    Plane out(96, 96);
    RauschfilterKrmGlt002 filter;
    std::vector<int> ints = NoiseBlock(1, 1, 1);
    filter.SetParameter(ints.data(), nullptr);
    ASSERT_EQ(filter.Filterung(in.view(), out.view()), 0);

    const double before = Deviation(original, 4, 92, 4, 40);
    const double after = Deviation(out, 4, 92, 4, 40);
    // One pass (the default of the development road) more than halves the
    // noise (measured: 119 -> 52) ...
    EXPECT_LT(after, before / 2.0);
    // ... and the step keeps most of its height from one column to the next
    // (measured: 3400 of 4000), while two columns away both sides keep
    // their levels.
    EXPECT_GT(ColumnMean(out, 48, 4, 92) - ColumnMean(out, 47, 4, 92), 3200.0);
    EXPECT_NEAR(ColumnMean(out, 45, 4, 92), 4000.0, 40.0);
    EXPECT_NEAR(ColumnMean(out, 50, 4, 92), 8000.0, 40.0);
}

TEST(CurvatureNoiseFilter, ThreePlanesSmoothColourDifferencesAndReportFiveSteps)
{
    Plane r(24, 20), g(24, 20), b(24, 20);
    r.randomise(1, 16383);
    g.randomise(2, 16383);
    b.randomise(3, 16383);
    const Plane r0(r), g0(g), b0(b);
    Plane outR(24, 20), outG(24, 20), outB(24, 20);

    AblaufUeberwachung monitor(5);
    CTimeTable table;
    RauschfilterKrmGlt002 filter;
    filter.SetAblaufUeberwachung(&monitor);
    filter.SetZeitTabelle(&table);
    monitor.ResetCounter();
    monitor.UnitsTotal = filter.GetMaxSendCount(nullptr, nullptr);
    EXPECT_EQ(monitor.UnitsTotal, 5);
    ASSERT_EQ(filter.Filterung(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);
    EXPECT_EQ(monitor.UnitsDone, 5);

    const std::vector<std::string> expected = {
        "Start Filterung : 1 1 0 0 ",          "FarbDifferenzenPur 16383 0  : 24 24 0 0 ",
        "KrmGltFilter_Gruen 0 0  : 24 24 0 0 ", "KrmGltFilter_Rot 0 0  : 24 24 0 0 ",
        "KrmGltFilter_Blau 0 0  : 24 24 0 0 ",  "FarbSummenPurMitGrenze 16383 0  : 24 24 0 0 "};
    EXPECT_EQ(Labels(table), expected);

    // Red and blue: the smoothed difference to the unsmoothed green, put
    // back on the smoothed green and limited.
    Plane diffR(r0), diffB(b0);
    for (std::size_t i = 0; i < diffR.pixels().size(); ++i) {
        diffR.pixels()[i] = static_cast<unsigned short>(r0.pixels()[i] - g0.pixels()[i] + 16384);
        diffB.pixels()[i] = static_cast<unsigned short>(b0.pixels()[i] - g0.pixels()[i] + 16384);
    }
    const Plane smoothG = Passes(g0, 1), smoothR = Passes(diffR, 1), smoothB = Passes(diffB, 1);
    EXPECT_EQ(outG.pixels(), smoothG.pixels());
    for (std::size_t i = 0; i < outR.pixels().size(); ++i) {
        const int red = smoothG.pixels()[i] + smoothR.pixels()[i] - 16384;
        const int blue = smoothG.pixels()[i] + smoothB.pixels()[i] - 16384;
        ASSERT_EQ(outR.pixels()[i], std::min(std::max(red, 0), 16383)) << i;
        ASSERT_EQ(outB.pixels()[i], std::min(std::max(blue, 0), 16383)) << i;
    }
}

TEST(CurvatureNoiseFilter, PassCountsBelowOneCopyAndTheInputKeepsTheLastPairState)
{
    struct Case
    {
        int passes;
        int expectedPasses;  // in the output
        int inputPasses;     // left in the input
    };
    for (const Case c : {Case{0, 0, 0}, Case{-3, 0, 0}, Case{1, 1, 0}, Case{2, 2, 2}, Case{3, 3, 2}}) {
        Plane in(20, 18);
        in.randomise(5, 16383);
        const Plane original(in);
        Plane out(20, 18);
        RauschfilterKrmGlt002 filter;
        std::vector<int> ints = NoiseBlock(1, c.passes, 1);
        filter.SetParameter(ints.data(), nullptr);
        ASSERT_EQ(filter.Filterung(in.view(), out.view()), 0) << c.passes;
        EXPECT_EQ(out.pixels(), Passes(original, c.expectedPasses).pixels()) << c.passes;
        EXPECT_EQ(in.pixels(), Passes(original, c.inputPasses).pixels()) << c.passes;
        EXPECT_EQ(filter.GetMaxSendCount0(nullptr, nullptr), std::max(c.passes, 1));
    }

    // No passes on three planes still rebuilds red and blue with the limit.
    Plane r(4, 4, 20000), g(4, 4, 100), b(4, 4, 50), outR(4, 4), outG(4, 4), outB(4, 4);
    RauschfilterKrmGlt002 filter;
    std::vector<int> ints = NoiseBlock(0, 0, 0);
    filter.SetParameter(ints.data(), nullptr);
    EXPECT_EQ(filter.GetMaxSendCount(nullptr, nullptr), 5);
    ASSERT_EQ(filter.Filterung(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);
    EXPECT_EQ(outR.at(2, 2), 16383);
    EXPECT_EQ(outG.at(2, 2), 100);
    EXPECT_EQ(outB.at(2, 2), 50);
}

TEST(CurvatureNoiseFilter, ConstantBelowOneActsAsOne)
{
    Plane in(16, 16);
    in.randomise(9, 16383);
    const Plane original(in);
    for (int constant : {0, -7}) {
        Plane copy(original), out(16, 16);
        RauschfilterKrmGlt002 filter;
        std::vector<int> ints = NoiseBlock(1, 1, 1, constant);
        filter.SetParameter(ints.data(), nullptr);
        ASSERT_EQ(filter.Filterung(copy.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), Passes(original, 1, 1).pixels()) << constant;
    }
}

TEST(CurvatureNoiseFilter, MosaicSmoothsEachPhaseAlone)
{
    for (const auto& size : {std::pair<int, int>{20, 24}, std::pair<int, int>{21, 25}}) {
        Plane mosaic(size.first, size.second);
        mosaic.randomise(4, 16383);
        const Plane original(mosaic);
        Plane out(size.first, size.second, 0xBEEF);
        RauschfilterKrmGlt002 filter;
        std::vector<int> ints = NoiseBlock(1, 2, 1);
        filter.SetParameter(ints.data(), nullptr);
        ASSERT_EQ(filter.FilterungBayermask(mosaic.view(), out.view()), 0);
        EXPECT_EQ(mosaic.pixels(), original.pixels());

        Plane expected(original);
        for (int phase = 0; phase < 4; ++phase) {
            Plane cells(size.first / 2, size.second / 2);
            ASSERT_EQ(ExtractFarbeAusBayermatrix(phase, mosaic.view(), cells.view()), 0);
            Plane smooth = Passes(cells, 2);
            ASSERT_EQ(CopyFarbeInBayermatrix(phase, smooth.view(), expected.view()), 0);
        }
        // An odd last row or column, which no phase holds, passes through.
        EXPECT_EQ(out.pixels(), expected.pixels()) << size.first << "x" << size.second;
    }
}

TEST(CurvatureNoiseFilter, RefusesPlanesThatDoNotFitBeforeWriting)
{
    Plane a(8, 8, 1), b(8, 8, 2), c(8, 8, 3), d(8, 8, 7), e(8, 8, 7), small(8, 7, 7), tiny(1, 8, 7);
    RauschfilterKrmGlt002 filter;
    EXPECT_EQ(filter.Filterung(a.view(), small.view()), 8);
    EXPECT_EQ(filter.Filterung(a.view(), a.view()), 8);
    EXPECT_EQ(filter.Filterung(a.view(), nullptr), 8);
    EXPECT_EQ(filter.Filterung(a.view(), b.view(), c.view(), d.view(), e.view(), small.view()), 8);
    EXPECT_EQ(filter.Filterung(a.view(), b.view(), c.view(), d.view(), d.view(), e.view()), 8);
    EXPECT_EQ(filter.FilterungBayermask(tiny.view(), Plane(1, 8).view()), 8);
    EXPECT_EQ(small.pixels(), std::vector<unsigned short>(56, 7));
    EXPECT_EQ(d.pixels(), std::vector<unsigned short>(64, 7));
    EXPECT_EQ(a.pixels(), std::vector<unsigned short>(64, 1));
}

TEST(CurvatureNoiseFilter, AbortEndsEveryFormWithTheMonitorsCode)
{
    Plane r(16, 16), g(16, 16), b(16, 16), outR(16, 16), outG(16, 16), outB(16, 16);
    int stopAt = 2;
    AblaufUeberwachung monitor(5);
    monitor.CallbackInterval = 1;
    monitor.SetCountMsgmCV(reinterpret_cast<void*>(&StopAt));
    monitor.PointerContext = &stopAt;
    RauschfilterKrmGlt002 filter;
    filter.SetAblaufUeberwachung(&monitor);
    std::vector<int> ints = NoiseBlock(3, 3, 3);
    filter.SetParameter(ints.data(), nullptr);

    monitor.ResetCounter();
    monitor.UnitsTotal = 100;
    EXPECT_EQ(filter.Filterung(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 5);
    EXPECT_EQ(monitor.UnitsDone, 2);
    monitor.ResetCounter();
    EXPECT_EQ(filter.Filterung(r.view(), outR.view()), 5);
    // The mosaic form frees its phase planes on the way out (the sanitizer
    // reports a leak otherwise) and can run again.
    monitor.ResetCounter();
    EXPECT_EQ(filter.FilterungBayermask(r.view(), outR.view()), 5);
    monitor.SetCountMsgmCV(nullptr);
    EXPECT_EQ(filter.FilterungBayermask(r.view(), outR.view()), 0);
}

TEST(CurvatureNoiseFilter, InterfaceRunsTheRegionAndInPlaceOperations)
{
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    std::vector<int> ints = NoiseBlock(2, 1, 3);
    double doubles[6] = {};
    ASSERT_EQ(hi.SetParameter(6001, ints.data(), doubles), 0);

    Plane image(30, 28);
    image.randomise(21, 16383);
    CBereich_Offset region;
    region.Init2(4, 6, 19, 21, 0);  // 16 columns, 16 rows

    // Region path: the caller's input is only read; the output matches the
    // filter run on a copy of the region.
    const Plane original(image);
    Plane out(16, 16);
    ASSERT_EQ(hi.RauschFilter(kKrmGlt, &region, image.view(), out.view()), 0);
    EXPECT_EQ(image.pixels(), original.pixels());
    Plane cut(16, 16);
    ASSERT_EQ(BVA_CopyMatrix(&region, image.view(), cut.view()), 0);
    EXPECT_EQ(out.pixels(), Passes(cut, 1).pixels());
    EXPECT_EQ(hi.HilfsbildGruen.Pixels, nullptr);
    EXPECT_EQ(hi.Ueberwachung.UnitsDone, 1);

    Plane mosaicOut(16, 16);
    ASSERT_EQ(hi.RauschFilterBM(kKrmGlt, &region, image.view(), mosaicOut.view()), 0);
    EXPECT_EQ(hi.Ueberwachung.UnitsTotal, 4);

    // In place on three planes: the caller's planes get the result, and the
    // step table holds the nested region operation's closing entry.
    Plane r(image), g(30, 28), b(30, 28);
    g.randomise(22, 16383);
    b.randomise(23, 16383);
    Plane r2(r), g2(g), b2(b), outR(30, 28), outG(30, 28), outB(30, 28);
    ASSERT_EQ(hi.RauschFilter(kKrmGlt, r.view(), g.view(), b.view()), 0);
    RauschfilterKrmGlt002 direct;
    direct.SetParameter(ints.data(), doubles);
    ASSERT_EQ(direct.Filterung(r2.view(), g2.view(), b2.view(), outR.view(), outG.view(), outB.view()), 0);
    EXPECT_EQ(r.pixels(), outR.pixels());
    EXPECT_EQ(g.pixels(), outG.pixels());
    EXPECT_EQ(b.pixels(), outB.pixels());
    const std::vector<std::string> steps = {"Start : 30 28 0 0", "CopyMatrix : 30 28 0 0", "Ende : 29 27 0 0",
                                            "RauschFilter 6018 : 30 28 0 0"};
    EXPECT_EQ(Labels(*hi.GetZeittabelleS(kKrmGlt)), steps);
    EXPECT_EQ(hi.SchrittTabelle->Steps[2], 0);
    EXPECT_EQ(hi.HilfsbildRot.Rows, 30);
    EXPECT_FALSE(hi.OperationLaeuft);

    // A stop request from the progress callback comes back as the result.
    int stopAt = 1;
    hi.Ueberwachung.CallbackInterval = 1;
    hi.Ueberwachung.SetCountMsgmCV(reinterpret_cast<void*>(&StopAt));
    hi.Ueberwachung.PointerContext = &stopAt;
    EXPECT_EQ(hi.RauschFilter(kKrmGlt, r.view()), 5);
    EXPECT_FALSE(hi.OperationLaeuft);
}

TEST(CurvatureNoiseFilter, BadRegionsLeaveEverythingAloneWhateverTheId)
{
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    Plane image(12, 12, 9), out(4, 4, 3);
    CBereich_Offset region;
    region.Init2(10, 10, 13, 13, 0);  // leaves the image
    EXPECT_EQ(hi.RauschFilter(kKrmGlt, &region, image.view(), out.view()), -1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(16, 3));
    // An id without a filter of its own runs SUSAN, which refuses the
    // region as well.
    EXPECT_EQ(hi.RauschFilter(6099, &region, image.view(), out.view()), -1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(16, 3));
    // The diffusion filter copies the region first, which is refused too.
    EXPECT_EQ(hi.RauschFilterBM(6006, &region, image.view(), out.view()), -1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(16, 3));
}
