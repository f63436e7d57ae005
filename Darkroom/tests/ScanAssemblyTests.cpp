// Placement of multi-shot scans, border completion, balance per scan phase,
// and the green/colour averaging and output filters.
#include "AssembleScanImage000.h"
#include "ScanScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace darkroom_test;

namespace {

struct Planes
{
    Planes(int rows, int columns) : r(rows, columns), g1(rows, columns), g2(rows, columns), b(rows, columns) {}
    Plane r, g1, g2, b;
    Plane& bySite(int s) { return s == 0 ? r : s == 1 ? g1 : s == 2 ? g2 : b; }
};

// Assembles every scan position of a c x c capture of the scene with the
// four-plane placement.
void AssembleAll(const Scene& scene, int rotOffset, int c, int shotRows, int shotColumns, Planes& planes,
                 const std::vector<double>& gains = {}, int black = 0)
{
    int k = 0;
    for (int y = 0; y < c; ++y)
        for (int x = 0; x < c; ++x, ++k) {
            RGBScanPosition p(x, y, c, c);
            Plane shot = ShotOf(scene, rotOffset, p, shotRows, shotColumns, gains.empty() ? 1.0 : gains[k], black);
            ASSERT_EQ(0, AssembleScanImage000(rotOffset, &p, shot.view(), planes.r.view(), planes.g1.view(),
                                              planes.g2.view(), planes.b.view()));
        }
}

// The band a site fills: first row and column, rows and columns.
struct Band
{
    int y0, x0, h, w;
};

Band BandOf(int rotOffset, int site, int f, int shotRows, int shotColumns)
{
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            if (SiteAt(rotOffset, a, b) == site)
                return {a * f, b * f, f * (shotRows - 2), f * (shotColumns - 2)};
    return {};
}

}  // namespace

// The hardware core's geometry: planes f = c / 2 times the shot size. Inside
// each plane's filled band every pixel holds the scene's sample of its kind;
// the half-step border mirror then fills the rest without touching the band.
TEST(ScanAssembly, EveryBandPixelHoldsItsSampleFor4And16And36Shots)
{
    const int shotRows = 10;
    const int shotColumns = 12;
    for (int c : {2, 4, 6})
        for (int rotOffset = 0; rotOffset < 4; ++rotOffset) {
            SCOPED_TRACE("shots " + std::to_string(c * c) + " red offset " + std::to_string(rotOffset));
            const int f = c / 2;
            Planes planes(f * shotRows, f * shotColumns);
            AssembleAll(DistinctScene, rotOffset, c, shotRows, shotColumns, planes);
            for (int s = 0; s < 4; ++s) {
                const Band band = BandOf(rotOffset, s, f, shotRows, shotColumns);
                Plane& plane = planes.bySite(s);
                for (int y = band.y0; y < band.y0 + band.h; ++y)
                    for (int x = band.x0; x < band.x0 + band.w; ++x)
                        ASSERT_EQ(DistinctScene(s, y, x), plane.at(y, x)) << "site " << s << " at " << y << "," << x;
            }
            // Both border forms leave no pixel unfilled and the inside as it was.
            RGBScanPosition steps(0, 0, c, c);
            for (auto mirror : {EvaluateScanBorderMirrow000, EvaluateScanBorderMirrow001}) {
                Planes done = planes;
                ASSERT_EQ(0, mirror(rotOffset, &steps, done.r.view(), done.g1.view(), done.g2.view(), done.b.view()));
                for (int s = 0; s < 4; ++s)
                    for (int y = 0; y < planes.r.rows(); ++y)
                        for (int x = 0; x < planes.r.columns(); ++x)
                            ASSERT_NE(0, done.bySite(s).at(y, x)) << "site " << s << " at " << y << "," << x;
                EXPECT_EQ(planes.b.at(f + 1, f + 1), done.b.at(f + 1, f + 1));
            }
        }
}

