#include "AblaufUeberwachung.h"
#include "BMFarbinterpolationD015.h"
#include "BMFarbinterpolationD032.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::Plane;

namespace {

constexpr int kMaxGrey = 16383;

CBereich_Offset Region(int firstRow, int firstColumn, int lastRow, int lastColumn, int redOffset)
{
    CBereich_Offset region;
    region.Init2(firstColumn, firstRow, lastColumn, lastRow, redOffset);
    return region;
}

struct Rgb
{
    Rgb(int rows, int columns) : red(rows, columns), green(rows, columns), blue(rows, columns) {}
    Plane red;
    Plane green;
    Plane blue;
    Plane& channel(int k) { return k == 0 ? red : k == 1 ? green : blue; }
};

// The Bayer channel (0 red, 1 green, 2 blue) at (r, c) for a red offset.
int ChannelAt(int r, int c, int redOffset)
{
    const bool redRow = (r & 1) == ((redOffset >> 1) & 1);
    const bool redColumn = (c & 1) == (redOffset & 1);
    return redRow && redColumn ? 0 : !redRow && !redColumn ? 2 : 1;
}

Plane Mosaic(Rgb& scene, int redOffset)
{
    Plane mosaic(scene.red.rows(), scene.red.columns());
    for (int r = 0; r < mosaic.rows(); ++r)
        for (int c = 0; c < mosaic.columns(); ++c)
            mosaic.at(r, c) = scene.channel(ChannelAt(r, c, redOffset)).at(r, c);
    return mosaic;
}

// A colour scene with fine luminance detail: rings of rising frequency on
// slowly changing hues, channels correlated as in photographs.
Rgb Scene(int rows, int columns)
{
    Rgb scene(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double x = c - columns / 2.0;
            const double y = r - rows / 2.0;
            const double luminance = 6000 + 3000 * std::cos((x * x + y * y) / 300.0);
            scene.red.at(r, c) = static_cast<unsigned short>(luminance * (1.0 + 0.3 * std::sin(x / 40.0)));
            scene.green.at(r, c) = static_cast<unsigned short>(luminance);
            scene.blue.at(r, c) = static_cast<unsigned short>(luminance * (1.0 + 0.3 * std::cos(y / 35.0)));
        }
    return scene;
}

// Plain bilinear demosaic: the mean of the nearest samples of each colour.
Rgb Bilinear(Plane& mosaic, int redOffset)
{
    Rgb out(mosaic.rows(), mosaic.columns());
    for (int r = 1; r + 1 < mosaic.rows(); ++r)
        for (int c = 1; c + 1 < mosaic.columns(); ++c)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (ChannelAt(r + dy, c + dx, redOffset) == k &&
                            (ChannelAt(r, c, redOffset) != k || (dx == 0 && dy == 0)) &&
                            (k != 1 || dx == 0 || dy == 0)) {
                            sum += mosaic.at(r + dy, c + dx);
                            ++count;
                        }
                out.channel(k).at(r, c) = static_cast<unsigned short>(sum / count);
            }
    return out;
}

double Psnr(Rgb& a, Rgb& b, int border)
{
    double squares = 0;
    long count = 0;
    for (int k = 0; k < 3; ++k)
        for (int r = border; r < a.red.rows() - border; ++r)
            for (int c = border; c < a.red.columns() - border; ++c) {
                const double d = double(a.channel(k).at(r, c)) - b.channel(k).at(r, c);
                squares += d * d;
                ++count;
            }
    return 10 * std::log10(double(kMaxGrey) * kMaxGrey / (squares / count));
}

using Maker = std::function<std::unique_ptr<BMFarbinterpolationD000>()>;

struct Variant
{
    const char* name;
    int id;
    Maker make;
    // Beyond its border, the columns and rows a tile's result still
    // depends on the tile's edges: variants 13 to 18 stop shrinking their
    // work area after seven passes, so their hue smoothing or repeated hue
    // interpolation reaches past their stated border.
    int tileSeam;
};

template <typename T>
Maker MakerOf()
{
    return [] { return std::unique_ptr<BMFarbinterpolationD000>(new T()); };
}

const Variant kVariants[] = {
    {"D004", 2105, MakerOf<BMFarbinterpolationD004>(), 0},
    {"D008", 2109, MakerOf<BMFarbinterpolationD008>(), 0},
    {"D012", 2113, MakerOf<BMFarbinterpolationD012>(), 0},
    {"D013", 2114, MakerOf<BMFarbinterpolationD013>(), 3},
    {"D015", 2116, MakerOf<BMFarbinterpolationD015>(), 3},
    {"D016", 2117, MakerOf<BMFarbinterpolationD016>(), 3},
    {"D017", 2118, MakerOf<BMFarbinterpolationD017>(), 3},
    {"D019", 2120, MakerOf<BMFarbinterpolationD019>(), 6},
    {"D018", 2119, MakerOf<BMFarbinterpolationD018>(), 6},
    {"D030", 2131, MakerOf<BMFarbinterpolationD030>(), 0},
    {"D031", 2132, MakerOf<BMFarbinterpolationD031>(), 0},
    {"D032", 2133, MakerOf<BMFarbinterpolationD032>(), 0},
};

