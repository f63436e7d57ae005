#include "BMFarbinterpolation014.h"
#include "BMFarbinterpolation026.h"
#include "BMFarbinterpolation030.h"
#include "BMFarbinterpolation031.h"
#include "BMFarbinterpolation033.h"
#include "BMFarbinterpolation034.h"
#include "BMFarbinterpolation035.h"
#include "BMFarbinterpolation036.h"
#include "BMFarbinterpolation037.h"
#include "BMFarbinterpolation040.h"

#include "BayerRegions.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"
#include "Testmuster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;
using darkroom_test::RegionOf;

namespace {

constexpr int kMaxGrey = 16383;

struct VariantCase
{
    int number;  // algorithm id - 2001
    int border;  // GetMaxRand
    bool mirrorsBorder;
    bool countsProgress;
    std::function<std::unique_ptr<BMFarbinterpolation000>()> make;
};

template <typename V>
VariantCase Case(int number, int border, bool mirrors, bool counts)
{
    return {number, border, mirrors, counts, [] { return std::make_unique<V>(); }};
}

const std::vector<VariantCase>& Variants()
{
    static const std::vector<VariantCase> variants = {
        Case<BMFarbinterpolation014>(14, 12, true, false),
        Case<BMFarbinterpolation026>(26, 18, true, false),
        Case<BMFarbinterpolation031>(31, 16, true, false),
        Case<BMFarbinterpolation033>(33, 18, true, false),
        Case<BMFarbinterpolation034>(34, 18, false, false),
        Case<BMFarbinterpolation035>(35, 18, false, false),
        Case<BMFarbinterpolation036>(36, 40, false, true),
        Case<BMFarbinterpolation037>(37, 40, false, true),
        Case<BMFarbinterpolation040>(40, 40, false, true),
    };
    return variants;
}

void PrintTo(const VariantCase& v, std::ostream* os)
{
    *os << "variant " << v.number;
}

std::string VariantName(const ::testing::TestParamInfo<VariantCase>& info)
{
    return "V0" + std::to_string(info.param.number);
}

struct Output
{
    Output(int rows, int columns) : red(rows, columns, 7), green(rows, columns, 7), blue(rows, columns, 7) {}
    Plane red;
    Plane green;
    Plane blue;
    Plane& of(int colour) { return colour == 0 ? red : colour == 1 ? green : blue; }
};

int Demosaic(BMFarbinterpolation000& variant, CBereich_Offset region, Plane& mosaic, Output& out)
{
    return variant.Interpolate(&region, mosaic.view(), out.red.view(), out.green.view(), out.blue.view());
}

// Colour of the mosaic pixel (r, c): 0 red, 1 green, 2 blue.
int ColourAt(int r, int c, int redOffset)
{
    const bool redRow = (r & 1) == ((redOffset >> 1) & 1);
    const bool redColumn = (c & 1) == (redOffset & 1);
    if (redRow && redColumn)
        return 0;
    if (!redRow && !redColumn)
        return 2;
    return 1;
}

// A colour scene: a luminance pattern tinted by a colour wheel, every value
// inside 1 ... kMaxGrey.
struct Scene
{
    const char* name;
    std::function<void(Plane&)> luminance;
};

const Scene kScenes[] = {
    {"Star", [](Plane& p) { BildSiemenssternWueller(p.view(), 0, 0, 2500, 14000, 24, 0.3, -1, -1); }},
    {"Rings", [](Plane& p) { BildRadiusSinus(24, 2500, 14000, p.view()); }},
    {"Sinus", [](Plane& p) { BildSinus(17, 11, 2500, 14000, p.view()); }},
};

ColourImage MakeScene(const Scene& scene, int rows, int columns)
{
    Plane luminance(rows, columns, 8000);
    scene.luminance(luminance);
    ColourImage wheel(rows, columns);
    BildFarbkreis(wheel.view(), 1000, -1, -1);
    // A trace of sensor noise, one grey level.
    Plane noise(rows, columns);
    BildRauschen(11, 2, 1, noise.view());
    ColourImage out(rows, columns);
    Plane* tint[3] = {&wheel.red(), &wheel.green(), &wheel.blue()};
    Plane* target[3] = {&out.red(), &out.green(), &out.blue()};
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int v = luminance.at(r, c) * (1000 + tint[k]->at(r, c)) / 2000 + noise.at(r, c) - 2;
                target[k]->at(r, c) = static_cast<unsigned short>(std::clamp(v, 1, kMaxGrey));
            }
    return out;
}

Plane Mosaic(ColourImage& scene, int redOffset)
{
    Plane mosaic(scene.red().rows(), scene.red().columns());
    Plane* planes[3] = {&scene.red(), &scene.green(), &scene.blue()};
    for (int r = 0; r < mosaic.rows(); ++r)
        for (int c = 0; c < mosaic.columns(); ++c)
            mosaic.at(r, c) = planes[ColourAt(r, c, redOffset)]->at(r, c);
    return mosaic;
}

// Every missing colour the mean of its nearest measured neighbours of that
// colour (interior pixels).
Output Bilinear(const Plane& x, int redOffset)
{
    Output out(x.rows(), x.columns());
    for (int r = 1; r + 1 < x.rows(); ++r)
        for (int c = 1; c + 1 < x.columns(); ++c) {
            const int here = ColourAt(r, c, redOffset);
            for (int k = 0; k < 3; ++k) {
                int sum = 0, count = 0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (ColourAt(r + dr, c + dc, redOffset) == k &&
                            (k != here || (dr == 0 && dc == 0)) && (k == 1 ? dr * dc == 0 : true)) {
                            sum += x.at(r + dr, c + dc);
                            ++count;
                        }
                out.of(k).at(r, c) = static_cast<unsigned short>(count ? sum / count : 0);
            }
        }
    return out;
}

double Psnr(Output& result, ColourImage& scene, int border)
{
    Plane* truth[3] = {&scene.red(), &scene.green(), &scene.blue()};
    double sum = 0;
    long long n = 0;
    for (int k = 0; k < 3; ++k)
        for (int r = border; r < scene.red().rows() - border; ++r)
            for (int c = border; c < scene.red().columns() - border; ++c) {
                const double d = static_cast<double>(result.of(k).at(r, c)) - truth[k]->at(r, c);
                sum += d * d;
                ++n;
            }
    return 10.0 * std::log10(static_cast<double>(kMaxGrey) * kMaxGrey / (sum / static_cast<double>(n)));
}

class DemosaicVariants : public ::testing::TestWithParam<VariantCase>
{
};

}  // namespace

TEST_P(DemosaicVariants, ReportTheirBorder)
{
    EXPECT_EQ(GetParam().make()->GetMaxRand(), GetParam().border);
}

// The interface runs the variant for its algorithm id (2001 + number) and
// reports its border.
TEST_P(DemosaicVariants, RunThroughTheInterfaceByTheirId)
{
    const VariantCase& v = GetParam();
    std::unique_ptr<HalmoInterpolationsInterface1> interface(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(kMaxGrey)));
    const int id = 2001 + v.number;
    EXPECT_EQ(interface->GetMaxBMIRand(id), v.border);
    Plane mosaic(120, 136);
    mosaic.randomise(9, kMaxGrey);
    CBereich_Offset region = RegionOf(0, 0, 119, 135, 2);
    Output viaInterface(120, 136), direct(120, 136);
    ASSERT_EQ(interface->BayermaskenInterpolationOhneRand(id, &region, mosaic.view(), viaInterface.red.view(),
                                                          viaInterface.green.view(), viaInterface.blue.view()),
              0);
    ASSERT_EQ(Demosaic(*v.make(), region, mosaic, direct), 0);
    EXPECT_EQ(viaInterface.red.pixels(), direct.red.pixels());
    EXPECT_EQ(viaInterface.green.pixels(), direct.green.pixels());
    EXPECT_EQ(viaInterface.blue.pixels(), direct.blue.pixels());
}

