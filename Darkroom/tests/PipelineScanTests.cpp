// The pipeline's scan-stage handlers against the piezo-scan operations they
// adapt, on small scans made in code: the shot positions of both shot
// orders, the accumulators, the codes and the labelled timing entries.
#include "AssembleScanParameter.h"
#include "BildEntwicklungInterface1.h"
#include "CTimeTable.h"
#include "HalmoPiezoScanKalibrierungsInterface.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using darkroom_test::Plane;

namespace {

constexpr const char* kAssembleLabel = "ProcessingBMV_RGGB_ScanAssemble";

// Four accumulator planes: red, green, second green, blue.
struct Accumulators
{
    explicit Accumulators(int side, unsigned short fill = 0)
        : planes{Plane(side, side, fill), Plane(side, side, fill), Plane(side, side, fill), Plane(side, side, fill)}
    {
    }
    std::array<CI2Matrix*, 4> views()
    {
        return {planes[0].view(), planes[1].view(), planes[2].view(), planes[3].view()};
    }
    std::array<Plane, 4> planes;
};

// A pipeline with a scan of rows x columns grid positions, each shot a
// seeded side x side mosaic, and accumulators of the shots' size filled with
// stale values.
struct Scan
{
    Scan(int grid, int side, int order) : Scan(grid, grid, side, order) {}
    Scan(int rows, int columns, int side, int order) : own(side, 5), green2Side(side)
    {
        for (int i = 0; i < rows * columns; ++i) {
            shots.emplace_back(side, side);
            shots.back().randomise(40u + static_cast<unsigned>(i), 4095);
            pointers.push_back(shots.back().view());
        }
        SetGrid(rows, columns, order);
        SetCorrection(1, 16, 4095);
        p.AccumulatorRed.Init(side, side, own.planes[0].pixels().data());
        p.AccumulatorGreen.Init(side, side, own.planes[1].pixels().data());
        // The second green is the pipeline's own buffer.
        p.AccumulatorGreen2.Create(side, side);
        std::fill_n(p.AccumulatorGreen2.Pixels, side * side, 5);
        p.AccumulatorBlue.Init(side, side, own.planes[3].pixels().data());
        p.ScanShots = pointers.data();
        p.ScanShotCount = static_cast<int>(pointers.size());
    }

    void SetGrid(int rows, int columns, int order)
    {
        int ints[3] = {rows, columns, order};
        ASSERT_EQ(p.SetParameter(11000, ints, nullptr), 0);
    }

    void SetCorrection(int phase, int offset, int maxGrey)
    {
        std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
        std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
        p.GetParameter(4000, ints.data(), doubles.data());
        ints[0] = offset;
        ints[2] = maxGrey;
        ints[3] = phase;
        ASSERT_EQ(p.SetParameter(4000, ints.data(), doubles.data()), 0);
    }

    // The four accumulators as they stand.
    std::array<std::vector<unsigned short>, 4> Now()
    {
        const CI2Matrix* a[4] = {&p.AccumulatorRed, &p.AccumulatorGreen, &p.AccumulatorGreen2, &p.AccumulatorBlue};
        std::array<std::vector<unsigned short>, 4> now;
        for (int k = 0; k < 4; ++k)
            now[static_cast<std::size_t>(k)].assign(a[k]->Pixels, a[k]->Pixels + a[k]->Rows * a[k]->Columns);
        return now;
    }

    BildEntwicklungInterface1 p;
    std::deque<Plane> shots;
    std::vector<CI2Matrix*> pointers;
    Accumulators own;
    int green2Side;
};

std::array<std::vector<unsigned short>, 4> PixelsOf(Accumulators& a)
{
    return {a.planes[0].pixels(), a.planes[1].pixels(), a.planes[2].pixels(), a.planes[3].pixels()};
}

std::vector<std::pair<int, std::string>> Entries(const CTimeTable& t)
{
    std::vector<std::pair<int, std::string>> entries;
    for (int i = 0; i < t.Count; ++i)
        entries.emplace_back(t.Steps[i], t.Labels[i]);
    return entries;
}

// Places the given shots directly at (column, row) positions of a grid.
Accumulators AssembleDirectly(Scan& s, int rows, int columns, const std::vector<std::pair<int, int>>& at,
                              const std::vector<int>& shots, int phase)
{
    Accumulators expected(s.green2Side);
    auto v = expected.views();
    for (std::size_t k = 0; k < shots.size(); ++k) {
        RGBScanPosition position(at[k].first, at[k].second, columns, rows);
        EXPECT_EQ(s.p.PiezoScan()->AssembleStep(15002, phase, &position,
                                                s.pointers[static_cast<std::size_t>(shots[k])], v[0], v[1], v[2],
                                                v[3]),
                  0);
    }
    return expected;
}

}  // namespace

