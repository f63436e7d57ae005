// Green merge, colour correction and the output filters of assembled scans.
#include "AssembleScanImage000.h"
#include "ScanScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace darkroom_test;

namespace {

CBereich Region(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    CBereich region;
    region.Init(firstColumn, firstRow, lastColumn, lastRow);
    return region;
}

// A 5 x 5 colour and green pair whose centre sees the given neighbours two
// samples away.
struct Cross
{
    int c, cu, cd, cl, cr;
    int g, gu, gd, gl, gr;
};

void Fill(const Cross& k, Plane& colour, Plane& green)
{
    for (auto& v : colour.pixels())
        v = static_cast<unsigned short>(k.c);
    for (auto& v : green.pixels())
        v = static_cast<unsigned short>(k.g);
    colour.at(2, 2) = k.c, colour.at(0, 2) = k.cu, colour.at(4, 2) = k.cd, colour.at(2, 0) = k.cl, colour.at(2, 4) = k.cr;
    green.at(2, 2) = k.g, green.at(0, 2) = k.gu, green.at(4, 2) = k.gd, green.at(2, 0) = k.gl, green.at(2, 4) = k.gr;
}

}  // namespace

TEST(ScanAveraging, GreenMergeDiscountsTheGreenThatStandsOut)
{
    // Flat greens: both deviations 0, the combined green is the mean.
    Plane g1(6, 6, 101), g2(6, 6, 102), w(6, 6), m(6, 6);
    CBereich whole = Region(0, 0, 5, 5);
    ASSERT_EQ(0, ScanMittelungGruen000(&whole, g1.view(), g2.view(), w.view(), m.view()));
    EXPECT_EQ(101, w.at(3, 3));
    EXPECT_EQ(101, m.at(3, 3));
    // A spike in G1 against a flat G2 takes G2's value; M keeps the mean.
    // A region inside larger planes works on a copy of the region.
    Plane big1(10, 10, 100), big2(10, 10, 120), w2(6, 6), m2(6, 6);
    big1.at(5, 5) = 300;
    CBereich inner = Region(2, 2, 7, 7);
    ASSERT_EQ(0, ScanMittelungGruen000(&inner, big1.view(), big2.view(), w2.view(), m2.view()));
    EXPECT_EQ(120, w2.at(3, 3));
    EXPECT_EQ(210, m2.at(3, 3));
    Plane wrong(5, 6);
    EXPECT_EQ(-1, ScanMittelungGruen000(&inner, big1.view(), big2.view(), wrong.view(), m2.view()));
}

TEST(ScanAveraging, InPlaceGreenMergeKeepsThePlaneFrame)
{
    Plane t(6, 6), o(6, 6, 200);
    t.randomise(3, 1000);
    const Plane before = t;
    CBereich whole = Region(0, 0, 5, 5);
    ASSERT_EQ(0, ScanMittelungGruen001(&whole, t.view(), o.view()));
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(before.at(0, k), t.at(0, k));
        EXPECT_EQ(before.at(5, k), t.at(5, k));
        EXPECT_EQ(before.at(k, 0), t.at(k, 0));
        EXPECT_EQ(before.at(k, 5), t.at(k, 5));
    }
    // Flat planes merge to the mean.
    Plane a(5, 5, 100), b(5, 5, 103);
    CBereich small = Region(0, 0, 4, 4);
    ASSERT_EQ(0, ScanMittelungGruen001(&small, a.view(), b.view()));
    EXPECT_EQ(101, a.at(1, 1));
}