// A flat field comes back flat. The tone variants lose up to two grey
// levels on a flat 1000: every reduced tone is 8191, the green-site shares
// 5464 and 5459, and the result G 1000, R 999 at red sites and 998
// elsewhere, B 999 at blue sites and 998 elsewhere.
TEST_P(DemosaicVariants, KeepAFlatField)
{
    const VariantCase& v = GetParam();
    const bool tones = v.number >= 36;
    // The whole odd mosaic, and a region that starts before it and ends past
    // it (planes of the region's size).
    const struct
    {
        int firstRow, firstColumn, lastRow, lastColumn;
    } regions[] = {{0, 0, 130, 148}, {-3, -1, 133, 150}};
    const std::vector<int> values = tones ? std::vector<int>{1000} : std::vector<int>{1, 1000, kMaxGrey};
    for (const auto& area : regions)
        for (int value : values)
            for (int redOffset = 0; redOffset < 4; ++redOffset) {
                SCOPED_TRACE(testing::Message() << area.firstRow << " " << value << " red " << redOffset);
                Plane mosaic(131, 149, static_cast<unsigned short>(value));
                const int rows = area.lastRow - area.firstRow + 1, columns = area.lastColumn - area.firstColumn + 1;
                Output out(rows, columns);
                auto variant = v.make();
                ASSERT_EQ(Demosaic(*variant,
                                   RegionOf(area.firstRow, area.firstColumn, area.lastRow, area.lastColumn, redOffset),
                                   mosaic, out),
                          0);
                // Everything for the mirroring variants, the kept area for
                // the others.
                const bool all = v.mirrorsBorder;
                const int r0 = all ? 0 : variant->OutRow, c0 = all ? 0 : variant->OutColumn;
                const int r1 = all ? rows : r0 + variant->OutRows, c1 = all ? columns : c0 + variant->OutColumns;
                ASSERT_LT(r0, r1);
                for (int k = 0; k < 3; ++k)
                    for (int r = r0; r < r1; ++r)
                        for (int c = c0; c < c1; ++c) {
                            const int colour = ColourAt(r + area.firstRow, c + area.firstColumn, redOffset);
                            const int expected = !tones || k == 1 ? value : colour == k ? 999 : 998;
                            ASSERT_EQ(out.of(k).at(r, c), expected) << k << " " << r << "," << c;
                        }
            }
}

// A demosaic of the whole frame and of tiles, each tile with the variant's
// border around its core, agree on every core pixel: odd tile starts and an
// odd frame included.
TEST_P(DemosaicVariants, TilesWithTheirBorderMatchTheWholeFrame)
{
    const VariantCase& v = GetParam();
    const int rows = 191, columns = 255;
    ColourImage scene = MakeScene(kScenes[0], rows, columns);
    for (int redOffset = 0; redOffset < 4; ++redOffset) {
        SCOPED_TRACE(redOffset);
        Plane mosaic = Mosaic(scene, redOffset);
        Output whole(rows, columns);
        ASSERT_EQ(Demosaic(*v.make(), RegionOf(0, 0, rows - 1, columns - 1, redOffset), mosaic, whole), 0);
        const int b = v.border;
        const int rowCuts[] = {b, 95, rows - b};
        const int columnCuts[] = {b, 127, columns - b};
        auto variant = v.make();  // one object for every tile
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const int r0 = rowCuts[i] - b, r1 = rowCuts[i + 1] + b;
                const int c0 = columnCuts[j] - b, c1 = columnCuts[j + 1] + b;
                Output tile(r1 - r0, c1 - c0);
                ASSERT_EQ(Demosaic(*variant, RegionOf(r0, c0, r1 - 1, c1 - 1, redOffset), mosaic, tile), 0);
                for (int k = 0; k < 3; ++k)
                    for (int r = rowCuts[i]; r < rowCuts[i + 1]; ++r)
                        for (int c = columnCuts[j]; c < columnCuts[j + 1]; ++c)
                            ASSERT_EQ(tile.of(k).at(r - r0, c - c0), whole.of(k).at(r, c))
                                << "colour " << k << " at " << r << "," << c;
            }
    }
}

TEST_P(DemosaicVariants, BeatBilinearOnColourScenes)
{
    const VariantCase& v = GetParam();
    const int rows = 192, columns = 256;
    for (const Scene& s : kScenes) {
        ColourImage scene = MakeScene(s, rows, columns);
        for (int redOffset = 0; redOffset < 4; ++redOffset) {
            SCOPED_TRACE(testing::Message() << s.name << " red " << redOffset);
            Plane mosaic = Mosaic(scene, redOffset);
            Output out(rows, columns);
            ASSERT_EQ(Demosaic(*v.make(), RegionOf(0, 0, rows - 1, columns - 1, redOffset), mosaic, out), 0);
            Output reference = Bilinear(mosaic, redOffset);
            const double ours = Psnr(out, scene, v.border);
            const double bilinear = Psnr(reference, scene, v.border);
            EXPECT_GT(ours, bilinear);
            RecordProperty(std::string(s.name) + std::to_string(redOffset), std::to_string(ours - bilinear));
        }
    }
}

namespace {

int StopAtOnce(int, int)
{
    return 1;
}

}  // namespace

TEST_P(DemosaicVariants, AbortReturnsThreeOrCannotHappen)
{
    const VariantCase& v = GetParam();
    Plane mosaic(128, 160);
    mosaic.randomise(5, kMaxGrey);
    const CBereich_Offset region = RegionOf(0, 0, 127, 159, 1);
    auto variant = v.make();
    variant->SetCountMsg(reinterpret_cast<void*>(&StopAtOnce));
    Output out(128, 160);
    int code = 0;
    try {
        code = Demosaic(*variant, region, mosaic, out);
    } catch (int thrown) {
        code = thrown;
    }
    EXPECT_EQ(code, v.countsProgress ? 3 : 0);
    // The object runs again afterwards, with the result of a fresh one.
    variant->SetCountMsg(nullptr);
    Output again(128, 160), fresh(128, 160);
    ASSERT_EQ(Demosaic(*variant, region, mosaic, again), 0);
    ASSERT_EQ(Demosaic(*v.make(), region, mosaic, fresh), 0);
    EXPECT_EQ(again.green.pixels(), fresh.green.pixels());
    EXPECT_EQ(again.red.pixels(), fresh.red.pixels());
}

TEST_P(DemosaicVariants, RefuseRegionsTooSmallForTheirPasses)
{
    const VariantCase& v = GetParam();
    const int size = 2 * v.border;
    Plane mosaic(size, size, 500);
    Output out(size, size);
    EXPECT_EQ(Demosaic(*v.make(), RegionOf(0, 0, size - 1, size - 1, 0), mosaic, out),
              BMFarbinterpolation000::kRegionRefused);
    EXPECT_EQ(out.green.pixels(), Plane(size, size, 7).pixels());
}

