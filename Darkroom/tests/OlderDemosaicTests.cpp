#include "BMFarbinterpolation014.h"
#include "BMFarbinterpolation14.h"
#include "BayerRegions.h"
#include "DemosaicBorderTiles.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using darkroom_test::Plane;
using darkroom_test::Planes;
using darkroom_test::RegionOf;

namespace {

constexpr int kMaxGrey = 16383;

// Runs 14 (with its two activity planes) or 17 on the region.
struct OlderRun
{
    OlderRun(int rows, int columns, unsigned short fill)
        : out(rows, columns, fill), vertical(rows, columns, fill), horizontal(rows, columns, fill)
    {
    }
    int Run(bool variant14, CBereich_Offset region, Plane& mosaic, CBereichsAbbildung* mapping = nullptr)
    {
        if (variant14) {
            BMFarbinterpolation14 variant;
            variant.MaxGrau = kMaxGrey;
            return variant.Interpolate(&region, mosaic.view(), out.red.view(), out.green.view(), out.blue.view(),
                                       vertical.view(), horizontal.view(), mapping);
        }
        BMFarbinterpolation17 variant;
        variant.MaxGrau = kMaxGrey;
        return variant.Interpolate(&region, mosaic.view(), out.red.view(), out.green.view(), out.blue.view(),
                                   mapping);
    }
    Planes out;
    Plane vertical;
    Plane horizontal;
};

}  // namespace

// A flat mosaic comes back flat in every pixel of the planes: the area by
// the passes, the rest by the mirrored ring, whatever the planes held.
TEST(OlderDemosaic, FlatMosaicComesBackFlatWithItsRingMirrored)
{
    for (bool variant14 : {true, false})
        for (int value : {1, 1000, kMaxGrey})
            for (int redOffset = 0; redOffset < 4; ++redOffset) {
                Plane mosaic(24, 30, static_cast<unsigned short>(value));
                OlderRun run(24, 30, 7);
                ASSERT_EQ(run.Run(variant14, RegionOf(0, 0, 23, 29, redOffset), mosaic), 1);
                for (const Plane* p : {&run.out.red, &run.out.green, &run.out.blue})
                    EXPECT_EQ(p->pixels(), mosaic.pixels())
                        << (variant14 ? "14" : "17") << " value " << value << " offset " << redOffset;
            }
}

// With the region's KeepPosition flag the output lies at the mosaic's own
// coordinates and nothing is mirrored: outside the work area the planes
// keep what they held. The caller's record receives the mapping.
TEST(OlderDemosaic, KeptPositionWritesOnlyTheWorkAreaAndReportsTheMapping)
{
    for (bool variant14 : {true, false}) {
        Plane mosaic(26, 30, 900);
        OlderRun run(26, 30, 7);
        CBereich_Offset region = RegionOf(3, 4, 21, 25, 1);
        region.KeepPosition = true;
        CBereichsAbbildung mapping;
        ASSERT_EQ(run.Run(variant14, region, mosaic, &mapping), 1);
        const CBildGeometrie& target = mapping.Target;
        EXPECT_EQ(target.FirstRow, mapping.Source.FirstRow);
        EXPECT_EQ(target.FirstColumn, mapping.Source.FirstColumn);
        EXPECT_EQ(mapping.Source.ImageRows, 26);
        EXPECT_EQ(target.FirstRow % 2, 0);  // red offset 1: red rows even
        EXPECT_EQ(target.FirstColumn % 2, 1);
        for (int r = 0; r < 26; ++r)
            for (int c = 0; c < 30; ++c) {
                const bool inArea = r >= target.FirstRow && r < target.FirstRow + target.RowCount &&
                                    c >= target.FirstColumn && c < target.FirstColumn + target.ColumnCount;
                const bool inner = r > target.FirstRow && r < target.FirstRow + target.RowCount - 1 &&
                                   c > target.FirstColumn && c < target.FirstColumn + target.ColumnCount - 1;
                if (!inArea) {
                    ASSERT_EQ(run.out.green.at(r, c), 7) << r << "," << c;
                } else if (inner) {
                    ASSERT_EQ(run.out.red.at(r, c), 900) << r << "," << c;
                    ASSERT_EQ(run.out.blue.at(r, c), 900) << r << "," << c;
                }
            }
    }
}

