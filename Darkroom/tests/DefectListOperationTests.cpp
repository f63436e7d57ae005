// Whole-list operations: the set operations against a per-pixel set model,
// the cut rules of overlapping segments, copy and sort, and the column
// windows.
#include "BlemishFunktionen.h"
#include "BlemishFunktionen3.h"
#include "CBlemishPixel.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

using Pixel = std::pair<int, int>;
using Segment = std::array<int, 3>;  // line, first, last

struct Model
{
    std::set<Pixel> points, columns, rows;  // pixels as (row, column)
};

Model ModelOf(const CBlemishPixel& list)
{
    Model m;
    for (int i = 0; i < list.Punktdefekte; ++i)
        m.points.insert({list.PDV->V[i].znr, list.PDV->V[i].snr});
    for (int i = 0; i < list.Spaltendefekte; ++i)
        for (int r = list.SDV->V[i].znr_first; r <= list.SDV->V[i].znr_last; ++r)
            m.columns.insert({r, list.SDV->V[i].snr});
    for (int i = 0; i < list.Zeilendefekte; ++i)
        for (int c = list.ZDV->V[i].snr_first; c <= list.ZDV->V[i].snr_last; ++c)
            m.rows.insert({list.ZDV->V[i].znr, c});
    return m;
}

// Pixels counted with repetition: every pixel of a result comes once.
int PixelsWithRepetition(const CBlemishPixel& list)
{
    int n = list.Punktdefekte;
    for (int i = 0; i < list.Spaltendefekte; ++i)
        n += list.SDV->V[i].znr_last - list.SDV->V[i].znr_first + 1;
    for (int i = 0; i < list.Zeilendefekte; ++i)
        n += list.ZDV->V[i].snr_last - list.ZDV->V[i].snr_first + 1;
    return n;
}

// A list with unique points and, per line, disjoint segments, in shuffled order.
void RandomList(std::mt19937& g, int rows, int columns, CBlemishPixel& list)
{
    list.Zeilenanzahl = rows;
    list.Spaltenanzahl = columns;
    std::set<Pixel> points;
    for (int i = 0; i < 12; ++i)
        points.insert({static_cast<int>(g() % rows), static_cast<int>(g() % columns)});
    std::vector<Pixel> shuffled(points.begin(), points.end());
    std::shuffle(shuffled.begin(), shuffled.end(), g);
    for (const Pixel& p : shuffled)
        list.PDV->AddPunktDefekt(p.first, p.second);
    auto segments = [&](int lines, int length, auto add) {
        std::vector<Segment> out;
        for (int line = 0; line < lines; ++line) {
            int at = static_cast<int>(g() % 4);
            while (at < length && g() % 3) {
                const int last = std::min(length - 1, at + static_cast<int>(g() % 5));
                out.push_back({line, at, last});
                at = last + 2 + static_cast<int>(g() % 3);
            }
        }
        std::shuffle(out.begin(), out.end(), g);
        for (const Segment& s : out)
            add(s);
    };
    segments(columns, rows, [&](const Segment& s) { list.SDV->AddSpaltenDefekt(s[0], s[1], s[2]); });
    segments(rows, columns, [&](const Segment& s) { list.ZDV->AddZeilenDefekt(s[0], s[1], s[2]); });
    list.Punktdefekte = list.PDV->akt_anz;
    list.Spaltendefekte = list.SDV->akt_anz;
    list.Zeilendefekte = list.ZDV->akt_anz;
}

std::set<Pixel> Apply(const std::set<Pixel>& a, const std::set<Pixel>& b, int op)
{
    std::set<Pixel> out;
    for (const Pixel& p : a)
        if ((op == 0) || (op == 1 && b.count(p)) || (op == 2 && !b.count(p)))
            out.insert(p);
    for (const Pixel& p : b)
        if ((op == 0) || (op == 2 && !a.count(p)))
            out.insert(p);
    return out;
}

