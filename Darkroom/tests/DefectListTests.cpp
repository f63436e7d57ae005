// Defect lists: construction, kind-by-kind unions, sorting, emptying, the
// monitor binding and the progress units of a merge.
#include "CBlemishPixel.h"
#include "DarkroomPending.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Point = std::array<int, 2>;
using Stretch = std::array<int, 3>;

std::vector<Point> PointsOf(CBlemishPixel& list)
{
    std::vector<Point> out;
    for (int i = 0; i < list.Punktdefekte; ++i)
        out.push_back({(*list.PDV)[i]->znr, (*list.PDV)[i]->snr});
    return out;
}

TEST(DefectList, StartsEmptyWithRoomForEachKind)
{
    CBlemishPixel2 list;
    EXPECT_EQ(list.Zeilenanzahl, 0);
    EXPECT_EQ(list.Spaltenanzahl, 0);
    EXPECT_EQ(list.Korrelationslaenge, 8);
    EXPECT_EQ(list.nominalSize, 10000);
    EXPECT_EQ(list.Punktdefekte + list.Spaltendefekte + list.Zeilendefekte + list.Clusterdefekte +
                  list.DoppelSpaltendefekte,
              0);
    EXPECT_EQ(list.PDV->max_anz, 1000);
    EXPECT_EQ(list.SDV->max_anz, 100);
    EXPECT_EQ(list.ZDV->max_anz, 100);
    EXPECT_EQ(list.CDV->max_anz, 100);
    EXPECT_EQ(list.DSDV->max_anz, 100);
    EXPECT_EQ(list.monitor, &list.ownMonitor);
}

TEST(DefectList, UnionsJoinEachKindByPosition)
{
    CBlemishPixel2 list;
    list.Zeilenanzahl = 100;
    list.Spaltenanzahl = 100;
    list.PDV->AddPunktDefekt(0, 1);
    list.Punktdefekte = 1;
    PunktDefektVektor points(2);
    points.AddPunktDefekt(2, 3);
    points.AddPunktDefekt(0, 1);
    EXPECT_EQ(list.AddPunktDefektVektor(&points), 2);
    EXPECT_EQ(PointsOf(list), (std::vector<Point>{{0, 1}, {2, 3}}));
    EXPECT_EQ(points.akt_anz, 2);
    EXPECT_EQ(points[0]->znr, 2);

    list.SDV->AddSpaltenDefekt(4, 0, 9);
    SpaltenDefektVektor columns(1);
    columns.AddSpaltenDefekt(4, 5, 20);
    EXPECT_EQ(list.AddSpaltenDefektVektor(&columns), 1);
    EXPECT_EQ((Stretch{(*list.SDV)[0]->snr, (*list.SDV)[0]->znr_first, (*list.SDV)[0]->znr_last}),
              (Stretch{4, 0, 20}));

    ZeilenDefektVektor rows(1);
    rows.AddZeilenDefekt(7, 3, 4);
    EXPECT_EQ(list.AddZeilenDefektVektor(&rows), 1);
    DoppelSpaltenDefektVektor doubles(1);
    doubles.AddSpaltenDefekt(10, 2, 8);
    EXPECT_EQ(list.AddDoppelSpaltenDefektVektor(&doubles), 1);
    EXPECT_EQ((*list.DSDV)[0]->snr, 10);

    ClusterDefektVektor clusters(2);
    clusters.AddClusterDefekt(20, 20, 2, 2);
    clusters.AddClusterDefekt(21, 21, 2, 2);
    EXPECT_EQ(list.AddClusterDefektVektor(&clusters), 1);
    EXPECT_EQ((*list.CDV)[0]->height, 3);
}

TEST(DefectList, PointsOfOneColumnMeetOnAListWithoutWidth)
{
    // Positions use the list's width; with none, a point's position is its
    // column alone.
    CBlemishPixel list;
    list.PDV->AddPunktDefekt(1, 5);
    PunktDefektVektor points(1);
    points.AddPunktDefekt(9, 5);
    EXPECT_EQ(list.AddPunktDefektVektor(&points), 1);
    EXPECT_EQ(PointsOf(list), (std::vector<Point>{{9, 5}}));
}

