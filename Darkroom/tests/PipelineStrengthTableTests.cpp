#include "ISOundEntwStaerkeToFktPrm.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// ISO 100, 400, 1600 with two levels; numbers row x 10 + level.
ISOundEntwStaerkeToFktPrm ThreeRows(int tag = 4)
{
    ISOundEntwStaerkeToFktPrm table(tag);
    const int iso[3] = {100, 400, 1600};
    EXPECT_EQ(table.Init(6001, "ID_NOISEFILTER_PRM", 3, iso, 2, 0), 0);
    for (int row = 0; row < 3; ++row)
        for (int level = 0; level < 2; ++level)
            table.SetPrmNr(row, level, row * 10 + level);
    return table;
}

}  // namespace

TEST(StrengthTable, RowIsTheFirstIsoNotBelowTheImagesAndLevelAndSkipChooseTheNumber)
{
    ISOundEntwStaerkeToFktPrm table = ThreeRows();
    const std::vector<std::pair<int, int>> isoRow = {{50, 0}, {100, 0}, {200, 1}, {400, 1}, {3200, 2}};
    for (const auto& [iso, expected] : isoRow) {
        int row = -5;
        table.GetISOInd(iso, row);
        EXPECT_EQ(row, expected) << iso;
    }
    int number = 77;
    table.GetPrmNrMitSkip(400, number);  // a new table skips
    EXPECT_EQ(number, 77);
    table.SetStaerkeAktundSkip(1, 0);
    table.GetPrmNrMitSkip(400, number);
    EXPECT_EQ(number, 11);
    table.SetStaerkeAktundSkip(2, 0);  // not a level: the level stays
    table.GetPrmNrMitSkip(3200, number);
    EXPECT_EQ(number, 21);
    EXPECT_EQ(table.GetPrmNr(3, 0, number), -1);
    EXPECT_EQ(table.SetPrmNr(0, 2, 5), -1);
    EXPECT_EQ(number, 21);
}

TEST(StrengthTable, BlockAndRecordRoundTrip)
{
    ISOundEntwStaerkeToFktPrm table = ThreeRows();
    int ints = 0;
    int doubles = -1;
    table.GetParameterLen(ints, doubles);
    EXPECT_EQ(ints, 3 + 6 + 2);
    EXPECT_EQ(doubles, 0);
    std::vector<int> block(static_cast<std::size_t>(ints));
    table.GetParameter(block.data(), nullptr);
    EXPECT_EQ(block, (std::vector<int>{3, 2, 100, 400, 1600, 0, 1, 10, 11, 20, 21}));

    ProzessPrmListe2 list;
    table.WriteParameterToProzessPrm(&list, 3);
    table.WriteParameterToProzessPrm(&list, 3);
    ASSERT_EQ(list.Anzahl, 1);
    const int key[3] = {4, 6001, 3};
    ProzessPrm record;
    ASSERT_EQ(list.Get(3, key, record), 0);
    EXPECT_STREQ(record.Name, "ID_NOISEFILTER_PRM");

    ISOundEntwStaerkeToFktPrm other(4);
    other.BlockId = 6001;
    EXPECT_EQ(other.ReadParameterFromProzessPrm(&list, 3), 0);
    std::vector<int> read(static_cast<std::size_t>(ints));
    other.GetParameter(read.data(), nullptr);
    EXPECT_EQ(read, block);

    int count = 0;
    int numbers[2] = {};
    other.GetParameterNummernFromProzessPrm(2, count, numbers, &list);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(numbers[0], 3);
    other.DeleteParameterFromProzessPrm(&list, 3);
    EXPECT_EQ(list.Anzahl, 0);
}

// A table needs one ISO value at least: without one there is no row to
// choose. Such blocks and records, and records too short for their counts,
// are refused and the table stays.
TEST(StrengthTable, TablesWithoutIsoValuesOrCutShortAreRefused)
{
    ISOundEntwStaerkeToFktPrm table = ThreeRows();
    int noIso[2] = {0, 1};
    EXPECT_EQ(table.SetParameter(noIso, nullptr), -1);
    EXPECT_EQ(table.Init(6001, "x", 0, nullptr, 1, 0), -1);
    int tooMany[2] = {ISOundEntwStaerkeToFktPrm::kMaxIsoCount + 1, 1};
    EXPECT_EQ(table.SetParameter(tooMany, nullptr), -1);

    ProzessPrmListe2 list;
    const int key[3] = {4, 6001, 1};
    const std::vector<std::vector<int>> damaged = {{0, 1}, {2, 2, 100, 200, 1, 2, 3}, {1}, {-1, 5, 9}};
    for (const std::vector<int>& ints : damaged) {
        ProzessPrm record;
        record.Init(3, key, static_cast<int>(ints.size()), ints.data(), 0, nullptr, "x");
        list.Clear();
        list.Add(record);
        EXPECT_EQ(table.ReadParameterFromProzessPrm(&list, 1), -1) << ints.size();
    }
    EXPECT_EQ(table.IsoCount, 3);
    EXPECT_EQ(table.LevelCount, 2);
    int row = -1;
    table.GetISOInd(1600, row);
    EXPECT_EQ(row, 2);
}