// The assembly clears the accumulators and places shot i at the position
// its order gives, with one numbered entry per shot.
TEST(PipelineScan, AssemblyPlacesEveryShotAtItsGridPosition)
{
    struct Case
    {
        const char* name;
        int rows;
        int columns;
        int side;
        int order;
        std::vector<std::pair<int, int>> positions;  // (column, row) of shot i
    };
    std::vector<std::pair<int, int>> byRows16;
    for (int i = 0; i < 16; ++i)
        byRows16.emplace_back(i % 4, i / 4);
    const Case cases[] = {
        {"2 x 2 row by row", 2, 2, 8, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"2 x 2 column by column", 2, 2, 8, 1, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"4 x 4 row by row", 4, 4, 16, 0, byRows16},
        {"2 rows x 4 columns row by row", 2, 4, 16, 0,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"2 rows x 4 columns column by column", 2, 4, 16, 1,
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan s(c.rows, c.columns, c.side, c.order);
        ASSERT_EQ(s.p.ProcessingBMV_RGGB_ScanAssemble(15002), 0);
        std::vector<int> all;
        for (int i = 0; i < c.rows * c.columns; ++i)
            all.push_back(i);
        Accumulators expected = AssembleDirectly(s, c.rows, c.columns, c.positions, all, 1);
        EXPECT_EQ(s.Now(), PixelsOf(expected));
        std::vector<std::pair<int, std::string>> entries;
        for (int i = 1; i <= c.rows * c.columns; ++i)
            entries.emplace_back(i, kAssembleLabel);
        EXPECT_EQ(Entries(*s.p.GetZeittabelle()), entries);
    }
}

TEST(PipelineScan, AFailedShotAnswers1AndTheOthersAreStillPlaced)
{
    Scan s(2, 8, 0);
    s.pointers[2] = nullptr;
    ASSERT_EQ(s.p.ProcessingBMV_RGGB_ScanAssemble(15002), 1);
    Accumulators expected = AssembleDirectly(s, 2, 2, {{0, 0}, {1, 0}, {1, 1}}, {0, 1, 3}, 1);
    EXPECT_EQ(s.Now(), PixelsOf(expected));
    EXPECT_EQ(s.p.GetZeittabelle()->Count, 4);
}

TEST(PipelineScan, NoShotsLeaveTheAccumulatorsCleared)
{
    Scan s(2, 8, 0);
    s.p.ScanShotCount = 0;
    ASSERT_EQ(s.p.ProcessingBMV_RGGB_ScanAssemble(15002), 0);
    Accumulators cleared(8);
    EXPECT_EQ(s.Now(), PixelsOf(cleared));
    EXPECT_EQ(s.p.GetZeittabelle()->Count, 0);
}

// Completion, balance and output: the operation on the accumulators with
// the whole-grid position (or the whole plane as region), one entry each.
TEST(PipelineScan, LaterStagesMatchTheirOperation)
{
    using Stage = int (BildEntwicklungInterface1::*)(int);
    using Direct = std::function<int(HalmoPiezoScanKalibrierungsInterface&, std::array<CI2Matrix*, 4>)>;
    struct Case
    {
        const char* name;
        Stage stage;
        int algorithm;
        Direct direct;
        const char* label;
    };
    const Case cases[] = {
        {"complete", &BildEntwicklungInterface1::ProcessingRGGB_ScanComplete, 15003,
         [](HalmoPiezoScanKalibrierungsInterface& scan, std::array<CI2Matrix*, 4> a) {
             RGBScanPosition whole(0, 0, 2, 2);
             return scan.CompleteAssemble(15003, 1, &whole, a[0], a[1], a[2], a[3]);
         },
         "ProcessingRGGB_ScanComplete"},
        {"balance", &BildEntwicklungInterface1::ProcessingRGGB_ScanBalance, 15002,
         [](HalmoPiezoScanKalibrierungsInterface& scan, std::array<CI2Matrix*, 4> a) {
             RGBScanPosition whole(0, 0, 2, 2);
             return scan.ScanBalance(15002, &whole, 16, 4095, a[0], a[1], a[2], a[3]);
         },
         "ProcessingRGGB_ScanBalance"},
        {"out, greens summed", &BildEntwicklungInterface1::ProcessingRGGB_RGB_ScanOut, 15002,
         [](HalmoPiezoScanKalibrierungsInterface& scan, std::array<CI2Matrix*, 4> a) {
             CBereich whole;
             whole.Init(0, 0, 7, 7);
             return scan.ScanOut(15002, &whole, 4095, a[0], a[1], a[2], a[3]);
         },
         "ProcessingRGGB_RGB_ScanOut"},
        {"out, filtered", &BildEntwicklungInterface1::ProcessingRGGB_RGB_ScanOut, 15006,
         [](HalmoPiezoScanKalibrierungsInterface& scan, std::array<CI2Matrix*, 4> a) {
             CBereich whole;
             whole.Init(0, 0, 7, 7);
             return scan.ScanOut(15006, &whole, 4095, a[0], a[1], a[2], a[3]);
         },
         "ProcessingRGGB_RGB_ScanOut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan s(2, 8, 0);
        ASSERT_EQ(s.p.ProcessingBMV_RGGB_ScanAssemble(15002), 0);
        Accumulators expected(8);
        const auto assembled = s.Now();
        for (std::size_t k = 0; k < 4; ++k)
            expected.planes[k].pixels() = assembled[k];
        const int before = s.p.GetZeittabelle()->Count;

        EXPECT_EQ((s.p.*c.stage)(c.algorithm), 0);
        ASSERT_EQ(c.direct(*s.p.PiezoScan(), expected.views()), 0);
        EXPECT_EQ(s.Now(), PixelsOf(expected));
        EXPECT_NE(s.Now(), assembled);
        const CTimeTable& t = *s.p.GetZeittabelle();
        ASSERT_EQ(t.Count, before + 1);
        EXPECT_EQ(t.Steps[before], 1);
        EXPECT_STREQ(t.Labels[before], c.label);
    }
}

TEST(PipelineScan, AFailedOperationAnswers1AfterItsEntry)
{
    // A grid of 0 x 0 positions: completion and balance have no steps.
    for (const auto stage : {&BildEntwicklungInterface1::ProcessingRGGB_ScanComplete,
                             &BildEntwicklungInterface1::ProcessingRGGB_ScanBalance}) {
        Scan s(2, 8, 0);
        s.SetGrid(0, 0, 0);
        EXPECT_EQ((s.p.*stage)(15002), 1);
        EXPECT_EQ(s.p.GetZeittabelle()->Count, 1);
    }
}

// What the stages cannot work on is refused with 1 before anything is
// cleared, placed or timed.
TEST(PipelineScan, AccumulatorsAndGridsThatCannotServeAreRefused)
{
    using Stage = int (BildEntwicklungInterface1::*)(int);
    const Stage stages[] = {&BildEntwicklungInterface1::ProcessingBMV_RGGB_ScanAssemble,
                            &BildEntwicklungInterface1::ProcessingRGGB_ScanComplete,
                            &BildEntwicklungInterface1::ProcessingRGGB_ScanBalance,
                            &BildEntwicklungInterface1::ProcessingRGGB_RGB_ScanOut};
    Plane small(4, 4);
    struct Case
    {
        const char* name;
        std::function<void(Scan&)> spoil;
        bool assemblyOnly;
    };
    const Case cases[] = {
        {"accumulators of two sizes", [&](Scan& s) { s.p.AccumulatorBlue.Init(4, 4, small.pixels().data()); }, false},
        {"one accumulator twice", [](Scan& s) { s.p.AccumulatorBlue.Init(8, 8, s.p.AccumulatorRed.Pixels); }, false},
        {"no grid rows", [](Scan& s) { s.SetGrid(0, 2, 0); }, true},
        {"no grid columns", [](Scan& s) { s.SetGrid(2, 0, 1); }, true},
        {"a negative shot count", [](Scan& s) { s.p.ScanShotCount = -1; }, true},
        {"no shot list", [](Scan& s) { s.p.ScanShots = nullptr; }, true},
        {"a phase beyond the cell", [](Scan& s) { s.SetCorrection(4, 16, 4095); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Stage stage : stages) {
            if (c.assemblyOnly && stage != stages[0])
                continue;
            Scan s(2, 8, 0);
            c.spoil(s);
            const auto before = s.Now();
            EXPECT_EQ((s.p.*stage)(15002), 1);
            EXPECT_EQ(s.Now(), before);
            EXPECT_EQ(s.p.GetZeittabelle()->Count, 0);
        }
    }
}

// Through the scan entry point: the configured stages run on the caller's
// planes as their red, green and blue accumulators.
TEST(PipelineScan, ScanEntryAssemblesCompletesAndWritesOutThroughTheStages)
{
    Scan s(2, 8, 0);
    int list[13] = {3, 32, 0, 15002, 0, 33, 0, 15003, 0, 35, 0, 15002, 0};
    ASSERT_EQ(s.p.SetParameter(10000, list, nullptr), 0);
    s.SetGrid(2, 2, 0);
    s.SetCorrection(1, 16, 4095);
    darkroom_test::ColourImage out(8, 8, 9);
    ASSERT_EQ(s.p.ProcessingScan(4, s.pointers.data(), out.view()), 0);

    Accumulators expected = AssembleDirectly(s, 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 1, 2, 3}, 1);
    auto a = expected.views();
    HalmoPiezoScanKalibrierungsInterface& scan = *s.p.PiezoScan();
    RGBScanPosition whole(0, 0, 2, 2);
    ASSERT_EQ(scan.CompleteAssemble(15003, 1, &whole, a[0], a[1], a[2], a[3]), 0);
    CBereich region;
    region.Init(0, 0, 7, 7);
    ASSERT_EQ(scan.ScanOut(15002, &region, 4095, a[0], a[1], a[2], a[3]), 0);
    EXPECT_EQ(out.red().pixels(), expected.planes[0].pixels());
    EXPECT_EQ(out.green().pixels(), expected.planes[1].pixels());
    EXPECT_EQ(out.blue().pixels(), expected.planes[3].pixels());
}
