// The highframe demosaic objects of single and double resolution: where the
// working area lies, that flat readouts stay flat and that greens follow
// row stripes for every pattern period, and what they refuse.
#include "BayerRegions.h"
#include "HFFarbinterpolation.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::Plane;
using darkroom_test::RegionOf;

namespace {

struct Kind
{
    std::string name;
    std::function<std::unique_ptr<HFFarbinterpolationA000>(int)> make;
    bool doubled;      // twice the plane rows of the source
    bool ownPeriod;    // the period is the class's own (12)
};

template <typename T>
Kind Periodic(std::string name, bool doubled)
{
    return {std::move(name), [](int p) { return std::make_unique<T>(p); }, doubled, false};
}

template <typename T>
Kind Fixed(std::string name, bool doubled)
{
    return {std::move(name), [](int) { return std::make_unique<T>(); }, doubled, true};
}

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        Periodic<HFFarbinterpolationA001>("A001", false), Periodic<HFFarbinterpolationA002>("A002", false),
        Periodic<HFFarbinterpolationA003>("A003", false), Fixed<HFFarbinterpolation001>("001", false),
        Periodic<HFFarbinterpolationB001>("B001", true),  Periodic<HFFarbinterpolationB002>("B002", true),
        Periodic<HFFarbinterpolationB004>("B004", true),  Periodic<HFFarbinterpolationB006>("B006", true),
        Periodic<HFFarbinterpolationB007>("B007", true),  Fixed<HFFarbinterpolation007>("007", true),
    };
    return kinds;
}

constexpr int kSourceRows = 40;
constexpr int kSourceColumns = 200;

struct Result
{
    Plane r, g, b;
    std::unique_ptr<HFFarbinterpolationA000> object;
    int result;
};

Result Demosaic(const Kind& kind, int period, Plane& source)
{
    const int rows = kind.doubled ? 2 * kSourceRows : kSourceRows;
    Result run{Plane(rows, kSourceColumns), Plane(rows, kSourceColumns), Plane(rows, kSourceColumns),
            kind.make(period), 0};
    CBereich_Offset region = RegionOf(0, 0, source.rows() - 1, source.columns() - 1, 0);
    run.result = run.object->Interpolate(&region, source.view(), run.r.view(), run.g.view(), run.b.view());
    return run;
}

// The plane working area without its outer cell on every side; at the
// bottom of double resolution also without the middle row above the last
// row pair, which that pair's unwritten red reaches.
template <typename F>
void ForInterior(const HFFarbinterpolationA000& o, bool doubled, F&& f)
{
    const int top = doubled ? 4 : 2;
    const int bottom = doubled ? 6 : 2;
    for (int y = o.ZielErsteZeile() + top; y < o.ZielErsteZeile() + o.ZielZeilen() - bottom; ++y)
        for (int x = o.ZielErsteSpalte() + 2; x < o.ZielErsteSpalte() + o.ZielSpalten() - 2; ++x)
            f(y, x);
}

}  // namespace

TEST(HighframeDemosaic, WorkingAreaStartsOnTheRedParityWithRoomBehindTheFirstCell)
{
    struct Case
    {
        std::string name;
        std::function<std::unique_ptr<HFFarbinterpolationA000>()> make;
        int firstColumn, offset;
        int expectRow, expectColumn, expectTargetRow, expectTargetColumn;
    };
    const std::vector<Case> cases = {
        {"A001 from 0", [] { return std::make_unique<HFFarbinterpolationA001>(12); }, 0, 0, 2, 12, 2, 2},
        {"A001 offset 3", [] { return std::make_unique<HFFarbinterpolationA001>(12); }, 0, 3, 3, 13, 3, 2},
        {"A001 column 5", [] { return std::make_unique<HFFarbinterpolationA001>(12); }, 5, 0, 2, 6, 2, 0},
        {"001 from 0", [] { return std::make_unique<HFFarbinterpolation001>(); }, 0, 0, 2, 12, 2, 2},
        {"001 from 2", [] { return std::make_unique<HFFarbinterpolation001>(); }, 2, 0, 2, 14, 2, 2},
        {"001 from 4", [] { return std::make_unique<HFFarbinterpolation001>(); }, 4, 0, 2, 4, 2, 0},
        {"B001 from 0", [] { return std::make_unique<HFFarbinterpolationB001>(12); }, 0, 0, 2, 12, 4, 4},
    };
    for (const Case& c : cases) {
        Plane source(kSourceRows, kSourceColumns, 500);
        Plane r(2 * kSourceRows, kSourceColumns), g(2 * kSourceRows, kSourceColumns), b(2 * kSourceRows, kSourceColumns);
        CBereich_Offset region = RegionOf(0, c.firstColumn, kSourceRows - 1, kSourceColumns - 1, c.offset);
        auto o = c.make();
        ASSERT_EQ(o->Interpolate(&region, source.view(), r.view(), g.view(), b.view()), 1) << c.name;
        EXPECT_EQ(o->ErsteZeile(), c.expectRow) << c.name;
        EXPECT_EQ(o->ErsteSpalte(), c.expectColumn) << c.name;
        EXPECT_EQ(o->ZielErsteZeile(), c.expectTargetRow) << c.name;
        EXPECT_EQ(o->ZielErsteSpalte(), c.expectTargetColumn) << c.name;
    }
}

