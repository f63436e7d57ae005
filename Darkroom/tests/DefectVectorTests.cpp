// Point, column, row and double-column records in their plain and keyed
// vectors: growth, removal, indexing, keys and the set operations.
#include "DefektVektor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Stretch = std::array<int, 3>; // line, first, last
using Point = std::array<int, 2>;   // row, column

template <typename Plain>
std::vector<Stretch> StretchesOf(Plain& v)
{
    std::vector<Stretch> out;
    for (int i = 0; i < v.akt_anz; ++i)
    {
        auto* r = v[i];
        out.push_back({defect_position::Line(*r), defect_position::First(*r), defect_position::Last(*r)});
    }
    return out;
}

std::vector<Point> PointsOf(PunktDefektVektor& v)
{
    std::vector<Point> out;
    for (int i = 0; i < v.akt_anz; ++i)
        out.push_back({v[i]->znr, v[i]->snr});
    return out;
}

TEST(DefectVector, GrowsBy500WhenFull)
{
    SpaltenDefektVektor v(100);
    for (int i = 0; i < 100; ++i)
        v.AddSpaltenDefekt(i, 0, 1);
    EXPECT_EQ(v.max_anz, 100);
    EXPECT_EQ(v.AddSpaltenDefekt(7, 2, 3), 101);
    EXPECT_EQ(v.max_anz, 600);
    EXPECT_EQ(v.V.size(), 600u);
    EXPECT_EQ(v[100]->snr, 7);
    EXPECT_EQ(v[99]->snr, 99);
}

TEST(DefectVector, RemovalMovesTheLastRecordIntoTheGap)
{
    struct Case
    {
        const char* name;
        int index;
        std::vector<Point> expected;
        int result;
    };
    const Case cases[] = {
        {"first", 0, {{3, 3}, {2, 2}}, 2},
        {"last", 2, {{1, 1}, {2, 2}}, 2},
        {"middle", 1, {{1, 1}, {3, 3}}, 2},
        {"past the end", 3, {{1, 1}, {2, 2}, {3, 3}}, 3},
        {"negative", -1, {{1, 1}, {2, 2}, {3, 3}}, 3},
    };
    for (const auto& c : cases)
    {
        PunktDefektVektor v(4);
        v.AddPunktDefekt(1, 1);
        v.AddPunktDefekt(2, 2);
        v.AddPunktDefekt(3, 3);
        EXPECT_EQ(v.DelPunktDefekt(c.index), c.result) << c.name;
        EXPECT_EQ(PointsOf(v), c.expected) << c.name;
    }
}

TEST(DefectVector, IndexOutsideTheRecordsGivesSlotZero)
{
    ZeilenDefektVektor v(3);
    v.AddZeilenDefekt(5, 1, 2);
    v.AddZeilenDefekt(6, 1, 2);
    EXPECT_EQ(v[-1], v[0]);
    EXPECT_EQ(v[2], v[0]);
    EXPECT_EQ(v[1]->znr, 6);

    // Without slots a zeroed spare record keeps unchecked callers safe.
    ZeilenDefektVektor empty(0);
    empty[0]->znr = 9;
    EXPECT_EQ(empty[0]->znr, 0);
    EXPECT_EQ(empty.max_anz, 0);
}

TEST(DefectVector, CreateResizesAndKeepsTheCount)
{
    PunktDefektVektor v(2);
    v.AddPunktDefekt(4, 5);
    EXPECT_EQ(v.Create(10), 10);
    EXPECT_EQ(v.akt_anz, 1);
    EXPECT_EQ(v[0]->snr, 5);
    EXPECT_EQ(v.V[9].znr, 0);
    EXPECT_EQ(v.Create(-3), 0);
    EXPECT_EQ(v.max_anz, 0);
    PunktDefektVektor negative(-5);
    EXPECT_EQ(negative.max_anz, 0);
    EXPECT_EQ(negative.AddPunktDefekt(1, 2), 1);
    EXPECT_EQ(negative.max_anz, 500);
}

TEST(DefectVector, KeysAreNegatedStartPositions)
{
    PunktDefektVektor points(1);
    points.AddPunktDefekt(2, 5);
    PunktDefektVektormS keyedPoints;
    keyedPoints.Create(&points, 100);
    EXPECT_EQ(keyedPoints[0]->sortKey, -205);

    SpaltenDefektVektor columns(1);
    columns.AddSpaltenDefekt(7, 10, 20);
    SpaltenDefektVektormS keyedColumns;
    keyedColumns.Create(&columns, 50);
    EXPECT_EQ(keyedColumns[0]->sortKey, -360);

    ZeilenDefektVektor rows(1);
    rows.AddZeilenDefekt(3, 8, 9);
    ZeilenDefektVektormS keyedRows;
    keyedRows.Create(&rows, 40);
    EXPECT_EQ(keyedRows[0]->sortKey, -128);
}