TEST(DefectListOperations, SetOperationsMatchAPixelModel)
{
    using Function = int (*)(CBlemishPixel*, CBlemishPixel*, CBlemishPixel*);
    const Function functions[] = {SummeBlemishPixel, DurchschnittBlemishPixel, DifferenzBlemishPixel};
    std::mt19937 g(1);
    for (int trial = 0; trial < 40; ++trial) {
        CBlemishPixel a, b;
        RandomList(g, 14, 11, a);
        RandomList(g, 14, 11, b);
        const Model ma = ModelOf(a), mb = ModelOf(b);
        for (int op = 0; op < 3; ++op) {
            CBlemishPixel r;
            ASSERT_EQ(functions[op](&a, &b, &r), 1);
            const Model mr = ModelOf(r);
            EXPECT_EQ(mr.points, Apply(ma.points, mb.points, op)) << trial << " op " << op;
            EXPECT_EQ(mr.columns, Apply(ma.columns, mb.columns, op)) << trial << " op " << op;
            EXPECT_EQ(mr.rows, Apply(ma.rows, mb.rows, op)) << trial << " op " << op;
            EXPECT_EQ(PixelsWithRepetition(r), static_cast<int>(mr.points.size() + mr.columns.size() + mr.rows.size()));
            for (int i = 1; i < r.Spaltendefekte; ++i)
                EXPECT_LT(std::make_pair(r.SDV->V[i - 1].snr, r.SDV->V[i - 1].znr_first),
                          std::make_pair(r.SDV->V[i].snr, r.SDV->V[i].znr_first));
            for (int i = 1; i < r.Punktdefekte; ++i)
                EXPECT_LT(std::make_pair(r.PDV->V[i - 1].znr, r.PDV->V[i - 1].snr),
                          std::make_pair(r.PDV->V[i].znr, r.PDV->V[i].snr));
        }
    }
}

std::vector<Segment> ColumnsOf(const CBlemishPixel& list)
{
    std::vector<Segment> out;
    for (int i = 0; i < list.Spaltendefekte; ++i)
        out.push_back({list.SDV->V[i].snr, list.SDV->V[i].znr_first, list.SDV->V[i].znr_last});
    return out;
}

TEST(DefectListOperations, OverlappingColumnsAreCutAtTheOtherSegmentsEnds)
{
    struct Case
    {
        Segment a, b;
        std::vector<Segment> sum, common, difference;
    };
    const Case cases[] = {
        {{5, 10, 20}, {5, 15, 30}, {{5, 10, 20}, {5, 21, 30}}, {{5, 15, 20}}, {{5, 10, 14}, {5, 21, 30}}},
        {{5, 10, 30}, {5, 10, 20}, {{5, 10, 20}, {5, 21, 30}}, {{5, 10, 20}}, {{5, 21, 30}}},
        {{5, 10, 20}, {5, 10, 20}, {{5, 10, 20}}, {{5, 10, 20}}, {}},
        {{5, 12, 40}, {6, 0, 3}, {{5, 12, 40}, {6, 0, 3}}, {}, {{5, 12, 40}, {6, 0, 3}}},
    };
    for (const Case& c : cases) {
        CBlemishPixel a, b, r;
        a.Zeilenanzahl = b.Zeilenanzahl = 50;
        a.Spaltenanzahl = b.Spaltenanzahl = 10;
        a.SDV->AddSpaltenDefekt(c.a[0], c.a[1], c.a[2]);
        b.SDV->AddSpaltenDefekt(c.b[0], c.b[1], c.b[2]);
        a.Spaltendefekte = b.Spaltendefekte = 1;
        SummeBlemishPixel(&a, &b, &r);
        EXPECT_EQ(ColumnsOf(r), c.sum);
        DurchschnittBlemishPixel(&a, &b, &r);
        EXPECT_EQ(ColumnsOf(r), c.common);
        DifferenzBlemishPixel(&a, &b, &r);
        EXPECT_EQ(ColumnsOf(r), c.difference);
    }
}

TEST(DefectListOperations, DifferentSensorsAndAResultThatIsAnInput)
{
    CBlemishPixel a, b, r;
    a.Zeilenanzahl = b.Zeilenanzahl = 20;
    a.Spaltenanzahl = 20;
    b.Spaltenanzahl = 21;
    a.PDV->AddPunktDefekt(3, 4);
    a.Punktdefekte = 1;
    r.PDV->AddPunktDefekt(1, 1);
    r.Punktdefekte = 1;
    EXPECT_EQ(SummeBlemishPixel(&a, &b, &r), 0);
    EXPECT_EQ(r.Punktdefekte, 0);
    b.Spaltenanzahl = 20;
    b.PDV->AddPunktDefekt(5, 5);
    b.Punktdefekte = 1;
    // a as result: cleared first, so it acts as an empty first list.
    ASSERT_EQ(SummeBlemishPixel(&a, &b, &a), 1);
    EXPECT_EQ(ModelOf(a).points, (std::set<Pixel>{{5, 5}}));
}