TEST(ScanAveraging, ColourCorrectionFollowsTheDirectionOfLeastColourCurvature)
{
    struct Case
    {
        const char* name;
        Cross cross;
        int shift;
        int maxGrey;
        int expected000;  // ScanMittelungFarbe000
        int expected002;  // ScanMittelungFarbe002 with the shift
    };
    const Case cases[] = {
        {"flat area", {1000, 1000, 1000, 1000, 1000, 100, 100, 100, 100, 100}, 1, 16383, 1000, 1000},
        // gv = 0 and 0 < cv < ch: the vertical estimate g + (cu + cd - gu - gd) / 2.
        {"flat green", {1000, 990, 990, 980, 980, 100, 100, 100, 100, 100}, 5, 16383, 990, 990},
        // gv = 6, cv = 12, ch = 20: 6 << 1 is not below 12, so 002 keeps c.
        {"threshold not met", {1000, 994, 994, 990, 990, 100, 97, 97, 100, 100}, 1, 16383, 998, 1000},
        // cv = 13: 12 < 13, corrected to (6 * 1000 + 13 * 996) / 19.
        {"threshold met", {1000, 994, 993, 990, 990, 100, 97, 97, 100, 100}, 1, 16383, 997, 997},
        // ch = cv picks the horizontal direction: eh = 100 + (2 * 990 - 200) / 2
        // (the vertical one would give 1000).
        {"tie goes horizontal", {1000, 990, 990, 990, 990, 100, 90, 90, 100, 100}, 1, 16383, 990, 990},
        {"limited to max grey", {1000, 990, 990, 980, 980, 900, 900, 900, 900, 900}, 1, 500, 500, 500},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Plane colour(5, 5), green(5, 5), out(5, 5);
        Fill(k.cross, colour, green);
        CBereich whole = Region(0, 0, 4, 4);
        ASSERT_EQ(0, ScanMittelungFarbe000(&whole, k.maxGrey, colour.view(), green.view(), out.view()));
        EXPECT_EQ(k.expected000, out.at(2, 2));
        // The frame is copied without limiting.
        EXPECT_EQ(colour.at(0, 2), out.at(0, 2));
        ASSERT_EQ(0, ScanMittelungFarbe002(&whole, k.maxGrey, k.shift, colour.view(), green.view(), out.view()));
        EXPECT_EQ(k.expected002, out.at(2, 2));
        // The in-place member with a full-size green gives the same centre.
        ASSERT_EQ(0, ScanMittelungFarbe003(&whole, k.maxGrey, k.shift, colour.view(), green.view()));
        EXPECT_EQ(k.expected002, colour.at(2, 2));
    }
    // 001 weighs by the difference of the curvatures: with a flat green the
    // colour's own curvature on both sides, so the mean of c and the
    // vertical estimate 990.
    {
        Plane colour(5, 5), green(5, 5), out(5, 5);
        Fill({1000, 990, 990, 980, 980, 100, 100, 100, 100, 100}, colour, green);
        CBereich whole = Region(0, 0, 4, 4);
        ASSERT_EQ(0, ScanMittelungFarbe001(&whole, 16383, colour.view(), green.view(), out.view()));
        EXPECT_EQ(995, out.at(2, 2));
    }
    Plane c(5, 5), g(5, 5), o(5, 5);
    CBereich whole = Region(0, 0, 4, 4);
    EXPECT_EQ(-1, ScanMittelungFarbe002(&whole, 16383, 32, c.view(), g.view(), o.view()));
    CBereich outside = Region(0, 0, 5, 4);
    EXPECT_EQ(-1, ScanMittelungFarbe000(&outside, 16383, c.view(), g.view(), o.view()));
}

TEST(ScanOutput, CopiesTheRegionAndLeavesTheGreenMeanInG2)
{
    Plane r = Numbered(8, 8), g1(8, 8, 100), g2(8, 8, 103), b = Numbered(8, 8);
    Plane outR(2, 2), outG(2, 2), outB(2, 2);
    CBereich region = Region(5, 3, 6, 4);
    ASSERT_EQ(0, ScanOut000(&region, r.view(), g1.view(), g2.view(), b.view(), outR.view(), outG.view(), outB.view()));
    EXPECT_EQ(305, outR.at(0, 0));
    EXPECT_EQ(406, outR.at(1, 1));
    EXPECT_EQ(101, outG.at(1, 0));
    EXPECT_EQ(101, g2.at(0, 0));  // outside the region too
    Plane wrongSize(2, 3);
    EXPECT_EQ(-1, ScanOut000(&region, r.view(), g1.view(), g2.view(), b.view(), outR.view(), wrongSize.view(),
                             outB.view()));
}

