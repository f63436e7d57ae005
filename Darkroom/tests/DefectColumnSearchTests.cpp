// The column searches on generated mosaics: recall of injected column and
// double-column offsets, the radius bound, the extraction that keeps long
// columns widened by the radius, and the interface's column switch.
#include "BlemishSuche.h"
#include "CTimeTable.h"
#include "DefectScenes.h"
#include "HalmoInterpolationsInterface1.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <tuple>

namespace {

using darkroom_test::DefectScene;
using darkroom_test::Plane;
using Stretch = std::tuple<int, int, int>;  // column, first row, last row

constexpr int kRows = 192;
constexpr int kColumns = 256;

// Offsets of +80 on column 60 (rows 20..170), column 151 (rows 50..120) and
// the double column 200/201 (rows 30..160), a hot pixel and a dead row piece
// that the column search must not report.
Plane ColumnScene(std::uint32_t seed)
{
    Plane p = DefectScene(kRows, kColumns, seed, 6);
    auto raise = [&](int column, int first, int last) {
        for (int r = first; r <= last; ++r)
            p.at(r, column) += 80;
    };
    raise(60, 20, 170);
    raise(151, 50, 120);
    raise(200, 30, 160);
    raise(201, 30, 160);
    p.at(90, 100) = 16000;
    for (int c = 110; c < 140; ++c)
        p.at(140, c) = 0;
    return p;
}

std::set<Stretch> Columns(const CBlemishPixel2& list)
{
    std::set<Stretch> out;
    for (int i = 0; i < list.Spaltendefekte; ++i)
    {
        const auto& d = list.SDV->V[static_cast<std::size_t>(i)];
        out.insert({d.snr, d.znr_first, d.znr_last});
    }
    return out;
}

// Whether one listed stretch of `column` covers rows first..last.
bool Covered(const std::set<Stretch>& found, int column, int first, int last)
{
    for (const auto& [c, f, l] : found)
        if (c == column && f <= first && l >= last)
            return true;
    return false;
}

TEST(DefectColumnSearch, FindsInjectedColumnsAndDoubleColumnsOnly)
{
    for (const bool trimmed : {false, true})
    {
        SCOPED_TRACE(trimmed ? "trimmed mean" : "box mean");
        std::unique_ptr<BlemishSpaltenSuche1> search;
        if (trimmed)
            search = std::make_unique<BlemishSpaltenSuche2>(nullptr);
        else
            search = std::make_unique<BlemishSpaltenSuche1>(nullptr);
        for (std::uint32_t seed : {1u, 2u})
        {
            Plane image = ColumnScene(seed);
            CBlemishPixel2 list;
            list.PDV->AddPunktDefekt(1, 1);
            list.Punktdefekte = 1;
            ASSERT_EQ(search->Suchen(image.view(), &list), 0);
            EXPECT_EQ(list.Zeilenanzahl, kRows);
            EXPECT_EQ(list.Spaltenanzahl, kColumns);
            EXPECT_EQ(list.Punktdefekte + list.Zeilendefekte + list.Clusterdefekte, 0) << "seed " << seed;
            const std::set<Stretch> found = Columns(list);
            std::set<Stretch> doubles;
            for (int i = 0; i < list.DoppelSpaltendefekte; ++i)
            {
                const auto& d = list.DSDV->V[static_cast<std::size_t>(i)];
                doubles.insert({d.snr, d.znr_first, d.znr_last});
            }
            EXPECT_TRUE(Covered(found, 60, 20, 170)) << "seed " << seed;
            EXPECT_TRUE(Covered(found, 151, 50, 120)) << "seed " << seed;
            EXPECT_TRUE(Covered(doubles, 200, 30, 160)) << "seed " << seed;
            // Nothing else lies on another column; the plain box mean
            // spreads the hot pixel of column 100 over its window, which the
            // trimmed mean leaves out.
            for (const auto& [c, f, l] : found)
                EXPECT_TRUE(c == 60 || c == 151 || c == 200 || c == 201 || (!trimmed && c == 100))
                    << c << " " << f << " " << l;
            for (const auto& [c, f, l] : doubles)
                EXPECT_EQ(c, 200) << f << " " << l;
        }
    }
}

TEST(DefectColumnSearch, RadiusIsBoundByTheImageHeightForGood)
{
    struct Case
    {
        int rows;
        int radius;
        int after;
    };
    for (const Case c : {Case{40, 10, 6}, Case{64, 0, 1}, Case{20, 10, 1}, Case{192, 10, 10}})
    {
        Plane image = DefectScene(c.rows, 32, 3, 4);
        BlemishSpaltenSuche2 search(nullptr);
        search.radius = c.radius;
        CBlemishPixel2 list;
        ASSERT_EQ(search.Suchen(image.view(), &list), 0) << c.rows;
        EXPECT_EQ(search.radius, c.after) << c.rows;
        int ints[5] = {};
        double doubles[11] = {};
        EXPECT_EQ(search.GetParameter(ints, doubles), 1);
        EXPECT_EQ(ints[1], c.after);
        EXPECT_DOUBLE_EQ(doubles[7], 2.0);
        EXPECT_DOUBLE_EQ(doubles[10], 10.0);
    }
}

// Opens the extraction step on a list of the test's own making.
struct ExtractionProbe : BlemishSpaltenSuche2
{
    ExtractionProbe() : BlemishSpaltenSuche2(nullptr) {}
    using BlemishSpaltenSuche1::foundList;
    using BlemishSpaltenSuche1::SpaltenExtraktion;
};

TEST(DefectColumnSearch, ExtractionKeepsLongStretchesWidenedByTheRadius)
{
    ExtractionProbe probe;  // radius 10: stretches longer than 3 rows stay
    CBlemishPixel2& found = *probe.foundList;
    const Stretch in[] = {{5, 100, 102}, {6, 100, 103}, {7, 4, 40}, {8, 150, 196}, {9, 50, 50}};
    for (const auto& [c, f, l] : in)
    {
        found.SDV->AddSpaltenDefekt(c, f, l);
        found.DSDV->AddSpaltenDefekt(c, f, l);
    }
    found.PDV->AddPunktDefekt(3, 3);
    found.ZDV->AddZeilenDefekt(3, 3, 9);
    found.CDV->AddClusterDefekt(3, 3, 2, 2);
    probe.SpaltenExtraktion(200);
    const std::set<Stretch> kept = {{6, 90, 113}, {7, 0, 50}, {8, 140, 199}};
    EXPECT_EQ(Columns(found), kept);
    std::set<Stretch> doubles;
    for (int i = 0; i < found.DoppelSpaltendefekte; ++i)
    {
        const auto& d = found.DSDV->V[static_cast<std::size_t>(i)];
        doubles.insert({d.snr, d.znr_first, d.znr_last});
    }
    EXPECT_EQ(doubles, kept);
    EXPECT_EQ(found.Punktdefekte + found.Zeilendefekte + found.Clusterdefekte, 0);
    EXPECT_EQ(found.CDV->akt_anz, 0);
}

int StopNow(int, int)
{
    return 1;
}

TEST(DefectColumnSearch, InterfaceRunsItOnItsOwnAndInTheCombinedSearch)
{
    std::unique_ptr<HalmoInterpolationsInterface> owner{CreateHalmoInterpolationsInterface(16383)};
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    Plane image = ColumnScene(5);
    CBlemishPixel2 list;
    ASSERT_EQ(hi.BlemishSpaltenSuchen(272, image.view(), &list), 0);
    EXPECT_TRUE(Covered(Columns(list), 60, 20, 170));
    ASSERT_EQ(hi.SchrittTabelle->Count, 2);
    EXPECT_STREQ(hi.SchrittTabelle->Labels[1], "BlemishSpaltenSuche : 192 256 0 0");

    // Column switch on, cluster switch off: the column search alone fills
    // the list, and the progress total is its count.
    int ints[5] = {};
    double doubles[11] = {};
    ASSERT_GE(hi.GetParameter(1, ints, doubles), 0);
    ints[2] = 1;
    ints[3] = 0;
    ASSERT_GE(hi.SetParameter(1, ints, doubles), 0);
    ASSERT_EQ(hi.BlemishSuchen(10, image.view(), &list), 0);
    EXPECT_TRUE(Covered(Columns(list), 151, 50, 120));
    EXPECT_EQ(hi.GetMaxSendCountBlemish(10, image.view(), &list), hi.SpaltenSuche2->GetMaxSendCount(kRows, kColumns));
    EXPECT_EQ(std::strncmp(hi.SchrittTabelle->Labels[1], "BlemishSpaltenSuchen : 192 256 ", 31), 0);

    // Both switches: the clusters are corrected before the columns are
    // searched, and the column list is merged into the cluster list.
    ints[3] = 1;
    ASSERT_GE(hi.SetParameter(1, ints, doubles), 0);
    Plane both = ColumnScene(5);
    ASSERT_EQ(hi.BlemishSuchen(10, both.view(), &list), 0);
    EXPECT_TRUE(Covered(Columns(list), 60, 20, 170));
    EXPECT_EQ(darkroom_test::ListedPoints(list).count({90, 100}), 1u);
    EXPECT_EQ(hi.Ueberwachung.UnitsDone, hi.Ueberwachung.UnitsTotal);

    void* callback[1] = {reinterpret_cast<void*>(&StopNow)};
    ASSERT_GE(hi.SetParameter(1002, callback), 0);
    hi.Ueberwachung.CallbackInterval = 1;
    Plane stopped = ColumnScene(5);
    EXPECT_EQ(hi.BlemishSpaltenSuchen(273, stopped.view(), &list), 5);
    EXPECT_EQ(hi.BlemishSuchen(10, stopped.view(), &list), 5);
}

} // namespace