TEST(DefectListOperations, CopyAndSortKeepRecordsAndOrderClustersByArea)
{
    CBlemishPixel1 source;
    source.Zeilenanzahl = 30;
    source.Spaltenanzahl = 40;
    source.PDV->AddPunktDefekt(9, 1);
    source.PDV->AddPunktDefekt(2, 7);
    source.SDV->AddSpaltenDefekt(8, 5, 9);
    source.SDV->AddSpaltenDefekt(3, 20, 22);
    const unsigned char mask[] = {1, 0, 0, 1};
    source.CDV->AddClusterDefekt(1, 1, 2, 2, mask, 2);  // area 4
    source.CDV->AddClusterDefekt(5, 5, 3, 4);           // area 12
    source.CDV->AddClusterDefekt(9, 9, 2, 3);           // area 6
    source.Punktdefekte = 2;
    source.Spaltendefekte = 2;
    source.Clusterdefekte = 3;
    CBlemishPixel1 copy;
    ASSERT_EQ(CopyBlemishPixel(&source, &copy), 1);
    ASSERT_EQ(SortiereBlemishPixel(&copy), 1);
    EXPECT_EQ(copy.Zeilenanzahl, 30);
    EXPECT_EQ(copy.PDV->V[0].znr, 2);
    EXPECT_EQ(copy.PDV->V[1].znr, 9);
    EXPECT_EQ(ColumnsOf(copy), (std::vector<Segment>{{3, 20, 22}, {8, 5, 9}}));
    ASSERT_EQ(copy.Clusterdefekte, 3);
    EXPECT_EQ(copy.CDV->V[0].Area(), 12);
    EXPECT_EQ(copy.CDV->V[1].Area(), 6);
    EXPECT_EQ(copy.CDV->V[2].Area(), 4);
    EXPECT_EQ(copy.CDV->V[2].mask[3], 1);
    EXPECT_EQ(copy.CDV->V[2].mask[1], 0);
    EXPECT_EQ(source.PDV->V[0].znr, 9);  // the source is not sorted
}

TEST(DefectListOperations, ColumnWindowsClipToTheWindowsRows)
{
    CBlemishPixel2 list;
    list.SDV->AddSpaltenDefekt(12, 0, 99);
    list.SDV->AddSpaltenDefekt(12, 60, 65);
    list.SDV->AddSpaltenDefekt(15, 50, 60);  // first column + columns: outside
    list.SDV->AddSpaltenDefekt(11, 30, 50);  // ends on the first row
    list.SDV->AddSpaltenDefekt(13, 70, 90);  // below the window
    list.Spaltendefekte = 5;
    EXPECT_EQ(GetSpaBlemishAnz(10, 50, 5, 20, &list), 3);
    unsigned short column[4] = {}, first[4] = {}, length[4] = {};
    ASSERT_EQ(GetSpaBlemish(10, 50, 5, 20, &list, 4, column, first, length), 3);
    const std::vector<std::tuple<int, int, int>> expected = {{12, 50, 20}, {12, 60, 6}, {11, 50, 1}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::make_tuple(int(column[i]), int(first[i]), int(length[i])), expected[i]) << i;
    EXPECT_EQ(GetSpaBlemish(10, 50, 5, 20, &list, 0, column, first, length), 0);

    CBlemishPixel2 target;
    target.PDV->AddPunktDefekt(1, 1);
    target.Punktdefekte = 1;
    EXPECT_EQ(SetSpaBlemish(2, column, first, length, &target), 2);
    EXPECT_EQ(SetSpaBlemish(2, column, first, length, &target), 4);
    EXPECT_EQ(ColumnsOf(target), (std::vector<Segment>{{12, 50, 69}, {12, 60, 65}, {12, 50, 69}, {12, 60, 65}}));

    CBlemishPixel2 source;
    source.SDV->AddSpaltenDefekt(3, 1, 2);
    source.SDV->AddSpaltenDefekt(7, 4, 8);
    source.DSDV->AddSpaltenDefekt(40, 5, 9);
    source.Spaltendefekte = 2;
    source.DoppelSpaltendefekte = 1;
    EXPECT_EQ(SetSpaBlemish2(&source, &target), 4);
    EXPECT_EQ(ColumnsOf(target), (std::vector<Segment>{{3, 1, 2}, {7, 4, 8}, {40, 5, 9}, {41, 5, 9}}));
    EXPECT_EQ(target.Punktdefekte, 0);
    EXPECT_EQ(target.DoppelSpaltendefekte, 0);
}

} // namespace
