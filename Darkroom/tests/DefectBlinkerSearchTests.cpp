// The low-pass deviation blinker searches (over a region, in strips, and
// over the whole image) and the contrast searches A001 and A002: isolated
// hot and dead pixels are listed at sensor coordinates, pixels whose
// same-colour neighbours deviate too and the region's edges are not, and
// strips find exactly what one pass finds.
#include "BlemishBlinkerSuche.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "DefectScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using darkroom_test::DefectScene;
using darkroom_test::Plane;
using Point = std::pair<int, int>;

const auto Points = darkroom_test::ListedPoints;

CBereich Region(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    CBereich b;
    b.Init(firstColumn, firstRow, lastColumn, lastRow);
    return b;
}

// Every search as one call: region, image, list.
struct Search
{
    const char* name;
    std::function<int(CBereich*, CI2Matrix*, CBlemishPixel2*)> run;
};

template <typename S>
Search RegionSearch(const char* name)
{
    auto search = std::make_shared<S>(16383);
    return {name, [search](CBereich* r, CI2Matrix* i, CBlemishPixel2* l) { return search->Suchen(r, i, l); }};
}

// The whole-image forms, run on the region's cut-out and shifted back.
template <typename S>
Search WholeImageSearch(const char* name)
{
    auto search = std::make_shared<S>(16383);
    return {name, [search](CBereich* r, CI2Matrix* image, CBlemishPixel2* l) {
                const int rows = r->LastRow - r->FirstRow + 1, columns = r->LastColumn - r->FirstColumn + 1;
                Plane cut(rows, columns);
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < columns; ++x)
                        cut.at(y, x) = image->Pixels[(r->FirstRow + y) * image->Columns + r->FirstColumn + x];
                const int result = search->Suchen(cut.view(), l);
                for (int i = 0; i < l->Punktdefekte; ++i) {
                    l->PDV->V[i].znr += r->FirstRow;
                    l->PDV->V[i].snr += r->FirstColumn;
                }
                return result;
            }};
}

std::vector<Search> DeviationSearches()
{
    return {RegionSearch<BlemishBlinkerSuche001>("001"), RegionSearch<BlemishBlinkerSuche002>("002"),
            RegionSearch<BlemishBlinkerSuche003>("003"), RegionSearch<BlemishBlinkerSuche005>("005"),
            WholeImageSearch<BlemishBlinkerSuche1>("1"),  WholeImageSearch<BlemishBlinkerSuche2>("2"),
            WholeImageSearch<BlemishBlinkerSuche3>("3")};
}

TEST(DeviationBlinkerSearch, ListsIsolatedHotAndDeadPixelsOfTheRegion)
{
    Plane image = DefectScene(80, 96, 12, 4);
    // Inside the region 10..69 x 8..87: listed; on its two outer rows or
    // columns, as an adjacent pair, or outside it: not.
    const std::set<Point> listed = {{30, 30}, {40, 60}, {12, 50}, {67, 20}, {50, 10}, {20, 85}};
    for (const Point& p : listed)
        image.at(p.first, p.second) = p.second % 20 == 0 ? 0 : 16383;
    for (const Point& p : std::vector<Point>{{11, 40}, {68, 70}, {45, 9}, {25, 86}, {60, 40}, {60, 41}, {5, 5}})
        image.at(p.first, p.second) = 16383;
    CBereich region = Region(10, 8, 69, 87);
    for (const Search& s : DeviationSearches()) {
        CBlemishPixel2 list;
        list.PDV->AddPunktDefekt(1, 1);
        list.Punktdefekte = 1;
        ASSERT_EQ(s.run(&region, image.view(), &list), 0) << s.name;
        EXPECT_EQ(Points(list), listed) << s.name;
    }
}

