// Cluster defects: boxes with masks, overlap and union, the plain vector's
// mask ownership and the keyed vector's merging add.
#include "BayerMatrix.h"
#include "ClusterDefekt.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Box = std::array<int, 4>; // first row, first column, height, width

Box BoxOf(const ClusterDefekt& c)
{
    return {c.znr_first, c.snr_first, c.height, c.width};
}

std::string MaskOf(const ClusterDefekt& c)
{
    std::string s;
    for (int r = 0; r < c.height; ++r)
    {
        for (int k = 0; k < c.width; ++k)
            s += static_cast<char>('0' + c.mask[static_cast<std::size_t>(r * c.width + k)]);
        if (r + 1 < c.height)
            s += '/';
    }
    return s;
}

ClusterDefektmS Full(int row, int column, int height, int width)
{
    ClusterDefektVektor source(1);
    source.AddClusterDefekt(row, column, height, width);
    ClusterDefektVektormS keyed;
    keyed.Create(&source);
    ClusterDefektmS out;
    out.Init(keyed[0]);
    return out;
}

TEST(ClusterDefect, BoxesOverlapOnlyWhenTheyShareAPixel)
{
    struct Case
    {
        const char* name;
        Box a, b;
        int expected;
    };
    const Case cases[] = {
        {"rows touch", {0, 0, 5, 5}, {5, 0, 2, 5}, 0},
        {"corner shared", {0, 0, 5, 5}, {4, 4, 3, 6}, 1},
        {"columns touch", {0, 0, 5, 5}, {0, 5, 5, 5}, 0},
        {"inside", {0, 0, 5, 5}, {1, 1, 1, 1}, 1},
        {"left of", {0, 5, 5, 5}, {2, 0, 1, 4}, 0},
    };
    for (const auto& c : cases)
    {
        const ClusterDefektmS a = Full(c.a[0], c.a[1], c.a[2], c.a[3]);
        const ClusterDefektmS b = Full(c.b[0], c.b[1], c.b[2], c.b[3]);
        EXPECT_EQ(a.Ueberlagerung(&b), c.expected) << c.name;
        EXPECT_EQ(b.Ueberlagerung(&a), c.expected) << c.name;
    }
}

TEST(ClusterDefect, UnionCoversBothBoxesAndKeepsGoodPixelsOfTheAbsorber)
{
    ClusterDefektmS big = Full(10, 10, 2, 2);
    const ClusterDefektmS dot = Full(10, 12, 1, 1);
    EXPECT_EQ(big.Vereinigung(&dot), 6);
    EXPECT_EQ(BoxOf(big), (Box{10, 10, 2, 3}));
    EXPECT_EQ(MaskOf(big), "111/110");
    EXPECT_EQ(big.sortKey, 6);

    // Good pixels of the absorbed cluster do not clear defective ones.
    const unsigned char square[] = {1, 1, 1, 1};
    const unsigned char corner[] = {0, 0, 0, 1};
    ClusterDefektVektormS v;
    v.AddClusterDefekt(0, 0, 2, 2, square, 2);
    v.AddClusterDefekt(1, 1, 2, 2, corner, 2);
    v[0]->Vereinigung(v[1]);
    EXPECT_EQ(MaskOf(*v[0]), "110/110/001");
}

TEST(ClusterDefect, AddCopiesMasksFromAStridedSource)
{
    const unsigned char marks[] = {
        0, 2, 9, 9, //
        255, 0, 9, 9,
    };
    ClusterDefektVektor v(1);
    EXPECT_EQ(v.AddClusterDefekt(3, 4, 2, 2, marks, 4), 1);
    EXPECT_EQ(MaskOf(*v[0]), "01/10");

    // A box of a mark image, with and without a border around the sensor.
    CBereich box;
    box.Init(1, 0, 2, 1);
    EXPECT_EQ(v.AddClusterDefekt(&box, marks, 4), 2);
    EXPECT_EQ(BoxOf(*v[1]), (Box{0, 1, 2, 2}));
    EXPECT_EQ(MaskOf(*v[1]), "11/01");
    EXPECT_EQ(v.AddClusterDefekt(&box, marks, 4, 1, 2), 3);
    EXPECT_EQ(BoxOf(*v[2]), (Box{-1, -1, 2, 2}));
    EXPECT_EQ(MaskOf(*v[2]), "11/01");

    ClusterDefektVektormS keyed;
    keyed.AddClusterDefekt(0, 0, 2, 3, marks, 4);
    EXPECT_EQ(keyed[0]->sortKey, 6);
    EXPECT_EQ(MaskOf(*keyed[0]), "011/101");
}

