// The highframe demosaic of the readouts that shrink in steps of 10 source
// columns (C000), and the table of every highframe mode the interpolation
// interface runs.
#include "BayerRegions.h"
#include "HFFarbinterpolationC000.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using darkroom_test::Plane;
using darkroom_test::RegionOf;

namespace {

using Interpolation = int (HFFarbinterpolationC000::*)(CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CI2Matrix*);

struct Variant
{
    std::string name;
    Interpolation run;
};

const Variant k10_4{"10-4 1:1", &HFFarbinterpolationC000::Interpolate_10_4__1_1};
const Variant k10_2{"10-2 1:1", &HFFarbinterpolationC000::Interpolate_10_2__1_1};
const Variant k10_8{"10-8 1:2", &HFFarbinterpolationC000::Interpolate_10_8__1_2};
const Variant k10_4x2{"10-4 1:2", &HFFarbinterpolationC000::Interpolate_10_4__1_2};

struct Planes
{
    Plane r, g, b;
    Planes(int rows, int columns, unsigned short fill = 0)
        : r(rows, columns, fill), g(rows, columns, fill), b(rows, columns, fill)
    {
    }
};

int Interpolate(HFFarbinterpolationC000& o, const Variant& v, CBereich_Offset region, Plane& source, Planes& out)
{
    return (o.*v.run)(&region, source.view(), out.r.view(), out.g.view(), out.b.view());
}

// Every source row repeats one group of 10 values.
Plane Grouped(int rows, int columns, const std::vector<std::vector<int>>& groupOfRow)
{
    Plane p(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.at(r, c) = static_cast<unsigned short>(groupOfRow[static_cast<std::size_t>(r) % groupOfRow.size()]
                                                               [static_cast<std::size_t>(c % 10)]);
    return p;
}

const std::vector<int> kGroup = {10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120};

}  // namespace

TEST(HighframeTenColumns, AreaFitsTheRedOffsetAndWholeGroups)
{
    struct Case
    {
        const Variant* variant;
        CBereich_Offset region;
        int startRow, startColumn, height, width, rows, columns;
    };
    const std::vector<Case> cases = {
        {&k10_4, RegionOf(0, 0, 9, 24, 0), 0, 0, 10, 20, 10, 8},
        {&k10_2, RegionOf(0, 0, 9, 24, 0), 0, 0, 10, 20, 10, 4},
        {&k10_4x2, RegionOf(0, 0, 9, 24, 0), 0, 0, 10, 20, 19, 8},
        // The 10-8 rows read two pixels past their last group.
        {&k10_8, RegionOf(0, 0, 9, 24, 0), 0, 0, 10, 10, 19, 8},
        {&k10_4, RegionOf(0, 4, 9, 33, 1), 0, 5, 10, 30, 10, 12},
        {&k10_4, RegionOf(0, 5, 9, 33, 0), 0, 6, 10, 20, 10, 8},
        {&k10_4, RegionOf(3, 0, 12, 9, 2), 3, 0, 10, 10, 10, 4},
        {&k10_4, RegionOf(3, 0, 12, 9, 0), 4, 0, 10, 10, 10, 4},
        // Negative starts move in by 2; the area keeps the source's rows.
        {&k10_4, RegionOf(-3, -3, 40, 60, 3), 1, 1, 22, 40, 22, 16},
        {&k10_4, RegionOf(5, 5, 4, 4, 0), 6, 6, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Plane source(24, 48, 100);
        Planes out(48, 48);
        HFFarbinterpolationC000 o;
        ASSERT_EQ(Interpolate(o, *c.variant, c.region, source, out), 0) << c.variant->name;
        EXPECT_EQ(o.ErsteZeile(), c.startRow) << c.variant->name << " " << c.region.FirstColumn;
        EXPECT_EQ(o.ErsteSpalte(), c.startColumn) << c.variant->name << " " << c.region.FirstColumn;
        EXPECT_EQ(o.Hoehe(), c.height) << c.variant->name << " " << c.region.FirstColumn;
        EXPECT_EQ(o.Breite(), c.width) << c.variant->name << " " << c.region.FirstColumn;
        EXPECT_EQ(o.AusgabeZeilen(), c.rows) << c.variant->name << " " << c.region.FirstColumn;
        EXPECT_EQ(o.AusgabeSpalten(), c.columns) << c.variant->name << " " << c.region.FirstColumn;
    }
}

TEST(HighframeTenColumns, EachGroupOfTenGivesItsRowValues)
{
    // Red row 0 holds the even positions' values of source row 0, blue row s
    // the odd positions' of source row 1; neither is filtered. p10 and p11
    // are the next group's first two values.
    struct Case
    {
        const Variant* variant;
        std::vector<int> a, b;
        int blueRow;
    };
    const std::vector<Case> cases = {
        {&k10_2, {10, 400}, {20, 800}, 1},
        {&k10_4, {10, 100, 400, 2560}, {20, 80, 800, 3200}, 1},
        {&k10_4x2, {10, 100, 400, 2560}, {20, 80, 800, 3200}, 2},
        {&k10_8, {10, 32, 100, 160, 400, 1120, 2560, 1285}, {20, 50, 80, 260, 800, 1280, 3200, 3845}, 2},
    };
    for (const Case& c : cases) {
        Plane source = Grouped(4, 40, {kGroup});
        Planes out(8, 40);
        HFFarbinterpolationC000 o;
        ASSERT_EQ(Interpolate(o, *c.variant, RegionOf(0, 0, 3, 39, 0), source, out), 0);
        const int n = static_cast<int>(c.a.size());
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(out.r.at(0, j), c.a[static_cast<std::size_t>(j)]) << c.variant->name << " " << j;
            EXPECT_EQ(out.r.at(0, n + j), c.a[static_cast<std::size_t>(j)]) << c.variant->name << " " << j;
            EXPECT_EQ(out.b.at(c.blueRow, j), c.b[static_cast<std::size_t>(j)]) << c.variant->name << " " << j;
        }
    }
}

TEST(HighframeTenColumns, TwoRowsFilterGreenAlongTheRowAndTakeRedAndBlueFromTheEdgeRules)
{
    // Two rows: no column filter and no middle rows. Row 0 carries the
    // group, row 1 is flat at 500. D = Wo + 3: the mirrored columns repeat
    // the unfiltered values of the last three.
    Plane source = Grouped(2, 20, {kGroup, std::vector<int>(10, 500)});
    for (int maxGrey : {16383, 1000}) {
        Planes out(2, 11);
        HFFarbinterpolationC000 o;
        int general[1] = {maxGrey};
        o.SetParameterA(general, nullptr);
        ASSERT_EQ(Interpolate(o, k10_4, RegionOf(0, 0, 1, 19, 0), source, out), 0);
        ASSERT_EQ(o.AusgabeSpalten(), 8);
        const std::vector<int> green = {20, 245, 1220, 1805, 830, 245, 1220, 3200, 3200, 800, 80};
        EXPECT_EQ(out.g.row(0), green);
        EXPECT_EQ(out.r.row(0), (std::vector<int>{10, 100, 400, 2560, 10, 100, 400, 2560, 2560, 400, 100}));
        for (int j = 0; j < 11; ++j) {
            const int g = green[static_cast<std::size_t>(j)];
            const int r = out.r.at(0, j);
            // Top blue: B(1) + G(0) - G(1); bottom red: R(0) + G(1) - G(0);
            // both limited to 1 .. max grey.
            EXPECT_EQ(out.b.at(0, j), std::clamp(500 + g - 500, 1, maxGrey)) << j;
            EXPECT_EQ(out.r.at(1, j), std::clamp(r + 500 - g, 1, maxGrey)) << j;
        }
        EXPECT_EQ(out.r.at(1, 7), 1);
    }
}

TEST(HighframeTenColumns, MissingRowsFollowGreenThroughTheColourDifference)
{
    // Four source rows of their own levels; each row flat, so only the
    // column filter and the row rules act. Sampled rows: red 0, 2s; blue s,
    // 3s. With 1:2 the rows between are means, and the fill mirrors the
    // rows below the output.
    Plane source = Grouped(4, 20,
                           {std::vector<int>(10, 1000), std::vector<int>(10, 2000), std::vector<int>(10, 1600),
                            std::vector<int>(10, 1200)});
    struct Case
    {
        const Variant* variant;
        std::vector<int> r, g, b;
    };
    const std::vector<Case> cases = {
        {&k10_4, {1000, 1650, 1600, 1200, 1200, 1600}, {1000, 1650, 1600, 1200, 1200, 1600},
         {1350, 2000, 1775, 1200, 1200, 1775}},
        {&k10_4x2, {1000, 1325, 1650, 1625, 1600, 1400, 1200, 1200, 1400},
         {1000, 1325, 1650, 1625, 1600, 1400, 1200, 1200, 1400},
         {1350, 1675, 2000, 1887, 1775, 1487, 1200, 1200, 1487}},
    };
    for (const Case& c : cases) {
        const int rows = static_cast<int>(c.r.size());
        Planes out(rows, 8);
        HFFarbinterpolationC000 o;
        ASSERT_EQ(Interpolate(o, *c.variant, RegionOf(0, 0, 3, 19, 0), source, out), 0);
        for (int k = 0; k < rows; ++k)
            for (int j = 0; j < 8; ++j) {
                ASSERT_EQ(out.r.at(k, j), c.r[static_cast<std::size_t>(k)]) << c.variant->name << " row " << k;
                ASSERT_EQ(out.g.at(k, j), c.g[static_cast<std::size_t>(k)]) << c.variant->name << " row " << k;
                ASSERT_EQ(out.b.at(k, j), c.b[static_cast<std::size_t>(k)]) << c.variant->name << " row " << k;
            }
    }
}

TEST(HighframeTenColumns, FillOffLeavesThePlanesBeyondTheOutputAlone)
{
    Plane source(8, 40, 700);
    Planes out(12, 20, 9);
    HFFarbinterpolationC000 o;
    int fill[1] = {0};
    ASSERT_EQ(o.SetParameter(fill, nullptr), 1);
    ASSERT_EQ(o.GetParameter(fill, nullptr), 1);
    EXPECT_EQ(fill[0], 0);
    ASSERT_EQ(Interpolate(o, k10_4, RegionOf(0, 0, 7, 39, 0), source, out), 0);
    for (const Plane* p : {&out.r, &out.g, &out.b})
        for (int k = 0; k < 12; ++k)
            for (int j = 0; j < 20; ++j)
                ASSERT_EQ(p->at(k, j), k < 8 && j < 16 ? 700 : 9) << k << ", " << j;
}

TEST(HighframeTenColumns, RefusesWhatItCannotUseAndStaysInsideAnyPlanes)
{
    Plane source(16, 40, 700);
    Planes out(16, 16, 3);
    Plane small(4, 4, 3);
    CBereich_Offset region = RegionOf(0, 0, 15, 39, 0);
    HFFarbinterpolationC000 o;
    for (const Variant* v : {&k10_4, &k10_2, &k10_8, &k10_4x2}) {
        EXPECT_EQ((o.*v->run)(nullptr, source.view(), out.r.view(), out.g.view(), out.b.view()), -1);
        EXPECT_EQ((o.*v->run)(&region, source.view(), out.r.view(), out.g.view(), nullptr), -1);
        EXPECT_EQ((o.*v->run)(&region, source.view(), out.r.view(), small.view(), out.b.view()), -1);
        EXPECT_EQ((o.*v->run)(&region, source.view(), source.view(), out.g.view(), out.b.view()), -1);
    }
    for (unsigned short p : out.r.pixels())
        ASSERT_EQ(p, 3);
    EXPECT_EQ(o.SetParameter(nullptr, nullptr), -1);
    EXPECT_EQ(HFFarbinterpolationC000().ParameterInitUndCheck2(), -1);
    // Small frames, planes of any size and regions anywhere: the output
    // shrinks to the planes and mirroring never leaves them.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-20, 70);
    const Variant* variants[] = {&k10_4, &k10_2, &k10_8, &k10_4x2};
    for (int i = 0; i < 300; ++i) {
        Plane frame(1 + random() % 40, 1 + random() % 64, 500);
        Planes planes(1 + random() % 64, 1 + random() % 64);
        CBereich_Offset anywhere =
            RegionOf(coordinate(random), coordinate(random), coordinate(random), coordinate(random), random() % 4);
        HFFarbinterpolationC000 each;
        ASSERT_EQ(Interpolate(each, *variants[i % 4], anywhere, frame, planes), 0);
        EXPECT_LE(each.AusgabeZeilen(), planes.r.rows());
        EXPECT_LE(each.AusgabeSpalten(), planes.r.columns());
    }
}

namespace {

using ThreePlaneMode = int (HalmoInterpolationsInterface::*)(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                             CI2Matrix*, CI2Matrix*);

struct Mode
{
    std::string name;
    ThreePlaneMode run;  // null: the grey mode
    int rows, columns;   // of the output planes
};

}  // namespace

TEST(HighframeTenColumns, EveryHighframeModeRunsOnASyntheticReadout)
{
    // A region of 48 rows and 240 columns, whole groups of every period, of
    // one level per colour: every plane comes out flat at its colour's level.
    using I = HalmoInterpolationsInterface;
    const std::vector<Mode> modes = {
        {"1", &I::HighframeInterpolation1, 48, 40},
        {"1_ICX282AQ_8s", &I::HighframeInterpolation1_ICX282AQ_8s, 48, 30},
        {"1_ICX282AQ_2s", &I::HighframeInterpolation1_ICX282AQ_2s, 48, 120},
        {"1_ICX285AQ_4s", &I::HighframeInterpolation1_ICX285AQ_4s, 48, 60},
        {"1_ICX629CQZ_2_10", &I::HighframeInterpolation1_ICX629CQZ_2_10, 48, 48},
        {"1_ICX629CQZ_4_10", &I::HighframeInterpolation1_ICX629CQZ_4_10, 48, 96},
        {"1_ICX629CQZ_4_20", &I::HighframeInterpolation1_ICX629CQZ_4_20, 48, 48},
        {"2", &I::HighframeInterpolation2, 96, 80},
        {"2_ICX282AQ_8s", &I::HighframeInterpolation2_ICX282AQ_8s, 96, 60},
        {"2_ICX282AQ_2s", &I::HighframeInterpolation2_ICX282AQ_2s, 96, 240},
        {"2_ICX285AQ_4s", &I::HighframeInterpolation2_ICX285AQ_4s, 96, 120},
        {"2_ICX629CQZ_2_10", &I::HighframeInterpolation2_ICX629CQZ_2_10, 96, 96},
        {"2_ICX629CQZ_4_10", &I::HighframeInterpolation2_ICX629CQZ_4_10, 96, 192},
        {"2_ICX629CQZ_4_20", &I::HighframeInterpolation2_ICX629CQZ_4_20, 96, 96},
        {"Grau2_ICX285AQ_4s", nullptr, 96, 120},
    };
    for (const Mode& mode : modes) {
        auto owner = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
        CBereich_Offset region = RegionOf(8, 40, 55, 279, 0);
        if (!mode.run) {
            // The grey readout: one level, into the green plane only.
            Plane raw(64, 320, 1000);
            Plane grey(mode.rows, mode.columns);
            ASSERT_EQ(owner->HighframeInterpolationGrau2_ICX285AQ_4s(3015, &region, raw.view(), grey.view()), 0);
            EXPECT_EQ(std::count(grey.pixels().begin(), grey.pixels().end(), 1000), grey.rows() * grey.columns());
            continue;
        }
        Plane raw = darkroom_test::ColourMosaic(64, 320, 1100, 1000, 900);
        Planes out(mode.rows, mode.columns);
        ASSERT_EQ(((*owner).*mode.run)(3015, &region, raw.view(), out.r.view(), out.g.view(), out.b.view()), 0)
            << mode.name;
        for (const auto& [plane, level] : {std::pair<const Plane*, int>{&out.r, 1100}, {&out.g, 1000}, {&out.b, 900}})
            EXPECT_EQ(std::count(plane->pixels().begin(), plane->pixels().end(), level), plane->rows() * plane->columns())
                << mode.name << " " << level;
    }

    using Summary = int (HalmoInterpolationsInterface::*)(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*);
    const std::vector<std::pair<std::string, Summary>> summaries = {
        {"C", &HalmoInterpolationsInterface::HighframeInterpolationC},
        {"C_ICX282AQ_8s", &HalmoInterpolationsInterface::HighframeInterpolationC_ICX282AQ_8s},
        {"C_ICX282AQ_2s", &HalmoInterpolationsInterface::HighframeInterpolationC_ICX282AQ_2s},
        {"C_ICX285AQ_4s", &HalmoInterpolationsInterface::HighframeInterpolationC_ICX285AQ_4s},
        {"C_ICX629CQZ_2_10", &HalmoInterpolationsInterface::HighframeInterpolationC_ICX629CQZ_2_10},
        {"C_ICX629CQZ_4_10", &HalmoInterpolationsInterface::HighframeInterpolationC_ICX629CQZ_4_10},
        {"C_ICX629CQZ_4_20", &HalmoInterpolationsInterface::HighframeInterpolationC_ICX629CQZ_4_20},
        {"C_EOTR_4s", &HalmoInterpolationsInterface::HighframeInterpolationC_EOTR_4s},
        {"C_EOTR_4s1", &HalmoInterpolationsInterface::HighframeInterpolationC_EOTR_4s1},
        {"C_ICX629CQZ_pur", &HalmoInterpolationsInterface::HighframeInterpolationC_ICX629CQZ_pur},
    };
    for (const auto& [name, summary] : summaries) {
        auto owner = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
        Plane raw(64, 320, 1000);
        CBereich_Offset region = RegionOf(8, 40, 55, 279, 0);
        Plane compact(64, 320);
        ASSERT_EQ(((*owner).*summary)(3015, &region, raw.view(), compact.view()), 0) << name;
        int written = 0, wrong = 0;
        for (unsigned short v : compact.pixels()) {
            written += v == 1000;
            wrong += v != 0 && v != 1000;
        }
        EXPECT_GT(written, 0) << name;
        EXPECT_EQ(wrong, 0) << name;
    }
}

TEST(HighframeTenColumns, InterfaceTakesTheFillFromItsBorderModeBlock)
{
    auto owner = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    int mode[1] = {0};
    ASSERT_EQ(hi.SetParameter(3001, mode, nullptr), 0);
    Plane raw(16, 60, 1000);
    CBereich_Offset region = RegionOf(0, 0, 9, 39, 0);
    Planes out(12, 20, 9);
    ASSERT_EQ(hi.HighframeInterpolation1_ICX629CQZ_4_10(1, &region, raw.view(), out.r.view(), out.g.view(),
                                                        out.b.view()),
              0);
    EXPECT_EQ(out.g.at(9, 15), 1000);
    EXPECT_EQ(out.g.at(9, 16), 9);
    EXPECT_EQ(out.g.at(10, 0), 9);
    Plane small(4, 4);
    EXPECT_EQ(hi.HighframeInterpolation2_ICX629CQZ_4_20(1, &region, raw.view(), out.r.view(), small.view(),
                                                        out.b.view()),
              -1);
}
