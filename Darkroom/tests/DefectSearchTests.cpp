// Cluster searches: injected defects of every kind are found as that kind
// and restored by the standard correction while every other pixel stays as
// it was; marks are sorted into kinds by their neighbours; progress adds up
// to the announced total, and a stop through the monitor leaves cleanly.
#include "AblaufUeberwachung.h"
#include "BlemishClusterSuche.h"
#include "CBlemishPixel.h"
#include "DefectScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

using darkroom_test::Correct509;
using darkroom_test::DefectScene;
using darkroom_test::Plane;

using Point = std::pair<int, int>;
using Stretch = std::tuple<int, int, int>;
using Box = std::tuple<int, int, int, int, std::vector<unsigned char>>;

// The list's records as sets, independent of their order.
struct Found
{
    std::set<Point> points;
    std::set<Stretch> columns, rows, doubles;
    std::set<Box> clusters;

    explicit Found(const CBlemishPixel2& l)
    {
        for (int i = 0; i < l.Punktdefekte; ++i)
            points.insert({l.PDV->V[i].znr, l.PDV->V[i].snr});
        for (int i = 0; i < l.Spaltendefekte; ++i)
            columns.insert({l.SDV->V[i].snr, l.SDV->V[i].znr_first, l.SDV->V[i].znr_last});
        for (int i = 0; i < l.Zeilendefekte; ++i)
            rows.insert({l.ZDV->V[i].znr, l.ZDV->V[i].snr_first, l.ZDV->V[i].snr_last});
        for (int i = 0; i < l.DoppelSpaltendefekte; ++i)
            doubles.insert({l.DSDV->V[i].snr, l.DSDV->V[i].znr_first, l.DSDV->V[i].znr_last});
        for (int i = 0; i < l.Clusterdefekte; ++i) {
            const ClusterDefekt& c = l.CDV->V[i];
            const unsigned char* m = c.mask.get();
            clusters.insert({c.znr_first, c.snr_first, c.height, c.width,
                             std::vector<unsigned char>(m, m + c.height * c.width)});
        }
    }
};

using darkroom_test::Coverage;

struct SearchKind
{
    const char* name;
    std::function<std::unique_ptr<BlemishClusterSuche3>(AblaufUeberwachung*)> make;
};

const SearchKind kSearches[] = {
    {"3", [](AblaufUeberwachung* m) { return std::make_unique<BlemishClusterSuche3>(m); }},
    {"4", [](AblaufUeberwachung* m) { return std::make_unique<BlemishClusterSuche4>(m); }},
    {"5", [](AblaufUeberwachung* m) { return std::make_unique<BlemishClusterSuche5>(m); }},
};

TEST(ClusterSearch, FindsInjectedDefectsAsTheirKindAndTheStandardCorrectionRestoresOnlyThem)
{
    const int rows = 128, columns = 192, noise = 6;
    const Plane clean = DefectScene(rows, columns, 21, noise);
    Plane image(clean);
    std::vector<bool> injected(static_cast<std::size_t>(rows * columns), false);
    auto set = [&](int r, int c, int value) {
        image.at(r, c) = static_cast<unsigned short>(value);
        injected[static_cast<std::size_t>(r * columns + c)] = true;
    };
    // Hot and dead points, several within 20 pixels of an edge, two on it.
    const std::set<Point> points = {{40, 60}, {50, 150}, {3, 90}, {0, 30}, {70, 1}, {124, 80}, {90, 189}, {127, 160}};
    int flip = 0;
    for (const Point& p : points)
        set(p.first, p.second, (flip++ % 2) ? 0 : 16383);
    for (int r = 12; r <= 100; ++r)
        set(r, 15, 3500);  // a column near the left edge
    for (int r = 30; r <= 95; ++r) {
        set(r, 110, 0);  // a double column: one dead, one hot column
        set(r, 111, 16383);
    }
    for (int r = 110; r < 115; ++r)
        for (int c = 40; c < 45; ++c)
            set(r, c, 16000);  // a cluster near the bottom edge

    // Search 5 is left out: its level follows three deviating pixels of a
    // colour in a row and then marks the good pixels behind a wide cluster.
    AblaufUeberwachung monitor(5);
    for (const SearchKind& kind : {kSearches[0], kSearches[1]}) {
        SCOPED_TRACE(kind.name);
        Plane work(image);
        CBlemishPixel2 list;
        list.PDV->AddPunktDefekt(5, 5);  // replaced by the search
        list.Punktdefekte = 1;
        ASSERT_EQ(kind.make(&monitor)->Suchen(work.view(), &list), 1);
        EXPECT_EQ(list.Zeilenanzahl, rows);
        EXPECT_EQ(list.Spaltenanzahl, columns);
        const Found found(list);
        EXPECT_EQ(found.points, points);
        EXPECT_EQ(found.columns, (std::set<Stretch>{{15, 12, 100}}));
        EXPECT_EQ(found.doubles, (std::set<Stretch>{{110, 30, 95}}));
        EXPECT_EQ(found.rows, std::set<Stretch>{});
        EXPECT_EQ(found.clusters, (std::set<Box>{{110, 40, 5, 5, std::vector<unsigned char>(25, 1)}}));

        ASSERT_TRUE(Correct509(work.view(), &list));
        darkroom_test::ExpectRestoredOnly(
            work, clean, [&](int r, int c) { return injected[static_cast<std::size_t>(r * columns + c)]; },
            5 * noise);
    }
}