int Demosaic(BMFarbinterpolationD000& variant, CBereich_Offset region, Plane& mosaic, Rgb& out)
{
    return variant.Interpolate(&region, mosaic.view(), out.red.view(), out.green.view(), out.blue.view());
}

// Exposes the frame's work area.
class FrameProbe : public BMFarbinterpolationD000
{
public:
    int Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix*, CI2Matrix* green, CI2Matrix*) override
    {
        Region = region;
        Mosaic = raw;
        GruenBild = green;
        return ParameterInitUndCheck();
    }
    std::vector<int> area() const { return {WorkRow, WorkColumn, WorkRows, WorkColumns, OutWorkRow, OutWorkColumn}; }
    void setPasses(int count, int border, int interval)
    {
        PassCount = count;
        for (int k = 0; k < kMaxPasses; ++k) {
            PassBorder[k] = border;
            PassSendInterval[k] = interval;
        }
    }
};

// Throws its abort code at the given call of UpdatePixelCounter.
class StopAt : public AblaufUeberwachung
{
public:
    explicit StopAt(int call) : AblaufUeberwachung(77), stop_(call) {}
    int UpdatePixelCounter(int) override
    {
        if (++calls == stop_)
            throw AbortCode;
        return 1;
    }
    int calls = 0;

private:
    int stop_;
};

}  // namespace

TEST(DSeriesFrame, WorkAreaStartsOnTheFirstRedSiteInsideRegionAndMosaic)
{
    const struct
    {
        int firstRow, firstColumn, lastRow, lastColumn, offset;
        std::vector<int> area;  // first row, column, rows, columns, then plane origin
    } cases[] = {
        {0, 0, 19, 23, 0, {0, 0, 20, 24, 0, 0}},
        {0, 0, 19, 23, 1, {0, 1, 20, 22, 0, 1}},
        {0, 0, 19, 23, 2, {1, 0, 18, 24, 1, 0}},
        {0, 0, 19, 23, 3, {1, 1, 18, 22, 1, 1}},
        // Odd origin: forward to the next red site, never before it.
        {3, 5, 19, 23, 0, {4, 6, 16, 18, 1, 1}},
        {3, 5, 19, 23, 3, {3, 5, 16, 18, 0, 0}},
        // Odd size loses its last row and column.
        {0, 0, 18, 22, 0, {0, 0, 18, 22, 0, 0}},
        // Beyond the mosaic (20 x 24): clipped in steps of 2.
        {0, 0, 25, 29, 0, {0, 0, 20, 24, 0, 0}},
        // Negative origin: moved forward to 0 or 1.
        {-3, -4, 19, 23, 0, {0, 0, 20, 24, 3, 4}},
    };
    Plane mosaic(20, 24);
    for (const auto& c : cases) {
        FrameProbe probe;
        CBereich_Offset region = Region(c.firstRow, c.firstColumn, c.lastRow, c.lastColumn, c.offset);
        Plane green(30, 30);
        probe.Interpolate(&region, mosaic.view(), nullptr, green.view(), nullptr);
        EXPECT_EQ(probe.area(), c.area) << c.firstRow << "," << c.firstColumn << " offset " << c.offset;
    }
}

TEST(DSeriesFrame, ProgressUnitsCarryRemaindersAcrossPasses)
{
    FrameProbe probe;
    CI2Matrix big;
    big.Init(4000, 6000, nullptr);
    CBereich_Offset region = Region(0, 0, 3999, 5999, 0);
    probe.setPasses(0, 2, 10000);
    EXPECT_EQ(probe.GetMaxSendCount(&region, &big), 1);
    for (int passes : {1, 5, 13}) {
        probe.setPasses(passes, 2, 10000);
        long long sum = 0;
        long long rest = 0;
        for (int k = 1; k <= passes; ++k) {
            const long long v = (4000LL - 4 * k) * (6000 - 4 * k) + rest;
            sum += v / 10000;
            rest = v % 10000;
        }
        EXPECT_EQ(probe.GetMaxSendCount(&region, &big), sum / 2 + 1) << passes;
    }
}

