// The search over a series of images (a straight-line fit per pixel) and
// the interface's series and four-shot searches.
#include "BlemishSuche.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "DefectScenes.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using darkroom_test::Plane;
using Points = std::set<std::pair<int, int>>;

// A series of 4 x 6 images whose pixel (1, 2) takes the given values and
// whose other pixels lie on y = 100 x + 50.
struct Series
{
    Series(std::vector<int> abscissas, std::vector<int> pixel) : x(std::move(abscissas))
    {
        for (std::size_t k = 0; k < x.size(); ++k) {
            planes.emplace_back(4, 6, static_cast<unsigned short>(100 * x[k] + 50));
            planes.back().at(1, 2) = static_cast<unsigned short>(pixel[k]);
        }
        for (auto& p : planes)
            views.push_back(p.view());
    }
    int n() const { return static_cast<int>(x.size()); }
    std::vector<int> x;
    std::vector<Plane> planes;
    std::vector<CI2Matrix*> views;
};

TEST(SeriesSearch, ReportsPixelsThatLeaveTheirLineByMoreThanTheLimit)
{
    struct Case
    {
        const char* name;
        std::vector<int> x, pixel;
        double limitPercent;
        bool reported;
        int percent;
    };
    const Case cases[] = {
        {"on a line", {1, 2, 3}, {300, 500, 700}, 20, false, 0},
        {"a sixth off, default limit", {1, 2, 3}, {100, 200, 400}, 20, false, 16},
        {"a sixth off, lower limit", {1, 2, 3}, {100, 200, 400}, 15, true, 16},
        // Two values always lie on their line, but a 0 counts as 1 there.
        {"a zero measured as 1", {1, 2}, {0, 10}, 20, true, 100},
        {"a zero off its line", {1, 2, 3}, {0, 10, 10}, 20, true, 66},
        {"no line through one abscissa", {2, 2, 2}, {100, 900, 5}, 20, false, 0},
    };
    for (const auto& c : cases) {
        Series s(c.x, c.pixel);
        BlemishNLPSuche1 search;
        double doubles[10] = {};
        doubles[6] = c.limitPercent;
        ASSERT_GE(search.SetParameter(nullptr, doubles), 0) << c.name;
        CBlemishPixel2 list;
        list.PDV->AddPunktDefekt(0, 0);
        ASSERT_EQ(search.Suchen(s.n(), s.views.data(), s.x.data(), &list), 1) << c.name;
        EXPECT_EQ(darkroom_test::ListedPoints(list), (c.reported ? Points{{1, 2}} : Points{})) << c.name;
        EXPECT_EQ(list.Zeilenanzahl, 4);
        EXPECT_EQ(list.Spaltenanzahl, 6);

        Plane percent(4, 6, 7);
        ASSERT_EQ(search.Klassifizieren(s.n(), s.views.data(), s.x.data(), percent.view()), 1) << c.name;
        EXPECT_EQ(percent.at(1, 2), c.percent) << c.name;
        EXPECT_EQ(percent.at(3, 5), 0) << c.name;
    }
}