// Regions before, across and past a small mosaic, every red offset, extreme
// max greys and parameters (a NaN weight, negative thresholds): each run
// either refuses the region or stays inside the mosaic and the planes, as the
// sanitizers watch every read, write and conversion.
TEST_P(DemosaicVariants, SurviveHostileRegionsAndParameters)
{
    const VariantCase& v = GetParam();
    const int size = v.number >= 36 ? 120 : 64;
    Plane mosaic(size, size);
    mosaic.randomise(77, 65535);
    const struct
    {
        int firstRow, firstColumn, lastRow, lastColumn;
    } regions[] = {{0, 0, size - 1, size - 1},
                   {-5, -7, size + 3, size + 4},
                   {1, 3, size - 2, size - 1},
                   {-200, -200, -100, -100},
                   {size - 2, size - 2, size + 40, size + 40},
                   {10, 10, 9, 9}};
    const int maxGreys[] = {0, 255, 65535};
    int ints[8] = {0, 0, -5, -1, 0, 0, 0, 0};
    double doubles[4] = {std::nan(""), 0, 0, 0};
    std::mt19937 generator(5);
    for (const auto& area : regions)
        for (int maxGrey : maxGreys) {
            const int rows = std::max(area.lastRow - area.firstRow + 1, 1);
            const int columns = std::max(area.lastColumn - area.firstColumn + 1, 1);
            Output out(rows, columns);
            auto variant = v.make();
            variant->MaxGrey = maxGrey;
            variant->SetParameter(ints, doubles);
            const int code = Demosaic(
                *variant,
                RegionOf(area.firstRow, area.firstColumn, area.lastRow, area.lastColumn,
                         static_cast<int>(generator() % 4)),
                mosaic, out);
            EXPECT_TRUE(code == 0 || code == BMFarbinterpolation000::kRegionRefused) << code;
        }
}

INSTANTIATE_TEST_SUITE_P(Demosaic, DemosaicVariants, ::testing::ValuesIn(Variants()), VariantName);

// The peak correction of 014 on a 5 x 5 fixture whose neighbours two pixels
// away have colour difference 0: the centre's green becomes its colour value
// only when its difference lies beyond the threshold against all four.
TEST(Variant014, PeakCorrectionNeedsAllFourNeighboursBeyondTheThreshold)
{
    const struct
    {
        const char* name;
        int colour, green, neighbourShift;  // neighbourShift: one neighbour's difference
        int expected;
    } cases[] = {
        {"AboveBy2001", 5000, 2999, 0, 5000},
        {"AboveBy2000", 5000, 3000, 0, 3000},
        {"BelowBy2001", 3000, 5001, 0, 3000},
        {"OneNeighbourClose", 5000, 2000, 1500, 2000},
        {"MeanOfTheNeighbours", 5000, 2000, 400, 4900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BMFarbinterpolation014 variant;
        variant.BayerColumns = 5;
        variant.PlaneColumns = 5;
        Plane x(5, 5, 3000), g(5, 5, 3000);
        x.at(2, 2) = static_cast<unsigned short>(c.colour);
        g.at(2, 2) = static_cast<unsigned short>(c.green);
        x.at(0, 2) = static_cast<unsigned short>(3000 + c.neighbourShift);
        variant.PikKorrektur(&x.at(2, 2), &g.at(2, 2));
        EXPECT_EQ(g.at(2, 2), c.expected);
    }
}

TEST(Variant014, EveryRunUsesThePeakThreshold2000)
{
    BMFarbinterpolation014 variant;
    int ints[4] = {0, 0, 500, 0};
    variant.SetParameter(ints, nullptr);
    ints[2] = 0;
    variant.GetParameter(ints, nullptr);
    EXPECT_EQ(ints[2], 500);
    Plane mosaic(64, 64, 100);
    Output out(64, 64);
    ASSERT_EQ(Demosaic(variant, RegionOf(0, 0, 63, 63, 0), mosaic, out), 0);
    variant.GetParameter(ints, nullptr);
    EXPECT_EQ(ints[2], 2000);
}

TEST(Variant026, ColourRecursionFromTheNeighbourRatios)
{
    const struct
    {
        const char* name;
        int c0, cP, cM, g0, gP, gM;
        float expected;
    } cases[] = {
        {"BothReferencesZero", 1234, 50, 60, 100, 0, 0, 1234.0f},
        {"EqualReferencesGiveTheMeanAtTheirValue", 0, 1200, 800, 1000, 1000, 1000, 1000.0f},
        {"EqualReferencesBaseTheirOwnValue", 0, 1200, 1000, 2000, 1000, 1000, 1200.0f},
        {"MeanRatioOfTheUsableSide", 0, 1500, 999, 1000, 1000, 0, 1500.0f},
        {"MeanRatioOfBothSides", 0, 1500, 1000, 1000, 1000, 500, 1750.0f},
    };
    BMFarbinterpolation026 variant;
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(variant.FarbRekursion(c.c0, c.cP, c.cM, c.g0, c.gP, c.gM), c.expected) << c.name;
    // The ratio correlation of the red-blue initialisation: equal greens
    // beside the site take their own value as the base; otherwise the mean
    // ratio of the two sides, or the one side with a green.
    unsigned short equalGreens[3] = {1000, 900, 1000}, colours[3] = {1200, 0, 800};
    EXPECT_EQ(variant.FarbKorrelation3(&equalGreens[1], &colours[1], 1, 1), 1000);
    unsigned short greens[3] = {500, 800, 1000}, measured[3] = {1000, 0, 1500};
    EXPECT_EQ(variant.FarbKorrelation3(&greens[1], &measured[1], 1, 1), 1400);
    greens[2] = 0;
    EXPECT_EQ(variant.FarbKorrelation3(&greens[1], &measured[1], 1, 1), 1600);
    greens[0] = 0;
    EXPECT_EQ(variant.FarbKorrelation3(&greens[1], &measured[1], 1, 1), 1250);
}

TEST(Variant026, WeightOneLeavesTheGreenOfTheDirectionAveraging)
{
    // With weight 1 a recomputed green is the current one, so the green is
    // that of the three passes shared with 014; on a smooth scene 014's peak
    // correction changes nothing, so the two greens agree.
    const Scene smooth{"Smooth", [](Plane& p) { BildSinus(2, 1, 2500, 14000, p.view()); }};
    ColourImage scene = MakeScene(smooth, 96, 112);
    Plane mosaic = Mosaic(scene, 3);
    const CBereich_Offset region = RegionOf(0, 0, 95, 111, 3);
    BMFarbinterpolation026 keeping;
    double one = 1.0;
    keeping.SetParameter(nullptr, &one);
    double read = 0;
    keeping.GetParameter(nullptr, &read);
    EXPECT_EQ(read, 1.0);
    Output kept(96, 112), reference(96, 112);
    ASSERT_EQ(Demosaic(keeping, region, mosaic, kept), 0);
    // One timing entry per step, the two iterations of each kind included.
    ASSERT_EQ(keeping.TimeTable->Count, 10);
    EXPECT_STREQ(keeping.TimeTable->Labels[0], "Start BMI");
    EXPECT_STREQ(keeping.TimeTable->Labels[5], "Gruen Pik-Iteration");
    EXPECT_STREQ(keeping.TimeTable->Labels[9], " Bildcopy oder Randspiegelung");
    ASSERT_EQ(Demosaic(*std::make_unique<BMFarbinterpolation014>(), region, mosaic, reference), 0);
    for (int r = 18; r < 96 - 18; ++r)
        for (int c = 18; c < 112 - 18; ++c)
            ASSERT_EQ(kept.green.at(r, c), reference.green.at(r, c)) << r << "," << c;
    // The default weight moves some of them.
    Output blended(96, 112);
    ASSERT_EQ(Demosaic(*std::make_unique<BMFarbinterpolation026>(), region, mosaic, blended), 0);
    EXPECT_NE(blended.green.pixels(), kept.green.pixels());
}

// The curvature gate of the colour recursion: c0 stays unless the colours
// and the references bend; a bend of opposite sign runs the recursion on the
// negated colours.
TEST(Variant031And033, ColourRecursionOnlyAtDoublePeaks)
{
    const struct
    {
        const char* name;
        int c0, cP, cM, g0, gP, gM;
        float expected;
    } cases[] = {
        {"StraightColours", 1000, 1100, 900, 1000, 1300, 1300, 1000.0f},
        {"StraightReferences", 1000, 1500, 1500, 1000, 1100, 900, 1000.0f},
        {"BendOfTwoHundredEach", 1000, 1200, 1200, 1000, 1200, 1200, 1200.0f},
        {"OppositeBends", 1000, 800, 800, 1000, 1200, 1200, 1400.0f / 3.0f},
        {"AtTheThreshold", 1000, 1050, 1050, 1000, 1200, 1200, 1000.0f},
    };
    BMFarbinterpolation031 v031;
    BMFarbinterpolation033 v033;
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(v031.FarbRekursion(c.c0, c.cP, c.cM, c.g0, c.gP, c.gM), c.expected) << c.name;
        EXPECT_FLOAT_EQ(v033.FarbRekursion(c.c0, c.cP, c.cM, c.g0, c.gP, c.gM), c.expected) << c.name;
    }
    // A threshold above every second difference switches it off.
    int ints[4] = {0, 0, 0, 2 * kMaxGrey};
    v033.SetParameter(ints, nullptr);
    EXPECT_FLOAT_EQ(v033.FarbRekursion(1000, 1200, 1200, 1000, 1200, 1200), 1000.0f);
}