TEST(DefectList, WholeListUnionsAddEveryKind)
{
    CBlemishPixel2 list;
    list.Zeilenanzahl = list.Spaltenanzahl = 50;
    CBlemishPixel2 other;
    other.Zeilenanzahl = other.Spaltenanzahl = 50;
    other.PDV->AddPunktDefekt(1, 1);
    other.SDV->AddSpaltenDefekt(2, 0, 3);
    other.ZDV->AddZeilenDefekt(3, 0, 3);
    other.CDV->AddClusterDefekt(10, 10, 2, 2);
    EXPECT_EQ(list.AddCBlemishPixel1(&other), 1);
    EXPECT_EQ(list.Punktdefekte, 1);
    EXPECT_EQ(list.Spaltendefekte, 1);
    EXPECT_EQ(list.Zeilendefekte, 1);
    EXPECT_EQ(list.Clusterdefekte, 1);
}

TEST(DefectList, SortOrdersEveryKind)
{
    CBlemishPixel2 list;
    list.Zeilenanzahl = 20;
    list.Spaltenanzahl = 30;
    list.PDV->AddPunktDefekt(5, 1);
    list.PDV->AddPunktDefekt(0, 9);
    list.SDV->AddSpaltenDefekt(3, 8, 9);
    list.SDV->AddSpaltenDefekt(3, 1, 2);
    list.DSDV->AddSpaltenDefekt(6, 0, 1);
    list.DSDV->AddSpaltenDefekt(2, 5, 6);
    list.CDV->AddClusterDefekt(0, 0, 1, 1);
    list.CDV->AddClusterDefekt(5, 5, 2, 2);
    EXPECT_EQ(list.Sort(), 1);
    EXPECT_EQ(PointsOf(list), (std::vector<Point>{{0, 9}, {5, 1}}));
    EXPECT_EQ((*list.SDV)[0]->znr_first, 1);
    EXPECT_EQ((*list.DSDV)[0]->snr, 2);
    EXPECT_EQ((*list.CDV)[0]->height, 2);
    EXPECT_EQ(list.Punktdefekte, 2);
    EXPECT_EQ(list.DoppelSpaltendefekte, 2);
    EXPECT_EQ(list.Clusterdefekte, 2);
}

TEST(DefectList, ResetEmptiesKindsButKeepsSizeCorrelationAndMonitor)
{
    CBlemishPixel2 list;
    list.Zeilenanzahl = 40;
    list.Spaltenanzahl = 60;
    list.Korrelationslaenge = 12;
    AblaufUeberwachung caller(7);
    list.SetAblaufUeberwachung(&caller);
    list.PDV->AddPunktDefekt(1, 1);
    list.CDV->AddClusterDefekt(1, 1, 1, 1);
    list.DSDV->AddSpaltenDefekt(1, 1, 1);
    list.Punktdefekte = list.Clusterdefekte = list.DoppelSpaltendefekte = 1;
    EXPECT_EQ(list.Reset(), 1);
    EXPECT_EQ(list.Punktdefekte + list.Clusterdefekte + list.DoppelSpaltendefekte, 0);
    EXPECT_EQ(list.PDV->akt_anz + list.CDV->akt_anz + list.DSDV->akt_anz, 0);
    EXPECT_EQ(list.Zeilenanzahl, 40);
    EXPECT_EQ(list.Spaltenanzahl, 60);
    EXPECT_EQ(list.Korrelationslaenge, 12);
    EXPECT_EQ(list.monitor, &caller);
    list.ResetAblaufUeberwachung();
    EXPECT_EQ(list.monitor, &list.ownMonitor);
}

TEST(DefectList, BaseMergeProgressIsPixelsPerUnit)
{
    CBlemishPixel basic;
    EXPECT_EQ(basic.GetMaxSendCount_Add(3000, 4000), 1200);
    basic.pixelsPerSendUnit = 0;
    EXPECT_EQ(basic.GetMaxSendCount_Add(3000, 4000), -1);
}

} // namespace