TEST(DefectVector, SortPutsTheLargestKeyFirstAndCopyDropsKeys)
{
    PunktDefektVektormS strengths;
    strengths.AddPunktDefekt(1, 1, 5);
    strengths.AddPunktDefekt(2, 2, 9);
    strengths.AddPunktDefekt(3, 3, 1);
    EXPECT_EQ(strengths.Sort(), 3);
    PunktDefektVektor plain(0);
    EXPECT_EQ(strengths.Copy(&plain), 3);
    EXPECT_EQ(PointsOf(plain), (std::vector<Point>{{2, 2}, {1, 1}, {3, 3}}));

    PunktDefektVektor positions(3);
    positions.AddPunktDefekt(1, 0);
    positions.AddPunktDefekt(0, 7);
    positions.AddPunktDefekt(0, 2);
    PunktDefektVektormS keyed;
    keyed.Create(&positions, 10);
    keyed.Sort();
    PunktDefektVektormS copy;
    EXPECT_EQ(copy.Create(&keyed), 3);
    copy.Copy(&positions);
    EXPECT_EQ(PointsOf(positions), (std::vector<Point>{{0, 2}, {0, 7}, {1, 0}}));
}

enum class Op { Sum, Dif, Cut };

TEST(DefectVector, PointSetOperations)
{
    struct Case
    {
        const char* name;
        std::vector<Point> a, b;
        Op op;
        std::vector<Point> expected;
    };
    const std::vector<Point> a{{0, 1}, {0, 3}};
    const std::vector<Point> b{{1, 0}, {0, 3}};
    const Case cases[] = {
        {"sum", a, b, Op::Sum, {{0, 1}, {0, 3}, {1, 0}}},
        {"difference", a, b, Op::Dif, {{0, 1}, {1, 0}}},
        {"intersection", a, b, Op::Cut, {{0, 3}}},
        {"sum with empty", {{1, 1}, {0, 4}}, {}, Op::Sum, {{0, 4}, {1, 1}}},
        {"empty with sum", {}, {{1, 1}, {0, 4}}, Op::Sum, {{0, 4}, {1, 1}}},
        {"difference with empty", {{1, 1}, {0, 4}}, {}, Op::Dif, {{0, 4}, {1, 1}}},
        {"intersection with empty", {{1, 1}}, {}, Op::Cut, {}},
    };
    for (const auto& c : cases)
    {
        PunktDefektVektor pa(1), pb(1);
        for (const auto& p : c.a)
            pa.AddPunktDefekt(p[0], p[1]);
        for (const auto& p : c.b)
            pb.AddPunktDefekt(p[0], p[1]);
        PunktDefektVektormS ka, kb;
        ka.Create(&pa, 100);
        kb.Create(&pb, 100);
        const int n = c.op == Op::Sum ? ka.Sum(&kb) : c.op == Op::Dif ? ka.Dif(&kb) : ka.Cut(&kb);
        ka.Copy(&pa);
        EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.name;
        EXPECT_EQ(PointsOf(pa), c.expected) << c.name;
    }
}

struct StretchCase
{
    const char* name;
    std::vector<Stretch> a, b;
    Op op;
    std::vector<Stretch> expected;
};

template <typename Keyed, typename Plain, typename Add>
void RunStretchCases(const std::vector<StretchCase>& cases, int n, Add add)
{
    for (const auto& c : cases)
    {
        Plain pa(1), pb(1);
        for (const auto& s : c.a)
            add(pa, s);
        for (const auto& s : c.b)
            add(pb, s);
        Keyed ka, kb;
        ka.Create(&pa, n);
        kb.Create(&pb, n);
        const int count = c.op == Op::Sum ? ka.Sum(&kb, n) : c.op == Op::Dif ? ka.Dif(&kb, n) : ka.Cut(&kb, n);
        ka.Copy(&pa);
        EXPECT_EQ(count, static_cast<int>(c.expected.size())) << c.name;
        EXPECT_EQ(StretchesOf(pa), c.expected) << c.name;
    }
}