TEST(HighframeDemosaic, FirstCellTakesItsMosaicSamplesAtThePeriodsGreenOffset)
{
    // Single resolution: the red row's green lies P / 2 (made odd) right of
    // the red; P = 12 reads the first cell at source (2, 12) into plane (2, 2).
    for (const auto& [period, offset] : std::vector<std::pair<int, int>>{{4, 3}, {8, 5}, {10, 5}, {12, 7}, {16, 9}}) {
        Plane source(kSourceRows, kSourceColumns);
        source.randomise(static_cast<std::uint32_t>(period), 16383);
        Result run = Demosaic(Kinds()[0], period, source);
        const int sr = run.object->ErsteZeile(), sc = run.object->ErsteSpalte();
        const int y = run.object->ZielErsteZeile(), x = run.object->ZielErsteSpalte();
        EXPECT_EQ(run.r.at(y, x), source.at(sr, sc)) << period;
        EXPECT_EQ(run.g.at(y, x + 1), source.at(sr, sc + offset)) << period;
        EXPECT_EQ(run.g.at(y + 1, x), source.at(sr + 1, sc)) << period;
        EXPECT_EQ(run.b.at(y + 1, x + 1), source.at(sr + 1, sc + offset)) << period;
    }
}

TEST(HighframeDemosaic, FlatReadoutGivesFlatPlanesForEveryPeriod)
{
    for (const Kind& kind : Kinds())
        for (int period : {4, 8, 10, 12, 16}) {
            // The double-resolution cells need P / 4 to divide P / 2.
            if ((kind.ownPeriod && period != 12) || (kind.doubled && period % 4 != 0))
                continue;
            Plane source(kSourceRows, kSourceColumns, 1000);
            Result run = Demosaic(kind, period, source);
            ASSERT_EQ(run.result, 1) << kind.name << " P " << period;
            ASSERT_GT(run.object->ZielZeilen(), 8) << kind.name << " P " << period;
            ASSERT_GT(run.object->ZielSpalten(), 4) << kind.name << " P " << period;
            int wrong = 0;
            ForInterior(*run.object, kind.doubled, [&](int y, int x) {
                wrong += run.r.at(y, x) != 1000 || run.g.at(y, x) != 1000 || run.b.at(y, x) != 1000;
            });
            EXPECT_EQ(wrong, 0) << kind.name << " P " << period;
        }
}

TEST(HighframeDemosaic, GreensFollowRowStripes)
{
    // Each row has its own level: every green step must take the horizontal
    // neighbours, so the sampled plane rows hold their source row's level.
    auto level = [](int row) { return 1000 + 150 * (row % 7); };
    for (const Kind& kind : Kinds())
        for (int period : {4, 8, 12, 16}) {
            if (kind.ownPeriod && period != 12)
                continue;
            Plane source(kSourceRows, kSourceColumns);
            for (int r = 0; r < kSourceRows; ++r)
                for (int c = 0; c < kSourceColumns; ++c)
                    source.at(r, c) = static_cast<unsigned short>(level(r));
            Result run = Demosaic(kind, period, source);
            const HFFarbinterpolationA000& o = *run.object;
            int wrong = 0;
            ForInterior(o, kind.doubled, [&](int y, int x) {
                const int offset = y - o.ZielErsteZeile();
                if (kind.doubled && offset % 2 == 1)
                    return;  // interpolated middle rows
                const int sourceRow = o.ErsteZeile() + (kind.doubled ? offset / 2 : offset);
                wrong += run.g.at(y, x) != level(sourceRow);
            });
            EXPECT_EQ(wrong, 0) << kind.name << " P " << period;
        }
}