// Green comes back exactly; red and blue pass through single-precision
// ratios (a reciprocal times its number can fall just below 1) and integer
// hues, which may lose a few grey levels.
TEST(DSeries, FlatFieldComesBackInsideTheBorder)
{
    for (const Variant& v : kVariants)
        for (int value : {1, 872, 9000, kMaxGrey}) {
            auto variant = v.make();
            Plane mosaic(80, 88, static_cast<unsigned short>(value));
            Rgb out(80, 88);
            ASSERT_EQ(Demosaic(*variant, Region(0, 0, 79, 87, 0), mosaic, out), 0) << v.name;
            const int border = variant->GetMaxRand();
            ASSERT_LT(2 * border, 80);
            int worst = 0;
            for (int k = 0; k < 3; ++k)
                for (int r = border; r < 80 - border; ++r)
                    for (int c = border; c < 88 - border; ++c) {
                        const int d = std::abs(out.channel(k).at(r, c) - value);
                        if (k == 1) {
                            ASSERT_EQ(d, 0) << v.name << " " << r << "," << c;
                        }
                        worst = std::max(worst, d);
                    }
            EXPECT_LE(worst, 2) << v.name << " " << value;
        }
}

TEST(DSeries, EveryVariantBeatsBilinearOnEveryRedOffset)
{
    Rgb scene = Scene(128, 160);
    for (int offset = 0; offset < 4; ++offset) {
        Plane mosaic = Mosaic(scene, offset);
        Rgb bilinear = Bilinear(mosaic, offset);
        for (const Variant& v : kVariants) {
            auto variant = v.make();
            Rgb out(128, 160);
            ASSERT_EQ(Demosaic(*variant, Region(0, 0, 127, 159, offset), mosaic, out), 0);
            const int border = variant->GetMaxRand() + 1;
            const double ours = Psnr(out, scene, border);
            EXPECT_GT(ours, Psnr(bilinear, scene, border) + 1.0) << v.name << " offset " << offset;
        }
    }
}

TEST(DSeries, OverlappingTilesMatchTheWholeFrame)
{
    Rgb scene = Scene(96, 120);
    Plane noise(96, 120);
    noise.randomise(5, 600);
    for (int k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < noise.pixels().size(); ++i)
            scene.channel(k).pixels()[i] = static_cast<unsigned short>(scene.channel(k).pixels()[i] + noise.pixels()[i]);
    for (int offset : {0, 3}) {
        Plane mosaic = Mosaic(scene, offset);
        for (const Variant& v : kVariants) {
            auto variant = v.make();
            Rgb whole(96, 120);
            ASSERT_EQ(Demosaic(*variant, Region(0, 0, 95, 119, offset), mosaic, whole), 0);
            const int border = variant->GetMaxRand() + v.tileSeam;
            // Tiles of odd and even origins whose cores meet.
            for (const auto& [r0, c0, r1, c1] : {std::array<int, 4>{0, 0, 59, 71}, {31, 37, 95, 119}, {17, 0, 80, 64}}) {
                Rgb tile(r1 - r0 + 1, c1 - c0 + 1);
                ASSERT_EQ(Demosaic(*variant, Region(r0, c0, r1, c1, offset), mosaic, tile), 0);
                for (int k = 0; k < 3; ++k)
                    for (int r = r0 + border; r <= r1 - border; ++r)
                        for (int c = c0 + border; c <= c1 - border; ++c)
                            if (r >= border && c >= border && r < 96 - border && c < 120 - border) {
                                ASSERT_EQ(tile.channel(k).at(r - r0, c - c0), whole.channel(k).at(r, c))
                                    << v.name << " channel " << k << " at " << r << "," << c;
                            }
            }
        }
    }
}

