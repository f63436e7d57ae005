// The highframe summarisers: which source rows and columns reach which
// target pixel, how the region is limited, and that a target too small for
// the summary is never written past.
#include "BayerRegions.h"
#include "HFCreate.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::Numbered;
using darkroom_test::Plane;

namespace {

CBereich_Offset Region(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    return darkroom_test::RegionOf(firstRow, firstColumn, lastRow, lastColumn, 0);
}

using Summary = std::function<int(CBereich*, CI2Matrix*, CI2Matrix*, int)>;

template <typename S>
Summary Make()
{
    return [](CBereich* region, CI2Matrix* source, CI2Matrix* target, int offset) {
        S summariser;
        return summariser.Pixelzusammenfassung(region, source, target, offset);
    };
}

const std::vector<std::pair<std::string, Summary>>& All()
{
    static const std::vector<std::pair<std::string, Summary>> all = {
        {"000", Make<HFCreate000>()}, {"001", Make<HFCreate001>()}, {"002", Make<HFCreate002>()},
        {"003", Make<HFCreate003>()}, {"004", Make<HFCreate004>()}, {"005", Make<HFCreate005>()},
        {"006", Make<HFCreate006>()}, {"007", Make<HFCreate007>()}, {"008", Make<HFCreate008>()},
    };
    return all;
}

constexpr unsigned short kUntouched = 7777;

}  // namespace

TEST(HighframeSummary, RegionIsLimitedToTheSourceAndWrittenBack)
{
    Plane source = Numbered(16, 16);
    Plane target(16, 16, kUntouched);
    CBereich_Offset region = Region(-3, -1, 40, 99);
    HFCreate002 summariser;
    EXPECT_EQ(summariser.Pixelzusammenfassung(&region, source.view(), target.view(), 0), 1);
    EXPECT_EQ(region.FirstRow, 0);
    EXPECT_EQ(region.FirstColumn, 0);
    EXPECT_EQ(region.LastRow, 15);
    EXPECT_EQ(region.LastColumn, 15);
    EXPECT_EQ(target.at(0, 0), 0);
    EXPECT_EQ(target.at(7, 15), 1315);  // group 3, row 1
}

TEST(HighframeSummary, FirstPixelReadTakesTheRedOffsetsParities)
{
    struct Case
    {
        int firstRow, firstColumn, offset, expected;
    };
    // The first target pixel is the source pixel 100 row + column read first.
    for (const Case& c : {Case{5, 5, 0, 404}, Case{5, 4, 1, 405}, Case{5, 5, 2, 504}, Case{4, 4, 3, 505}}) {
        Plane source = Numbered(16, 16);
        Plane target(8, 16, kUntouched);
        CBereich_Offset region = Region(c.firstRow, c.firstColumn, 15, 15);
        HFCreate002 summariser;
        summariser.Pixelzusammenfassung(&region, source.view(), target.view(), c.offset);
        EXPECT_EQ(target.at(0, 0), c.expected) << c.firstRow << "," << c.firstColumn << " offset " << c.offset;
    }
    // A one-column region starting on the wrong parity reads nothing.
    Plane source = Numbered(8, 8);
    Plane target(8, 8, kUntouched);
    CBereich_Offset region = Region(0, 4, 7, 4);
    HFCreate002 summariser;
    summariser.Pixelzusammenfassung(&region, source.view(), target.view(), 1);
    EXPECT_EQ(target.at(0, 0), kUntouched);
}