// The smallest cases: one usable cell, and where it lands for two offsets.
TEST(ScanAssembly, PlacesTheFirstCellByPositionAndRedOffset)
{
    struct Case
    {
        int rotOffset, posX, posY;
        int r[2], g1[2], g2[2], b[2];  // (row, column) in the planes
    };
    const Case cases[] = {
        {0, 0, 0, {0, 0}, {0, 1}, {1, 0}, {1, 1}},
        {0, 1, 1, {1, 1}, {1, 2}, {2, 1}, {2, 2}},
        {1, 0, 0, {0, 1}, {0, 0}, {1, 1}, {1, 0}},
    };
    Plane shot = Numbered(4, 4);
    for (auto& v : shot.pixels())
        v = static_cast<unsigned short>(v + 1);
    for (const Case& k : cases) {
        Planes planes(4, 4);
        Plane s = shot;
        RGBScanPosition p(k.posX, k.posY, 2, 2);
        ASSERT_EQ(0, AssembleScanImage000(k.rotOffset, &p, s.view(), planes.r.view(), planes.g1.view(),
                                          planes.g2.view(), planes.b.view()));
        const int kr = k.rotOffset >> 1, kc = k.rotOffset & 1;
        EXPECT_EQ(shot.at(kr, kc), planes.r.at(k.r[0], k.r[1]));
        EXPECT_EQ(shot.at(kr, 1 - kc), planes.g1.at(k.g1[0], k.g1[1]));
        EXPECT_EQ(shot.at(1 - kr, kc), planes.g2.at(k.g2[0], k.g2[1]));
        EXPECT_EQ(shot.at(1 - kr, 1 - kc), planes.b.at(k.b[0], k.b[1]));
        long long written = 0;
        for (Plane* pl : {&planes.r, &planes.g1, &planes.g2, &planes.b})
            for (auto v : pl->pixels())
                written += v != 0;
        EXPECT_EQ(4, written) << "only the first cell fits";
    }
}

