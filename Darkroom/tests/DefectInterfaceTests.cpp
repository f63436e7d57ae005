// The interface's defect searches and the correction with border stripes:
// the default cluster search finds injected defects of every kind and the
// standard correction restores exactly them; a stop through the interface's
// monitor ends the monitored searches with code 5; the blinker loop brings
// the blinkers of an image down and always ends; the border correction
// leaves the correction offsets as they were.
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "DefectScenes.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using darkroom_test::DefectScene;
using darkroom_test::Plane;
using Point = std::pair<int, int>;

struct Fixture
{
    std::unique_ptr<HalmoInterpolationsInterface> owner{CreateHalmoInterpolationsInterface(16383)};
    HalmoInterpolationsInterface1& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
};

TEST(DefectInterface, DefaultSearchAndTheStandardCorrectionRestoreOnlyTheDefects)
{
    const int rows = 128, columns = 192, noise = 6;
    const Plane clean = DefectScene(rows, columns, 31, noise);
    Plane image(clean);
    std::vector<bool> injected(static_cast<std::size_t>(rows * columns), false);
    auto set = [&](int r, int c, int value) {
        image.at(r, c) = static_cast<unsigned short>(value);
        injected[static_cast<std::size_t>(r * columns + c)] = true;
    };
    for (const Point& p : std::vector<Point>{{40, 60}, {2, 100}, {125, 30}, {70, 3}, {64, 188}})
        set(p.first, p.second, p.second % 2 ? 0 : 16383);
    for (int r = 5; r <= 90; ++r)
        set(r, 16, 4000);  // a column within 20 pixels of the left edge
    for (int r = 20; r <= 110; ++r) {
        set(r, 150, 16383);  // a double column
        set(r, 151, 0);
    }
    for (int r = 100; r < 105; ++r)
        for (int c = 80; c < 85; ++c)
            set(r, c, 15000);  // a cluster
    Fixture f;
    CBlemishPixel2 list;
    ASSERT_EQ(f.hi.BlemishClusterSuchen(-1, image.view(), &list), 0);
    EXPECT_EQ(list.Punktdefekte, 5);
    EXPECT_EQ(list.Spaltendefekte, 1);
    EXPECT_EQ(list.DoppelSpaltendefekte, 1);
    EXPECT_EQ(list.Clusterdefekte, 1);
    EXPECT_EQ(list.Zeilendefekte, 0);
    ASSERT_EQ(f.hi.BlemishKorrektur(509, image.view(), &list), 0);
    darkroom_test::ExpectRestoredOnly(
        image, clean, [&](int r, int c) { return injected[static_cast<std::size_t>(r * columns + c)]; }, 5 * noise);
    const char* steps[] = {"Start", "Kernbereich", "Linker Rand", "Rechter Rand", "Oberer Rand", "Unterer Rand"};
    ASSERT_EQ(f.hi.SchrittTabelle->Count, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(f.hi.SchrittTabelle->Labels[i], steps[i]);
}

TEST(DefectInterface, BorderStripesLeaveTheCorrectionOffsetsAsTheyWere)
{
    Fixture f;
    int ints[4] = {3, 5, 0, 0};
    double doubles[1] = {0.0};
    ASSERT_GE(f.hi.SetParameter(503, ints, doubles), 0);
    Plane image = DefectScene(64, 80, 2, 3);
    // A point at list position (23, 45) is image pixel (20, 40).
    const unsigned short good = image.at(20, 40);
    image.at(20, 40) = 16383;
    CBlemishPixel2 list;
    list.PDV->AddPunktDefekt(23, 45);
    list.Punktdefekte = 1;
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(f.hi.BlemishKorrekturRand(side, 509, image.view(), &list), 0);
    int back[4] = {};
    f.hi.GetParameter(503, back, doubles);
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(back[1], 5);
    // The left stripe (20 columns wide) does not reach column 40; the top
    // stripe holds row 20 only as its margin. The core pass does.
    EXPECT_EQ(image.at(20, 40), 16383);
    ASSERT_EQ(f.hi.BlemishKorrektur(-1, image.view(), &list), 0);
    EXPECT_NEAR(image.at(20, 40), good, 20);
}

// An interface whose chosen border stripes fail, each with its own code
// (8 + side), and which records the order the stripes run in.
class FailingStripes : public HalmoInterpolationsInterface1
{
public:
    explicit FailingStripes(std::set<int> failing) : failing_(std::move(failing)) {}
    int BlemishKorrekturRand(int side, int id, CI2Matrix* image, CBlemishPixel2* list) override
    {
        sides.push_back(side);
        if (failing_.count(side) != 0)
            return 8 + side;
        return HalmoInterpolationsInterface1::BlemishKorrekturRand(side, id, image, list);
    }
    std::vector<int> sides;

private:
    std::set<int> failing_;
};

TEST(DefectInterface, TheFirstFailingStripeGivesTheResultAndTheOthersStillRun)
{
    const struct
    {
        std::set<int> failing;
        int result;
    } cases[] = {{{}, 0}, {{0}, 8}, {{2}, 10}, {{1, 2}, 9}, {{3, 2}, 11}};
    for (const auto& c : cases) {
        FailingStripes interface(c.failing);
        Plane image = DefectScene(64, 80, 2, 3);
        CBlemishPixel2 list;
        list.PDV->AddPunktDefekt(30, 40);
        list.Punktdefekte = 1;
        EXPECT_EQ(interface.BlemishKorrektur(509, image.view(), &list), c.result) << c.result;
        EXPECT_EQ(interface.sides, (std::vector<int>{0, 1, 3, 2}));
        EXPECT_EQ(interface.SchrittTabelle->Count, 6);
    }
}

int StopNow(int, int)
{
    return 1;
}

TEST(DefectInterface, MonitoredClusterSearchesStopWithCodeFive)
{
    Plane image = DefectScene(100, 200, 4, 4);
    for (int id : {9, 10, 11}) {
        Fixture f;
        void* callback[1] = {reinterpret_cast<void*>(&StopNow)};
        ASSERT_GE(f.hi.SetParameter(1002, callback), 0);
        f.hi.Ueberwachung.CallbackInterval = 1;
        CBlemishPixel2 list;
        EXPECT_EQ(f.hi.BlemishClusterSuchen(id, image.view(), &list), 5) << id;
        EXPECT_EQ(f.hi.GetMaxSendCountBlemish(id, image.view(), &list), id == 9 ? 4 : 14) << id;
    }
}

// The combined search with the cluster switch on lists what the cluster
// search lists and reports its whole total; with it off it only sizes and
// empties the list; a stop through the monitor becomes its result.
TEST(DefectInterface, CombinedSearchRunsTheClusterSearchOnItsSwitch)
{
    Plane image = DefectScene(64, 96, 9, 4);
    image.at(30, 40) = 16383;
    Fixture f;
    CBlemishPixel2 list;
    ASSERT_EQ(f.hi.BlemishSuchen(10, image.view(), &list), 0);
    EXPECT_EQ(darkroom_test::ListedPoints(list), (std::set<Point>{{30, 40}}));
    EXPECT_EQ(f.hi.Ueberwachung.UnitsDone, f.hi.Ueberwachung.UnitsTotal);
    EXPECT_STREQ(f.hi.SchrittTabelle->Labels[1], "BlemishClusterSuchen : 64 96 0 0");

    int ints[5] = {};
    double doubles[11] = {};
    ASSERT_GE(f.hi.GetParameter(1, ints, doubles), 0);
    ints[3] = 0;
    ASSERT_GE(f.hi.SetParameter(1, ints, doubles), 0);
    list.Zeilenanzahl = list.Spaltenanzahl = 5;
    ASSERT_EQ(f.hi.BlemishSuchen(10, image.view(), &list), 0);
    EXPECT_EQ(list.Punktdefekte, 0);
    EXPECT_EQ(list.Zeilenanzahl, 64);
    EXPECT_EQ(list.Spaltenanzahl, 96);
    ASSERT_EQ(f.hi.SchrittTabelle->Count, 2);
    EXPECT_EQ(std::strncmp(f.hi.SchrittTabelle->Labels[1], "BlemishSuchen : 64 96 1 ", 24), 0);

    ints[3] = 1;
    ASSERT_GE(f.hi.SetParameter(1, ints, doubles), 0);
    void* callback[1] = {reinterpret_cast<void*>(&StopNow)};
    ASSERT_GE(f.hi.SetParameter(1002, callback), 0);
    f.hi.Ueberwachung.CallbackInterval = 1;
    EXPECT_EQ(f.hi.BlemishSuchen(10, image.view(), &list), 5);
}

// Every list form reaches a point search (5: deviation limits, else the
// histogram), as do cluster numbers 3 and 5; the buffer size comes from
// int 0 of the shared search block.
TEST(DefectInterface, PointSearchesTakeTheSharedBlock)
{
    Plane image = DefectScene(64, 96, 9, 4);
    image.at(30, 40) += 3000;
    Fixture f;
    for (int id : {1, 5}) {
        CBlemishPixel plain;
        CBlemishPixel1 withClusters;
        CBlemishPixel2 full;
        ASSERT_EQ(f.hi.BlemishSuchen(id, image.view(), &plain), 0) << id;
        ASSERT_EQ(f.hi.BlemishSuchen(id, image.view(), &withClusters), 0) << id;
        ASSERT_EQ(f.hi.BlemishClusterSuchen(id == 1 ? 3 : 5, image.view(), &full), 0) << id;
        for (const CBlemishPixel* list : {&plain, static_cast<CBlemishPixel*>(&withClusters), static_cast<CBlemishPixel*>(&full)}) {
            ASSERT_EQ(list->Punktdefekte, 1) << id;
            EXPECT_EQ(list->PDV->V[0].znr, 30);
            EXPECT_EQ(list->PDV->V[0].snr, 40);
        }
    }
    int ints[5] = {};
    double doubles[11] = {};
    ASSERT_GE(f.hi.GetParameter(1, ints, doubles), 0);
    ints[0] = 17;
    ASSERT_GE(f.hi.SetParameter(1, ints, doubles), 0);
    CBlemishPixel list;
    ASSERT_EQ(f.hi.BlemishSuchen(5, image.view(), &list), 0);
    EXPECT_EQ(list.Punktdefekte, 0);
    EXPECT_EQ(f.hi.BlemishSuchen(1, nullptr, &list), -1);
}

TEST(DefectInterface, TheBlinkerLoopBringsBlinkersDownAndAlwaysEnds)
{
    const int noise = 4;
    const Plane clean = DefectScene(96, 128, 8, noise);
    Plane image(clean);
    std::set<Point> hot;
    for (int k = 0; k < 25; ++k) {
        const Point p{6 + (k / 5) * 18, 8 + (k % 5) * 24};
        hot.insert(p);
        image.at(p.first, p.second) = 16383;
    }
    Fixture f;
    int ints[25] = {};
    double doubles[3] = {};
    ASSERT_GE(f.hi.GetParameter(251, ints, doubles), 0);
    ints[23] = 10;  // at most ten points left
    ints[24] = 5;   // in at most five passes
    ASSERT_GE(f.hi.SetParameter(251, ints, doubles), 0);

    Plane unreachable(image);
    ASSERT_EQ(f.hi.BlinkerSuchenUndKorrigieren(-1, image.view()), 0);
    darkroom_test::ExpectRestoredOnly(
        image, clean, [&](int r, int c) { return hot.count({r, c}) > 0; }, 5 * noise);
    CBlemishPixel2 left;
    ASSERT_EQ(f.hi.BlinkerSuchen(-1, image.view(), &left), 0);
    EXPECT_EQ(left.Punktdefekte, 0);

    // With offsets that put every listed point outside the image nothing is
    // corrected; the loop still ends after its passes.
    int correction[4] = {1000, 1000, 0, 0};
    double none[1] = {};
    ASSERT_GE(f.hi.SetParameter(503, correction, none), 0);
    ASSERT_EQ(f.hi.BlinkerSuchenUndKorrigieren(262, unreachable.view()), 0);
    for (const Point& p : hot)
        EXPECT_EQ(unreachable.at(p.first, p.second), 16383);
}

TEST(DefectInterface, TheBlinkerPixelFilterRemovesInjectedBlinkers)
{
    const Plane clean = DefectScene(64, 80, 9, 0);
    Plane image(clean);
    const std::set<Point> hot = {{10, 11}, {30, 40}, {52, 67}};
    for (const Point& p : hot)
        image.at(p.first, p.second) = 9000;
    Fixture f;
    int ints[25] = {};
    double doubles[3] = {};
    ASSERT_GE(f.hi.GetParameter(251, ints, doubles), 0);

    // Int 15 chooses the passes: the dark pass alone leaves bright blinkers.
    Plane darkOnly(image);
    ints[15] = 1;
    ASSERT_GE(f.hi.SetParameter(251, ints, doubles), 0);
    ASSERT_EQ(f.hi.BlinkerSuchenUndKorrigieren(260, darkOnly.view()), 0);
    EXPECT_EQ(darkOnly.pixels(), image.pixels());

    Plane inPlace(image);
    ints[15] = 2;
    ASSERT_GE(f.hi.SetParameter(251, ints, doubles), 0);
    ASSERT_EQ(f.hi.BlinkerSuchenUndKorrigieren(260, inPlace.view()), 0);
    darkroom_test::ExpectRestoredOnly(inPlace, clean, [&](int r, int c) { return hot.count({r, c}) > 0; }, 1);
    EXPECT_STREQ(f.hi.SchrittTabelle->Labels[1], "BlinkerSucheUndKorrektur : 64 80 0 0");

    // The median form writes the cleaned inside of the image into the output.
    Plane output(64, 80);
    ASSERT_EQ(f.hi.BlinkerSuchenUndKorrigieren(261, image.view(), output.view()), 0);
    for (const Point& p : hot)
        EXPECT_NEAR(output.at(p.first, p.second), clean.at(p.first, p.second), 1);
    EXPECT_EQ(output.at(0, 0), 0);
    Plane narrow(64, 78);
    EXPECT_EQ(f.hi.BlinkerSuchenUndKorrigieren(261, image.view(), narrow.view()), -1);
}

TEST(DefectInterface, BlinkerSearchesAreChosenById)
{
    Plane image = DefectScene(48, 64, 6, 4);
    image.at(20, 30) = 16383;
    Fixture f;
    CBereich region;
    region.Init(4, 4, 59, 43);
    for (int id : {-1, 252, 253, 254, 256, 257, 258, 259}) {
        CBlemishPixel2 list;
        ASSERT_EQ(f.hi.BlinkerSuchen(id, &region, image.view(), &list), 0) << id;
        EXPECT_EQ(darkroom_test::ListedPoints(list), (std::set<Point>{{20, 30}})) << id;
        EXPECT_STREQ(f.hi.SchrittTabelle->Labels[1], "BlinkerSuche : 40 56 0 0");
    }
    Plane hits(48, 64, 0);
    ASSERT_EQ(f.hi.BlinkerSuchen(1, image.view(), hits.view()), 0);
    EXPECT_EQ(hits.at(20, 30), 1);
}

// Marks above the threshold become the list's points, shifted by the
// offsets; the points the list held go.
TEST(DefectInterface, BlinkerExtractionTurnsMarksIntoPoints)
{
    Plane marks(10, 12, 0);
    marks.at(1, 2) = 3;
    marks.at(4, 11) = 1;
    marks.at(9, 0) = 7;
    marks.at(5, 5) = 2;
    Fixture f;
    CBlemishPixel2 list;
    list.PDV->AddPunktDefekt(0, 0);
    list.Punktdefekte = 1;
    list.Zeilenanzahl = 40;
    ASSERT_EQ(f.hi.BlinkerExtraktion(0, marks.view(), &list, 100, 10), 0);
    EXPECT_EQ(darkroom_test::ListedPoints(list), (std::set<Point>{{11, 102}, {14, 111}, {19, 100}, {15, 105}}));
    ASSERT_EQ(f.hi.BlinkerExtraktion(2, marks.view(), &list, 0, 0), 0);
    EXPECT_EQ(darkroom_test::ListedPoints(list), (std::set<Point>{{1, 2}, {9, 0}}));
    EXPECT_EQ(list.Zeilenanzahl, 40);
}

} // namespace