TEST(SeriesSearch, FindsPointsInRasterOrderAndRefusesBadSeries)
{
    Series s({1, 2, 3, 4}, {100, 200, 300, 400});
    for (auto& p : s.planes) {
        p.at(3, 0) = 5;
        p.at(0, 5) = 9000;
    }
    s.planes[2].at(2, 2) = 60000;
    BlemishNLPSuche1 search;
    CBlemishPixel2 list;
    ASSERT_EQ(search.Suchen(s.n(), s.views.data(), s.x.data(), &list), 1);
    ASSERT_EQ(list.Punktdefekte, 1);
    EXPECT_EQ((*list.PDV)[0]->znr, 2);
    EXPECT_EQ((*list.PDV)[0]->snr, 2);

    // More than ten images, or one of another size, are refused untouched.
    std::vector<Plane> many(11, Plane(4, 6, 100));
    std::vector<CI2Matrix*> views;
    std::vector<int> x;
    for (int k = 0; k < 11; ++k) {
        views.push_back(many[k].view());
        x.push_back(k);
    }
    EXPECT_EQ(search.Suchen(11, views.data(), x.data(), &list), -1);
    Plane wide(4, 8, 100);
    views[1] = wide.view();
    EXPECT_EQ(search.Suchen(3, views.data(), x.data(), &list), -1);
    EXPECT_EQ(list.Punktdefekte, 1);
    Plane output(4, 6);
    EXPECT_EQ(search.Klassifizieren(3, views.data(), x.data(), output.view()), -1);

    // Abscissas whose squares overflow 32 bits still give their line.
    Series large({100000, 200000, 300000}, {100, 200, 400});
    ASSERT_EQ(search.Suchen(large.n(), large.views.data(), large.x.data(), &list), 1);
    Plane percent(4, 6);
    ASSERT_EQ(search.Klassifizieren(large.n(), large.views.data(), large.x.data(), percent.view()), 1);
    EXPECT_EQ(percent.at(1, 2), 16);
}

struct Fixture
{
    std::unique_ptr<HalmoInterpolationsInterface> owner{CreateHalmoInterpolationsInterface(16383)};
    HalmoInterpolationsInterface1& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
};

TEST(SeriesSearch, InterfaceRunsTheSeriesAndFourShotSearches)
{
    Fixture f;
    Series s({1, 2, 3}, {100, 200, 400});
    double doubles[11] = {};
    int ints[5] = {};
    ASSERT_GE(f.hi.GetParameter(10, ints, doubles), 0);
    doubles[6] = 15;
    ASSERT_GE(f.hi.SetParameter(10, ints, doubles), 0);
    CBlemishPixel2 list;
    ASSERT_EQ(f.hi.BlemishNLPSuchen(0, s.n(), s.views.data(), s.x.data(), &list), 0);
    EXPECT_EQ(darkroom_test::ListedPoints(list), (Points{{1, 2}}));
    EXPECT_EQ(f.hi.BlemishNLPSuchen(0, 11, s.views.data(), s.x.data(), &list), -1);

    Plane red(16, 20, 1000), green(16, 20, 1000), blue(16, 20, 1000);
    for (int r : {6, 7})
        for (int c : {8, 9})
            green.at(r, c) = 4000;
    CBlemishPixel2 found;
    ASSERT_EQ(f.hi.BlinkerSuchen4Shot(252, red.view(), green.view(), blue.view(), &found), 0);
    EXPECT_EQ(darkroom_test::ListedPoints(found), (Points{{6, 8}}));
    EXPECT_STREQ(f.hi.SchrittTabelle->Labels[1], "BlinkerSuche : 16 20 0 0");

    // The mark form adds int 20 of the blinker block at the blinker.
    int blinker[25] = {};
    double blinkerDoubles[3] = {};
    ASSERT_GE(f.hi.GetParameter(251, blinker, blinkerDoubles), 0);
    blinker[20] = 3;
    ASSERT_GE(f.hi.SetParameter(251, blinker, blinkerDoubles), 0);
    Plane marks(16, 20);
    ASSERT_EQ(f.hi.BlinkerSuchen4Shot(252, red.view(), green.view(), blue.view(), marks.view()), 0);
    EXPECT_EQ(marks.at(6, 8), 3);
    EXPECT_EQ(std::count(marks.pixels().begin(), marks.pixels().end(), 0), 16 * 20 - 1);
    CBereich region;
    region.Init(4, 2, 15, 11);
    ASSERT_EQ(f.hi.BlinkerSuchen4Shot(252, &region, red.view(), green.view(), blue.view(), &found), 0);
    EXPECT_EQ(darkroom_test::ListedPoints(found), (Points{{4, 4}}));
    Plane small(4, 4);
    EXPECT_EQ(f.hi.BlinkerSuchen4Shot(252, red.view(), green.view(), blue.view(), small.view()), -1);
}

} // namespace
