#include "BMFarbinterpolation.h"
#include "BMFarbinterpolation000.h"
#include "BMFarbinterpolation017.h"
#include "BMFarbinterpolation041.h"

#include "BayerRegions.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using darkroom_test::Mirrored;
using darkroom_test::Plane;
using darkroom_test::RegionOf;

namespace {

// A variant that only walks: it copies every cell of the mosaic into the
// red plane and counts progress after every cell row.
class CopyingWalk : public BMFarbinterpolation000
{
public:
    explicit CopyingWalk(std::vector<int> borders)
    {
        PassCount = static_cast<int>(borders.size());
        for (std::size_t k = 0; k < borders.size(); ++k)
            StepBorder[k] = borders[k];
    }

    int Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override
    {
        const int code = BeginRun(region, bayer, red, green, blue);
        if (code != 0)
            return code;
        for (int pass = 0; pass < PassCount; ++pass) {
            InitPointerBereich();
            while (BayerRow < BayerRowEnd) {
                UpdatePointerUndWerteZeilenanfang();
                while (Cell < CellEnd) {
                    *Red.topLeft = Cell[0];
                    *Red.topRight = Cell[1];
                    *Red.bottomLeft = Cell[BayerColumns];
                    *Red.bottomRight = Cell[BayerColumns + 1];
                    ++cells;
                    UpdatePointerBayerzelle();
                }
                UpdatePixelCounter();
                UpdatePointerZeilenende();
            }
        }
        return EndRun();
    }

    int cells = 0;
};

// Work row, column, rows and columns, then output row and column.
void ExpectAreas(const BayerCellWalk& walk, const std::array<int, 6>& expected)
{
    EXPECT_EQ((std::array<int, 6>{walk.WorkRow, walk.WorkColumn, walk.WorkRows, walk.WorkColumns, walk.OutRow,
                                  walk.OutColumn}),
              expected);
}

struct AlignmentCase
{
    const char* name;
    int mosaicRows, mosaicColumns;
    int firstRow, firstColumn, lastRow, lastColumn, redOffset;
    int workRow, workColumn, workRows, workColumns;
    int outRow, outColumn;
};

const AlignmentCase kAlignments[] = {
    {"OffsetThreeStartsOnTheNextOddPixel", 40, 40, 10, 10, 29, 29, 3, 11, 11, 18, 18, 1, 1},
    {"OddRowCountLosesItsLastRow", 32, 32, 0, 0, 14, 15, 0, 0, 0, 14, 16, 0, 0},
    {"NegativeStartIsRaisedIntoTheMosaic", 32, 32, -3, 0, 20, 15, 0, 0, 0, 20, 16, 3, 0},
    {"RegionBeyondTheMosaicEndsOnItsLastFullCell", 30, 32, 4, 2, 40, 17, 2, 5, 2, 24, 16, 1, 0},
    {"NegativeOddStartWithRedInOddColumns", 20, 24, -3, 1, 14, 20, 1, 0, 1, 14, 20, 3, 0},
};

class Alignment : public ::testing::TestWithParam<AlignmentCase>
{
};

}  // namespace

