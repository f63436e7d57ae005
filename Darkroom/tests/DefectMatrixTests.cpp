// Moving defects between kinds and between a list and an image: thin
// clusters become points, columns, rows and double columns; defects inside
// cluster boxes are absorbed; double columns are clipped to a border; a list
// is painted into a defect image whose short column gaps can be closed.
#include "BlemishFunktionen2.h"
#include "CBlemishPixel.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using darkroom_test::Plane;
using Stretch = std::tuple<int, int, int>;

std::vector<Stretch> Columns(const SpaltenDefektVektor& v)
{
    std::vector<Stretch> out;
    for (int i = 0; i < v.akt_anz; ++i)
        out.push_back({v.V[i].snr, v.V[i].znr_first, v.V[i].znr_last});
    return out;
}

std::vector<Stretch> Doubles(const DoppelSpaltenDefektVektor& v)
{
    std::vector<Stretch> out;
    for (int i = 0; i < v.akt_anz; ++i)
        out.push_back({v.V[i].snr, v.V[i].znr_first, v.V[i].znr_last});
    return out;
}

TEST(DefectMatrix, ThinClustersBecomeTheirKindAndClearTheirMarks)
{
    std::vector<unsigned char> marks(120 * 20, 0);
    auto mark = [&](int r, int c) -> unsigned char& { return marks[static_cast<std::size_t>(r * 20 + c)]; };
    mark(7, 9) = 1;
    for (int r = 100; r <= 104; ++r)
        mark(r, 3) = r != 102;
    ClusterDefektVektor clusters(10);
    clusters.AddClusterDefekt(7, 9, 1, 1);
    clusters.AddClusterDefekt(2, 2, 3, 3);  // stays
    clusters.AddClusterDefekt(100, 3, 5, 1, &mark(100, 3), 20);
    PunktDefektVektor points(10);
    SpaltenDefektVektor columns(10);
    EXPECT_EQ(ClusterAussortierung(&clusters, &points, marks.data(), 20), 1);
    EXPECT_EQ(points.V[0].znr, 7);
    EXPECT_EQ(points.V[0].snr, 9);
    EXPECT_EQ(mark(7, 9), 0);
    // The last cluster took the first one's place and was examined next.
    EXPECT_EQ(ClusterAussortierung(&clusters, &columns, marks.data(), 20), 2);
    EXPECT_EQ(Columns(columns), (std::vector<Stretch>{{3, 100, 101}, {3, 103, 104}}));
    EXPECT_EQ(mark(104, 3), 0);
    ASSERT_EQ(clusters.akt_anz, 1);
    EXPECT_EQ(clusters.V[0].znr_first, 2);

    // Without marks a column cluster is one column defect over its box.
    ClusterDefektVektor plain(10);
    plain.AddClusterDefekt(100, 3, 5, 1);
    plain.AddClusterDefekt(4, 4, 1, 6);
    SpaltenDefektVektor c2(10);
    ZeilenDefektVektor r2(10);
    EXPECT_EQ(ClusterAussortierung(&plain, &c2), 1);
    EXPECT_EQ(ClusterAussortierung(&plain, &r2), 1);
    EXPECT_EQ(Columns(c2), (std::vector<Stretch>{{3, 100, 104}}));
    EXPECT_EQ(r2.V[0].snr_last, 9);
    EXPECT_EQ(plain.akt_anz, 0);
}

TEST(DefectMatrix, CleaningSplitsDefectsAtClusterBoxes)
{
    CBlemishPixel1 list;
    list.Zeilenanzahl = 100;
    list.Spaltenanzahl = 80;
    list.CDV->AddClusterDefekt(10, 4, 11, 3);
    list.CDV->V[0].mask[1] = 0;  // (10, 5) not yet in the mask
    list.CDV->AddClusterDefekt(50, 60, 4, 1);  // one column wide: a column defect
    list.SDV->AddSpaltenDefekt(5, 0, 30);
    list.PDV->AddPunktDefekt(15, 4);  // inside the box: absorbed
    list.Punktdefekte = 1;
    list.Spaltendefekte = 1;
    list.Clusterdefekte = 2;
    ASSERT_EQ(BlemishClusterReinigung(&list), 1);
    EXPECT_EQ(Columns(*list.SDV), (std::vector<Stretch>{{5, 0, 9}, {5, 21, 30}, {60, 50, 53}}));
    EXPECT_EQ(list.Punktdefekte, 0);
    ASSERT_EQ(list.Clusterdefekte, 1);
    EXPECT_EQ(list.CDV->V[0].mask[1], 1);
}

TEST(DefectMatrix, BorderLimitClipsOrRemovesDoubleColumns)
{
    DoppelSpaltenDefektVektor v(10);
    for (const auto& [c, r0, r1] : {Stretch{2, 10, 20}, {40, 0, 50}, {40, 90, 99}, {40, 97, 99}, {76, 10, 20}})
        v.AddSpaltenDefekt(c, r0, r1);
    EXPECT_EQ(RandBegrenzung(&v, 100, 80, 4), 2);
    EXPECT_EQ(Doubles(v), (std::vector<Stretch>{{40, 90, 95}, {40, 4, 50}}));
}

