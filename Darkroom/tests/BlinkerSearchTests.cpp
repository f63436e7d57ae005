// The blinker search of every capture: isolated hot and dead pixels are
// listed at sensor coordinates, structure and neighbouring marks are not,
// and the standard correction then restores exactly the listed pixels.
#include "BayerMatrix.h"
#include "BlemishBlinkerSuche.h"
#include "BlemishKorrektur.h"
#include "CBlemishPixel.h"
#include "DefectScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using darkroom_test::Correct509;
using darkroom_test::DefectScene;
using darkroom_test::Plane;
using Point = std::pair<int, int>;


const auto Listed = darkroom_test::ListedPoints;

std::set<Point> Search(Plane& image, const std::vector<Point>& hot, CBereich* region = nullptr)
{
    for (const Point& p : hot)
        image.at(p.first, p.second) = 16383;
    CBereich whole;
    whole.Init(0, 0, image.columns() - 1, image.rows() - 1);
    CBlemishPixel2 list;
    BlemishBlinkerSucheB001 search(16383);
    EXPECT_EQ(search.Suchen(region ? region : &whole, image.view(), &list), 0);
    return Listed(list);
}

TEST(BlinkerSearch, FindsInjectedBlinkersAndTheStandardCorrectionRestoresOnlyThem)
{
    const int rows = 128, columns = 160, noise = 6;
    const Plane clean = DefectScene(rows, columns, 11, noise);
    Plane image(clean);
    // Hot and dead pixels, several within 20 pixels of an edge.
    const std::vector<std::pair<Point, int>> injected = {
        {{40, 40}, 16383}, {{41, 90}, 0},     {{3, 10}, 16383},   {{125, 150}, 0},  {{64, 4}, 9000},
        {{15, 155}, 0},    {{100, 20}, 16383}, {{70, 120}, 5000}, {{110, 140}, 0},   {{2, 80}, 16383}};
    std::set<Point> expected;
    for (const auto& [p, value] : injected) {
        image.at(p.first, p.second) = static_cast<unsigned short>(value);
        expected.insert(p);
    }
    CBereich whole;
    whole.Init(0, 0, columns - 1, rows - 1);
    CBlemishPixel2 list;
    BlemishBlinkerSucheB001 search(16383);
    ASSERT_EQ(search.Suchen(&whole, image.view(), &list), 0);
    EXPECT_EQ(Listed(list), expected);

    ASSERT_TRUE(Correct509(image.view(), &list));
    darkroom_test::ExpectRestoredOnly(
        image, clean, [&](int r, int c) { return expected.count({r, c}) > 0; }, 5 * noise);
}

TEST(BlinkerSearch, NeighbouringMarksStructureAndTheRegionEdgesAreNotListed)
{
    struct Case
    {
        const char* name;
        std::vector<Point> hot;
        std::set<Point> listed;
    };
    const Case cases[] = {
        {"adjacent pair", {{20, 20}, {20, 21}}, {}},
        // Nine marks three apart: the boxes of the centre and edge marks
        // hold more than five, the corners' boxes four.
        {"dense grid",
         {{20, 20}, {20, 23}, {20, 26}, {23, 20}, {23, 23}, {23, 26}, {26, 20}, {26, 23}, {26, 26}},
         {{20, 20}, {20, 26}, {26, 20}, {26, 26}}},
        // The contrast filter needs two same-colour pixels to the left.
        {"region edges", {{1, 30}, {46, 30}, {30, 1}, {30, 3}, {30, 60}, {30, 59}}, {}},
        {"inside", {{2, 30}, {45, 30}, {30, 4}, {30, 58}}, {{2, 30}, {45, 30}, {30, 4}, {30, 58}}},
    };
    for (const Case& c : cases) {
        Plane image = DefectScene(48, 64, 3, 4);
        EXPECT_EQ(Search(image, c.hot), c.listed) << c.name;
    }
}

TEST(BlinkerSearch, ARegionListsSensorCoordinatesAndReplacesTheListsPoints)
{
    Plane image = DefectScene(64, 80, 5, 4);
    image.at(30, 40) = 16383;
    image.at(50, 10) = 16383;  // outside the region
    CBereich region;
    region.Init(20, 10, 59, 49);  // columns 20..59, rows 10..49
    CBlemishPixel2 list;
    list.PDV->AddPunktDefekt(1, 1);
    list.Punktdefekte = 1;
    BlemishBlinkerSucheB001 search(16383);
    ASSERT_EQ(search.Suchen(&region, image.view(), &list), 0);
    EXPECT_EQ(Listed(list), (std::set<Point>{{30, 40}}));
    EXPECT_EQ(list.Zeilenanzahl, 40);
    EXPECT_EQ(list.Spaltenanzahl, 40);

    Plane hits(40, 40, 0);
    ASSERT_EQ(search.Suchen(&region, image.view(), hits.view()), 0);
    ASSERT_EQ(search.Suchen(&region, image.view(), hits.view()), 0);
    EXPECT_EQ(hits.at(20, 20), 2);
    Plane wrong(40, 41, 0);
    EXPECT_THROW(search.Suchen(&region, image.view(), wrong.view()), int);

    CBereich outside;
    outside.Init(0, 0, 80, 63);
    EXPECT_EQ(search.Suchen(&outside, image.view(), &list), -1);
    EXPECT_EQ(Listed(list), (std::set<Point>{{30, 40}}));
}

} // namespace
