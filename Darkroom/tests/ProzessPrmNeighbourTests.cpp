#include "ProzessPrmLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace prozessprm_test;

namespace {

// Records keyed (o0, o1), each with one int parameter, added in the given
// order and then sorted.
std::unique_ptr<ProzessPrmListe2> Table(const std::vector<std::vector<int>>& keys, const std::vector<int>& values)
{
    auto list = std::make_unique<ProzessPrmListe2>();
    for (std::size_t k = keys.size(); k-- > 0;)
        Add(*list, "T", keys[k], {values.empty() ? 0 : values[k]}, {values.empty() ? 0.0 : values[k] * 0.5});
    list->SortO();
    return list;
}

// The four lookups' results as "o0 o1" or their codes, in LE_LE, LE_GE,
// GE_LE, GE_GE order.
std::vector<std::string> Corners(ProzessPrmListe2& list, int a, int b)
{
    using Lookup = int (ProzessPrmListe2::*)(int, int, ProzessPrm&);
    std::vector<std::string> found;
    for (Lookup lookup : {&ProzessPrmListe2::GetProzessPrm_LE_LE, &ProzessPrmListe2::GetProzessPrm_LE_GE,
                          &ProzessPrmListe2::GetProzessPrm_GE_LE, &ProzessPrmListe2::GetProzessPrm_GE_GE}) {
        ProzessPrm out;
        const int result = (list.*lookup)(a, b, out);
        found.push_back(result == 0 ? std::to_string(out.OPrm[0]) + " " + std::to_string(out.OPrm[1])
                                    : std::to_string(result));
    }
    return found;
}

}  // namespace

TEST(ProzessPrmNeighbours, LookupsFindTheRecordsAroundTheKey)
{
    auto square = Table({{100, 1}, {100, 5}, {200, 1}, {200, 5}}, {});
    auto uneven = Table({{0, 5}, {0, 10}, {0, 25}, {10, 5}, {10, 10}, {10, 25}, {20, 5}}, {});
    struct Case
    {
        ProzessPrmListe2* list;
        int a, b;
        std::vector<std::string> corners;
    };
    const std::vector<Case> cases = {
        {square.get(), 150, 3, {"100 1", "100 5", "200 1", "200 5"}},
        {square.get(), 100, 1, {"100 1", "100 1", "100 1", "100 1"}},
        {square.get(), 150, 0, {"-2", "100 1", "-2", "200 1"}},
        {square.get(), 50, 3, {"-1", "-1", "100 1", "100 5"}},
        {square.get(), 250, 3, {"200 1", "200 5", "-1", "-1"}},
        {uneven.get(), 14, 16, {"10 10", "10 25", "20 5", "-2"}},
        {uneven.get(), 5, 7, {"0 5", "0 10", "10 5", "10 10"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Corners(*c.list, c.a, c.b), c.corners) << c.a << ", " << c.b;
    ProzessPrmListe2 empty;
    EXPECT_EQ(Corners(empty, 0, 0), (std::vector<std::string>{"1", "1", "1", "1"}));
}

TEST(ProzessPrmNeighbours, InterpolationIsBilinearWithFallbacksToStoredRecords)
{
    struct Case
    {
        int a, b;
        std::string result;
    };
    const std::vector<Case> cases = {
        {150, 3, "T|150 3 |25 |12.5 "},
        {100, 1, "T|100 1 |10 |5 "},
        {150, 0, "T|200 1 |30 |15 "},
        {50, 3, "T|100 5 |20 |10 "},
        {250, 3, "T|200 1 |30 |15 "},
    };
    for (const Case& c : cases) {
        // Added out of order: the interpolation sorts first.
        auto list = Table({{200, 5}, {100, 1}, {200, 1}, {100, 5}}, {40, 10, 30, 20});
        ProzessPrm out;
        EXPECT_EQ(list->InterpolateProzessPrm(c.a, c.b, out), 0);
        EXPECT_EQ(Describe(out), c.result) << c.a << ", " << c.b;
    }
    ProzessPrmListe2 empty;
    ProzessPrm out;
    EXPECT_EQ(empty.InterpolateProzessPrm(0, 0, out), -1);
    EXPECT_EQ(empty.GetNextProzessPrm(0, 0, out), -1);
}

TEST(ProzessPrmNeighbours, OneDimensionalInterpolation)
{
    ProzessPrm p;
    ProzessPrm q;
    const int o0[2] = {0, 7};
    const int o1[2] = {8, 7};
    const int i0[1] = {0};
    const int i1[1] = {-10};
    const double d0[1] = {1.0};
    const double d1[1] = {3.0};
    p.Init(2, o0, 1, i0, 1, d0, "P");
    q.Init(2, o1, 1, i1, 1, d1, "Q");
    ProzessPrm r;
    EXPECT_EQ(InterpolateProzessPrmOx(2, 0, p, q, r), 0);  // -2.5 truncates toward zero
    EXPECT_EQ(Describe(r), "P|2 7 |-2 |1.5 ");
    EXPECT_EQ(InterpolateProzessPrmOx(-5, 0, q, p, r), 0);  // outside: the nearer record
    EXPECT_EQ(Describe(r), "P|-5 7 |0 |1 ");
    EXPECT_EQ(InterpolateProzessPrmOx(5, 1, p, q, r), 0);  // equal keys: the mean
    EXPECT_EQ(Describe(r), "P|0 5 |-5 |2 ");
    // r may be one of its inputs.
    EXPECT_EQ(InterpolateProzessPrmOx(4, 0, p, q, p), 0);
    EXPECT_EQ(Describe(p), "P|4 7 |-5 |2 ");

    EXPECT_EQ(InterpolateProzessPrmOx(2, 2, p, q, r), -2);
    q.Init(2, o1, 1, i1, 0, nullptr, "Q");
    EXPECT_EQ(InterpolateProzessPrmOx(2, 0, p, q, r), -1);
    EXPECT_EQ(Describe(r), "P|0 5 |-5 |2 ");
}

TEST(ProzessPrmNeighbours, NearestRecordPrefersTheFirstMet)
{
    ProzessPrmListe2 list;
    Add(list, "Short", {15}, {}, {});
    Add(list, "Far", {30, 0}, {}, {});
    Add(list, "Near", {10, 4}, {}, {});
    Add(list, "NearFirst", {10, 0}, {}, {});
    ProzessPrm out;
    EXPECT_EQ(list.GetNextProzessPrm(20, 2, out), 0);
    EXPECT_EQ(std::string(out.Name), "NearFirst");
    ProzessPrmListe2 unkeyed;
    Add(unkeyed, "Short", {15}, {}, {});
    EXPECT_EQ(unkeyed.GetNextProzessPrm(20, 2, out), -3);
}