// Column 4 of a sensor of 50 rows unless a case says otherwise.
const std::vector<StretchCase> kColumnCases = {
    {"sum: apart, touching", {{4, 0, 9}}, {{4, 10, 12}}, Op::Sum, {{4, 0, 9}, {4, 10, 12}}},
    {"sum: this overlaps the other's start", {{4, 0, 9}}, {{4, 5, 20}}, Op::Sum, {{4, 0, 20}}},
    {"sum: this starts first, same end", {{4, 0, 9}}, {{4, 5, 9}}, Op::Sum, {{4, 0, 9}}},
    {"sum: the other inside this", {{4, 0, 9}}, {{4, 2, 3}}, Op::Sum, {{4, 0, 9}}},
    {"sum: the other first, apart", {{4, 10, 12}}, {{4, 0, 9}}, Op::Sum, {{4, 0, 9}, {4, 10, 12}}},
    {"sum: the other overlaps this start", {{4, 5, 20}}, {{4, 0, 9}}, Op::Sum, {{4, 0, 20}}},
    {"sum: this inside the other", {{4, 2, 3}}, {{4, 0, 9}}, Op::Sum, {{4, 0, 9}}},
    {"sum: the other starts first, same end", {{4, 5, 9}}, {{4, 0, 9}}, Op::Sum, {{4, 0, 9}}},
    {"sum: same start, this shorter", {{4, 0, 3}}, {{4, 0, 9}}, Op::Sum, {{4, 0, 9}}},
    {"sum: same start, this longer", {{4, 0, 9}}, {{4, 0, 3}}, Op::Sum, {{4, 0, 9}}},
    {"sum: identical", {{4, 0, 9}}, {{4, 0, 9}}, Op::Sum, {{4, 0, 9}}},
    {"sum: other columns stay apart", {{5, 0, 9}, {4, 3, 4}}, {{4, 0, 9}}, Op::Sum, {{4, 0, 9}, {5, 0, 9}}},
    {"sum: joins a chain", {{4, 0, 5}, {4, 10, 15}}, {{4, 4, 11}}, Op::Sum, {{4, 0, 15}}},
    {"sum with empty sorts", {{6, 0, 1}, {4, 0, 1}}, {}, Op::Sum, {{4, 0, 1}, {6, 0, 1}}},
    {"difference: overlapping", {{4, 0, 9}}, {{4, 5, 20}}, Op::Dif, {{4, 0, 4}, {4, 10, 20}}},
    {"difference: the other overlapping first", {{4, 5, 20}}, {{4, 0, 9}}, Op::Dif, {{4, 0, 4}, {4, 10, 20}}},
    {"difference: same start", {{4, 0, 9}}, {{4, 0, 3}}, Op::Dif, {{4, 4, 9}}},
    {"difference: same start, this shorter", {{4, 0, 3}}, {{4, 0, 9}}, Op::Dif, {{4, 4, 9}}},
    {"difference: hole", {{4, 0, 9}}, {{4, 2, 3}}, Op::Dif, {{4, 0, 1}, {4, 4, 9}}},
    {"difference: same end", {{4, 0, 9}}, {{4, 5, 9}}, Op::Dif, {{4, 0, 4}}},
    {"difference: identical", {{4, 0, 9}}, {{4, 0, 9}}, Op::Dif, {}},
    {"difference: apart", {{4, 0, 9}}, {{4, 12, 13}}, Op::Dif, {{4, 0, 9}, {4, 12, 13}}},
    {"difference with empty", {}, {{6, 0, 1}, {4, 0, 1}}, Op::Dif, {{4, 0, 1}, {6, 0, 1}}},
    {"intersection: identical", {{4, 0, 9}}, {{4, 0, 9}}, Op::Cut, {{4, 0, 9}}},
    {"intersection: one row shorter", {{4, 0, 9}}, {{4, 0, 8}}, Op::Cut, {}},
    {"intersection: among others", {{4, 0, 9}, {6, 0, 1}}, {{6, 0, 1}, {4, 1, 9}}, Op::Cut, {{6, 0, 1}}},
    {"intersection with empty", {{4, 0, 9}}, {}, Op::Cut, {}},
};

TEST(DefectVector, ColumnSetOperations)
{
    RunStretchCases<SpaltenDefektVektormS, SpaltenDefektVektor>(
        kColumnCases, 50, [](SpaltenDefektVektor& v, const Stretch& s) { v.AddSpaltenDefekt(s[0], s[1], s[2]); });
}

TEST(DefectVector, DoubleColumnSetOperations)
{
    RunStretchCases<DoppelSpaltenDefektVektormS, DoppelSpaltenDefektVektor>(
        kColumnCases, 50,
        [](DoppelSpaltenDefektVektor& v, const Stretch& s) { v.AddSpaltenDefekt(s[0], s[1], s[2]); });
}

TEST(DefectVector, RowSetOperationsRunAlongRows)
{
    // Row 2 of a sensor of 100 columns; rows sort before columns.
    const std::vector<StretchCase> cases = {
        {"sum", {{2, 0, 9}}, {{2, 5, 20}}, Op::Sum, {{2, 0, 20}}},
        {"sum keeps rows apart", {{3, 0, 9}}, {{2, 5, 20}}, Op::Sum, {{2, 5, 20}, {3, 0, 9}}},
        {"difference", {{2, 0, 9}}, {{2, 5, 20}}, Op::Dif, {{2, 0, 4}, {2, 10, 20}}},
        {"intersection", {{2, 0, 9}, {1, 4, 5}}, {{1, 4, 5}}, Op::Cut, {{1, 4, 5}}},
    };
    RunStretchCases<ZeilenDefektVektormS, ZeilenDefektVektor>(
        cases, 100, [](ZeilenDefektVektor& v, const Stretch& s) { v.AddZeilenDefekt(s[0], s[1], s[2]); });
}

} // namespace