TEST(HighframeDemosaic, GreyModeWritesOnlyItsPlane)
{
    Plane source(kSourceRows, kSourceColumns, 900);
    Plane grey(2 * kSourceRows, kSourceColumns), other(2 * kSourceRows, kSourceColumns, 5);
    HFFarbinterpolationB001 b001(8);
    CBereich_Offset region = RegionOf(0, 0, kSourceRows - 1, kSourceColumns - 1, 0);
    b001.Interpolate(&region, source.view(), other.view(), other.view(), other.view());
    const Plane before(other);
    ASSERT_EQ(b001.InterpolateGrau(&region, source.view(), grey.view()), 1);
    int wrong = 0;
    ForInterior(b001, true, [&](int y, int x) { wrong += grey.at(y, x) != 900; });
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(other.pixels(), before.pixels());
}

TEST(HighframeDemosaic, RefusesPlanesItCannotUse)
{
    Plane source(kSourceRows, kSourceColumns, 900);
    Plane r(kSourceRows, kSourceColumns, 3), g(kSourceRows, kSourceColumns, 3), small(8, 8, 3);
    CBereich_Offset region = RegionOf(0, 0, kSourceRows - 1, kSourceColumns - 1, 0);
    for (const Kind& kind : Kinds()) {
        auto o = kind.make(12);
        EXPECT_EQ(o->Interpolate(&region, source.view(), r.view(), g.view(), small.view()), -1) << kind.name;
        EXPECT_EQ(o->Interpolate(&region, source.view(), r.view(), g.view(), nullptr), -1) << kind.name;
        EXPECT_EQ(o->Interpolate(nullptr, source.view(), r.view(), g.view(), g.view()), -1) << kind.name;
        EXPECT_EQ(o->Interpolate(&region, source.view(), source.view(), g.view(), r.view()), -1) << kind.name;
    }
    HFFarbinterpolationA001 noCells(2);
    EXPECT_EQ(noCells.Interpolate(&region, source.view(), r.view(), g.view(), g.view()), -1);
    for (unsigned short p : r.pixels())
        ASSERT_EQ(p, 3);
}

TEST(HighframeDemosaic, RegionsOutsideTheSourceProcessNothing)
{
    for (const Kind& kind : Kinds()) {
        Plane source(16, 48, 900);
        Plane r(32, 48, 3), g(32, 48, 3), b(32, 48, 3);
        for (CBereich_Offset region : {RegionOf(-50, -70, 200, 300, 1), RegionOf(40, 100, 60, 120, 0),
                                       RegionOf(-3, -3, -1, -1, 2)}) {
            auto o = kind.make(12);
            EXPECT_EQ(o->Interpolate(&region, source.view(), r.view(), g.view(), b.view()), 1) << kind.name;
        }
    }
}

TEST(HighframeDemosaic, MirroringRepeatsTheEdgeRowAndColumn)
{
    Plane source(kSourceRows, kSourceColumns, 700);
    Result run = Demosaic(Kinds()[0], 12, source);
    HFFarbinterpolationA000& o = *run.object;
    ASSERT_EQ(o.ZielErsteZeile(), 2);
    ASSERT_EQ(o.ZielErsteSpalte(), 2);
    // A plane with borders of 2 above and left and 1 below and right.
    Plane g = darkroom_test::Numbered(o.ZielErsteZeile() + o.ZielZeilen() + 1, o.ZielErsteSpalte() + o.ZielSpalten() + 1);
    ASSERT_EQ(o.RandSpiegelung(g.view()), 1);
    EXPECT_EQ(g.at(1, 5), 205);
    EXPECT_EQ(g.at(0, 5), 305);
    EXPECT_EQ(g.at(5, 1), 502);
    EXPECT_EQ(g.at(5, 0), 503);
    EXPECT_EQ(g.at(0, 0), 303);
    const int last = g.rows() - 1;
    EXPECT_EQ(g.at(last, 5), g.at(last - 1, 5));
    // A border wider than the area cannot be mirrored and is left alone.
    Plane wide(g.rows(), 200, 9);
    EXPECT_EQ(o.RandSpiegelung(wide.view()), -1);
    EXPECT_EQ(wide.at(0, 199), 9);
}