TEST(DSeries, PassesBordersAndTimingFollowTheSmoothingCount)
{
    const struct
    {
        const char* name;
        Maker make;
        int smoothing;
        int entries;
        int border;
    } cases[] = {
        {"D004", MakerOf<BMFarbinterpolationD004>(), 2, 15, 32},
        {"D004", MakerOf<BMFarbinterpolationD004>(), 0, 11, 24},
        {"D004", MakerOf<BMFarbinterpolationD004>(), 11, 31, 64},
        {"D012", MakerOf<BMFarbinterpolationD012>(), 2, 13, 28},
        {"D012", MakerOf<BMFarbinterpolationD012>(), 0, 9, 20},
        {"D013", MakerOf<BMFarbinterpolationD013>(), 2, 13, 18},
        {"D013", MakerOf<BMFarbinterpolationD013>(), 11, 29, 18},
        {"D016", MakerOf<BMFarbinterpolationD016>(), 2, 13, 18},
        {"D015", MakerOf<BMFarbinterpolationD015>(), 2, 13, 18},
        {"D017", MakerOf<BMFarbinterpolationD017>(), 2, 13, 18},
        {"D019", MakerOf<BMFarbinterpolationD019>(), 2, 11, 18},
        {"D019", MakerOf<BMFarbinterpolationD019>(), 0, 10, 18},
        {"D018", MakerOf<BMFarbinterpolationD018>(), 2, 11, 18},
        {"D018", MakerOf<BMFarbinterpolationD018>(), 0, 10, 18},
        {"D032", MakerOf<BMFarbinterpolationD032>(), 2, 14, 30},
        {"D032", MakerOf<BMFarbinterpolationD032>(), 1, 12, 26},
        {"D032", MakerOf<BMFarbinterpolationD032>(), 0, 10, 22},
        {"D030", MakerOf<BMFarbinterpolationD030>(), 12, 30, 62},
    };
    Plane mosaic(40, 40);
    mosaic.randomise(9, kMaxGrey);
    for (const auto& c : cases) {
        auto variant = c.make();
        int ints[9] = {0, 0, 2000, 100, c.smoothing, 1, 100, 1, 0};
        double doubles[1] = {0.8};
        EXPECT_EQ(variant->SetParameter(ints, doubles), 1);
        EXPECT_EQ(variant->GetMaxRand(), c.border) << c.name << " N " << c.smoothing;
        Rgb out(40, 40);
        ASSERT_EQ(Demosaic(*variant, Region(0, 0, 39, 39, 0), mosaic, out), 0);
        CTimeTable* table = variant->GetZeitTabelle();
        ASSERT_EQ(table->Count, c.entries) << c.name << " N " << c.smoothing;
        EXPECT_EQ(std::string(table->Labels[0]), "ParameterInitUndCheck : 40 40 0 0 ");
        const std::string last = table->Labels[c.entries - 1];
        EXPECT_TRUE(last == "FarbBerechnung... : 40 40 0 0 " || last == "FarbAddition... : 40 40 0 0 ") << last;
    }
}

TEST(DSeries, PlanesThatMissTheWorkAreaAreRefusedUntouched)
{
    Plane mosaic(32, 32, 500);
    BMFarbinterpolationD012 variant;
    const struct
    {
        int rows, columns, blueRows, code;
    } cases[] = {{31, 32, 31, 7}, {32, 30, 32, 7}, {32, 32, 30, 8}};
    for (const auto& c : cases) {
        Plane red(c.rows, c.columns, 3), green(c.rows, c.columns, 3), blue(c.blueRows, c.columns, 3);
        CBereich_Offset region = Region(0, 0, 31, 31, 0);
        EXPECT_EQ(variant.Interpolate(&region, mosaic.view(), red.view(), green.view(), blue.view()), c.code);
        for (const Plane* p : {&red, &green, &blue})
            for (unsigned short v : p->pixels())
                ASSERT_EQ(v, 3);
    }
    CBereich_Offset region = Region(0, 0, 31, 31, 0);
    Plane red(32, 32);
    EXPECT_EQ(variant.Interpolate(&region, mosaic.view(), red.view(), nullptr, red.view()), 7);
}

TEST(DSeries, AbortAtAnyProgressUnitPassesTheCodeOnAndTheNextCallIsWhole)
{
    Plane mosaic(40, 44);
    mosaic.randomise(4, kMaxGrey);
    for (const Variant& v : kVariants) {
        auto variant = v.make();
        Rgb reference(40, 44);
        ASSERT_EQ(Demosaic(*variant, Region(0, 0, 39, 43, 0), mosaic, reference), 0);
        StopAt counter(-1);
        variant->SetAblaufUeberwachung(&counter);
        Rgb counted(40, 44);
        ASSERT_EQ(Demosaic(*variant, Region(0, 0, 39, 43, 0), mosaic, counted), 0);
        const int calls = counter.calls;
        ASSERT_GT(calls, 0);
        for (int stop = 1; stop <= calls; ++stop) {
            StopAt stopper(stop);
            variant->SetAblaufUeberwachung(&stopper);
            Rgb out(40, 44);
            int thrown = 0;
            try {
                Demosaic(*variant, Region(0, 0, 39, 43, 0), mosaic, out);
            } catch (int code) {
                thrown = code;
            }
            EXPECT_EQ(thrown, 77) << v.name << " stop " << stop;
        }
        variant->SetAblaufUeberwachung(nullptr);
        Rgb again(40, 44);
        ASSERT_EQ(Demosaic(*variant, Region(0, 0, 39, 43, 0), mosaic, again), 0);
        EXPECT_EQ(again.green.pixels(), reference.green.pixels()) << v.name;
        EXPECT_EQ(again.red.pixels(), reference.red.pixels()) << v.name;
    }
}