// The peak test at a red sample: its colour difference against the four red
// neighbours' beyond 2000 on the same side for all four replaces its green;
// 2000 itself, or one neighbour short of it, leaves it.
TEST(OlderDemosaic, PeakCorrectionNeedsAllFourNeighboursBeyond2000)
{
    struct Case
    {
        const char* name;
        int centreDifference;
        int oneNeighbourDifference;  // the others 0
        int expectedGreen;           // -1: unchanged
    };
    const Case cases[] = {
        {"above by 2001", 2001, 0, 6000},
        {"above by 2000", 2000, 0, -1},
        {"below by 2001", -2001, 0, 6000},
        {"one neighbour close", 2001, 10, -1},
    };
    for (const Case& c : cases) {
        // 5 x 5 mosaic and green plane; the sample at (2, 2), its red
        // neighbours at (0, 2), (2, 0), (2, 4) and (4, 2).
        std::vector<unsigned short> x(25, 3000), g(25, 3000);
        x[12] = 6000;
        g[12] = static_cast<unsigned short>(6000 - c.centreDifference);
        x[2] = static_cast<unsigned short>(3000 + c.oneNeighbourDifference);
        BMFarbinterpolation14 variant;
        variant.BayerColumns = 5;
        variant.PlaneColumns = 5;
        const int before = g[12];
        const int kept = variant.PikKorrektur(&x[12], &g[12]);
        EXPECT_EQ(kept, c.expectedGreen < 0 ? before : c.expectedGreen) << c.name;
        EXPECT_EQ(g[12], kept) << c.name;
    }
}

// The colour difference at a green sample from its two neighbours of the
// wanted colour, leaving out a side saturated in green or colour.
TEST(OlderDemosaic, SaturatedSideIsLeftOutOfTheColourDifference)
{
    struct Case
    {
        const char* name;
        unsigned short xMinus, gMinus, xPlus, gPlus;
        int expected;
    };
    // Green at the target 5000; differences -> minus side 200, plus side 400.
    const Case cases[] = {
        {"neither saturated", 3200, 3000, 3400, 3000, 5300},
        {"minus colour saturated", kMaxGrey, 3000, 3400, 3000, 5400},
        {"plus green saturated", 3200, 3000, 3400, kMaxGrey, 5200},
        {"both saturated", kMaxGrey, kMaxGrey, kMaxGrey, kMaxGrey, 5000},
        {"kept within 0 ... 16383", 16000, 1000, 16000, 1000, kMaxGrey},
    };
    BMFarbinterpolation14 variant;
    variant.MaxGrey = kMaxGrey;
    for (const Case& c : cases) {
        unsigned short x[3] = {c.xMinus, 0, c.xPlus};
        unsigned short g[3] = {c.gMinus, 5000, c.gPlus};
        EXPECT_EQ(variant.FarbKorrelation3(&g[1], &x[1], 1, 1), c.expected) << c.name;
    }
}

// 17 halves and quarters by truncating division: a second difference of -3
// adds nothing (a shift would take 1 off).
TEST(OlderDemosaic, CellKernelOf17TruncatesItsDivisions)
{
    Plane mosaic(20, 20, 1000);
    // Red at even rows and columns; the site (8, 8) has red neighbours 1001
    // and 1002 along its row and 1010 along its column.
    mosaic.at(8, 6) = 1001;
    mosaic.at(8, 10) = 1002;
    mosaic.at(6, 8) = 1010;
    mosaic.at(10, 8) = 1010;
    OlderRun run(20, 20, 0);
    ASSERT_EQ(run.Run(false, RegionOf(0, 0, 19, 19, 0), mosaic), 1);
    EXPECT_EQ(run.out.green.at(8, 8), 1000);
}