TEST(ClusterDefect, PlainRemovalMovesTheLastRecordAndItsMask)
{
    ClusterDefektVektor v(3);
    v.AddClusterDefekt(0, 0, 1, 1);
    v.AddClusterDefekt(1, 1, 1, 2);
    v.AddClusterDefekt(2, 2, 1, 3);
    EXPECT_EQ(v.DelClusterDefekt(0), 2);
    EXPECT_EQ(BoxOf(*v[0]), (Box{2, 2, 1, 3}));
    EXPECT_EQ(MaskOf(*v[0]), "111");
    EXPECT_EQ(MaskOf(*v[1]), "11");
    EXPECT_EQ(v.V[2].mask, nullptr);
    EXPECT_EQ(v.DelClusterDefekt(2), 2);
    EXPECT_EQ(v.DelClusterDefekt(1), 1);
    EXPECT_EQ(v.V[1].mask, nullptr);

    EXPECT_EQ(v.Create(4), 1);
    EXPECT_EQ(v.akt_anz, 0);
    EXPECT_EQ(v.max_anz, 4);
    EXPECT_EQ(v.V[0].mask, nullptr);
}

TEST(ClusterDefect, KeyedDeleteKeepsOrderAndRefusesBadIndexes)
{
    ClusterDefektVektormS v;
    for (int i = 0; i < 3; ++i)
    {
        const ClusterDefektmS c = Full(10 * i, 0, 1, 1);
        v.AddClusterDefektEnd(&c);
    }
    EXPECT_EQ(v.Delete(3), -1);
    EXPECT_EQ(v.Delete(-1), -1);
    EXPECT_EQ(v.akt_anz, 3);
    EXPECT_EQ(v.Delete(0), 2);
    EXPECT_EQ(v[0]->znr_first, 10);
    EXPECT_EQ(v[1]->znr_first, 20);
    EXPECT_EQ(v.V[2].mask, nullptr);
}

TEST(ClusterDefect, MergingAddAbsorbsEveryOverlappedCluster)
{
    ClusterDefektVektormS v;
    const ClusterDefektmS first = Full(0, 0, 2, 2);
    EXPECT_EQ(v.AddClusterDefekt(&first), 1);
    EXPECT_EQ(BoxOf(*v[0]), (Box{0, 0, 2, 2}));

    const ClusterDefektmS apart = Full(20, 20, 1, 1);
    const ClusterDefektmS right = Full(0, 4, 2, 2);
    v.AddClusterDefektEnd(&apart);
    v.AddClusterDefektEnd(&right);
    // Overlaps records 0 and 2 only.
    const ClusterDefektmS bridge = Full(1, 1, 1, 4);
    EXPECT_EQ(v.AddClusterDefekt(&bridge), 2);
    EXPECT_EQ(BoxOf(*v[0]), (Box{20, 20, 1, 1}));
    EXPECT_EQ(BoxOf(*v[1]), (Box{0, 0, 2, 6}));
    EXPECT_EQ(MaskOf(*v[1]), "110011/111111");
    EXPECT_EQ(v[1]->sortKey, 12);

    // A box that grows while absorbing reaches a later record it did not
    // overlap at first.
    ClusterDefektVektormS chain;
    const ClusterDefektmS lower = Full(1, 3, 1, 3);
    const ClusterDefektmS corner = Full(0, 5, 1, 1);
    chain.AddClusterDefektEnd(&lower);
    chain.AddClusterDefektEnd(&corner);
    const ClusterDefektmS upper = Full(0, 0, 2, 4);
    EXPECT_EQ(upper.Ueberlagerung(chain[1]), 0);
    EXPECT_EQ(chain.AddClusterDefekt(&upper), 1);
    EXPECT_EQ(BoxOf(*chain[0]), (Box{0, 0, 2, 6}));
    EXPECT_EQ(MaskOf(*chain[0]), "111101/111111");
}

TEST(ClusterDefect, SortSumAndDeepCopies)
{
    ClusterDefektVektor plain(2);
    plain.AddClusterDefekt(0, 0, 1, 1);
    plain.AddClusterDefekt(5, 5, 3, 3);
    plain.AddClusterDefekt(9, 0, 2, 2);
    ClusterDefektVektormS keyed;
    EXPECT_EQ(keyed.Create(&plain), 3);
    EXPECT_EQ(keyed.Sort(), 3);
    EXPECT_EQ(keyed[0]->sortKey, 9);
    EXPECT_EQ(keyed[2]->sortKey, 1);

    ClusterDefektVektormS other;
    const ClusterDefektmS overlap = Full(0, 0, 1, 2);
    other.AddClusterDefektEnd(&overlap);
    EXPECT_EQ(keyed.Sum(&other), 3);
    EXPECT_EQ(BoxOf(*keyed[2]), (Box{0, 0, 1, 2}));

    ClusterDefektVektor copy(0);
    EXPECT_EQ(keyed.Copy(&copy), 3);
    EXPECT_EQ(copy.akt_anz, 3);
    copy[0]->mask[0] = 0;
    EXPECT_EQ(keyed[0]->mask[0], 1);
    EXPECT_NE(copy[0]->mask.get(), keyed[0]->mask.get());
}

TEST(ClusterDefect, GrowthLeavesMasksOfRecordsInUseIntact)
{
    ClusterDefektVektor v(0);
    for (int i = 0; i < 501; ++i)
        v.AddClusterDefekt(i, 0, 1, 2);
    EXPECT_EQ(v.max_anz, 1000);
    EXPECT_EQ(MaskOf(*v[0]), "11");
    EXPECT_EQ(MaskOf(*v[500]), "11");
}

} // namespace