TEST(DSeries, PeakThresholdGatesTheHueSmoothing)
{
    BMFarbinterpolationD013 variant;
    int ints[9] = {0, 0, 2000, 100, 2, 1, -5, 1, 0};
    double doubles[1] = {0.8};
    EXPECT_EQ(variant.SetParameter(ints, doubles), 1);
    int back[9] = {};
    EXPECT_EQ(variant.GetParameter(back, doubles), 1);
    EXPECT_EQ(back[6], 0);
    EXPECT_EQ(back[4], 2);

    // A threshold above every peak smooths nothing: N = 2 gives what N = 0
    // gives; the default threshold does smooth this scene.
    Rgb scene = Scene(72, 80);
    Plane mosaic = Mosaic(scene, 1);
    const auto run = [&](int smoothing, int threshold) {
        BMFarbinterpolationD013 d;
        int parameters[9] = {0, 0, 2000, 100, smoothing, 1, threshold, 1, 0};
        d.SetParameter(parameters, doubles);
        Rgb out(72, 80);
        EXPECT_EQ(Demosaic(d, Region(0, 0, 71, 79, 1), mosaic, out), 0);
        return out.red.pixels();
    };
    EXPECT_EQ(run(2, 32767), run(0, 100));
    EXPECT_NE(run(2, 0), run(0, 100));
}

TEST(DSeries, GreenRefinementCountIsLimitedAndAlternatesPlanes)
{
    double doubles[1] = {0.8};
    for (const auto& [set, stored] : {std::pair{9, 6}, std::pair{0, 1}, std::pair{-3, 1}, std::pair{2, 2}}) {
        BMFarbinterpolationD016 variant;
        int ints[9] = {0, 0, 2000, 100, 2, 1, 100, set, 0};
        EXPECT_EQ(variant.SetParameter(ints, doubles), 1);
        int back[9] = {};
        variant.GetParameter(back, doubles);
        EXPECT_EQ(back[7], stored) << set;
        EXPECT_EQ(variant.GetMaxRand(), 18) << set;
    }

    Rgb scene = Scene(72, 80);
    Plane mosaic = Mosaic(scene, 2);
    const auto run = [&](BMFarbinterpolationD000& variant, int refinement) {
        int ints[9] = {0, 0, 2000, 100, 2, 1, 100, refinement, 0};
        variant.SetParameter(ints, doubles);
        Rgb out(72, 80);
        EXPECT_EQ(Demosaic(variant, Region(0, 0, 71, 79, 2), mosaic, out), 0);
        return out;
    };
    // One refinement pass is variant 13's single pass.
    BMFarbinterpolationD013 d013;
    BMFarbinterpolationD016 once;
    Rgb a = run(d013, 1);
    Rgb b = run(once, 1);
    EXPECT_EQ(a.red.pixels(), b.red.pixels());
    EXPECT_EQ(a.green.pixels(), b.green.pixels());
    // Every count gives a demosaic that still beats bilinear. Each pass
    // moves the cells a column right while the stated border stays 18, so
    // beyond four passes the first columns of that border stay unwritten.
    Rgb bilinear = Bilinear(mosaic, 2);
    for (int refinement = 2; refinement <= 6; ++refinement) {
        BMFarbinterpolationD016 variant;
        Rgb out = run(variant, refinement);
        const int written = 14 + refinement + refinement % 2 + 2;
        EXPECT_GT(Psnr(out, scene, written), Psnr(bilinear, scene, written)) << refinement;
        EXPECT_EQ(variant.GetZeitTabelle()->Count, 2 * 2 + refinement + 8) << refinement;
    }
}

TEST(DSeries, GreenOnlyDemosaicGivesTheGreenOfTheFullOne)
{
    Rgb scene = Scene(64, 72);
    Plane mosaic = Mosaic(scene, 1);
    double doubles[1] = {0.8};
    for (int refinement : {1, 2}) {
        int ints[9] = {0, 0, 2000, 100, 2, 1, 100, refinement, 0};
        BMFarbinterpolationD018 full;
        full.SetParameter(ints, doubles);
        Rgb out(64, 72);
        ASSERT_EQ(Demosaic(full, Region(0, 0, 63, 71, 1), mosaic, out), 0);
        BMFarbinterpolationD018 greenOnly;
        greenOnly.SetParameter(ints, doubles);
        Plane green(64, 72);
        CBereich_Offset region = Region(0, 0, 63, 71, 1);
        ASSERT_EQ(greenOnly.InterpolateGruen(&region, mosaic.view(), green.view()), 0);
        EXPECT_EQ(greenOnly.GetZeitTabelle()->Count, refinement + 4);
        const int border = full.GetMaxRand();
        for (int r = border; r < 64 - border; ++r)
            for (int c = border; c < 72 - border; ++c)
                ASSERT_EQ(green.at(r, c), out.green.at(r, c)) << refinement << " at " << r << "," << c;
    }
    CBereich_Offset region = Region(0, 0, 63, 71, 1);
    EXPECT_EQ(BMFarbinterpolationD018().InterpolateGruen(&region, mosaic.view(), nullptr), 7);
}

