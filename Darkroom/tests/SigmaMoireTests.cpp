// The sigma moire filters: a colour checkerboard of even texture strength is
// smoothed away while a flat part keeps its colour, the measure and the
// smoothing threshold, progress units and aborts, and refused planes.
#include "AblaufUeberwachung.h"
#include "AntiMoireScenes.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "SigmaMoireFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using darkroom_test::LargestDifference;
using darkroom_test::LargestStep;
using darkroom_test::MoireScene;
using Output = darkroom_test::MoireOutput;
using darkroom_test::Plane;

namespace {

constexpr int kRows = MoireScene::kRows;
constexpr int kColumns = MoireScene::kColumns;

void SetLength(SigmaMoireFilter000& filter, int length, int threshold)
{
    int ints[2] = {length, threshold};
    filter.SetParameter(ints, nullptr);
}

int RunFilter(SigmaMoireFilter000& filter, MoireScene& in, Output& out)
{
    return filter.Korrektur(in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(), out.b.view());
}

std::unique_ptr<SigmaMoireFilter000> Make(int form)
{
    if (form == 3)
        return std::make_unique<SigmaMoireFilter003>();
    if (form == 4)
        return std::make_unique<SigmaMoireFilter004>();
    return std::make_unique<SigmaMoireFilter000>();
}

}  // namespace

TEST(SigmaMoire, EvenTextureLosesItsColourSwingWhileAFlatPartKeepsItsColour)
{
    for (int form : {0, 3, 4}) {
        SCOPED_TRACE(form);
        auto filter = Make(form);
        SetLength(*filter, 3, 20);
        MoireScene in;
        Output out;
        ASSERT_EQ(RunFilter(*filter, in, out), 0);
        // The pattern's red and blue swing 2000 from pixel to pixel before.
        EXPECT_LT(LargestStep(out.r, 0, 36), 100);
        EXPECT_LT(LargestStep(out.b, 0, 36), 100);
        // Green carries the brightness and stays; the flat part keeps its
        // colour up to the truncation of the chromaticities.
        EXPECT_EQ(out.g.pixels(), in.g.pixels());
        EXPECT_LE(LargestDifference(out.r, in.r, 62, kColumns), 2);
        EXPECT_LE(LargestDifference(out.b, in.b, 62, kColumns), 2);
    }
}

TEST(SigmaMoire, OnlyPixelsWhoseMeasureIsBelowTheThresholdAreSmoothed)
{
    // A pattern whose texture strength changes every few columns: its
    // measure is high everywhere, so a threshold of 1 leaves it as it is.
    MoireScene in;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < MoireScene::kPatternColumns; ++x) {
            const int amplitude = 200 * (1 + (x / 4) % 4);
            const bool odd = (x + y) % 2 != 0;
            in.r.at(y, x) = static_cast<unsigned short>(2000 + (odd ? amplitude : -amplitude));
        }
    SigmaMoireFilter004 filter;
    SetLength(filter, 3, 1);
    Output out;
    ASSERT_EQ(RunFilter(filter, in, out), 0);
    EXPECT_LE(LargestDifference(out.r, in.r, 0, 36), 2);

    // The four-plane measure sees that variation; the flat part measures 0.
    Plane measure(kRows, kColumns);
    ASSERT_EQ(filter.Homogenitaet(in.r.view(), in.g.view(), in.b.view(), measure.view()), 0);
    EXPECT_GT(measure.at(20, 20), 0);
    EXPECT_EQ(measure.at(20, 80), 0);
}

TEST(SigmaMoire, ParametersAreKeptAtLeastOneAndUnitsDoNotDependOnTheImage)
{
    SigmaMoireFilter003 filter;
    int ints[2] = {0, -3};
    EXPECT_EQ(filter.SetParameter(ints, nullptr), 1);
    int back[2] = {};
    filter.GetParameter(back, nullptr);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[1], 1);
    EXPECT_EQ(filter.GetMaxSendCount(nullptr, nullptr), 23);
    EXPECT_EQ(SigmaMoireFilter004().GetMaxSendCount(nullptr, nullptr), 23);
    EXPECT_EQ(SigmaMoireFilter000().GetMaxSendCount(nullptr, nullptr), 26);
}

TEST(SigmaMoire, EveryStepCountsOneUnitAndEntersTheTimingTable)
{
    for (int form : {0, 3}) {
        SCOPED_TRACE(form);
        auto filter = Make(form);
        SetLength(*filter, 3, 20);
        AblaufUeberwachung monitor(5);
        monitor.UnitsTotal = 1000;
        filter->SetAblaufUeberwachung(&monitor);
        MoireScene in;
        Output out;
        ASSERT_EQ(RunFilter(*filter, in, out), 0);
        EXPECT_EQ(monitor.PixelsPerUnit, 100);
        EXPECT_EQ(monitor.UnitsDone, filter->GetMaxSendCount(nullptr, nullptr));
        const CTimeTable* table = filter->GetZeitTabelle();
        ASSERT_EQ(table->Count, 1 + filter->GetMaxSendCount(nullptr, nullptr));
        EXPECT_STREQ(table->Labels[0], "Start Sigma : 48 96 0 0 ");
        EXPECT_STREQ(table->Labels[1], "Klassifizierung Kasten0 Len = 3  : 48 96 0 0 ");
        EXPECT_EQ(table->Steps[table->Count - 1], table->Count - 1);
    }
}