TEST(ScanAssembly, ThreePlaneFormsSumOrPickTheGreens)
{
    // Cell-anchored three planes: four shots leave both greens summed in G.
    Planes planes(8, 8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            RGBScanPosition p(x, y, 2, 2);
            Plane shot = ShotOf(DistinctScene, 0, p, 8, 8);
            ASSERT_EQ(0, AssembleScanImage000(0, &p, shot.view(), planes.r.view(), planes.g1.view(), planes.b.view()));
        }
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x)
            EXPECT_EQ(DistinctScene(1, y, x) + DistinctScene(2, y, x), planes.g1.at(y, x));

    // Red-anchored, red offset 3 at anchor (1, 1): red (1,1), row green
    // (1,0), column green (0,1), blue (0,0); 001 stores the row green, 002
    // the column green, 000 adds both.
    Plane shot({{1, 2, 0, 0}, {3, 4, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    RGBRotPosition anchor(1, 1, 2, 2);
    Planes p0(4, 4), p1(4, 4), p2(4, 4);
    ASSERT_EQ(0, AssembleScanImage000(3, &anchor, shot.view(), p0.r.view(), p0.g1.view(), p0.b.view()));
    ASSERT_EQ(0, AssembleScanImage001(3, &anchor, shot.view(), p1.r.view(), p1.g1.view(), p1.b.view()));
    ASSERT_EQ(0, AssembleScanImage002(3, &anchor, shot.view(), p2.r.view(), p2.g1.view(), p2.b.view()));
    EXPECT_EQ(4, p0.r.at(1, 1));
    EXPECT_EQ(1, p0.b.at(0, 0));
    EXPECT_EQ(3, p0.g1.at(1, 0));
    EXPECT_EQ(2, p0.g1.at(0, 1));
    EXPECT_EQ(3, p1.g1.at(1, 0));
    EXPECT_EQ(0, p1.g1.at(0, 1));
    EXPECT_EQ(0, p2.g1.at(1, 0));
    EXPECT_EQ(2, p2.g1.at(0, 1));
}

TEST(ScanAssembly, CountsShotSamplesAtOrAboveTheThresholdAtTheirShotPosition)
{
    Plane shot({{10, 9, 0, 0}, {11, 10, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    Planes planes(4, 4);
    Plane counts(4, 4);
    RGBScanPosition p(1, 1, 2, 2);
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(0, AssembleScanImage000(0, &p, shot.view(), planes.r.view(), planes.g1.view(), planes.g2.view(),
                                          planes.b.view(), 10, counts.view()));
    EXPECT_EQ(2, counts.at(0, 0));
    EXPECT_EQ(0, counts.at(0, 1));
    EXPECT_EQ(2, counts.at(1, 0));
    EXPECT_EQ(2, counts.at(1, 1));
    EXPECT_EQ(0, counts.at(2, 2));
    // Placing one position twice adds its greens twice.
    EXPECT_EQ(18, planes.g1.at(1, 2));
}

TEST(ScanAssembly, RefusesArgumentsOutsideTheGeometryAndWritesNothing)
{
    Plane shot = Numbered(8, 8);
    Planes planes(8, 8);
    Plane small(4, 8);
    struct Case
    {
        const char* name;
        int rotOffset;
        RGBScanPosition p;
        bool smallBlue;
    };
    const Case cases[] = {
        {"red offset 4", 4, {0, 0, 2, 2}, false}, {"odd step", 0, {0, 0, 3, 2}, false},
        {"step 0", 0, {0, 0, 0, 2}, false},      {"position at step", 0, {2, 0, 2, 2}, false},
        {"negative position", 0, {0, -1, 2, 2}, false}, {"planes differ", 0, {0, 0, 2, 2}, true},
    };
    for (const Case& k : cases) {
        RGBScanPosition p = k.p;
        EXPECT_EQ(-1, AssembleScanImage000(k.rotOffset, &p, shot.view(), planes.r.view(), planes.g1.view(),
                                           planes.g2.view(), k.smallBlue ? small.view() : planes.b.view()))
            << k.name;
    }
    RGBRotPosition leftOfPlane(0, 1, 2, 2);  // red offset 1 puts the row green left of red
    EXPECT_EQ(-1, AssembleScanImage000(1, &leftOfPlane, shot.view(), planes.r.view(), planes.g1.view(), planes.b.view()));
    for (Plane* pl : {&planes.r, &planes.g1, &planes.g2, &planes.b})
        for (auto v : pl->pixels())
            ASSERT_EQ(0, v);
}

TEST(ScanAssembly, BorderMirrorRegionsFollowTheSampleSites)
{
    // Red offset 2 (and 9, taken as 0 for comparison): R's band starts one
    // row down, so row 0 mirrors row 1; G2 sits at the cell's top-left.
    Planes planes(6, 6);
    for (int s = 0; s < 4; ++s)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                planes.bySite(s).at(y, x) = static_cast<unsigned short>(1000 * s + 100 * y + x);
    Planes zero = planes;
    RGBScanPosition p(0, 0, 2, 2);
    ASSERT_EQ(0, EvaluateScanBorderMirrow000(2, &p, planes.r.view(), planes.g1.view(), planes.g2.view(),
                                             planes.b.view()));
    // R: region rows 1 ... 4, columns 0 ... 3.
    EXPECT_EQ(planes.r.at(1, 2), planes.r.at(0, 2));
    EXPECT_EQ(planes.r.at(4, 2), planes.r.at(5, 2));
    EXPECT_EQ(planes.r.at(2, 3), planes.r.at(2, 4));
    EXPECT_EQ(planes.r.at(2, 2), zero.r.at(2, 2));
    // G2: region (0, 0, 3, 3): rows 4 and 5 mirror rows 3 and 2.
    EXPECT_EQ(zero.g2.at(3, 1), planes.g2.at(4, 1));
    EXPECT_EQ(zero.g2.at(2, 1), planes.g2.at(5, 1));
    EXPECT_EQ(zero.g2.at(0, 0), planes.g2.at(0, 0));

    Planes nine = zero;
    Planes offset0 = zero;
    EvaluateScanBorderMirrow000(9, &p, nine.r.view(), nine.g1.view(), nine.g2.view(), nine.b.view());
    EvaluateScanBorderMirrow000(0, &p, offset0.r.view(), offset0.g1.view(), offset0.g2.view(), offset0.b.view());
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(offset0.bySite(s).pixels(), nine.bySite(s).pixels());
}

TEST(ScanAssembly, ThreePlaneCompletionScalesByTheGreenRatio)
{
    Plane c1({{10, 20, 0}, {10, 30, 0}, {0, 0, 0}});
    Plane g({{5, 4, 3}, {5, 0, 7}, {1, 1, 1}});
    Plane c2({{7, 8, 0}, {7, 9, 0}, {0, 0, 0}});
    ASSERT_EQ(0, ScanAssembleErgaenzung00(16383, c1.view(), g.view(), c2.view()));
    // Row 0: g = 3, gp = 4: 20 * 6 / 4 = 30, 8 * 6 / 4 = 12, g = 6.
    EXPECT_EQ(30, c1.at(0, 2));
    EXPECT_EQ(12, c2.at(0, 2));
    // Row 1: gp = 0: copies of the left neighbours.
    EXPECT_EQ(30, c1.at(1, 2));
    EXPECT_EQ(9, c2.at(1, 2));
    EXPECT_EQ(14, g.at(1, 2));
    // Row pass, corner included from the column pass's results: g = 2 * 2 = 4
    // after the column pass; corner: gp = 14, g = 2: 30 * 4 / 14 = 8.
    EXPECT_EQ(8, c1.at(2, 2));
    EXPECT_EQ(4, g.at(2, 2));
}

// The worked example of the balance and its limits.
TEST(ScanBalance, GainsScaleEveryPhaseToTheBrightestAroundBlack)
{
    double means[4] = {1000, 1100, 1050, 1100};
    double gains[4][4];
    ASSERT_EQ(0, EvaluateScanBalance000(4, 50, means, means, means, means, gains[0], gains[1], gains[2], gains[3]));
    EXPECT_DOUBLE_EQ(1050.0 / 950.0, gains[0][0]);
    EXPECT_DOUBLE_EQ(1.0, gains[0][1]);
    EXPECT_DOUBLE_EQ(1050.0 / 1000.0, gains[0][2]);

    Plane r({{1000, 20000}, {0, 1100}});
    Plane g1(2, 2, 1000), g2(2, 2, 1000), b(2, 2, 10);
    RGBScanPosition p(0, 0, 2, 2);
    double big[4] = {8.0, 8.0, 8.0, 8.0};
    gains[0][1] = 8.0;
    ASSERT_EQ(0, ScanBalance002(&p, 50, 16383, 4, gains[0], gains[1], gains[2], big, r.view(), g1.view(), g2.view(),
                                b.view()));
    EXPECT_EQ(1099, r.at(0, 0));   // (950 * 9054) >> 13 = 1049, + 50
    EXPECT_EQ(16383, r.at(0, 1));  // above max grey
    EXPECT_EQ(0, r.at(1, 0));      // negative
    EXPECT_EQ(0, b.at(0, 0));

    // With the greens averaged: (1050 + 1150) / 2 is the brightest green.
    double g1Means[2] = {1050, 1000};
    double g2Means[2] = {1150, 1100};
    double gr[2], gg[2], gb[2];
    ASSERT_EQ(0, EvaluateScanBalance001(2, 50, means, g1Means, g2Means, means, gr, gg, gb));
    EXPECT_DOUBLE_EQ(1.0, gg[0]);
    EXPECT_DOUBLE_EQ(1050.0 / 1000.0, gg[1]);

    // A mean at or below black gets gain 1.
    double dark[2] = {40, 500};
    double g[2];
    ASSERT_EQ(0, EvaluateScanBalance000(2, 50, dark, dark, dark, dark, g, g, g, g));
    EXPECT_DOUBLE_EQ(1.0, g[0]);
}

TEST(ScanBalance, StatisticsCountOnlyPixelsWhoseFourSamplesAreInRange)
{
    Plane r(4, 4, 100), g1(4, 4, 100), g2(4, 4, 100), b(4, 4, 100);
    r.at(1, 1) = 99;    // phase 3 loses three of its pixels,
    b.at(1, 3) = 201;   // one below the lower limit and two above the upper
    g2.at(3, 1) = 201;
    r.at(0, 0) = 200;   // upper limit is inclusive
    g1.at(0, 0) = 150;
    RGBScanPosition p(0, 0, 2, 2);
    CBereich_Offset region;
    region.Init2(0, 0, 3, 3, 0);
    double m[4][4];
    ASSERT_EQ(0, EvaluateScanStatistik000(&p, &region, r.view(), g1.view(), g2.view(), b.view(), 100, 200, 4, m[0],
                                          m[1], m[2], m[3]));
    EXPECT_DOUBLE_EQ(125.0, m[0][0]);  // (200 + 3 * 100) / 4
    EXPECT_DOUBLE_EQ(112.5, m[1][0]);
    EXPECT_DOUBLE_EQ(100.0, m[0][3]);  // pixel (3, 3) alone
    // The phase follows the plane coordinates, not the region's.
    CBereich_Offset shifted;
    shifted.Init2(1, 1, 1, 1, 0);
    r.at(1, 1) = 180;
    ASSERT_EQ(0, EvaluateScanStatistik000(&p, &shifted, r.view(), g1.view(), g2.view(), b.view(), 100, 200, 4, m[0],
                                          m[1], m[2], m[3]));
    EXPECT_DOUBLE_EQ(180.0, m[0][3]);
    EXPECT_DOUBLE_EQ(0.0, m[0][0]);
    // More phases than the tables hold are refused.
    RGBScanPosition many(0, 0, 8, 6);
    EXPECT_EQ(-1, EvaluateScanStatistik000(&many, &region, r.view(), g1.view(), g2.view(), b.view(), 100, 200, 48,
                                           m[0], m[1], m[2], m[3]));
}

// Each shot of a 16-shot capture with its own gain error: after statistics,
// gains and balance every band is flat again at the brightest shot's level.
// The balance runs before the border step, as in a capture: the unfilled
// zeros lie below the lower limit and are not counted.
TEST(ScanBalance, RemovesPerShotGainErrors)
{
    const int black = 50;
    const Scene flat = [](int site, int, int) { return 2000 + 1000 * site; };
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> spread(0.85, 1.0);
    std::vector<double> gains(16);
    for (auto& g : gains)
        g = spread(generator);
    gains[5] = 1.0;
    Planes planes(24, 24);
    AssembleAll(flat, 1, 4, 12, 12, planes, gains, black);
    RGBScanPosition p(0, 0, 4, 4);
    CBereich_Offset region;
    region.Init2(0, 0, 23, 23, 0);
    double m[4][kMaxScanPhases];
    double g[4][kMaxScanPhases];
    ASSERT_EQ(0, EvaluateScanStatistik000(&p, &region, planes.r.view(), planes.g1.view(), planes.g2.view(),
                                          planes.b.view(), 2 * black, 16382, 16, m[0], m[1], m[2], m[3]));
    ASSERT_EQ(0, EvaluateScanBalance000(16, black, m[0], m[1], m[2], m[3], g[0], g[1], g[2], g[3]));
    ASSERT_EQ(0, ScanBalance002(&p, black, 16383, 16, g[0], g[1], g[2], g[3], planes.r.view(), planes.g1.view(),
                                planes.g2.view(), planes.b.view()));
    for (int s = 0; s < 4; ++s) {
        const Band band = BandOf(1, s, 2, 12, 12);
        for (int y = band.y0; y < band.y0 + band.h; ++y)
            for (int x = band.x0; x < band.x0 + band.w; ++x)
                ASSERT_NEAR(flat(s, 0, 0), planes.bySite(s).at(y, x), 2) << "site " << s;
    }
}

TEST(ScanBalance, OutputFormsScaleTheRegionIntoThreePlanes)
{
    Plane r(4, 4, 1050), g1(4, 4, 1050), g2(4, 4, 2050), b(4, 4, 3050);
    RGBScanPosition p(0, 0, 2, 2);
    CBereich_Offset region;
    region.Init2(1, 0, 3, 3, 0);  // 3 columns x 4 rows
    double two[4] = {2, 2, 2, 2};
    double one[4] = {1, 1, 1, 1};
    Plane outR(1, 12), outG(1, 12), outB(1, 12);
    ASSERT_EQ(0, ScanBalance000(&p, &region, 50, 16383, 4, two, one, two, one, r.view(), g1.view(), g2.view(),
                                b.view(), outR.view(), outG.view(), outB.view()));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(2050, outR.pixels()[i]);
        EXPECT_EQ((1050 + 4050) / 2, outG.pixels()[i]);
        EXPECT_EQ(3050, outB.pixels()[i]);
    }
    ASSERT_EQ(0, ScanBalance001(&p, &region, 50, 16383, 4, one, two, one, r.view(), g1.view(), g2.view(), b.view(),
                                outR.view(), outG.view(), outB.view()));
    EXPECT_EQ(2 * (1550 - 50) + 50, outG.pixels()[11]);
    Plane tooSmall(1, 11);
    EXPECT_EQ(-1, ScanBalance001(&p, &region, 50, 16383, 4, one, two, one, r.view(), g1.view(), g2.view(), b.view(),
                                 outR.view(), tooSmall.view(), outB.view()));
}
