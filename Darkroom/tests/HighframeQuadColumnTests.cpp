// The highframe demosaics of twice the rows and four plane columns per
// pattern period (D001, D002) and the 2x operations of the interface that
// run them with their border stripes.
#include "BayerRegions.h"
#include "HFFarbinterpolationD001.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using darkroom_test::Plane;
using darkroom_test::RegionOf;

namespace {

constexpr int kSourceRows = 40;
constexpr int kSourceColumns = 200;

struct Kind
{
    std::string name;
    std::function<std::unique_ptr<HFFarbinterpolationD001>(int)> make;
};

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"D001", [](int p) { return std::make_unique<HFFarbinterpolationD001>(p); }},
        {"D002", [](int p) { return std::make_unique<HFFarbinterpolationD002>(p); }},
    };
    return kinds;
}

struct Planes
{
    Plane r, g, b;
    std::unique_ptr<HFFarbinterpolationD001> object;
    int result;
};

Planes Demosaic(const Kind& kind, int period, Plane& source, int maxGrey = 16383, int planeColumns = kSourceColumns)
{
    const int rows = 2 * source.rows();
    Planes run{Plane(rows, planeColumns), Plane(rows, planeColumns), Plane(rows, planeColumns), kind.make(period), 0};
    run.object->MaxGrau = maxGrey;
    CBereich_Offset region = RegionOf(0, 0, source.rows() - 1, source.columns() - 1, 0);
    run.result = run.object->Interpolate(&region, source.view(), run.r.view(), run.g.view(), run.b.view());
    return run;
}

// The plane working area less its first block row (its blue leans on the
// rows above the area) and its last two (red and blue of the last cell row
// are left to the border).
template <typename F>
void ForInterior(const HFFarbinterpolationD001& o, F&& f)
{
    for (int y = o.ZielErsteZeile() + 4; y < o.ZielErsteZeile() + o.ZielZeilen() - 8; ++y)
        for (int x = o.ZielErsteSpalte(); x < o.ZielErsteSpalte() + o.ZielSpalten(); ++x)
            f(y, x);
}

}  // namespace

TEST(HighframeQuadColumns, FirstCellSamplesFourColumnsOfThePeriod)
{
    struct Case
    {
        int period;
        int columns[4];
        int firstColumn;  // of the working area for a region from column 0
    };
    for (const Case& c : {Case{10, {0, 3, 5, 8}, 10}, Case{12, {0, 3, 6, 9}, 12}, Case{8, {0, 3, 4, 7}, 8}}) {
        Plane source(kSourceRows, kSourceColumns);
        source.randomise(static_cast<std::uint32_t>(c.period), 16383);
        Planes run = Demosaic(Kinds()[0], c.period, source);
        const HFFarbinterpolationD001& o = *run.object;
        ASSERT_EQ(run.result, 1);
        ASSERT_EQ(o.ErsteZeile(), 2) << c.period;
        ASSERT_EQ(o.ErsteSpalte(), c.firstColumn) << c.period;
        ASSERT_EQ(o.ZielErsteZeile(), 4) << c.period;
        ASSERT_EQ(o.ZielErsteSpalte(), 4) << c.period;
        const int sr = o.ErsteZeile(), sc = o.ErsteSpalte(), y = o.ZielErsteZeile(), x = o.ZielErsteSpalte();
        for (int m = 0; m < 4; ++m) {
            const int column = c.columns[m];
            ASSERT_EQ(o.AbgetasteteSpalte(m), column) << c.period;
            // Row 0: red at even, green at odd columns; row 1: green at even,
            // blue at odd columns.
            if (column % 2 == 0) {
                EXPECT_EQ(run.r.at(y, x + m), source.at(sr, sc + column)) << c.period << " m " << m;
                EXPECT_EQ(run.g.at(y + 2, x + m), source.at(sr + 1, sc + column)) << c.period << " m " << m;
            } else {
                EXPECT_EQ(run.g.at(y, x + m), source.at(sr, sc + column)) << c.period << " m " << m;
                EXPECT_EQ(run.b.at(y + 2, x + m), source.at(sr + 1, sc + column)) << c.period << " m " << m;
            }
        }
    }
}