TEST(SigmaMoire, AbortDuringTheCopiesReturnsTheCodeWithRedAlreadyCopied)
{
    SigmaMoireFilter003 filter;
    SetLength(filter, 3, 20);
    AblaufUeberwachung monitor(5);
    monitor.UnitsTotal = 23;
    monitor.CallbackInterval = 1;
    // Three measures of four steps and two sums come first; unit 15 is the
    // copy of red.
    monitor.SetCountMsg(reinterpret_cast<void*>(+[](int done, int) { return done == 15 ? 1 : 0; }));
    filter.SetAblaufUeberwachung(&monitor);
    MoireScene in;
    Output out;
    EXPECT_EQ(RunFilter(filter, in, out), 5);
    EXPECT_EQ(out.r.pixels(), in.r.pixels());
    EXPECT_NE(out.g.pixels(), in.g.pixels());

    // The next run has its work planes again and completes.
    monitor.SetCountMsg(nullptr);
    monitor.ResetCounter();
    EXPECT_EQ(RunFilter(filter, in, out), 0);
}

TEST(SigmaMoire, RefusesWindowsAndPlanesThatDoNotFit)
{
    struct Case
    {
        const char* name;
        int rows, columns, length;
        int greenRows, outRows;
        int expected;
    };
    const Case cases[] = {
        {"window of 21 on 20 x 20", 20, 20, 10, 20, 20, 7},
        // The window fits, the sigma change at distance 20 does not.
        {"distance 20 on 30 x 30", 30, 30, 10, 30, 30, 7},
        {"green of another size", 40, 40, 3, 41, 40, 8},
        {"outputs of another size", 40, 40, 3, 40, 39, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SigmaMoireFilter004 filter;
        SetLength(filter, c.length, 20);
        Plane r(c.rows, c.columns, 100), g(c.greenRows, c.columns, 100), b(c.rows, c.columns, 100);
        Plane outR(c.outRows, c.columns), outG(c.outRows, c.columns), outB(c.outRows, c.columns);
        EXPECT_EQ(filter.Korrektur(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), c.expected);
    }
    SigmaMoireFilter004 filter;
    Plane p(40, 40);
    EXPECT_EQ(filter.Korrektur(p.view(), nullptr, p.view(), p.view(), p.view(), p.view()), 8);
    // An output that is another channel's input would be overwritten
    // before it is read.
    SetLength(filter, 3, 20);
    Plane r(40, 40, 100), g(40, 40, 100), b(40, 40, 100), o(40, 40);
    EXPECT_EQ(filter.Korrektur(r.view(), g.view(), b.view(), g.view(), o.view(), b.view()), 8);
}

TEST(SigmaMoire, RunsInPlaceOnItsOwnChannels)
{
    SigmaMoireFilter003 filter;
    SetLength(filter, 3, 20);
    MoireScene in;
    Output expected;
    ASSERT_EQ(RunFilter(filter, in, expected), 0);
    ASSERT_EQ(filter.Korrektur(in.r.view(), in.g.view(), in.b.view(), in.r.view(), in.g.view(), in.b.view()), 0);
    EXPECT_EQ(in.r.pixels(), expected.r.pixels());
    EXPECT_EQ(in.b.pixels(), expected.b.pixels());
}

TEST(SigmaMoire, InterpolationInterfaceRunsItsHeldFiltersOnItsMonitor)
{
    auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
    auto& concrete = static_cast<HalmoInterpolationsInterface1&>(*interface);
    int ints[2] = {3, 20};
    double doubles[2] = {};
    interface->SetParameter(8001, ints, doubles);
    MoireScene in;
    Output out;
    ASSERT_EQ(interface->SigmaMoireFilter(8004, in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                                          out.b.view()),
              0);
    EXPECT_EQ(concrete.SigmaMoire003.GetZeitTabelle()->Count, 24);
    EXPECT_EQ(concrete.SigmaMoire004.GetZeitTabelle()->Count, 0);
    EXPECT_EQ(concrete.Ueberwachung.UnitsDone, 23);
    EXPECT_LT(LargestStep(out.r, 0, 36), 100);
    ASSERT_EQ(interface->SigmaMoireFilter(8006, in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                                          out.b.view()),
              0);
    EXPECT_EQ(concrete.SigmaMoire004.GetZeitTabelle()->Count, 24);

    concrete.Ueberwachung.CallbackInterval = 1;
    concrete.Ueberwachung.SetCountMsg(reinterpret_cast<void*>(+[](int, int) { return 1; }));
    EXPECT_EQ(interface->SigmaMoireFilter(8005, in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                                          out.b.view()),
              concrete.Ueberwachung.AbortCode);
}