TEST(HighframeSummary, RowAndColumnPatternsOfEachMode)
{
    struct Case
    {
        std::string name;
        Summary run;
        int rows, columns;  // of the region from (0, 0)
        std::vector<std::vector<int>> expected;  // target rows, prefix compared
    };
    const std::vector<Case> cases = {
        // rows 0, 1 of every 4
        {"002", Make<HFCreate002>(), 8, 4, {{0, 1, 2, 3}, {100, 101, 102, 103}, {400, 401, 402, 403}}},
        // columns 0, 1, 4, 5 of a 6-column area
        {"003", Make<HFCreate003>(), 4, 6, {{0, 1, 4, 5}, {100, 101, 104, 105}}},
        // red mean of columns 0, 2; blue mean of rows 1, 3 at column 3
        {"004", Make<HFCreate004>(), 4, 6, {{1, 3, kUntouched}, {201, 203, kUntouched}}},
        // rows 0, 3, 8, 11 of a 12-row area
        {"005", Make<HFCreate005>(), 12, 2, {{0, 1}, {300, 301}, {800, 801}, {1100, 1101}}},
        // means of rows 0, 2 and 7, 9; 23 rows give one group
        {"000", Make<HFCreate000>(), 23, 2, {{100, 101}, {800, 801}, {kUntouched, kUntouched}}},
        // 24 rows give two groups
        {"000 two groups", Make<HFCreate000>(), 24, 2, {{100, 101}, {800, 801}, {1300, 1301}, {2000, 2001}}},
        // rows 0, 4 and 9, 13 of 16-row groups
        {"001", Make<HFCreate001>(), 16, 2, {{200, 201}, {1100, 1101}, {kUntouched}}},
        // rows 0 and 5 of 10-row groups; 19 rows give one group
        {"008", Make<HFCreate008>(), 19, 2, {{0, 1}, {500, 501}, {kUntouched}}},
        // 20 rows, 8 columns: rows 0 and 1, one column pair each
        {"006", Make<HFCreate006>(), 20, 8, {{101, 102, kUntouched}, {601, 602, kUntouched}, {kUntouched}}},
        // from row 2: means of rows 2, 8 and 13, 17; 8 columns give columns 0, 1
        {"007", Make<HFCreate007>(), 24, 8, {{501, 502, kUntouched}, {1501, 1502, kUntouched}, {kUntouched}}},
    };
    for (const Case& c : cases) {
        Plane source = Numbered(48, 16);
        Plane target(8, 8, kUntouched);
        CBereich_Offset region = Region(0, 0, c.rows - 1, c.columns - 1);
        c.run(&region, source.view(), target.view(), 0);
        for (std::size_t r = 0; r < c.expected.size(); ++r)
            for (std::size_t k = 0; k < c.expected[r].size(); ++k)
                EXPECT_EQ(target.at(static_cast<int>(r), static_cast<int>(k)), c.expected[r][k])
                    << c.name << " target (" << r << ", " << k << ")";
    }
}

TEST(HighframeSummary, AveragesTruncate)
{
    Plane source(24, 4, 3);
    for (int c = 0; c < 4; ++c)
        source.at(2, c) = 4;
    Plane target(4, 4, kUntouched);
    CBereich_Offset region = Region(0, 0, 23, 3);
    HFCreate000 summariser;
    summariser.Pixelzusammenfassung(&region, source.view(), target.view(), 0);
    EXPECT_EQ(target.at(0, 0), 3);
}

TEST(HighframeSummary, TargetTooSmallIsNeverWrittenPast)
{
    for (const auto& [name, run] : All()) {
        Plane source(64, 64, 500);
        // A 3 x 3 target inside a bigger buffer whose rest must stay as it is.
        Plane buffer(4, 4, kUntouched);
        CI2Matrix small;
        small.Init(3, 3, buffer.pixels().data());
        CBereich_Offset region = Region(0, 0, 63, 63);
        run(&region, source.view(), &small, 0);
        for (int i = 9; i < 16; ++i)
            EXPECT_EQ(buffer.pixels()[i], kUntouched) << name << " wrote element " << i;
    }
}

TEST(HighframeSummary, MissingOrSharedPlanesAreRefused)
{
    for (const auto& [name, run] : All()) {
        Plane source(16, 16, 500);
        CBereich_Offset region = Region(0, 0, 15, 15);
        EXPECT_EQ(run(&region, source.view(), nullptr, 0), -1) << name;
        EXPECT_EQ(run(nullptr, source.view(), source.view(), 0), -1) << name;
        EXPECT_EQ(run(&region, source.view(), source.view(), 0), -1) << name;
    }
}