TEST(HighframeQuadColumns, ReadoutOfOneLevelPerColourGivesFlatPlanesForEveryPeriod)
{
    for (const Kind& kind : Kinds())
        for (int period : {4, 8, 10, 12, 16}) {
            Plane source = darkroom_test::ColourMosaic(kSourceRows, kSourceColumns, 1100, 1000, 900);
            Planes run = Demosaic(kind, period, source);
            ASSERT_EQ(run.result, 1) << kind.name << " P " << period;
            ASSERT_EQ(run.object->ZielZeilen(), 2 * (kSourceRows - 4)) << kind.name << " P " << period;
            ASSERT_GT(run.object->ZielSpalten(), 8) << kind.name << " P " << period;
            int wrong = 0;
            ForInterior(*run.object, [&](int y, int x) {
                wrong += run.r.at(y, x) != 1100 || run.g.at(y, x) != 1000 || run.b.at(y, x) != 900;
            });
            EXPECT_EQ(wrong, 0) << kind.name << " P " << period;
        }
}

TEST(HighframeQuadColumns, GreensFollowRowAndColumnStripes)
{
    // Each row (or column) has its own level: green at the red and blue
    // sites must take the neighbours along the stripe, so the sampled plane
    // rows hold the level of their source row (or sampled column).
    auto level = [](int i) { return 1000 + 150 * (i % 7); };
    for (const bool rows : {true, false})
        for (const Kind& kind : Kinds())
            for (int period : {8, 10, 12}) {
                Plane source(kSourceRows, kSourceColumns);
                for (int r = 0; r < kSourceRows; ++r)
                    for (int c = 0; c < kSourceColumns; ++c)
                        source.at(r, c) = static_cast<unsigned short>(level(rows ? r : c));
                Planes run = Demosaic(kind, period, source);
                const HFFarbinterpolationD001& o = *run.object;
                int wrong = 0;
                for (int y = o.ZielErsteZeile(); y < o.ZielErsteZeile() + o.ZielZeilen(); y += 2)
                    for (int x = o.ZielErsteSpalte(); x < o.ZielErsteSpalte() + o.ZielSpalten(); ++x) {
                        const int block = (x - o.ZielErsteSpalte()) / 4;
                        const int column = o.ErsteSpalte() + block * period + o.AbgetasteteSpalte((x - o.ZielErsteSpalte()) % 4);
                        const int row = o.ErsteZeile() + (y - o.ZielErsteZeile()) / 2;
                        wrong += run.g.at(y, x) != level(rows ? row : column);
                    }
                EXPECT_EQ(wrong, 0) << kind.name << " P " << period << (rows ? " rows" : " columns");
            }
}

TEST(HighframeQuadColumns, ComputedRedAndBlueAreLimitedSampledOnesAreNot)
{
    struct Case
    {
        unsigned short flat;
        int maxGrey;
        int computed;
    };
    for (const Case& c : {Case{0, 16383, 1}, Case{4000, 1000, 1000}}) {
        Plane source(kSourceRows, kSourceColumns, c.flat);
        Planes run = Demosaic(Kinds()[1], 10, source, c.maxGrey);
        const int y = run.object->ZielErsteZeile() + 4;
        const int x = run.object->ZielErsteSpalte() + 4;
        // Columns 0 and 3 of a block of period 10 are the red sites of row 0
        // and the green sites of row 2; columns 1 and 2 the reverse.
        EXPECT_EQ(run.r.at(y, x), c.flat);
        EXPECT_EQ(run.r.at(y, x + 1), c.computed);
        EXPECT_EQ(run.r.at(y + 2, x), c.computed);
        EXPECT_EQ(run.r.at(y + 2, x + 1), c.computed);
        EXPECT_EQ(run.b.at(y + 2, x + 1), c.flat);
        EXPECT_EQ(run.b.at(y + 2, x), c.computed);
        EXPECT_EQ(run.b.at(y, x + 1), c.computed);
        EXPECT_EQ(run.b.at(y, x), c.computed);
    }
}

TEST(HighframeQuadColumns, MirroringTheBorderMakesAFlatReadoutFlatEverywhere)
{
    // Planes as wide as the working area's output and its left margin, so
    // that the area is wider than every border.
    Plane source(kSourceRows, kSourceColumns, 700);
    Planes run = Demosaic(Kinds()[1], 10, source, 16383, 80);
    HFFarbinterpolationD001& o = *run.object;
    ASSERT_EQ(o.GetMaxRand(), 6);
    ASSERT_EQ(o.RandSpiegelung(4, 0, 8, 0), 1);
    for (const Plane* plane : {&run.r, &run.g, &run.b})
        for (unsigned short v : plane->pixels())
            ASSERT_EQ(v, 700);
}