// A pixel at zero always counts as dark; two bright pixels next to each
// other in one colour see each other: only the graded search with a ring
// limit of 1 takes them.
TEST(DeviationBlinkerSearch, NeighbourRulesAndTheGradedLimits)
{
    Plane image = DefectScene(48, 64, 2, 4);
    image.at(20, 20) = image.at(20, 22) = 16383;
    CBereich region = Region(0, 0, 47, 63);
    int ints[25] = {1, 300, -300, 500, -300, 250, 0, 0, 0};
    for (const Search& s : DeviationSearches()) {
        CBlemishPixel2 list;
        s.run(&region, image.view(), &list);
        EXPECT_EQ(Points(list), std::set<Point>{}) << s.name;
    }
    BlemishBlinkerSuche005 graded(16383);
    for (const auto& [ring, sum, expected] :
         {std::tuple<int, int, std::set<Point>>{1, 0, {}}, {0, 1, {}}, {1, 1, {{20, 20}, {20, 22}}}}) {
        ints[6] = sum;
        ints[8] = ring;
        ASSERT_EQ(graded.SetParameter(ints, nullptr), 1);
        CBlemishPixel2 list;
        graded.Suchen(&region, image.view(), &list);
        EXPECT_EQ(Points(list), expected) << ring << " " << sum;
    }
}

// A region taller than one strip: hand-on ranges meet without gap or
// overlap, so strips list exactly what one pass lists, once each, after the
// points the list held.
TEST(DeviationBlinkerSearch, StripsFindExactlyWhatOnePassFinds)
{
    Plane image = DefectScene(128, 64, 5, 4);
    std::set<Point> hot;
    for (int r = 2; r <= 125; ++r) {
        hot.insert({r, 4 + (r * 14) % 56});
        image.at(r, 4 + (r * 14) % 56) = 16383;
    }
    CBereich region = Region(0, 0, 127, 63);
    BlemishBlinkerSuche003 search(16383);
    CBlemishPixel2 once;
    ASSERT_EQ(search.Suchen(&region, image.view(), &once), 0);
    EXPECT_EQ(Points(once), hot);
    for (int height : {10, 21, 40}) {
        search.StripPixels = 64 * height;
        CBlemishPixel2 strips;
        strips.PDV->AddPunktDefekt(0, 0);
        strips.Punktdefekte = 1;
        ASSERT_EQ(search.Suchen(&region, image.view(), &strips), 0);
        std::set<Point> expected = hot;
        expected.insert({0, 0});
        EXPECT_EQ(Points(strips), expected) << height;
    }
}

TEST(DeviationBlinkerSearch, MarkingWritesThousandTimesTheMarkInside)
{
    Plane image = DefectScene(40, 48, 3, 4);
    image.at(20, 20) = 16383;
    CBereich region = Region(4, 4, 35, 43);
    Plane out(32, 40, 7);
    BlemishBlinkerSuche001 search(16383);
    ASSERT_EQ(search.Markieren(&region, image.view(), out.view()), 0);
    EXPECT_EQ(out.at(16, 16), 2000);  // the hot pixel
    EXPECT_EQ(out.at(16, 18), 1000);  // a same-colour neighbour its low-pass pulled down
    EXPECT_EQ(out.at(10, 10), 0);
    EXPECT_EQ(out.at(1, 10), 7);
    Plane wrong(32, 41);
    EXPECT_EQ(search.Markieren(&region, image.view(), wrong.view()), -1);

    BlemishBlinkerSuche1 whole(16383);
    Plane all(40, 48, 7);
    ASSERT_EQ(whole.Markieren(image.view(), all.view()), 0);
    EXPECT_EQ(all.at(20, 20), 2000);
    EXPECT_EQ(all.at(39, 20), 7);
}