// Search 4 sorts a mark image by the directions in which each mark has
// marked neighbours (within the list's correlation length, 8).
TEST(ClusterSearch, MarksAreSortedIntoKindsByTheirNeighbours)
{
    struct Case
    {
        const char* name;
        std::vector<Point> marks;
        std::set<Point> points;
        std::set<Stretch> columns, rows, doubles;
        std::set<Box> clusters;
    };
    std::vector<Point> column, gapped, twin, rowRun, edgeColumn, longL;
    for (int r = 10; r <= 20; ++r) {
        column.push_back({r, 30});
        if (r != 15)
            gapped.push_back({r, 30});
        twin.push_back({r, 30});
        twin.push_back({r, 31});
        edgeColumn.push_back({r, 58});
    }
    for (int c = 20; c <= 30; ++c)
        rowRun.push_back({25, c});
    for (int k = 0; k < 20; ++k) {
        longL.push_back({10 + k, 20});
        if (k)
            longL.push_back({10, 20 + k});
    }
    // The pixel below an L's corner has its only neighbours directly up and
    // to the right, as the left half of a double column would; a single
    // such row stays with the cluster.
    const std::vector<unsigned char> l3 = {1, 1, 1, 1, 0, 0, 1, 0, 0};
    // The legs' parts more than seven steps from the corner have nothing in
    // the other leg's direction within reach.
    std::vector<unsigned char> corner(8 * 8, 0);
    for (int k = 0; k < 8; ++k)
        corner[static_cast<std::size_t>(k)] = corner[static_cast<std::size_t>(k * 8)] = 1;
    const Case cases[] = {
        {"single mark", {{20, 20}}, {{20, 20}}, {}, {}, {}, {}},
        {"vertical run", column, {}, {{30, 10, 20}}, {}, {}, {}},
        {"vertical run with a gap", gapped, {}, {{30, 10, 20}}, {}, {}, {}},
        {"horizontal run", rowRun, {}, {}, {{25, 20, 30}}, {}, {}},
        {"two adjacent columns", twin, {}, {}, {}, {{30, 10, 20}}, {}},
        {"L with short legs", {{10, 10}, {11, 10}, {12, 10}, {10, 11}, {10, 12}}, {}, {}, {}, {},
         {{10, 10, 3, 3, l3}}},
        {"L with long legs", longL, {}, {{20, 18, 29}}, {{10, 28, 39}}, {}, {{10, 20, 8, 8, corner}}},
        {"column in the last eight columns", edgeColumn, {}, {}, {}, {},
         {{10, 58, 11, 1, std::vector<unsigned char>(11, 1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plane marks(48, 64, 0);
        for (const Point& p : c.marks)
            marks.at(p.first, p.second) = 1;
        CBlemishPixel2 list;
        BlemishClusterSuche4 search(nullptr);
        ASSERT_EQ(search.Erzeugen(marks.view(), &list), 1);
        const Found found(list);
        EXPECT_EQ(found.points, c.points);
        EXPECT_EQ(found.columns, c.columns);
        EXPECT_EQ(found.rows, c.rows);
        EXPECT_EQ(found.doubles, c.doubles);
        EXPECT_EQ(found.clusters, c.clusters);
    }
}

// Search 3 groups the same marks and turns thin clusters into their kinds.
TEST(ClusterSearch, GroupingTurnsThinClustersIntoTheirKinds)
{
    Plane marks(48, 64, 0);
    marks.at(5, 5) = 1;
    for (int r = 20; r <= 24; ++r)
        if (r != 22)
            marks.at(r, 40) = 1;  // one column cluster, two runs
    marks.at(30, 10) = marks.at(30, 11) = marks.at(31, 10) = marks.at(31, 11) = 1;
    marks.at(40, 50) = marks.at(42, 52) = 1;  // joined within the distance
    CBlemishPixel2 list;
    BlemishClusterSuche3 search(nullptr);
    ASSERT_EQ(search.Erzeugen(marks.view(), &list), 1);
    const Found found(list);
    EXPECT_EQ(found.points, (std::set<Point>{{5, 5}}));
    EXPECT_EQ(found.columns, (std::set<Stretch>{{40, 20, 21}, {40, 23, 24}}));
    EXPECT_EQ(found.doubles, (std::set<Stretch>{{10, 30, 31}}));
    EXPECT_EQ(found.clusters, (std::set<Box>{{40, 50, 3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 1}}}));
}

// Search 1 leaves three pixels at every edge alone and keeps the points,
// columns and rows the list held.
TEST(ClusterSearch, InnerSearchKeepsTheBorderAndAppends)
{
    Plane image = DefectScene(48, 64, 4, 3);
    image.at(20, 30) = 16383;
    image.at(2, 30) = 16383;
    image.at(20, 61) = 0;
    CBlemishPixel1 list;
    list.PDV->AddPunktDefekt(1, 1);
    list.Punktdefekte = 1;
    list.CDV->AddClusterDefekt(1, 1, 2, 2);
    list.Clusterdefekte = 1;
    BlemishClusterSuche1 search;
    ASSERT_EQ(search.Suchen(image.view(), &list), 1);
    ASSERT_EQ(list.Punktdefekte, 2);
    EXPECT_EQ(list.PDV->V[1].znr, 20);
    EXPECT_EQ(list.PDV->V[1].snr, 30);
    EXPECT_EQ(list.Clusterdefekte, 0);

    // Doubled mark fractions let a smaller step pass.
    Plane step = DefectScene(48, 64, 4, 3);
    step.at(20, 30) = static_cast<unsigned short>(step.at(20, 30) * 1.15);
    CBlemishPixel1 a, b;
    ASSERT_EQ(search.Suchen(step.view(), &a), 1);
    EXPECT_EQ(a.Punktdefekte, 1);
    int ints[5] = {};
    double doubles[11] = {0, 0, 20, 40, 20, 40};
    ASSERT_EQ(search.SetParameter(ints, doubles), 1);
    ASSERT_EQ(search.Suchen(step.view(), &b), 1);
    EXPECT_EQ(b.Punktdefekte, 0);
    double back[11] = {};
    search.GetParameter(ints, back);
    EXPECT_DOUBLE_EQ(back[2], 20.0);
    EXPECT_DOUBLE_EQ(back[3], 40.0);
}

TEST(ClusterSearch, ProgressAddsUpToTheAnnouncedTotal)
{
    BlemishClusterSuche3 three(nullptr);
    BlemishClusterSuche4 four(nullptr);
    EXPECT_EQ(three.GetMaxSendCount(3000, 4000), 2400);
    EXPECT_EQ(four.GetMaxSendCount(3000, 4000), 8400);
    // 100 x 200 pixels: two units per pass.
    for (const SearchKind& kind : kSearches) {
        SCOPED_TRACE(kind.name);
        AblaufUeberwachung monitor(5);
        auto search = kind.make(&monitor);
        Plane image = DefectScene(100, 200, 8, 4);
        CBlemishPixel2 list;
        ASSERT_EQ(search->Suchen(image.view(), &list), 1);
        EXPECT_EQ(monitor.UnitsDone, search->GetMaxSendCount(100, 200));
    }
}

int StopNow(int, int)
{
    return 1;
}

TEST(ClusterSearch, AMonitorStopLeavesWithItsCodeAndTheSearchRunsAgain)
{
    for (const SearchKind& kind : kSearches) {
        SCOPED_TRACE(kind.name);
        AblaufUeberwachung monitor(5);
        monitor.CallbackInterval = 1;
        monitor.SetCountMsg(reinterpret_cast<void*>(&StopNow));
        auto search = kind.make(&monitor);
        Plane image = DefectScene(100, 200, 8, 4);
        image.at(50, 50) = 16383;
        CBlemishPixel2 list;
        try {
            search->Suchen(image.view(), &list);
            FAIL() << "no stop";
        } catch (int code) {
            EXPECT_EQ(code, 5);
        }
        monitor.SetCountMsg(nullptr);
        ASSERT_EQ(search->Suchen(image.view(), &list), 1);
        EXPECT_EQ(list.Punktdefekte, 1);
    }
}

TEST(ClusterSearch, ImagesTooNarrowForTwoWindowsAreRefusedWithSix)
{
    for (const auto& [kind, width] : {std::pair<int, int>{0, 19}, {1, 19}, {2, 39}}) {
        AblaufUeberwachung monitor(5);
        auto search = kSearches[kind].make(&monitor);
        Plane image = DefectScene(30, width, 1, 2);
        CBlemishPixel2 list;
        list.PDV->AddPunktDefekt(1, 1);
        list.Punktdefekte = 1;
        EXPECT_THROW(search->Suchen(image.view(), &list), int) << kSearches[kind].name;
        EXPECT_EQ(list.Punktdefekte, 0);
    }
    BlemishClusterSuche5 five(nullptr);
    Plane wide = DefectScene(30, 40, 1, 2);
    CBlemishPixel2 list;
    EXPECT_EQ(five.Suchen(wide.view(), &list), 1);
    EXPECT_EQ(five.Suchen(nullptr, &list), -1);
}

// A dark area: search 5 tests against the floor (fraction x 100 = 10), so
// a step of 9 on a level of 80 (beyond 10 % of it) is not marked; a step of
// 15 is, and pulls the level no harder than a good pixel, so no pixel
// behind it is marked.
TEST(ClusterSearch, SlopeSearchUsesTheFloorInDarkAreasAndDampsItsGain)
{
    for (int bright : {280, 95}) {
        Plane image(20, 80, 80);
        image.at(10, 50) = static_cast<unsigned short>(bright);
        image.at(12, 50) = 89;
        CBlemishPixel2 list;
        BlemishClusterSuche5 search(nullptr);
        ASSERT_EQ(search.Suchen(image.view(), &list), 1);
        EXPECT_EQ(Found(list).points, (std::set<Point>{{10, 50}})) << bright;
        EXPECT_EQ(Coverage(list).size(), 1u) << bright;
    }
}

// A step in brightness across every row: the running mean of search 3
// never follows a marked pixel, so one of the two scans marks each side of
// the step; the level of search 5 follows from the fourth deviating pixel
// on, so only a band around the step is marked.
TEST(ClusterSearch, OnlyTheSlopeSearchFollowsAStepInBrightness)
{
    Plane image(24, 120, 1000);
    for (int r = 0; r < 24; ++r)
        for (int c = 60; c < 120; ++c)
            image.at(r, c) = 1500;
    auto markedInRow = [](const CBlemishPixel2& l, int row) {
        int n = 0;
        for (const auto& [pixel, count] : Coverage(l))
            n += pixel.first == row;
        return n;
    };
    CBlemishPixel2 mean, slope;
    BlemishClusterSuche3 three(nullptr);
    BlemishClusterSuche5 five(nullptr);
    ASSERT_EQ(three.Suchen(image.view(), &mean), 1);
    ASSERT_EQ(five.Suchen(image.view(), &slope), 1);
    EXPECT_GT(markedInRow(mean, 12), 100);
    EXPECT_GT(markedInRow(slope, 12), 0);
    EXPECT_LT(markedInRow(slope, 12), 40);
}

TEST(ClusterSearch, DeviationHistogramCentresOnTheEstimate)
{
    Plane image(4, 40, 1000);
    image.at(1, 39) = 1100;  // the last pixel: no later one sees its pull
    std::vector<int> labels(2000), counts(2000);
    BlemishClusterSuche3 search(nullptr);
    ASSERT_EQ(search.SwlHistgramm(image.view(), 2000, labels.data(), counts.data()), 1);
    EXPECT_EQ(labels[1999], 1999);
    EXPECT_EQ(counts[1100], 1);
    EXPECT_EQ(counts[1000], 4 * 30 - 1);
}

// Random images and mark images of many small sizes: every record lies in
// the image, and a list rebuilt from marks holds every mark.
TEST(ClusterSearch, RandomSmallImagesStayInsideAndLoseNoMark)
{
    std::mt19937 generator(99);
    std::uniform_int_distribution<int> size(1, 64);
    std::uniform_int_distribution<int> value(0, 16383);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int round = 0; round < 40; ++round) {
        const int rows = size(generator), columns = size(generator);
        const int density = round % 2 ? 30 : 3;
        Plane image(rows, columns), marks(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                image.at(r, c) = static_cast<unsigned short>(percent(generator) < density ? value(generator) : 1000);
                marks.at(r, c) = percent(generator) < density;
            }
        SCOPED_TRACE(::testing::Message() << rows << " x " << columns << " at " << density << " %");
        auto inside = [&](const CBlemishPixel2& l) {
            for (const auto& [pixel, count] : Coverage(l))
                EXPECT_TRUE(pixel.first >= 0 && pixel.first < rows && pixel.second >= 0 && pixel.second < columns)
                    << pixel.first << "," << pixel.second;
        };
        for (const SearchKind& kind : kSearches) {
            auto search = kind.make(nullptr);
            CBlemishPixel2 found, rebuilt;
            try {
                search->Suchen(image.view(), &found);
            } catch (int code) {
                EXPECT_EQ(code, 6) << kind.name;
            }
            inside(found);
            ASSERT_EQ(search->Erzeugen(marks.view(), &rebuilt), 1);
            inside(rebuilt);
            const auto held = Coverage(rebuilt);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    if (marks.at(r, c)) {
                        EXPECT_TRUE(held.count({r, c})) << kind.name << " lost " << r << "," << c;
                    }
        }
        CBlemishPixel1 inner;
        BlemishClusterSuche1 one;
        ASSERT_EQ(one.Suchen(image.view(), &inner), 1);
    }
}

} // namespace