TEST(Variant034And035, MissingColourFromTheNeighboursQuotientsOrDifferences)
{
    unsigned short g[3] = {1000, 900, 1000};
    BMFarbinterpolation034 v034;
    BMFarbinterpolation035 v035;
    // Red 1200 and 800 beside a green of 900 between greens of 1000.
    unsigned short red[2] = {1200, 800};
    const float q0 = v034.FarbQuotient1(&red[0], &g[0]), q2 = v034.FarbQuotient1(&red[1], &g[2]);
    EXPECT_FLOAT_EQ(q0, 0.2f);
    EXPECT_EQ(v034.FarbKorrelation4(&g[1], q0, q2), 900);
    const float d0 = v035.FarbQuotient1(&red[0], &g[0]), d2 = v035.FarbQuotient1(&red[1], &g[2]);
    EXPECT_FLOAT_EQ(d0, 200.0f);
    EXPECT_EQ(v035.FarbKorrelation5(&g[1], 1, d0, d2), 900);
    // Colours equal to their greens: the green at the site.
    EXPECT_EQ(v034.FarbKorrelation4(&g[1], 0.0f, 0.0f), 900);
    EXPECT_EQ(v035.FarbKorrelation5(&g[1], 1, 0.0f, 0.0f), 900);
    // Twice the green beside it: twice the green here, clamped at the top.
    EXPECT_EQ(v034.FarbKorrelation4(&g[1], 1.0f, 1.0f), 1800);
    EXPECT_EQ(v035.FarbKorrelation5(&g[1], 1, 1000.0f, 1000.0f), 1800);
    EXPECT_EQ(v035.FarbKorrelation5(&g[1], 1, 30000.0f, 30000.0f), kMaxGrey);
    // The recursion of 035: the centre reference times the ratio of the
    // colour sum to the reference sum, once a second difference bends.
    EXPECT_FLOAT_EQ(v035.FarbRekursion(500, 1500, 1500, 1000, 1000, 1000), 1500.0f);
    EXPECT_FLOAT_EQ(v035.FarbRekursion(500, 550, 450, 1000, 1000, 1000), 500.0f);
}

// The timing entries carry the output area, the pixel remainder and the
// units done after each step.
TEST(Variant036, TimingEntriesCarryTheAreaAndTheCount)
{
    BMFarbinterpolation036 variant;
    Plane mosaic(121, 133, 1000);
    Output out(121, 133);
    ASSERT_EQ(Demosaic(variant, RegionOf(0, 0, 120, 132, 1), mosaic, out), 0);
    ASSERT_EQ(variant.TimeTable->Count, 11);
    EXPECT_STREQ(variant.TimeTable->Labels[0], "Start BMI : 120 132 0 0");
    EXPECT_EQ(std::string(variant.TimeTable->Labels[1]).rfind("Gruen Kruemmungs-IP : 112 124 ", 0), 0u);
    EXPECT_EQ(std::string(variant.TimeTable->Labels[10]).rfind("Bildcopy oder Randspiegelung : 48 60 ", 0), 0u);
}

TEST(Variant036, ProgressCarriesOverIntoTheNextRun)
{
    Plane mosaic(128, 128, 500);
    const CBereich_Offset region = RegionOf(0, 0, 127, 127, 0);
    BMFarbinterpolation036 variant;
    variant.Progress.UnitsTotal = 1 << 20;
    Output out(128, 128);
    ASSERT_EQ(Demosaic(variant, region, mosaic, out), 0);
    const int once = variant.Progress.UnitsDone;
    EXPECT_GT(once, 0);
    // The unfinished unit is kept, in thousandths of the last pass's unit.
    EXPECT_EQ(variant.StartRemainder, variant.Progress.PixelRest * 1000 / variant.Progress.PixelsPerUnit);
    ASSERT_EQ(Demosaic(variant, region, mosaic, out), 0);
    EXPECT_GE(variant.Progress.UnitsDone, 2 * once);
    EXPECT_LE(variant.Progress.UnitsDone, 2 * once + 1);
}

TEST(Variant037, DarkSitesGiveTheMinimumGrey)
{
    BMFarbinterpolation037 variant;
    unsigned short zeros[5] = {0, 0, 0, 0, 0};
    EXPECT_EQ(variant.KruemmungsInterpolation(&zeros[2], 1), 1);
    unsigned short flat[5] = {700, 700, 700, 700, 700};
    EXPECT_EQ(variant.KruemmungsInterpolation(&flat[2], 1), 700);
}