TEST(ContrastBlinkerSearch, IsolatedStrongPixelsAreListed)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<Point, int>> set;
        std::set<Point> listed;
    };
    const Case cases[] = {
        {"single", {{{20, 20}, 16383}}, {{20, 20}}},
        {"one brighter same-colour neighbour", {{{20, 20}, 9000}, {{20, 22}, 16383}}, {{20, 22}}},
        {"adjacent pair", {{{20, 20}, 16383}, {{20, 21}, 16383}}, {}},
        {"last four columns", {{{20, 60}, 16383}}, {}},
    };
    Plane base = DefectScene(48, 64, 6, 4);
    for (const Case& c : cases)
        for (bool tolerant : {false, true}) {
            Plane image(base);
            for (const auto& [p, v] : c.set)
                image.at(p.first, p.second) = static_cast<unsigned short>(v);
            std::unique_ptr<BlemishBlinkerSucheA001> search =
                tolerant ? std::make_unique<BlemishBlinkerSucheA002>(16383)
                         : std::make_unique<BlemishBlinkerSucheA001>(16383);
            CBereich region = Region(0, 0, 47, 63);
            CBlemishPixel2 list;
            ASSERT_EQ(search->Suchen(&region, image.view(), &list), 0);
            EXPECT_EQ(Points(list), c.listed) << c.name << " " << tolerant;
        }
    // A sub-region lists sensor coordinates; the tolerant search with a
    // neighbour limit of 2 keeps an adjacent pair.
    Plane image(base);
    image.at(30, 30) = image.at(30, 31) = 16383;
    BlemishBlinkerSucheA002 search(16383);
    int ints[25] = {};
    ints[9] = 100;
    ints[10] = 500;
    ints[11] = 2;
    ints[12] = 1;
    ASSERT_EQ(search.SetParameter(ints, nullptr), 1);
    CBereich region = Region(10, 10, 45, 50);
    CBlemishPixel2 list;
    ASSERT_EQ(search.Suchen(&region, image.view(), &list), 0);
    EXPECT_EQ(Points(list), (std::set<Point>{{30, 30}, {30, 31}}));
    EXPECT_EQ(search.GetZeitTabelle()->Count, 4);
    EXPECT_STREQ(search.GetZeitTabelle()->Labels[2], "Kontrast Filter : 36 41 0 0 ");
    CBereich outside = Region(10, 10, 48, 50);
    EXPECT_EQ(search.Suchen(&outside, image.view(), &list), -1);
}

// Random small images and regions, strips included: every point listed lies
// in the region, and nothing but the box filter's size code is thrown.
TEST(DeviationBlinkerSearch, RandomSmallRegionsListOnlyPointsInside)
{
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> size(1, 64);
    std::uniform_int_distribution<int> value(0, 16383);
    std::vector<Search> searches = DeviationSearches();
    searches.push_back(RegionSearch<BlemishBlinkerSucheA001>("A001"));
    searches.push_back(RegionSearch<BlemishBlinkerSucheA002>("A002"));
    searches.push_back(RegionSearch<BlemishBlinkerSucheB001>("B001"));
    auto strips = std::make_shared<BlemishBlinkerSuche005>(16383);
    strips->StripPixels = 64;
    searches.push_back({"005 in strips", [strips](CBereich* r, CI2Matrix* i, CBlemishPixel2* l) {
                            return strips->Suchen(r, i, l);
                        }});
    for (int round = 0; round < 30; ++round) {
        const int rows = size(generator), columns = size(generator);
        Plane image(rows, columns);
        for (auto& p : image.pixels())
            p = static_cast<unsigned short>(value(generator) % 4 ? 1000 + value(generator) % 50 : value(generator));
        std::uniform_int_distribution<int> row(0, rows - 1), column(0, columns - 1);
        int r0 = row(generator), r1 = row(generator), c0 = column(generator), c1 = column(generator);
        CBereich region = Region(std::min(r0, r1), std::min(c0, c1), std::max(r0, r1), std::max(c0, c1));
        for (const Search& s : searches) {
            CBlemishPixel2 list;
            try {
                EXPECT_EQ(s.run(&region, image.view(), &list), 0) << s.name;
            } catch (int code) {
                EXPECT_EQ(code, 7) << s.name;
            }
            for (const Point& p : darkroom_test::ListedPoints(list))
                EXPECT_TRUE(p.first >= region.FirstRow && p.first <= region.LastRow &&
                            p.second >= region.FirstColumn && p.second <= region.LastColumn)
                    << s.name << " " << p.first << "," << p.second;
        }
    }
}

} // namespace