// A smooth scene assembled from 16 shots: every output chain gives back the
// scene inside its frame within a small tolerance.
TEST(ScanOutput, EveryChainReproducesASmoothScene)
{
    const int shotRows = 20, shotColumns = 24, rotOffset = 2;
    Plane r(40, 48), g1(40, 48), g2(40, 48), b(40, 48);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            RGBScanPosition p(x, y, 4, 4);
            Plane shot = ShotOf(SmoothScene, rotOffset, p, shotRows, shotColumns);
            ASSERT_EQ(0, AssembleScanImage000(rotOffset, &p, shot.view(), r.view(), g1.view(), g2.view(), b.view()));
        }
    RGBScanPosition steps(0, 0, 4, 4);
    ASSERT_EQ(0, EvaluateScanBorderMirrow001(rotOffset, &steps, r.view(), g1.view(), g2.view(), b.view()));

    CBereich region = Region(4, 4, 43, 35);
    const int rows = 32, columns = 40;
    using Chain = std::function<int(Plane&, Plane&, Plane&, Plane&, Plane&, Plane&, Plane&)>;
    struct Case
    {
        const char* name;
        Chain run;
    };
    const Case cases[] = {
        {"ScanOut000", [&](Plane& R, Plane& G1, Plane& G2, Plane& B, Plane& oR, Plane& oG, Plane& oB) {
             return ScanOut000(&region, R.view(), G1.view(), G2.view(), B.view(), oR.view(), oG.view(), oB.view());
         }},
        {"ScanFilter000", [&](Plane& R, Plane& G1, Plane& G2, Plane& B, Plane& oR, Plane& oG, Plane& oB) {
             return ScanFilter000(&region, R.view(), G1.view(), G2.view(), B.view(), oR.view(), oG.view(), oB.view());
         }},
        {"ScanFilter001", [&](Plane& R, Plane& G1, Plane& G2, Plane& B, Plane& oR, Plane& oG, Plane& oB) {
             return ScanFilter001(&region, 16383, R.view(), G1.view(), G2.view(), B.view(), oR.view(), oG.view(),
                                  oB.view());
         }},
        {"ScanFilter002", [&](Plane& R, Plane& G1, Plane& G2, Plane& B, Plane& oR, Plane& oG, Plane& oB) {
             return ScanFilter002(&region, 16383, R.view(), G1.view(), G2.view(), B.view(), oR.view(), oG.view(),
                                  oB.view());
         }},
        {"ScanFilter003", [&](Plane& R, Plane& G1, Plane& G2, Plane& B, Plane& oR, Plane& oG, Plane& oB) {
             return ScanFilter003(&region, 16383, 1, R.view(), G1.view(), G2.view(), B.view(), oR.view(), oG.view(),
                                  oB.view());
         }},
        {"ScanFilter004", [&](Plane& R, Plane& G1, Plane& G2, Plane& B, Plane& oR, Plane& oG, Plane& oB) {
             return ScanFilter004(&region, 16383, 1, 1, R.view(), G1.view(), G2.view(), B.view(), oR.view(),
                                  oG.view(), oB.view());
         }},
    };
    auto near = [](int expected, int actual) { return std::abs(expected - actual) <= expected / 50; };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Plane R = r, G1 = g1, G2 = g2, B = b, oR(rows, columns), oG(rows, columns), oB(rows, columns);
        ASSERT_EQ(0, k.run(R, G1, G2, B, oR, oG, oB));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                ASSERT_TRUE(near(SmoothScene(0, y + 4, x + 4), oR.at(y, x))) << y << "," << x;
                ASSERT_TRUE(near(SmoothScene(1, y + 4, x + 4), oG.at(y, x)))
                    << y << "," << x << " " << SmoothScene(1, y + 4, x + 4) << " " << oG.at(y, x);
                ASSERT_TRUE(near(SmoothScene(3, y + 4, x + 4), oB.at(y, x))) << y << "," << x;
            }
    }
    // In place, over the whole planes: the result lies in R, G1 and B.
    CBereich whole = Region(0, 0, 47, 39);
    ASSERT_EQ(0, ScanFilter004(&whole, 16383, 1, 1, r.view(), g1.view(), g2.view(), b.view()));
    for (int y = 4; y < 36; ++y)
        for (int x = 4; x < 44; ++x) {
            ASSERT_TRUE(near(SmoothScene(0, y, x), r.at(y, x))) << y << "," << x;
            ASSERT_TRUE(near(SmoothScene(1, y, x), g1.at(y, x))) << y << "," << x;
            ASSERT_TRUE(near(SmoothScene(3, y, x), b.at(y, x))) << y << "," << x;
        }
}

// Regions the chains cannot work on are refused before anything is written.
TEST(ScanOutput, ChainsRefuseRegionsTooSmallForTheirStepsAndWriteNothing)
{
    Plane r(8, 8, 500), g1(8, 8, 600), g2(8, 8, 700), b(8, 8, 800);
    CBereich oneRow = Region(0, 3, 7, 3);
    EXPECT_EQ(-1, ScanFilter004(&oneRow, 16383, 1, 1, r.view(), g1.view(), g2.view(), b.view()));
    EXPECT_EQ(700, g2.at(3, 3));
    EXPECT_EQ(600, g1.at(3, 3));
    CBereich twoColumns = Region(2, 0, 3, 7);
    Plane outR(8, 2, 1), outG(8, 2, 1), outB(8, 2, 1);
    EXPECT_EQ(-1, ScanFilter001(&twoColumns, 16383, r.view(), g1.view(), g2.view(), b.view(), outR.view(),
                                outG.view(), outB.view()));
    EXPECT_EQ(1, outG.at(0, 0));
    EXPECT_EQ(-1, ScanFilter003(&twoColumns, 16383, 40, r.view(), g1.view(), g2.view(), b.view(), outR.view(),
                                outG.view(), outB.view()));
}
