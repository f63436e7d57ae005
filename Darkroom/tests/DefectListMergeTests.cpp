// Merging two defect lists through a mark image: the merged list holds every
// pixel of either list exactly once, each shape as its own kind; lists of
// other sensor sizes are refused; the column form closes short gaps; the
// merge reports on the list's monitor and stops with it.
#include "AblaufUeberwachung.h"
#include "CBlemishPixel.h"
#include "DefectScenes.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>

namespace {

using Pixel = std::pair<int, int>;

using darkroom_test::Coverage;
using darkroom_test::SyncCounts;

// Two random lists on a 96 x 128 sensor of four cells. Each cell has a
// place for a point, a column, a double column, a row and a block, more
// than the correlation length apart, which each list fills or leaves at
// random; the model is the set of pixels either list names.
struct RandomPair
{
    CBlemishPixel2 a, b;
    std::set<Pixel> model;

    explicit RandomPair(std::uint32_t seed)
    {
        std::mt19937 g(seed);
        auto chance = [&] { return std::uniform_int_distribution<int>(0, 1)(g) == 1; };
        auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
        for (CBlemishPixel2* l : {&a, &b}) {
            l->Zeilenanzahl = 96;
            l->Spaltenanzahl = 128;
        }
        for (int cell = 0; cell < 4; ++cell) {
            const int r0 = 48 * (cell / 2), c0 = 64 * (cell % 2);
            // a's column, so that b's leaves no one-pixel gap next to it (the
            // rebuild bridges such a gap).
            int aFirst = -10, aLast = -10;
            for (CBlemishPixel2* l : {&a, &b}) {
                if (chance()) {
                    l->PDV->AddPunktDefekt(r0 + 3, c0 + 3);
                    model.insert({r0 + 3, c0 + 3});
                }
                if (chance()) {
                    int first, last;
                    do {
                        first = between(r0 + 3, r0 + 30);
                        last = between(first + 1, r0 + 40);
                    } while (first == aLast + 2 || aFirst == last + 2);
                    if (l == &a)
                        aFirst = first, aLast = last;
                    l->SDV->AddSpaltenDefekt(c0 + 14, first, last);
                    for (int r = first; r <= last; ++r)
                        model.insert({r, c0 + 14});
                }
                if (chance()) {
                    const int first = between(r0 + 3, r0 + 30);
                    const int last = between(first + 1, r0 + 40);
                    l->DSDV->AddSpaltenDefekt(c0 + 26, first, last);
                    for (int r = first; r <= last; ++r)
                        model.insert({r, c0 + 26}), model.insert({r, c0 + 27});
                }
                if (chance()) {
                    const int first = between(c0 + 38, c0 + 48);
                    const int last = between(first + 1, c0 + 56);
                    l->ZDV->AddZeilenDefekt(r0 + 3, first, last);
                    for (int c = first; c <= last; ++c)
                        model.insert({r0 + 3, c});
                }
                if (chance()) {
                    const int h = between(3, 5), w = between(3, 5);
                    l->CDV->AddClusterDefekt(r0 + 20, c0 + 40, h, w);
                    for (int r = 0; r < h; ++r)
                        for (int c = 0; c < w; ++c)
                            model.insert({r0 + 20 + r, c0 + 40 + c});
                }
                SyncCounts(*l);
            }
        }
    }
};

TEST(DefectListMerge, EveryPixelOfEitherListIsHeldExactlyOnce)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        RandomPair pair(seed);
        const int bRecords = pair.b.Punktdefekte + pair.b.Spaltendefekte + pair.b.Clusterdefekte;
        ASSERT_EQ(pair.a.AddCBlemishPixel2(&pair.b), 1);
        const std::map<Pixel, int> seen = Coverage(pair.a);
        std::set<Pixel> held;
        for (const auto& [pixel, count] : seen) {
            EXPECT_EQ(count, 1) << pixel.first << "," << pixel.second;
            held.insert(pixel);
        }
        EXPECT_EQ(held, pair.model);
        EXPECT_EQ(pair.a.Zeilenanzahl, 96);
        EXPECT_EQ(pair.a.Spaltenanzahl, 128);
        EXPECT_EQ(pair.b.Punktdefekte + pair.b.Spaltendefekte + pair.b.Clusterdefekte, bRecords);
    }
}

TEST(DefectListMerge, ListsOfOtherSizesAreRefusedUnchanged)
{
    CBlemishPixel2 a, b;
    a.Zeilenanzahl = b.Zeilenanzahl = 100;
    a.Spaltenanzahl = 200;
    b.Spaltenanzahl = 201;
    a.PDV->AddPunktDefekt(1, 2);
    a.Punktdefekte = 1;
    EXPECT_EQ(a.AddCBlemishPixel2(&b), -1);
    EXPECT_EQ(a.AddCBlemishPixel2mitSpaKrl(&b), -1);
    EXPECT_EQ(a.AddCBlemishPixel2(nullptr), -1);
    EXPECT_EQ(a.Punktdefekte, 1);
}

TEST(DefectListMerge, ColumnFormClosesGapsShorterThanTheCorrelationLength)
{
    struct Case
    {
        int lower;
        int columns, points;
    };
    for (const Case c : {Case{15, 1, 0}, Case{18, 0, 2}}) {
        CBlemishPixel2 a, b;
        a.Zeilenanzahl = b.Zeilenanzahl = 40;
        a.Spaltenanzahl = b.Spaltenanzahl = 30;
        a.PDV->AddPunktDefekt(10, 5);
        b.PDV->AddPunktDefekt(c.lower, 5);
        SyncCounts(a);
        SyncCounts(b);
        CBlemishPixel2 plain;
        plain.Zeilenanzahl = 40;
        plain.Spaltenanzahl = 30;
        ASSERT_EQ(a.AddCBlemishPixel2mitSpaKrl(&b), 1);
        EXPECT_EQ(a.Spaltendefekte, c.columns) << c.lower;
        EXPECT_EQ(a.Punktdefekte, c.points) << c.lower;
        if (c.columns) {
            EXPECT_EQ(a.SDV->V[0].znr_first, 10);
            EXPECT_EQ(a.SDV->V[0].znr_last, 15);
        }
    }
}

int StopNow(int, int)
{
    return 1;
}

TEST(DefectListMerge, MergesCountOnTheListsMonitor)
{
    CBlemishPixel2 a, b;
    EXPECT_EQ(a.GetMaxSendCount_Add(3000, 4000), 8400);
    a.Zeilenanzahl = b.Zeilenanzahl = 100;
    a.Spaltenanzahl = b.Spaltenanzahl = 200;
    b.PDV->AddPunktDefekt(50, 50);
    SyncCounts(b);

    AblaufUeberwachung monitor(5);
    a.SetAblaufUeberwachung(&monitor);
    ASSERT_EQ(a.AddCBlemishPixel2(&b), 1);
    EXPECT_EQ(monitor.UnitsDone, a.GetMaxSendCount_Add(100, 200));
    EXPECT_EQ(a.Punktdefekte, 1);

    monitor.CallbackInterval = 1;
    monitor.SetCountMsg(reinterpret_cast<void*>(&StopNow));
    a.Reset();
    EXPECT_EQ(a.monitor, &monitor);
    EXPECT_THROW(a.AddCBlemishPixel2(&b), int);
    a.ResetAblaufUeberwachung();
    EXPECT_EQ(a.AddCBlemishPixel2(&b), 1);
    EXPECT_EQ(a.Punktdefekte, 1);
}

} // namespace