TEST(DSeries, DevelopmentDemosaicRunsThirteenPassesThroughTheInterface)
{
    std::unique_ptr<HalmoInterpolationsInterface1> interface(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(kMaxGrey)));
    // Block 2000 as development sends it: N = 2, entries 5 and 6 = 8 and 100, M = 1.
    int ints[9] = {0, 0, 2000, 100, 2, 8, 100, 1, 0};
    double doubles[1] = {0.8};
    interface->SetParameter(2000, ints, doubles);
    EXPECT_EQ(interface->GetMaxBMIRand(2133), 30);

    Rgb scene = Scene(96, 104);
    Plane mosaic = Mosaic(scene, 3);
    CBereich_Offset region = Region(0, 0, 95, 103, 3);
    Rgb viaInterface(96, 104);
    ASSERT_EQ(interface->BayermaskenInterpolationOhneRand(2133, &region, mosaic.view(), viaInterface.red.view(),
                                                          viaInterface.green.view(), viaInterface.blue.view()),
              0);
    CTimeTable* table = interface->GetZeittabelle(2133);
    ASSERT_NE(table, nullptr);
    std::vector<std::string> labels;
    for (int k = 0; k < table->Count; ++k)
        labels.push_back(std::string(table->Labels[k]).substr(0, std::string(table->Labels[k]).find(" : ")));
    const std::vector<std::string> expected = {"ParameterInitUndCheck",
                                               "GruenAufBlauInterpolation...",
                                               "FarbtonAufRotBerechnung... KntAnz 0 ExtAnz 0",
                                               "GruenWichtungAufRot...",
                                               "GruenAufBlauInterpolation1...",
                                               "FarbDifferenzAnpassung...",
                                               "FarbDifferenzKruemmungsreduktion...",
                                               "FarbDifferenzInterpolation...",
                                               "FarbDifferenzInterpolation Gruen...",
                                               "FarbDifferenzInterpolation Farbe...",
                                               "FarbDifferenzInterpolation Gruen...",
                                               "FarbDifferenzInterpolation Farbe...",
                                               "FarbDifferenzInterpolation Gruen...",
                                               "FarbAddition..."};
    EXPECT_EQ(labels, expected);

    // The same as the variant run on its own with the same block.
    BMFarbinterpolationD032 own;
    own.SetParameter(ints, doubles);
    Rgb direct(96, 104);
    ASSERT_EQ(Demosaic(own, region, mosaic, direct), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(viaInterface.channel(k).pixels(), direct.channel(k).pixels()) << k;
}

TEST(DSeries, DifferenceVariantsRefuseAMaxGreyAboveTheBiasAndClampRawSamples)
{
    Plane saturated(48, 48, 65535);
    for (const Variant& v : kVariants) {
        if (v.id < 2131)
            continue;
        auto variant = v.make();
        variant->MaxGrau = 16384;
        Rgb untouched(48, 48);
        untouched.red.pixels().assign(48 * 48, 5);
        EXPECT_EQ(Demosaic(*variant, Region(0, 0, 47, 47, 0), saturated, untouched), 7) << v.name;
        EXPECT_EQ(untouched.red.pixels(), std::vector<unsigned short>(48 * 48, 5)) << v.name;

        // Raw samples above the max grey count as the max grey: a saturated
        // mosaic gives the max grey, not a wrapped difference.
        variant->MaxGrau = 4095;
        Rgb out(48, 48);
        ASSERT_EQ(Demosaic(*variant, Region(0, 0, 47, 47, 0), saturated, out), 0) << v.name;
        const int border = variant->GetMaxRand();
        for (int k = 0; k < 3; ++k)
            for (int r = border; r < 48 - border; ++r)
                for (int c = border; c < 48 - border; ++c)
                    ASSERT_EQ(out.channel(k).at(r, c), 4095) << v.name << " " << k << " " << r << "," << c;
    }
}