TEST(HighframeQuadColumns, RefusesWhatItCannotUseAndStaysInsideAnyRegion)
{
    Plane source(kSourceRows, kSourceColumns, 900);
    Plane r(80, kSourceColumns, 3), g(80, kSourceColumns, 3), small(8, 8, 3);
    CBereich_Offset whole = RegionOf(0, 0, kSourceRows - 1, kSourceColumns - 1, 0);
    for (const Kind& kind : Kinds()) {
        auto o = kind.make(10);
        EXPECT_EQ(o->Interpolate(&whole, source.view(), r.view(), g.view(), small.view()), -1) << kind.name;
        EXPECT_EQ(o->Interpolate(&whole, source.view(), r.view(), g.view(), nullptr), -1) << kind.name;
        EXPECT_EQ(o->Interpolate(nullptr, source.view(), r.view(), g.view(), g.view()), -1) << kind.name;
        EXPECT_EQ(o->Interpolate(&whole, source.view(), source.view(), g.view(), r.view()), -1) << kind.name;
        EXPECT_EQ(kind.make(2)->Interpolate(&whole, source.view(), r.view(), g.view(), g.view()), -1);
        EXPECT_EQ(kind.make(10)->ParameterInitUndCheck(), -1) << kind.name;
    }
    for (unsigned short p : r.pixels())
        ASSERT_EQ(p, 3);
    // Small frames and planes, regions anywhere: the sanitizers watch.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-20, 60);
    for (int i = 0; i < 200; ++i) {
        Plane frame(1 + random() % 40, 1 + random() % 64, 500);
        Plane pr(1 + random() % 64, 1 + random() % 64), pg(pr.rows(), pr.columns()), pb(pr.rows(), pr.columns());
        CBereich_Offset region =
            RegionOf(coordinate(random), coordinate(random), coordinate(random), coordinate(random), random() % 4);
        const Kind& kind = Kinds()[static_cast<std::size_t>(i % 2)];
        EXPECT_EQ(kind.make(4 + random() % 13)->Interpolate(&region, frame.view(), pr.view(), pg.view(), pb.view()), 1);
    }
}

namespace {

constexpr int kBorderModeBlock = 3001;

struct Interface
{
    std::unique_ptr<HalmoInterpolationsInterface> owner{CreateHalmoInterpolationsInterface(16383)};
    HalmoInterpolationsInterface1& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
};

}  // namespace

TEST(HighframeQuadColumns, TwoXOperationFillsTheWholeOutputThroughItsStripes)
{
    // 48 rows and 200 columns of readout give 96 rows and 80 columns.
    Interface i;
    Plane raw = darkroom_test::ColourMosaic(64, 256, 1100, 1000, 900);
    CBereich_Offset region = RegionOf(8, 30, 55, 229, 0);
    Plane r(96, 80), g(96, 80), b(96, 80);
    ASSERT_EQ(i.hi.HighframeInterpolation2_ICX629CQZ_2_10(3002, &region, raw.view(), r.view(), g.view(), b.view()), 0);
    for (const auto& [plane, level] : {std::pair<const Plane*, int>{&r, 1100}, {&g, 1000}, {&b, 900}}) {
        int wrong = 0;
        for (unsigned short v : plane->pixels())
            wrong += v != level;
        EXPECT_EQ(wrong, 0) << level;
    }
    EXPECT_EQ(i.hi.HFD002.Periode, 10);
}

TEST(HighframeQuadColumns, TwoXBorderModeZeroKeepsTheCoreAndClearsItsFixedBorder)
{
    Interface i;
    int ints[1] = {0};
    ASSERT_EQ(i.hi.SetParameter(kBorderModeBlock, ints, nullptr), 0);
    Plane raw(64, 256, 1000);
    CBereich_Offset region = RegionOf(8, 30, 55, 229, 0);
    Plane r(96, 80, 5), g(96, 80, 5), b(96, 80, 5);
    ASSERT_EQ(i.hi.HighframeInterpolation2_ICX629CQZ_2_10(1, &region, raw.view(), r.view(), g.view(), b.view()), 0);
    // The fixed border: 2 output units of columns and 4 of rows, each times
    // the multiplier 4.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool core = y >= 16 && y < 80 && x >= 8 && x < 72;
            ASSERT_EQ(g.at(y, x), core ? 1000 : 0) << y << ", " << x;
        }
}