namespace {

// The cells of a pass: red sites of the aligned work area less border.
template <typename F>
void ForEachCell(int row, int column, int rows, int columns, int border, F&& cell)
{
    for (int r = row + border; r < row + rows - border; r += 2)
        for (int c = column + border; c < column + columns - border; c += 2)
            cell(r, c);
}

// A run of the variant over the whole mosaic equals the model of its passes
// over the area the run keeps.
template <typename Variant, typename Model>
void ExpectRunMatchesModel(Plane& mosaic, int redOffset)
{
    const CBereich_Offset region = RegionOf(0, 0, mosaic.rows() - 1, mosaic.columns() - 1, redOffset);
    Variant run;
    Output out(mosaic.rows(), mosaic.columns());
    ASSERT_EQ(Demosaic(run, region, mosaic, out), 0);
    Variant aligned;
    aligned.GetMaxSendCount(const_cast<CBereich_Offset*>(&region), mosaic.view());
    Model model(mosaic, aligned.WorkRow, aligned.WorkColumn, aligned.WorkRows, aligned.WorkColumns);
    model.Run();
    ASSERT_GT(run.OutRows, 0);
    for (int r = run.OutRow; r < run.OutRow + run.OutRows; ++r)
        for (int c = run.OutColumn; c < run.OutColumn + run.OutColumns; ++c) {
            ASSERT_EQ(out.red.at(r, c), model.red().at(r, c)) << r << "," << c;
            ASSERT_EQ(out.green.at(r, c), model.green().at(r, c)) << r << "," << c;
            ASSERT_EQ(out.blue.at(r, c), model.blue().at(r, c)) << r << "," << c;
        }
}

// The five passes of 014 written out on (row, column) positions of a whole
// mosaic whose planes have the mosaic's size.
class Model014
{
public:
    Model014(Plane& x, int row, int column, int rows, int columns)
        : x_(x), h_(x.rows(), x.columns()), v_(x.rows(), x.columns()), g_(x.rows(), x.columns()),
          hc_(x.rows(), x.columns()), vc_(x.rows(), x.columns()), r_(x.rows(), x.columns()),
          b_(x.rows(), x.columns()), row_(row), column_(column), rows_(rows), columns_(columns)
    {
    }

    void Run()
    {
        RunGreens();
        Cells(4, [&](int r, int c) {
            Peak(r, c);
            Peak(r + 1, c + 1);
        });
        Cells(5, [&](int r, int c) {
            r_.at(r, c) = static_cast<unsigned short>(X(r, c));
            b_.at(r + 1, c + 1) = static_cast<unsigned short>(X(r + 1, c + 1));
            TransferColours(r, c, [&](int tr, int tc, int dr, int dc) { return Transfer(tr, tc, dr, dc); });
        });
    }

    const Plane& red() const { return r_; }
    const Plane& green() const { return g_; }
    const Plane& blue() const { return b_; }

protected:
    // Red and blue at the cell's other sites, each from the two neighbours
    // (r -+ dr, c -+ dc) that correlate(r, c, dr, dc) reads.
    template <typename Correlate>
    void TransferColours(int r, int c, Correlate&& correlate)
    {
        r_.at(r, c + 1) = static_cast<unsigned short>(correlate(r, c + 1, 0, 1));
        r_.at(r + 1, c) = static_cast<unsigned short>(correlate(r + 1, c, 1, 0));
        r_.at(r + 1, c + 1) =
            static_cast<unsigned short>((correlate(r + 1, c + 1, 1, -1) + correlate(r + 1, c + 1, 1, 1)) / 2);
        b_.at(r, c + 1) = static_cast<unsigned short>(correlate(r, c + 1, 1, 0));
        b_.at(r + 1, c) = static_cast<unsigned short>(correlate(r + 1, c, 0, 1));
        b_.at(r, c) = static_cast<unsigned short>((correlate(r, c, 1, -1) + correlate(r, c, 1, 1)) / 2);
    }

    void RunGreens()
    {
        Cells(1, [&](int r, int c) {
            for (const auto& [gr, gc] : {std::pair{r, c + 1}, std::pair{r + 1, c}})
                h_.at(gr, gc) = v_.at(gr, gc) = g_.at(gr, gc) = static_cast<unsigned short>(std::max(X(gr, gc), 1));
            for (const auto& [sr, sc] : {std::pair{r + 1, c + 1}, std::pair{r, c}}) {
                h_.at(sr, sc) = static_cast<unsigned short>(Ratio(sr, sc, 0, 1));
                v_.at(sr, sc) = static_cast<unsigned short>(Ratio(sr, sc, 1, 0));
            }
        });
        Cells(2, [&](int r, int c) {
            for (const auto& [sr, sc] : {std::pair{r, c}, std::pair{r + 1, c + 1}}) {
                hc_.at(sr, sc) = static_cast<unsigned short>(MeanCurvature(h_, sr, sc, 0, 1));
                vc_.at(sr, sc) = static_cast<unsigned short>(MeanCurvature(v_, sr, sc, 1, 0));
            }
        });
        Cells(3, [&](int r, int c) {
            for (const auto& [sr, sc] : {std::pair{r, c}, std::pair{r + 1, c + 1}}) {
                const long long hw = hc_.at(sr, sc), vw = vc_.at(sr, sc), H = h_.at(sr, sc), V = v_.at(sr, sc);
                const long long m = hw + vw == 0 ? (H + V) / 2 : (H * vw + V * hw) / (hw + vw);
                g_.at(sr, sc) = static_cast<unsigned short>(Clamp(static_cast<unsigned short>(m)));
            }
        });
    }

    int X(int r, int c) const { return x_.at(r, c); }
    static int Clamp(long long v) { return static_cast<int>(std::clamp<long long>(v, 1, kMaxGrey)); }

    template <typename F>
    void Cells(int pass, F&& cell)
    {
        ForEachCell(row_, column_, rows_, columns_, 2 * pass, cell);
    }

    // Green over colour fitted on the three pairs around (r, c) along (dr, dc).
    int Ratio(int r, int c, int dr, int dc) const
    {
        const long long A = X(r + dr, c + dc), B = X(r - dr, c - dc);
        const long long Cp = X(r + 2 * dr, c + 2 * dc), Cm = X(r - 2 * dr, c - 2 * dc), x = X(r, c);
        const bool colourCalmer = std::max(std::llabs(x - Cm), std::llabs(x - Cp)) < std::llabs(A - B);
        // Pairs (green, colour): (2B, x + Cm), (2A, x + Cp), (A + B, 2x).
        const long long colourSquares = (x + Cm) * (x + Cm) + (x + Cp) * (x + Cp) + 4 * x * x;
        const long long products = 2 * B * (x + Cm) + 2 * A * (x + Cp) + 2 * x * (A + B);
        const long long greenSquares = 4 * B * B + 4 * A * A + (A + B) * (A + B);
        const long long numerator = colourCalmer ? products : greenSquares;
        const long long denominator = colourCalmer ? colourSquares : products;
        const double q = denominator != 0 ? static_cast<double>(numerator) / static_cast<double>(denominator)
                                          : (x > 0 ? static_cast<double>((A + B) / (2 * x)) : 1.0);
        return static_cast<int>(q * static_cast<double>(x));
    }

    static int MeanCurvature(const Plane& p, int r, int c, int dr, int dc)
    {
        int sum = 0;
        for (const auto& [nr, nc] : {std::pair{r, c - 1}, std::pair{r, c + 1}, std::pair{r - 1, c}, std::pair{r + 1, c}})
            sum += std::abs(p.at(nr - dr, nc - dc) + p.at(nr + dr, nc + dc) - 2 * p.at(nr, nc));
        return sum / 4;
    }