TEST_P(Alignment, WorkAreaStartsOnRedWithEvenSizesInsideTheMosaic)
{
    const AlignmentCase& c = GetParam();
    Plane bayer(c.mosaicRows, c.mosaicColumns);
    bayer.randomise(7, 16383);
    const int rows = c.lastRow - c.firstRow + 1;
    const int columns = c.lastColumn - c.firstColumn + 1;
    Plane red(rows, columns), green(rows, columns), blue(rows, columns);
    CBereich_Offset region = RegionOf(c.firstRow, c.firstColumn, c.lastRow, c.lastColumn, c.redOffset);

    CopyingWalk walk({0});
    walk.Region = &region;
    walk.Bayer = bayer.view();
    walk.RedPlane = red.view();
    walk.GreenPlane = green.view();
    walk.BluePlane = blue.view();
    ASSERT_EQ(walk.ParameterInitUndCheck(), 0);
    ExpectAreas(walk, {c.workRow, c.workColumn, c.workRows, c.workColumns, c.outRow, c.outColumn});

    // The walk visits every cell of the work area once; the outer ring of
    // it and everything outside are mirror copies.
    ASSERT_EQ(walk.Interpolate(&region, bayer.view(), red.view(), green.view(), blue.view()), 0);
    EXPECT_EQ(walk.cells, c.workRows / 2 * (c.workColumns / 2));
    const int keptRow = c.outRow + 1, keptColumn = c.outColumn + 1;
    const int keptRows = c.workRows - 2, keptColumns = c.workColumns - 2;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const int sr = Mirrored(i, keptRow, keptRows) + c.firstRow;
            const int sc = Mirrored(j, keptColumn, keptColumns) + c.firstColumn;
            ASSERT_EQ(red.at(i, j), bayer.at(sr, sc)) << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(DemosaicBase, Alignment, ::testing::ValuesIn(kAlignments),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(DemosaicBase, RefusesWhatTheWalkCannotServeAndWritesNothing)
{
    Plane bayer(32, 32, 100);
    struct Case
    {
        const char* name;
        CBereich_Offset region;
        int planeRows, planeColumns;
        bool sharedPlane;
    };
    const Case cases[] = {
        {"red offset outside 0 ... 3", RegionOf(0, 0, 15, 15, 4), 16, 16, false},
        {"planes smaller than the region", RegionOf(0, 0, 15, 15, 0), 15, 16, false},
        {"no cell left inside the mosaic", RegionOf(31, 0, 40, 15, 0), 10, 16, false},
        {"borders wider than the area", RegionOf(0, 0, 5, 15, 0), 6, 16, false},
        {"a plane that is also another", RegionOf(0, 0, 15, 15, 0), 16, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plane red(c.planeRows, c.planeColumns, 9), green(c.planeRows, c.planeColumns, 9),
            blue(c.planeRows, c.planeColumns, 9);
        CBereich_Offset region = c.region;
        BMFarbinterpolation017 variant;
        CI2Matrix* greenView = c.sharedPlane ? red.view() : green.view();
        EXPECT_EQ(variant.Interpolate(&region, bayer.view(), red.view(), greenView, blue.view()),
                  BMFarbinterpolation000::kRegionRefused);
        for (const Plane* p : {&red, &green, &blue})
            for (unsigned short v : p->pixels())
                ASSERT_EQ(v, 9);
    }
    BMFarbinterpolation017 variant;
    CBereich_Offset region = RegionOf(0, 0, 15, 15, 0);
    Plane plane(16, 16);
    EXPECT_EQ(variant.Interpolate(nullptr, bayer.view(), plane.view(), plane.view(), plane.view()),
              BMFarbinterpolation000::kRegionRefused);
    EXPECT_EQ(variant.Interpolate(&region, bayer.view(), nullptr, plane.view(), plane.view()),
              BMFarbinterpolation000::kRegionRefused);
}

TEST(DemosaicBase, BordersAndExpectedUnits)
{
    CopyingWalk fivePasses({2, 2, 2, 2, 2});
    EXPECT_EQ(fivePasses.GetMaxRand(), 12);
    BMFarbinterpolation017 fast;
    BMFarbinterpolation041 fast041;
    EXPECT_EQ(fast.GetMaxRand(), 6);
    EXPECT_EQ(fast041.GetMaxRand(), 6);

    // 100 x 200 at (0, 0): the pass area is 96 x 196 = 18816 pixels, one
    // unit of 10000, plus one. The mosaic's pixels are not needed.
    CI2Matrix mosaic;
    mosaic.Init(100, 200, nullptr);
    CBereich_Offset region = RegionOf(0, 0, 99, 199, 0);
    EXPECT_EQ(fast.GetMaxSendCount(&region, &mosaic), 2);
    EXPECT_EQ(fast.GetMaxSendCount(nullptr, &mosaic), BMFarbinterpolation000::kRegionRefused);
    // Units across passes carry their remainder: 5 passes of 1000 pixels
    // per unit over 40 x 40 cut by 2 per side each pass.
    CopyingWalk counted({2, 2, 2, 2, 2});
    CI2Matrix small;
    small.Init(40, 40, nullptr);
    CBereich_Offset all = RegionOf(0, 0, 39, 39, 0);
    // 1296 + 1024 + 784 + 576 + 400 = 4080 pixels: 4 units, plus one.
    EXPECT_EQ(counted.GetMaxSendCount(&all, &small), 5);
}

namespace {

std::vector<std::pair<int, int>> gCalls;
int gStopAt = -1;

int Record(int done, int total)
{
    gCalls.emplace_back(done, total);
    return done == gStopAt ? 1 : 0;
}

int RecordWithContext(int done, int total, unsigned long)
{
    return Record(done, total);
}

}  // namespace

TEST(DemosaicBase, ProgressCallsOnlyOnMultiplesOfTheIntervalAndStopsWithThree)
{
    // 64 x 64 at 100 pixels per unit: each cell row of 64 columns adds 128
    // pixels.
    Plane bayer(64, 64, 500);
    Plane red(64, 64), green(64, 64), blue(64, 64);
    CBereich_Offset region = RegionOf(0, 0, 63, 63, 0);
    CopyingWalk walk({0});
    walk.StepPixelsPerUnit[0] = 100;
    walk.Progress.UnitsTotal = walk.GetMaxSendCount(&region, bayer.view());
    walk.Progress.CallbackInterval = 3;
    walk.SetCountMsg(reinterpret_cast<void*>(&Record));
    gCalls.clear();
    gStopAt = -1;
    ASSERT_EQ(walk.Interpolate(&region, bayer.view(), red.view(), green.view(), blue.view()), 0);
    EXPECT_EQ(walk.Progress.UnitsDone, 40);  // 32 rows x 128 = 4096 pixels
    EXPECT_EQ(walk.Progress.PixelRest, 96);
    // Units after each row: 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 14, ...; the
    // multiples of 3 that a row jumps over (9, 18, 27, 36) call nothing.
    std::vector<std::pair<int, int>> hit;
    for (int done : {3, 6, 12, 15, 21, 24, 30, 33, 39})
        hit.emplace_back(done, 41);
    EXPECT_EQ(gCalls, hit);

    // The context callback stops the run: the thrown 3 leaves Interpolate.
    walk.SetCountMsg(nullptr);
    walk.SetCountMsgmC(reinterpret_cast<void*>(&RecordWithContext));
    walk.Progress.ResetCounter();
    gCalls.clear();
    gStopAt = 12;
    try {
        walk.Interpolate(&region, bayer.view(), red.view(), green.view(), blue.view());
        ADD_FAILURE() << "no abort";
    } catch (int code) {
        EXPECT_EQ(code, 3);
    }
    ASSERT_FALSE(gCalls.empty());
    EXPECT_EQ(gCalls.back().first, 12);

    // A null context callback after a plain one switches progress off.
    walk.SetCountMsg(reinterpret_cast<void*>(&Record));
    walk.SetCountMsgmC(nullptr);
    EXPECT_EQ(walk.Progress.Mode, 0);
}

namespace {

// A variant of the older base that copies every cell of its work area into
// the red plane and mirrors the rest.
class MarginWalk : public BMFarbinterpolation
{
public:
    int Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                    int margins[4])
    {
        Region = region;
        Bayer = bayer;
        RedPlane = red;
        GreenPlane = green;
        BluePlane = blue;
        const int code = ParameterInitUndCheck(margins[0], margins[1], margins[2], margins[3]);
        if (code != 0)
            return code;
        InitPointerBereich();
        for (int row = 0; row < WorkRows / 2; ++row) {
            UpdatePointerUndWerteZeilenanfang();
            for (int cell = 0; cell < WorkColumns / 2; ++cell) {
                *Red.topLeft = Cell[0];
                *Red.topRight = Cell[1];
                *Red.bottomLeft = Cell[BayerColumns];
                *Red.bottomRight = Cell[BayerColumns + 1];
                UpdatePointerBayerzelle();
            }
            UpdatePointerZeilenende();
        }
        RandSpiegelung(0, 0, 0, 0);
        return 0;
    }
};

struct MarginCase
{
    const char* name;
    int mosaicRows, mosaicColumns, planeRows, planeColumns;
    int firstRow, firstColumn, lastRow, lastColumn, redOffset;
    bool keepPosition;
    int margins[4];  // input rows, input columns, output rows, output columns
    int workRow, workColumn, workRows, workColumns;
    int outRow, outColumn;
};

const MarginCase kMarginCases[] = {
    {"AtTheOutputMarginsAndShortenedToThem", 24, 28, 20, 20, 4, 5, 20, 21, 1, false, {2, 2, 3, 3}, 4, 5, 14, 14, 3, 3},
    {"AtTheMosaicPositionRaisedToTheMargins", 16, 16, 16, 16, 1, 0, 15, 15, 2, true, {0, 0, 2, 2}, 1, 0, 10, 12, 3, 2},
    {"StartsOneRowAndColumnBeforeTheRegion", 16, 16, 16, 16, 3, 3, 14, 14, 0, false, {0, 0, 0, 0}, 2, 2, 12, 12, 0, 0},
};

}  // namespace

TEST(DemosaicOlderBase, KeepsItsMarginsAndMapsTheWorkAreaToTheOutputArea)
{
    for (const MarginCase& c : kMarginCases) {
        SCOPED_TRACE(c.name);
        Plane bayer(c.mosaicRows, c.mosaicColumns);
        bayer.randomise(3, 16383);
        Plane red(c.planeRows, c.planeColumns), green(c.planeRows, c.planeColumns), blue(c.planeRows, c.planeColumns);
        CBereich_Offset region = RegionOf(c.firstRow, c.firstColumn, c.lastRow, c.lastColumn, c.redOffset);
        region.KeepPosition = c.keepPosition;
        int margins[4] = {c.margins[0], c.margins[1], c.margins[2], c.margins[3]};
        MarginWalk walk;
        ASSERT_EQ(walk.Interpolate(&region, bayer.view(), red.view(), green.view(), blue.view(), margins), 0);
        ExpectAreas(walk, {c.workRow, c.workColumn, c.workRows, c.workColumns, c.outRow, c.outColumn});
        EXPECT_EQ(walk.Mapping.Source.FirstRow, c.workRow);
        EXPECT_EQ(walk.Mapping.Target.FirstColumn, c.outColumn);
        EXPECT_EQ(walk.Mapping.Target.ImageRows, c.planeRows);
        // Only the work area's rows and columns that fit the output area
        // are walked; the output area's remainder is mirrored.
        for (int i = 0; i < c.planeRows; ++i)
            for (int j = 0; j < c.planeColumns; ++j) {
                const int si = Mirrored(i, c.outRow, c.workRows) - c.outRow + c.workRow;
                const int sj = Mirrored(j, c.outColumn, c.workColumns) - c.outColumn + c.workColumn;
                ASSERT_EQ(red.at(i, j), bayer.at(si, sj)) << i << "," << j;
            }
    }
}

TEST(DemosaicOlderBase, RefusesMissingPlanesAndNegativeMargins)
{
    Plane bayer(16, 16, 5), red(16, 16), green(16, 16), blue(16, 16);
    CBereich_Offset region = RegionOf(0, 0, 15, 15, 0);
    MarginWalk walk;
    int negative[4] = {0, -2, 0, 0};
    EXPECT_EQ(walk.Interpolate(&region, bayer.view(), red.view(), green.view(), blue.view(), negative), -1);
    int none[4] = {0, 0, 0, 0};
    EXPECT_EQ(walk.Interpolate(&region, bayer.view(), red.view(), nullptr, blue.view(), none), -1);
    EXPECT_EQ(walk.Interpolate(&region, bayer.view(), red.view(), red.view(), blue.view(), none), -1);
    EXPECT_EQ(walk.RandSpiegelung(0, 0, 0, 0), 1);
}
