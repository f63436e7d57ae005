// The point searches on generated mosaics: recall of injected hot pixels,
// column and row stretches, trimming to the camera buffer, and images too
// small to search.
#include "BlemishSuche.h"
#include "DefectScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <utility>

namespace {

using darkroom_test::DefectScene;
using darkroom_test::Plane;

constexpr int kRows = 192;
constexpr int kColumns = 256;

struct Injected
{
    Plane image;
    std::set<std::pair<int, int>> points;  // (row, column)
};

// Hot pixels at least 6 pixels apart and away from the lines, a column line
// with a gap at column 101 (rows 40..69 and 71..90) and a row line at row
// 150 (columns 30..120).
Injected InjectedScene(std::uint32_t seed)
{
    Injected s{DefectScene(kRows, kColumns, seed, 6), {}};
    for (int r = 40; r <= 90; ++r)
        if (r != 70)
            s.image.at(r, 101) += 400;
    for (int c = 30; c <= 120; ++c)
        s.image.at(150, c) += 400;
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> row(8, kRows - 9), column(8, kColumns - 9);
    while (s.points.size() < 40)
    {
        const int r = row(generator), c = column(generator);
        bool clear = std::abs(c - 101) > 6 && std::abs(r - 150) > 6;
        for (const auto& [pr, pc] : s.points)
            clear = clear && (std::abs(pr - r) > 6 || std::abs(pc - c) > 6);
        if (!clear)
            continue;
        s.points.insert({r, c});
        s.image.at(r, c) += 500 + 20 * static_cast<int>(s.points.size());
    }
    return s;
}

std::set<std::pair<int, int>> Points(const CBlemishPixel& list)
{
    std::set<std::pair<int, int>> out;
    for (int i = 0; i < list.Punktdefekte; ++i)
        out.insert({list.PDV->V[static_cast<std::size_t>(i)].znr, list.PDV->V[static_cast<std::size_t>(i)].snr});
    return out;
}

TEST(DefectPointSearch, FindsInjectedPointsColumnsAndRows)
{
    for (const bool histogram : {true, false})
    {
        SCOPED_TRACE(histogram ? "histogram limits" : "deviation limits");
        std::unique_ptr<BlemishSuche1> search;
        if (histogram)
            search = std::make_unique<BlemishSuche2>(10000);
        else
            search = std::make_unique<BlemishSuche4>(10000);
        for (std::uint32_t seed : {1u, 2u, 3u})
        {
            Injected s = InjectedScene(seed);
            CBlemishPixel list;
            ASSERT_EQ(search->Suchen(s.image.view(), &list), 1);
            EXPECT_EQ(list.Zeilenanzahl, kRows);
            EXPECT_EQ(list.Spaltenanzahl, kColumns);
            const auto found = Points(list);
            int hits = 0;
            for (const auto& p : s.points)
                hits += found.count(p) ? 1 : 0;
            // Recall over every injected hot pixel; false points stay rare.
            EXPECT_GE(hits, 38) << "seed " << seed;
            EXPECT_LE(static_cast<int>(found.size()) - hits, 10) << "seed " << seed;

            std::set<std::pair<int, int>> columnRuns, rowRuns;
            for (int i = 0; i < list.Spaltendefekte; ++i)
            {
                const auto& run = list.SDV->V[static_cast<std::size_t>(i)];
                if (run.snr == 101)
                    columnRuns.insert({run.znr_first, run.znr_last});
            }
            for (int i = 0; i < list.Zeilendefekte; ++i)
            {
                const auto& run = list.ZDV->V[static_cast<std::size_t>(i)];
                if (run.znr == 150)
                    rowRuns.insert({run.snr_first, run.snr_last});
            }
            EXPECT_EQ(columnRuns, (std::set<std::pair<int, int>>{{40, 69}, {71, 90}})) << "seed " << seed;
            EXPECT_EQ(rowRuns, (std::set<std::pair<int, int>>{{30, 120}})) << "seed " << seed;
        }
    }
}

TEST(DefectPointSearch, KeepsTheStrongestWhenTheBufferIsTooSmall)
{
    Plane image = DefectScene(64, 64, 5, 4);
    // Points of rising strength; the three strongest are kept by a buffer of
    // 23 words (16 header words, then points while fewer than 21 are used).
    const std::pair<int, int> places[] = {{10, 10}, {10, 30}, {10, 50}, {30, 10}, {30, 30}, {30, 50}};
    for (int i = 0; i < 6; ++i)
        image.at(places[i].first, places[i].second) += static_cast<unsigned short>(600 + 300 * i);
    BlemishSuche4 search(23);
    CBlemishPixel list;
    ASSERT_EQ(search.Suchen(image.view(), &list), 1);
    EXPECT_EQ(Points(list), (std::set<std::pair<int, int>>{places[3], places[4], places[5]}));
    EXPECT_EQ(list.Spaltendefekte + list.Zeilendefekte, 0);

    BlemishSuche4 roomy(10000);
    ASSERT_EQ(roomy.Suchen(image.view(), &list), 1);
    EXPECT_EQ(Points(list).size(), 6u);
}

TEST(DefectPointSearch, SmallImagesReplaceOnlyPointsColumnsAndRows)
{
    // A 6 x 6 image has no inner pixel, so the limits keep their defaults; a
    // 7 x 7 image has one, whose two equal samples give a scale of 0 and
    // limits at the upper edge of bin 0.
    struct Case
    {
        int size;
        int limit;
    };
    for (const Case c : {Case{6, 200}, Case{7, 0}})
    {
        Plane image(c.size, c.size, 1000);
        image.at(3, 3) = 5000;
        CBlemishPixel1 list;
        list.PDV->AddPunktDefekt(1, 1);
        list.SDV->AddSpaltenDefekt(1, 1, 2);
        list.CDV->AddClusterDefekt(0, 0, 1, 1);
        list.Punktdefekte = list.Spaltendefekte = list.Clusterdefekte = 1;
        BlemishSuche2 search(10000);
        ASSERT_EQ(search.Suchen(image.view(), &list), 1);
        EXPECT_EQ(search.activityLimit, c.limit) << c.size;
        EXPECT_EQ(search.deviationLimit, c.limit) << c.size;
        EXPECT_EQ(list.Punktdefekte + list.Spaltendefekte + list.Zeilendefekte, 0) << c.size;
        EXPECT_EQ(list.Clusterdefekte, 1);
        EXPECT_EQ(list.Zeilenanzahl, c.size);
    }
    BlemishSuche2 search(10000);
    CBlemishPixel list;
    EXPECT_EQ(search.Suchen(nullptr, &list), -1);
}

TEST(DefectPointSearch, FactorsComeFromTheParameterBlock)
{
    Injected s = InjectedScene(4);
    BlemishSuche4 search(10000);
    int ints[5] = {10000};
    double doubles[11] = {1e6, 1e6};
    EXPECT_EQ(search.SetParameter(ints, doubles), 0);
    CBlemishPixel list;
    ASSERT_EQ(search.Suchen(s.image.view(), &list), 1);
    EXPECT_EQ(list.Punktdefekte + list.Spaltendefekte + list.Zeilendefekte, 0);
    double back[11] = {};
    EXPECT_EQ(search.GetParameter(ints, back), 0);
    EXPECT_EQ(back[0], 1e6);
}

} // namespace