TEST(DSeries, DifferenceKernelsRoundAsTheirArithmeticSays)
{
    // A row of differences and greens; offsets 1 and 3 around index 6.
    struct Case
    {
        const char* what;
        std::vector<int> differences;  // unbiased, indices 3 ... 9
        std::vector<int> greens;
        int d030, d031, d032;
    };
    const Case cases[] = {
        // Flat green: a direction of -2, -1 floors to -2, one of -1, -1 is
        // -1; their sum -3 halves toward zero to -1.
        {"flat", {-1, 0, -1, 0, -2, 0, -1}, {50, 50, 50, 50, 50, 50, 50}, -1, -1, -1},
        // Green distances 1 and 40 on both sides: 41 / 41 through the
        // single-precision reciprocal truncates to 0, in integers it is 1;
        // the ratio form scales 1 / 101 and 1 / 140 by the centre, below 1.
        {"reciprocal", {1, 0, 1, 0, 1, 0, 1}, {140, 0, 140, 100, 101, 0, 101}, 0, 0, 1},
        // A centre green of 0 makes the ratio form's difference 0.
        {"dark centre", {5, 0, 5, 0, 5, 0, 5}, {7, 0, 9, 0, 9, 0, 7}, 0, 5, 5},
    };
    BMFarbinterpolationD030 d030;
    BMFarbinterpolationD031 d031;
    BMFarbinterpolationD032 d032;
    for (const Case& c : cases) {
        const std::pair<BMFarbinterpolationD030*, int> kernels[] = {{&d030, c.d030}, {&d031, c.d031}, {&d032, c.d032}};
        for (const auto& [kernel, result] : kernels) {
            std::vector<unsigned short> d(13, 0);
            std::vector<unsigned short> g(13, 0);
            for (int i = 0; i < 7; ++i) {
                d[3 + i] = static_cast<unsigned short>(c.differences[i] + 16383);
                g[3 + i] = static_cast<unsigned short>(c.greens[i]);
            }
            kernel->FarbDifferenzInterpolation(&d[6], &g[6], 1, 3);
            EXPECT_EQ(d[6] - 16383, result) << c.what;
        }
    }
}

namespace {

// Sets the plane geometry the per-sample kernels read, as a call would.
class KernelProbe : public BMFarbinterpolationD013
{
public:
    explicit KernelProbe(int columns)
    {
        OutColumns = columns;
        OutDiagonalMinus = columns - 1;
        OutDiagonalPlus = columns + 1;
    }
};

}  // namespace

TEST(DSeries, KernelsForVariantsFollowTheirArithmetic)
{
    KernelProbe probe(9);
    // The ratio model applies inside the neighbour greens as well: a = 150
    // between 100 and 200 with colours 50 and 100 (ratios -0.5 and -0.5).
    unsigned short v[3] = {100, 150, 200};
    unsigned short x[3] = {50, 0, 100};
    EXPECT_EQ(probe.FarbKorrelation3alt(v + 1, x + 1, 1, 1), 75);
    EXPECT_EQ(probe.FarbKorrelation3(v + 1, x + 1, 1, 1), 75);  // variant 8: linear in green
    unsigned short zero[3] = {0, 150, 0};
    EXPECT_EQ(probe.FarbKorrelation3alt(zero + 1, x + 1, 1, 1), 75);  // no green: the mean colour

    // Axial interpolation: the axis with the smaller gradient weighs more.
    std::vector<unsigned short> plane(27, 0);
    unsigned short* centre = &plane[13];
    centre[-1] = 100;
    centre[1] = 100;
    centre[-9] = 100;
    centre[9] = 300;
    EXPECT_EQ(probe.AchsenKreuzInterpolation(centre), 1);
    EXPECT_EQ(centre[0], 100);  // (200 * 100 + 0 * 200) / 200

    // Hues at a green site: equal greens leave plain means, mixed by the
    // hue activities; the three forms agree where no rounding differs.
    const auto hues = [](int variant) {
        std::vector<unsigned short> h(7 * 9, 1000);
        std::vector<unsigned short> g(7 * 9, 500);
        unsigned short* hc = &h[3 * 9 + 4];
        hc[1] = 1400;
        hc[-1] = 1000;
        hc[9] = 1100;
        hc[-9] = 1100;
        std::vector<unsigned short> blue(h);
        KernelProbe k(9);
        unsigned short* gc = &g[3 * 9 + 4];
        unsigned short* bc = &blue[3 * 9 + 4];
        if (variant == 0)
            k.FarbtonInterpolationFloat(hc, bc, gc);
        else if (variant == 1)
            k.FarbtonInterpolationInt(hc, bc, gc);
        else
            k.FarbtonInterpolation(hc, bc, gc);
        return hc[0];
    };
    // Horizontal: mean 1200, activity 400 + 400 / 4 = 500; vertical: mean
    // 1100, activity 200 / 4 = 50; the smoother vertical wins:
    // (500 * 1100 + 50 * 1200) / 550.
    for (int form = 0; form < 3; ++form)
        EXPECT_EQ(hues(form), 1109) << form;
}