TEST(HighframeDemosaic, InterfaceChoosesTheSampledFormForThePlainPeriodOnly)
{
    auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*interface);
    Plane source(kSourceRows, kSourceColumns);
    source.randomise(3, 16383);
    Plane r(kSourceRows, kSourceColumns), g(kSourceRows, kSourceColumns), b(kSourceRows, kSourceColumns);
    CBereich_Offset region = RegionOf(0, 0, kSourceRows - 1, kSourceColumns - 1, 0);
    // Period 12: the form that samples every third column (green 3 right).
    ASSERT_EQ(hi.HighframeInterpolation1OhneRand(3002, &region, source.view(), r.view(), g.view(), b.view()), 0);
    EXPECT_EQ(g.at(2, 3), source.at(2, 12 + 3));
    // Period 8: the plain means (green 5 right of the red at column 8).
    hi.HFA001.Periode = 8;
    ASSERT_EQ(hi.HighframeInterpolation1OhneRand(3002, &region, source.view(), r.view(), g.view(), b.view()), 0);
    EXPECT_EQ(g.at(2, 3), source.at(2, 8 + 5));
    // A plane of another size is refused.
    Plane small(4, 4);
    EXPECT_EQ(hi.HighframeInterpolation1OhneRand(3003, &region, source.view(), r.view(), g.view(), small.view()), -1);
}

TEST(HighframeDemosaic, ModeOperationsFillTheWholeOutputThroughTheirBorderStripes)
{
    struct Case
    {
        std::string name;
        int id;
        int rows, columns;  // of the output
        std::function<int(HalmoInterpolationsInterface1&, CBereich_Offset*, CI2Matrix*, Plane&, Plane&, Plane&)> run;
    };
    const std::vector<Case> cases = {
        {"1, period 12", 3003, 48, 32,
         [](HalmoInterpolationsInterface1& hi, CBereich_Offset* region, CI2Matrix* raw, Plane& r, Plane& g, Plane& b) {
             return hi.HighframeInterpolation1(3003, region, raw, r.view(), g.view(), b.view());
         }},
        {"1, period 8", 3004, 48, 48,
         [](HalmoInterpolationsInterface1& hi, CBereich_Offset* region, CI2Matrix* raw, Plane& r, Plane& g, Plane& b) {
             return hi.HighframeInterpolation1_ICX285AQ_4s(3004, region, raw, r.view(), g.view(), b.view());
         }},
        {"2, period 16", 3011, 96, 48,
         [](HalmoInterpolationsInterface1& hi, CBereich_Offset* region, CI2Matrix* raw, Plane& r, Plane& g, Plane& b) {
             return hi.HighframeInterpolation2_ICX282AQ_8s(3011, region, raw, r.view(), g.view(), b.view());
         }},
        {"grey, period 8", 3009, 96, 96,
         [](HalmoInterpolationsInterface1& hi, CBereich_Offset* region, CI2Matrix* raw, Plane&, Plane& g, Plane&) {
             return hi.HighframeInterpolationGrau2_ICX285AQ_4s(3009, region, raw, g.view());
         }},
    };
    for (const Case& c : cases) {
        auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
        auto& hi = static_cast<HalmoInterpolationsInterface1&>(*interface);
        Plane raw(64, 256, 1000);
        CBereich_Offset region = RegionOf(8, 32, 55, 223, 0);
        Plane r(c.rows, c.columns), g(c.rows, c.columns), b(c.rows, c.columns);
        ASSERT_EQ(c.run(hi, &region, raw.view(), r, g, b), 0) << c.name;
        int wrong = 0;
        for (unsigned short v : g.pixels())
            wrong += v != 1000;
        EXPECT_EQ(wrong, 0) << c.name;
    }
}