    void Peak(int r, int c)
    {
        const int d = X(r, c) - g_.at(r, c);
        int low = 0, high = 0, sum = 0;
        for (const auto& [nr, nc] : {std::pair{r - 2, c}, std::pair{r, c - 2}, std::pair{r, c + 2}, std::pair{r + 2, c}}) {
            const int dn = X(nr, nc) - g_.at(nr, nc);
            sum += dn;
            low += d - dn < -2000;
            high += d - dn > 2000;
        }
        if (low == 4 || high == 4)
            g_.at(r, c) = static_cast<unsigned short>(Clamp(X(r, c) - sum / 4));
    }

    // Colour difference of the two neighbours (r -+ dr, c -+ dc) carried to
    // the green at (r, c).
    int Transfer(int r, int c, int dr, int dc) const
    {
        const int gm = g_.at(r - dr, c - dc), gp = g_.at(r + dr, c + dc);
        const int xm = X(r - dr, c - dc), xp = X(r + dr, c + dc);
        const bool minusOk = gm < kMaxGrey && xm < kMaxGrey, plusOk = gp < kMaxGrey && xp < kMaxGrey;
        const int dm = xm - gm, dp = xp - gp;
        const int d = minusOk ? (plusOk ? (dm + dp) / 2 : dm) : (plusOk ? dp : (dm + dp) / 2);
        return std::clamp(g_.at(r, c) + d, 0, 0x3fff);
    }

    Plane& x_;
    Plane h_, v_, g_, hc_, vc_, r_, b_;
    int row_, column_, rows_, columns_;
};

// 026 on top of the first three passes of 014: two green iterations, the
// ratio-model initialisation of red and blue, two red-blue iterations.
class Model026 : public Model014
{
public:
    using Model014::Model014;

    void Run()
    {
        RunGreens();
        Plane scratch(g_.rows(), g_.columns(), 0xffff);
        for (int iteration = 0; iteration < 2; ++iteration) {
            Plane& source = iteration == 0 ? g_ : scratch;
            Plane& target = iteration == 0 ? scratch : g_;
            Cells(4 + iteration, [&](int r, int c) {
                target.at(r, c + 1) = source.at(r, c + 1);
                target.at(r + 1, c) = source.at(r + 1, c);
                for (const auto& [sr, sc] : {std::pair{r, c}, std::pair{r + 1, c + 1}})
                    target.at(sr, sc) = static_cast<unsigned short>(
                        std::abs(target.at(sr, sc) - source.at(sr, sc)) > 100
                            ? Corrected(source, sr, sc, [&](int rr, int cc) { return X(rr, cc); })
                            : source.at(sr, sc));
            });
        }
        Cells(6, [&](int r, int c) {
            r_.at(r, c) = static_cast<unsigned short>(X(r, c));
            b_.at(r + 1, c + 1) = static_cast<unsigned short>(X(r + 1, c + 1));
            TransferColours(r, c, [&](int tr, int tc, int dr, int dc) { return Ratio(tr, tc, dr, dc); });
        });
        Plane redScratch(g_.rows(), g_.columns(), 257), blueScratch(g_.rows(), g_.columns(), 257);
        for (int iteration = 0; iteration < 2; ++iteration) {
            Plane& redSource = iteration == 0 ? r_ : redScratch;
            Plane& redTarget = iteration == 0 ? redScratch : r_;
            Plane& blueSource = iteration == 0 ? b_ : blueScratch;
            Plane& blueTarget = iteration == 0 ? blueScratch : b_;
            Cells(7 + iteration, [&](int r, int c) {
                const struct
                {
                    Plane& source;
                    Plane& target;
                    int dr, dc;
                } sites[] = {{redSource, redTarget, 0, 0},   {blueSource, blueTarget, 1, 1},
                             {redSource, redTarget, 0, 1},   {redSource, redTarget, 1, 0},
                             {redSource, redTarget, 1, 1},   {blueSource, blueTarget, 0, 1},
                             {blueSource, blueTarget, 1, 0}, {blueSource, blueTarget, 0, 0}};
                for (const auto& site : sites) {
                    const int sr = r + site.dr, sc = c + site.dc;
                    const Plane& colour = site.source;
                    site.target.at(sr, sc) = static_cast<unsigned short>(
                        std::abs(site.target.at(sr, sc) - colour.at(sr, sc)) > 100
                            ? Corrected(colour, sr, sc, [&](int rr, int cc) { return g_.at(rr, cc); })
                            : colour.at(sr, sc));
                }
            });
        }
    }

private:
    // The colour recursion and the ratio correlation themselves are checked
    // on their own; here they are applied at the positions the passes visit.
    BMFarbinterpolation026 formulas_;

    // The value at (r, c) of plane re-estimated along the row and the column
    // from the reference, blended 0.8 : 0.2 with the closer estimate.
    template <typename Reference>
    int Corrected(const Plane& plane, int r, int c, Reference&& ref)
    {
        const int v0 = plane.at(r, c);
        const float h =
            formulas_.FarbRekursion(v0, plane.at(r, c + 2), plane.at(r, c - 2), ref(r, c), ref(r, c + 2), ref(r, c - 2));
        const float v =
            formulas_.FarbRekursion(v0, plane.at(r + 2, c), plane.at(r - 2, c), ref(r, c), ref(r + 2, c), ref(r - 2, c));
        const float current = static_cast<float>(v0);
        const float e = static_cast<double>(std::fabs(current - h)) > static_cast<double>(std::fabs(current - v)) ? v : h;
        const float blended = 0.8f * current + (1.0f - 0.8f) * e;
        return Clamp(static_cast<long long>(blended));
    }

    int Ratio(int r, int c, int dr, int dc)
    {
        return formulas_.FarbKorrelation3(&g_.at(r, c), &x_.at(r, c), dr * g_.columns() + dc, dr * x_.columns() + dc);
    }
};

}  // namespace

TEST(Variant014, FollowsItsFivePassesPositionByPosition)
{
    for (int redOffset = 0; redOffset < 4; ++redOffset) {
        SCOPED_TRACE(redOffset);
        ColourImage scene = MakeScene(kScenes[0], 67, 81);
        Plane mosaic = Mosaic(scene, redOffset);
        // Some saturated pixels and dark ones, for the clamps and the
        // one-sided colour transfer.
        std::mt19937 generator(static_cast<unsigned>(redOffset));
        for (int k = 0; k < 300; ++k)
            mosaic.at(static_cast<int>(generator() % 67), static_cast<int>(generator() % 81)) =
                static_cast<unsigned short>(k % 2 ? kMaxGrey : generator() % 40);
        ExpectRunMatchesModel<BMFarbinterpolation014, Model014>(mosaic, redOffset);
    }
}

namespace {

// The tone passes of 036 written out on (row, column) positions of a whole
// mosaic. The green is linear, so 033's flat-area shortcut holds everywhere
// and the green of the first three passes is the four-neighbour mean.
class ToneModel
{
public:
    ToneModel(const Plane& x, int row, int column, int rows, int columns)
        : x_(x), r_(x.rows(), x.columns()), g_(x.rows(), x.columns()), b_(x.rows(), x.columns()), row_(row),
          column_(column), rows_(rows), columns_(columns)
    {
        for (int r = 1; r + 1 < x.rows(); ++r)
            for (int c = 1; c + 1 < x.columns(); ++c) {
                const bool greenSite = ((r - row) + (c - column)) % 2 != 0;
                g_.at(r, c) = static_cast<unsigned short>(
                    greenSite ? std::max(X(r, c), 1)
                              : Clamp((X(r, c - 1) + X(r, c + 1) + X(r - 1, c) + X(r + 1, c)) >> 2));
            }
    }