TEST(DSeries, DevelopmentDemosaicWithItsBorderCoversTheFrame)
{
    std::unique_ptr<HalmoInterpolationsInterface1> interface(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(kMaxGrey)));
    Rgb scene = Scene(128, 136);
    Plane mosaic = Mosaic(scene, 0);
    CBereich_Offset region = Region(0, 0, 127, 135, 0);
    // Development's block with the border mode that demosaics all four
    // border stripes.
    int ints[9] = {0, 0, 2000, 100, 2, 8, 100, 1, 1};
    double doubles[1] = {0.8};
    interface->SetParameter(2000, ints, doubles);
    Rgb core(128, 136);
    ASSERT_EQ(interface->BayermaskenInterpolationOhneRand(2133, &region, mosaic.view(), core.red.view(),
                                                          core.green.view(), core.blue.view()),
              0);
    interface->SetParameter(2000, ints, doubles);
    Rgb whole(128, 136);
    for (int k = 0; k < 3; ++k)
        whole.channel(k).pixels().assign(128 * 136, 65535);  // above every output
    ASSERT_EQ(interface->BayermaskenInterpolation(2133, &region, mosaic.view(), whole.red.view(),
                                                  whole.green.view(), whole.blue.view()),
              0);
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 128; ++r)
            for (int c = 0; c < 136; ++c) {
                if (r >= 30 && r < 98 && c >= 30 && c < 106) {
                    ASSERT_EQ(whole.channel(k).at(r, c), core.channel(k).at(r, c)) << k << " " << r << "," << c;
                }
                ASSERT_NE(whole.channel(k).at(r, c), 65535) << k << " " << r << "," << c;
            }
    // The border is demosaiced, not left dark or copied: well above bilinear.
    Rgb bilinear = Bilinear(mosaic, 0);
    EXPECT_GT(Psnr(whole, scene, 1), Psnr(bilinear, scene, 1));
}

namespace {

// How many timing entries begin with the label.
int EntriesLabelled(BMFarbinterpolationD000& variant, const std::string& label)
{
    CTimeTable* table = variant.GetZeitTabelle();
    int n = 0;
    for (int i = 0; i < table->Count; ++i)
        n += std::string(table->Labels[i]).rfind(label + " :", 0) == 0;
    return n;
}

}  // namespace

// The side branch interpolates the hues at the green sites in integers up
// to max grey 16383 and in single precision from 16384; there it equals the
// variant it branches from.
TEST(DSeries, SideBranchSwitchesItsHueInterpolationAtMaxGrey16384)
{
    Rgb scene = Scene(64, 72);
    Plane mosaic = Mosaic(scene, 3);
    const auto run = [&](BMFarbinterpolationD000& variant, int maxGrey) {
        variant.MaxGrau = maxGrey;
        Rgb out(64, 72);
        EXPECT_EQ(Demosaic(variant, Region(0, 0, 63, 71, 3), mosaic, out), 0);
        return out;
    };
    const struct
    {
        const char* name;
        Maker branch;
        Maker base;
    } pairs[] = {{"D015", MakerOf<BMFarbinterpolationD015>(), MakerOf<BMFarbinterpolationD013>()},
                 {"D017", MakerOf<BMFarbinterpolationD017>(), MakerOf<BMFarbinterpolationD016>()}};
    for (const auto& p : pairs) {
        auto branch = p.branch();
        auto base = p.base();
        Rgb a = run(*branch, 16384);
        EXPECT_EQ(EntriesLabelled(*branch, "FarbtonInterpolationFloat..."), 1) << p.name;
        Rgb b = run(*base, 16384);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(a.channel(k).pixels(), b.channel(k).pixels()) << p.name << " channel " << k;
        auto integer = p.branch();
        run(*integer, 16383);
        EXPECT_EQ(EntriesLabelled(*integer, "FarbtonInterpolationInt..."), 1) << p.name;
        EXPECT_EQ(EntriesLabelled(*integer, "FarbtonInterpolationFloat..."), 0) << p.name;
    }
}

// D019 interpolates hues in two stages, three with a positive smoothing
// count however large, and smooths none.
TEST(DSeries, StagedHueInterpolationCountsItsStages)
{
    Rgb scene = Scene(48, 56);
    Plane mosaic = Mosaic(scene, 0);
    double doubles[1] = {0.8};
    for (const auto& [smoothing, stages] : {std::pair{0, 2}, std::pair{1, 3}, std::pair{10, 3}}) {
        for (int maxGrey : {16383, 16384}) {
            BMFarbinterpolationD019 variant;
            int ints[9] = {0, 0, 2000, 100, smoothing, 1, 100, 2, 0};
            variant.SetParameter(ints, doubles);
            variant.MaxGrau = maxGrey;
            Rgb out(48, 56);
            ASSERT_EQ(Demosaic(variant, Region(0, 0, 47, 55, 0), mosaic, out), 0);
            const char* label = maxGrey > 16383 ? "FarbtonInterpolationFloat..." : "FarbtonInterpolationInt...";
            EXPECT_EQ(EntriesLabelled(variant, label), stages) << smoothing << " " << maxGrey;
            EXPECT_EQ(EntriesLabelled(variant, "FarbtonGlaettung..."), 0);
            EXPECT_EQ(EntriesLabelled(variant, "GruenAufBlauInterpolation1..."), 2);
            EXPECT_EQ(variant.GetMaxRand(), 18);
        }
    }
}