TEST(OlderDemosaic, UnfitPlanesAreRefusedWithoutWriting)
{
    Plane mosaic(16, 16, 500);
    OlderRun run(16, 16, 7);
    Plane small(15, 16, 7);
    BMFarbinterpolation14 variant;
    CBereich_Offset region = RegionOf(0, 0, 15, 15, 0);
    EXPECT_EQ(variant.Interpolate(&region, mosaic.view(), run.out.red.view(), run.out.green.view(),
                                  run.out.blue.view(), small.view(), run.horizontal.view(), nullptr),
              OlderDemosaicVariant::kRefused);
    EXPECT_EQ(variant.Interpolate(&region, mosaic.view(), run.out.red.view(), run.out.green.view(),
                                  run.out.blue.view(), run.vertical.view(), run.vertical.view(), nullptr),
              OlderDemosaicVariant::kRefused);
    CBereich_Offset badOffset = RegionOf(0, 0, 15, 15, 4);
    EXPECT_EQ(run.Run(false, badOffset, mosaic), OlderDemosaicVariant::kRefused);
    EXPECT_EQ(run.out.red.pixels(), std::vector<unsigned short>(256, 7));
    EXPECT_EQ(run.out.green.pixels(), std::vector<unsigned short>(256, 7));
}

// The interface runs 14 for id 1015 with the activity planes its caller
// lends, at the max grey it holds.
TEST(OlderDemosaic, InterfaceRunsVariant14ForItsId)
{
    auto interface = std::unique_ptr<HalmoInterpolationsInterface1>(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(kMaxGrey)));
    Plane mosaic(24, 28);
    mosaic.randomise(12, kMaxGrey);
    CBereich_Offset region = RegionOf(0, 0, 23, 27, 2);
    OlderRun viaInterface(24, 28, 0), direct(24, 28, 0);
    CBereichsAbbildung mapping;
    ASSERT_EQ(interface->BayermaskenInterpolation(1015, &region, mosaic.view(), viaInterface.out.red.view(),
                                                  viaInterface.out.green.view(), viaInterface.out.blue.view(),
                                                  viaInterface.vertical.view(), viaInterface.horizontal.view(),
                                                  &mapping),
              1);
    ASSERT_EQ(direct.Run(true, region, mosaic), 1);
    EXPECT_EQ(viaInterface.out.red.pixels(), direct.out.red.pixels());
    EXPECT_EQ(viaInterface.out.green.pixels(), direct.out.green.pixels());
    EXPECT_EQ(viaInterface.out.blue.pixels(), direct.out.blue.pixels());
    EXPECT_EQ(mapping.Target.FirstRow, 2);
}

// Away from the edges, where every pass of both had all it reads, 14 gives
// what the five-pass variant 014 of the newer frame gives on a whole mosaic.
TEST(OlderDemosaic, Variant14MatchesTheNewerFiveStepVariantInside)
{
    for (int redOffset = 0; redOffset < 4; ++redOffset) {
        Plane mosaic(40, 44);
        mosaic.randomise(static_cast<std::uint32_t>(90 + redOffset), kMaxGrey - 1);
        for (auto& v : mosaic.pixels())
            v = static_cast<unsigned short>(v + 1);  // 014 raises greens of 0
        CBereich_Offset region = RegionOf(0, 0, 39, 43, redOffset);
        OlderRun older(40, 44, 0);
        CBereichsAbbildung mapping;
        ASSERT_EQ(older.Run(true, region, mosaic, &mapping), 1);
        // 14 places its area at the planes' margin, 014 at the region's
        // own coordinates.
        const int dr = mapping.Target.FirstRow - mapping.Source.FirstRow;
        const int dc = mapping.Target.FirstColumn - mapping.Source.FirstColumn;
        Planes newer(40, 44);
        BMFarbinterpolation014 variant;
        ASSERT_EQ(variant.Interpolate(&region, mosaic.view(), newer.red.view(), newer.green.view(), newer.blue.view()),
                  0);
        // Inside 014's last pass area and its mirrored ring.
        for (int r = 12; r < 28; ++r)
            for (int c = 12; c < 32; ++c) {
                ASSERT_EQ(older.out.green.at(r + dr, c + dc), newer.green.at(r, c)) << redOffset << " " << r << "," << c;
                ASSERT_EQ(older.out.red.at(r + dr, c + dc), newer.red.at(r, c)) << redOffset << " " << r << "," << c;
                ASSERT_EQ(older.out.blue.at(r + dr, c + dc), newer.blue.at(r, c)) << redOffset << " " << r << "," << c;
            }
    }
}