    void Run()
    {
        Cells(4, [&](int r, int c) {
            r_.at(r, c) = Tone(r, c);
            b_.at(r + 1, c + 1) = Tone(r + 1, c + 1);
        });
        Cells(5, [&](int r, int c) {
            r_.at(r, c + 1) = Half(r_.at(r, c) + r_.at(r, c + 2));
            r_.at(r + 1, c) = Half(r_.at(r, c) + r_.at(r + 2, c));
            b_.at(r, c + 1) = Half(b_.at(r + 1, c + 1) + b_.at(r - 1, c + 1));
            b_.at(r + 1, c) = Half(b_.at(r + 1, c + 1) + b_.at(r + 1, c - 1));
        });
        Cells(6, [&](int r, int c) {
            r_.at(r, c) = FourDirections(r_, r, c + 1);
            r_.at(r + 1, c + 1) = FourDirections(r_, r + 1, c);
            b_.at(r, c) = FourDirections(b_, r, c + 1);
            b_.at(r + 1, c + 1) = FourDirections(b_, r + 1, c);
        });
        Cells(7, [&](int r, int c) {
            Shares(r, c + 1, r_.at(r, c), b_.at(r, c));
            Shares(r + 1, c, r_.at(r + 1, c + 1), b_.at(r + 1, c + 1));
        });
        Cells(8, [&](int r, int c) {
            r_.at(r, c) = g_.at(r, c);
            b_.at(r + 1, c + 1) = g_.at(r + 1, c + 1);
            g_.at(r, c) = TwoDirections(g_, r, c);
            g_.at(r + 1, c + 1) = TwoDirections(g_, r + 1, c + 1);
            r_.at(r + 1, c + 1) = TwoDirections(r_, r + 1, c + 1);
            b_.at(r, c) = TwoDirections(b_, r, c);
        });
        Cells(9, [&](int r, int c) {
            long long a = r_.at(r, c);
            long long sum = a * kT / std::max<int>(g_.at(r, c), 1);
            r_.at(r, c) = Scaled(kT - g_.at(r, c) - b_.at(r, c), sum);
            b_.at(r, c) = Scaled(b_.at(r, c), sum);
            g_.at(r, c) = static_cast<unsigned short>(a);
            for (const auto& [gr, gc] : {std::pair{r, c + 1}, std::pair{r + 1, c}}) {
                sum = static_cast<long long>(X(gr, gc)) * kT / std::max<int>(g_.at(gr, gc), 1);
                r_.at(gr, gc) = Scaled(r_.at(gr, gc), sum);
                b_.at(gr, gc) = Scaled(b_.at(gr, gc), sum);
                g_.at(gr, gc) = static_cast<unsigned short>(X(gr, gc));
            }
            a = b_.at(r + 1, c + 1);
            sum = a * kT / std::max<int>(g_.at(r + 1, c + 1), 1);
            b_.at(r + 1, c + 1) = Scaled(kT - g_.at(r + 1, c + 1) - r_.at(r + 1, c + 1), sum);
            r_.at(r + 1, c + 1) = Scaled(r_.at(r + 1, c + 1), sum);
            g_.at(r + 1, c + 1) = static_cast<unsigned short>(a);
        });
    }

    const Plane& red() const { return r_; }
    const Plane& green() const { return g_; }
    const Plane& blue() const { return b_; }

private:
    static constexpr long long kT = 16383;
    int X(int r, int c) const { return x_.at(r, c); }
    static int Clamp(long long v) { return static_cast<int>(std::clamp<long long>(v, 1, kMaxGrey)); }
    static unsigned short Half(int sum) { return static_cast<unsigned short>(sum / 2); }
    static unsigned short Scaled(long long share, long long sum)
    {
        return static_cast<unsigned short>(Clamp(share * sum / kT));
    }

    template <typename F>
    void Cells(int pass, F&& cell)
    {
        ForEachCell(row_, column_, rows_, columns_, 4 * pass, cell);
    }

    unsigned short Tone(int r, int c) const
    {
        return static_cast<unsigned short>(kT * X(r, c) / std::max(X(r, c) + g_.at(r, c), 1));
    }

    static unsigned short FourDirections(const Plane& p, int r, int c)
    {
        long long means = 0, variations = 0, weighted = 0;
        for (const auto& [dr, dc] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{1, 1}, std::pair{1, -1}}) {
            const int minus = p.at(r - dr, c - dc), centre = p.at(r, c), plus = p.at(r + dr, c + dc);
            const long long m = (minus + centre + plus) / 3;
            const long long d = std::max(std::abs(centre - minus) + std::abs(plus - centre), 1);
            means += m;
            variations += d;
            weighted += m * d;
        }
        return static_cast<unsigned short>((means * variations - weighted) / (3 * variations));
    }

    static unsigned short TwoDirections(const Plane& p, int r, int c)
    {
        const long long mh = (p.at(r, c - 1) + p.at(r, c + 1)) >> 1, mv = (p.at(r - 1, c) + p.at(r + 1, c)) >> 1;
        const long long dh = std::max(std::abs(p.at(r, c + 1) - p.at(r, c - 1)), 1);
        const long long dv = std::max(std::abs(p.at(r + 1, c) - p.at(r - 1, c)), 1);
        return static_cast<unsigned short>((mh * dv + mv * dh) / (dh + dv));
    }

    void Shares(int r, int c, long long tR, long long tB)
    {
        const long long g = g_.at(r, c);
        const long long red = std::max(g * tR / std::max(kT - tR, 1LL), 1LL);
        const long long blue = std::max(g * tB / std::max(kT - tB, 1LL), 1LL);
        const long long g1 = std::max(g, 1LL);
        const long long h = red + g1 + blue;
        g_.at(r, c) = static_cast<unsigned short>(g1 * kT / h);
        r_.at(r, c) = static_cast<unsigned short>(red * kT / h);
        b_.at(r, c) = static_cast<unsigned short>(blue * kT / h);
    }

    const Plane& x_;
    Plane r_, g_, b_;
    int row_, column_, rows_, columns_;
};

}  // namespace

TEST(Variant036, FollowsItsTonePassesPositionByPosition)
{
    for (int redOffset = 0; redOffset < 4; ++redOffset) {
        SCOPED_TRACE(redOffset);
        // Linear green, red and blue anywhere from 0 to the maximum grey.
        Plane mosaic(117, 125);
        mosaic.randomise(40u + static_cast<unsigned>(redOffset), kMaxGrey);
        for (int r = 0; r < 117; ++r)
            for (int c = 0; c < 125; ++c)
                if (ColourAt(r, c, redOffset) == 1)
                    mosaic.at(r, c) = static_cast<unsigned short>(3000 + 5 * r + 3 * c);
        ExpectRunMatchesModel<BMFarbinterpolation036, ToneModel>(mosaic, redOffset);
    }
}