TEST(DefectMatrix, PaintingFollowsKindsBackgroundAndDoubleColumnEnds)
{
    CBlemishPixel2 list;
    list.PDV->AddPunktDefekt(1, 1);
    list.PDV->AddPunktDefekt(-1, 1);  // skipped
    list.SDV->AddSpaltenDefekt(7, 0, 3);
    list.SDV->AddSpaltenDefekt(7, 5, 12);  // reaches past the image: skipped
    list.ZDV->AddZeilenDefekt(9, 0, 2);
    list.CDV->AddClusterDefekt(4, 0, 2, 2);
    list.CDV->V[0].mask[3] = 0;
    list.DSDV->AddSpaltenDefekt(2, 0, 9);      // first and last image row
    list.DSDV->AddSpaltenDefekt(4, 3, 6);      // ends decided by the neighbours
    list.Punktdefekte = 2;
    list.Spaltendefekte = 2;
    list.Zeilendefekte = 1;
    list.Clusterdefekte = 1;
    list.DoppelSpaltendefekte = 2;
    Plane image(10, 8, 9);
    image.at(2, 4) = 5;  // set above the left pixel only
    image.at(7, 4) = 5;
    image.at(7, 5) = 5;  // both set below
    ASSERT_EQ(ErzeugeBlemishMatrix(&list, image.view(), 1, 5, 3, 0x10004, -1), 1);
    EXPECT_EQ(image.at(1, 1), 1);
    EXPECT_EQ(image.at(2, 7), 5);
    EXPECT_EQ(image.at(8, 7), 9);
    EXPECT_EQ(image.at(9, 1), 3);
    EXPECT_EQ(image.at(4, 0), 4);  // low 16 bits
    EXPECT_EQ(image.at(5, 1), 9);  // background -1 leaves it
    EXPECT_EQ(image.at(0, 2), 5);
    EXPECT_EQ(image.at(0, 3), 5);
    EXPECT_EQ(image.at(9, 3), 5);
    EXPECT_EQ(image.at(3, 4), 5);
    EXPECT_EQ(image.at(3, 5), 9);
    EXPECT_EQ(image.at(6, 4), 5);
    EXPECT_EQ(image.at(6, 5), 5);

    Plane cleared(10, 8, 9);
    ASSERT_EQ(ErzeugeBlemishMatrix(static_cast<CBlemishPixel1*>(&list), cleared.view(), 1, 5, 3, 4, 0), 1);
    EXPECT_EQ(cleared.at(5, 1), 0);
    EXPECT_EQ(cleared.at(5, 2), 9);  // no double columns in this form
    EXPECT_EQ(ErzeugeBlemishMatrix(&list, nullptr, 1, 1, 1, 1, 1), -1);
}

TEST(DefectMatrix, ColumnCorrelationClosesShortGapsOnly)
{
    struct Case
    {
        std::vector<int> marked;
        std::vector<int> filled;
        std::vector<int> open;
    };
    const Case cases[] = {
        {{10, 16}, {11, 15}, {9, 17}},
        {{10, 18}, {}, {11, 17}},
        {{95}, {96, 99}, {94}},
        {{3}, {}, {0, 2}},
    };
    for (const Case& c : cases) {
        Plane image(100, 2, 0);
        for (std::size_t i = 0; i < c.marked.size(); ++i)
            image.at(c.marked[i], 1) = static_cast<unsigned short>(10 + i);
        ASSERT_EQ(KorreliereBlemishSpalten(image.view(), 8), 1);
        const unsigned short lower = static_cast<unsigned short>(10 + c.marked.size() - 1);
        for (int r : c.filled)
            EXPECT_EQ(image.at(r, 1), lower) << r;
        for (int r : c.open)
            EXPECT_EQ(image.at(r, 1), 0) << r;
        EXPECT_EQ(image.at(c.marked[0] + 1, 0), 0);
    }
}

TEST(DefectMatrix, ShortDoubleColumnsBecomeClusters)
{
    CBlemishPixel2 list;
    list.DSDV->AddSpaltenDefekt(5, 0, 8);   // 9 rows
    list.DSDV->AddSpaltenDefekt(9, 0, 9);   // 10 rows: stays
    list.DSDV->AddSpaltenDefekt(20, 3, 3);  // 1 row
    EXPECT_EQ(KonvertiereDoppelspaltenToCluster(&list, 10), 0);
    EXPECT_EQ(Doubles(*list.DSDV), (std::vector<Stretch>{{9, 0, 9}}));
    ASSERT_EQ(list.Clusterdefekte, 2);
    EXPECT_EQ(list.CDV->V[0].height, 9);
    EXPECT_EQ(list.CDV->V[0].width, 2);
    EXPECT_EQ(list.CDV->V[1].snr_first, 20);
    EXPECT_EQ(list.DoppelSpaltendefekte, 1);
}

} // namespace
