#include "CBlemishPixel.h"
#include "CCSF_Interface.h"
#include "DefectScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(ColumnService, WindowsCountAndCopyTheColumnsThatMeetThem)
{
    CBlemishPixel2 list;
    list.SDV->AddSpaltenDefekt(100, 10, 50);
    darkroom_test::SyncCounts(list);
    auto service = std::make_unique<CCSF_Interface>();
    struct Row
    {
        int firstColumn, firstRow, width, height;
        int count;
        int firstCopied, lengthCopied;
    };
    const Row rows[] = {
        {100, 20, 1, 10, 1, 20, 10},
        {101, 0, 5, 100, 0, 0, 0},
        {96, 0, 5, 100, 1, 10, 41},
        {100, 50, 1, 10, 1, 50, 1},  // the last row of the defect is the window's first
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.firstColumn * 1000 + row.firstRow);
        EXPECT_EQ(service->GetColumnBlemishCount(row.firstColumn, row.firstRow, row.width, row.height, &list),
                  row.count);
        unsigned short column = 0, first = 0, length = 0;
        ASSERT_EQ(service->GetColumnBlemish(row.firstColumn, row.firstRow, row.width, row.height, &list, 1, &column,
                                            &first, &length),
                  row.count);
        if (row.count == 1) {
            EXPECT_EQ(column, 100);
            EXPECT_EQ(first, row.firstCopied);
            EXPECT_EQ(length, row.lengthCopied);
        }
    }
    unsigned short untouched = 7;
    EXPECT_EQ(service->GetColumnBlemish(100, 20, 1, 10, &list, 0, &untouched, &untouched, &untouched), 0);
    EXPECT_EQ(untouched, 7);

    int major = 0, minor = 0, patch = 0;
    EXPECT_EQ(service->GetVersion(major, minor, patch), 1);
    EXPECT_EQ((std::vector<int>{major, minor, patch}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(service->GetLastError(), 1);
}

TEST(ColumnService, ArraysAppendColumnsToAList)
{
    CBlemishPixel2 list;
    CCSF_Interface service;
    unsigned short columns[] = {5, 7}, firstRows[] = {0, 3}, lengths[] = {4, 1};
    EXPECT_EQ(service.SetColumnBlemish(2, columns, firstRows, lengths, &list), 2);
    ASSERT_EQ(list.Spaltendefekte, 2);
    EXPECT_EQ((std::vector<int>{list.SDV->V[0].snr, list.SDV->V[0].znr_first, list.SDV->V[0].znr_last}),
              (std::vector<int>{5, 0, 3}));
    EXPECT_EQ((std::vector<int>{list.SDV->V[1].snr, list.SDV->V[1].znr_first, list.SDV->V[1].znr_last}),
              (std::vector<int>{7, 3, 3}));
    // The first of two matching defects when only one fits.
    unsigned short column = 0, first = 0, length = 0;
    EXPECT_EQ(service.GetColumnBlemish(0, 0, 10, 10, &list, 1, &column, &first, &length), 1);
    EXPECT_EQ(column, 5);
}

}  // namespace