TEST(Variant026, FollowsItsIterationsPositionByPosition)
{
    for (int redOffset = 0; redOffset < 4; ++redOffset) {
        SCOPED_TRACE(redOffset);
        ColourImage scene = MakeScene(kScenes[1], 71, 77);
        Plane mosaic = Mosaic(scene, redOffset);
        ExpectRunMatchesModel<BMFarbinterpolation026, Model026>(mosaic, redOffset);
    }
}

namespace {

// The red-blue half of 034 and 035 on (row, column) positions: every missing
// red or blue from the stored quotients (034) or differences (035) of its two
// nearest same-colour neighbours and the green at the site, then the two
// red-blue iterations. The green is the run's own: the red-blue steps leave
// it as the green iterations made it.
template <typename Variant>
void ExpectRedBlueFromTheNeighbours(Plane& mosaic, int redOffset)
{
    const int rows = mosaic.rows(), columns = mosaic.columns();
    const CBereich_Offset region = RegionOf(0, 0, rows - 1, columns - 1, redOffset);
    Variant run;
    Output out(rows, columns);
    ASSERT_EQ(Demosaic(run, region, mosaic, out), 0);
    Variant f;  // the per-site operations, on the model's planes
    f.GetMaxSendCount(const_cast<CBereich_Offset*>(&region), mosaic.view());
    f.PlaneColumns = columns;
    Plane& g = out.green;
    Plane red(rows, columns), blue(rows, columns);
    const auto stored = [&](int r, int c) { return f.FarbQuotient1(&mosaic.at(r, c), &g.at(r, c)); };
    const auto missing = [&](int r, int c, int dr, int dc, int ar, int ac, int br, int bc) {
        const int step = dr * columns + dc;
        if constexpr (std::is_same_v<Variant, BMFarbinterpolation034>)
            return f.FarbKorrelation4(&g.at(r, c), stored(ar, ac), stored(br, bc));
        else
            return f.FarbKorrelation5(&g.at(r, c), step, stored(ar, ac), stored(br, bc));
    };
    ForEachCell(f.WorkRow, f.WorkColumn, f.WorkRows, f.WorkColumns, 12, [&](int r, int c) {
        red.at(r, c) = mosaic.at(r, c);
        blue.at(r + 1, c + 1) = mosaic.at(r + 1, c + 1);
        red.at(r, c + 1) = static_cast<unsigned short>(missing(r, c + 1, 0, 1, r, c, r, c + 2));
        red.at(r + 1, c) = static_cast<unsigned short>(missing(r + 1, c, 1, 0, r, c, r + 2, c));
        red.at(r + 1, c + 1) = static_cast<unsigned short>(
            (missing(r + 1, c + 1, 1, 1, r, c, r + 2, c + 2) + missing(r + 1, c + 1, 1, -1, r, c + 2, r + 2, c)) / 2);
        blue.at(r + 1, c) = static_cast<unsigned short>(missing(r + 1, c, 0, 1, r + 1, c + 1, r + 1, c - 1));
        blue.at(r, c + 1) = static_cast<unsigned short>(missing(r, c + 1, 1, 0, r + 1, c + 1, r - 1, c + 1));
        blue.at(r, c) = static_cast<unsigned short>(
            (missing(r, c, 1, 1, r + 1, c + 1, r - 1, c - 1) + missing(r, c, 1, -1, r + 1, c - 1, r - 1, c + 1)) / 2);
    });
    Plane redScratch(rows, columns, 257), blueScratch(rows, columns, 257);
    for (int iteration = 0; iteration < 2; ++iteration) {
        Plane& redSource = iteration == 0 ? red : redScratch;
        Plane& redTarget = iteration == 0 ? redScratch : red;
        Plane& blueSource = iteration == 0 ? blue : blueScratch;
        Plane& blueTarget = iteration == 0 ? blueScratch : blue;
        ForEachCell(f.WorkRow, f.WorkColumn, f.WorkRows, f.WorkColumns, 14 + 2 * iteration, [&](int r, int c) {
            for (int dr = 0; dr < 2; ++dr)
                for (int dc = 0; dc < 2; ++dc)
                    for (const auto& [source, target] : {std::pair{&redSource, &redTarget}, std::pair{&blueSource, &blueTarget}}) {
                        unsigned short& t = target->at(r + dr, c + dc);
                        unsigned short& s = source->at(r + dr, c + dc);
                        t = std::abs(t - s) > 100 ? static_cast<unsigned short>(f.PikKorrektur1(&g.at(r + dr, c + dc), &s))
                                                  : s;
                    }
        });
    }
    for (int r = run.OutRow; r < run.OutRow + run.OutRows; ++r)
        for (int c = run.OutColumn; c < run.OutColumn + run.OutColumns; ++c) {
            ASSERT_EQ(out.red.at(r, c), red.at(r, c)) << r << "," << c;
            ASSERT_EQ(out.blue.at(r, c), blue.at(r, c)) << r << "," << c;
        }
}

}  // namespace

TEST(Variant034And035, RedAndBlueFollowTheirPassesPositionByPosition)
{
    for (int redOffset = 0; redOffset < 4; ++redOffset) {
        SCOPED_TRACE(redOffset);
        ColourImage scene = MakeScene(kScenes[2], 69, 83);
        Plane mosaic = Mosaic(scene, redOffset);
        ExpectRedBlueFromTheNeighbours<BMFarbinterpolation034>(mosaic, redOffset);
        ExpectRedBlueFromTheNeighbours<BMFarbinterpolation035>(mosaic, redOffset);
    }
}

// 030's peak corrections on a 5 x 5 fixture with a flat reference of 1000,
// where each direction's estimate is the mean of its two neighbours: the
// current 2000 stays once a direction comes within the change threshold of
// it (strictly), else it is blended 0.8 : 0.2 with the closest estimate.
TEST(Variant030, PeakCorrectionsStopAtTheFirstCloseDirection)
{
    const struct
    {
        const char* name;
        int horizontal, vertical, falling, rising;  // neighbour values per direction
        int green, colour;                          // the two corrections
    } cases[] = {
        {"HorizontalClose", 1950, 1000, 1000, 1000, 2000, 2000},
        {"VerticalClose", 1500, 1901, 1000, 1000, 2000, 2000},
        {"AtTheThresholdGoesOn", 1900, 1000, 1850, 1500, 1980, 1980},
        {"RisingClosest", 1500, 1600, 1700, 1880, 1976, 1920},
        {"FallingClose", 1500, 1600, 1999, 1000, 2000, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BMFarbinterpolation030 variant;
        variant.BayerColumns = 5;
        variant.PlaneColumns = 5;
        Plane reference(5, 5, 1000), values(5, 5, 0);
        values.at(2, 2) = 2000;
        for (const auto& [r, cc, v] : {std::tuple{2, 0, c.horizontal}, std::tuple{2, 4, c.horizontal},
                                       std::tuple{0, 2, c.vertical}, std::tuple{4, 2, c.vertical},
                                       std::tuple{0, 0, c.falling}, std::tuple{4, 4, c.falling},
                                       std::tuple{4, 0, c.rising}, std::tuple{0, 4, c.rising}})
            values.at(r, cc) = static_cast<unsigned short>(v);
        EXPECT_NEAR(variant.PikKorrektur(&reference.at(2, 2), &values.at(2, 2)), c.green, 1);
        // The red and blue correction tries the row and the column only.
        EXPECT_NEAR(variant.PikKorrektur1(&reference.at(2, 2), &values.at(2, 2)), c.colour, 1);
    }
}
