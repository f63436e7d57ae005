#include "CKrmGltFilter000.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using darkroom_test::Plane;

namespace {

std::vector<std::unique_ptr<CKrmGltFilter000>> AllVariants(int constant)
{
    std::vector<std::unique_ptr<CKrmGltFilter000>> filters;
    filters.emplace_back(new CKrmGltFilter000);
    filters.emplace_back(new CKrmGltFilter001);
    filters.emplace_back(new CKrmGltFilter002);
    filters.emplace_back(new CKrmGltFilter003);
    filters.emplace_back(new CKrmGltFilter004);
    filters.emplace_back(new CKrmGltFilter005);
    filters.emplace_back(new CKrmGltFilter006(constant));
    filters.emplace_back(new CKrmGltFilter007);
    filters.emplace_back(new CKrmGltFilter008(constant));
    return filters;
}

// A zero plane with a vertical line of value v in column 2.
Plane VerticalLine(int v)
{
    Plane p(5, 5);
    for (int y = 0; y < 5; ++y)
        p.at(y, 2) = static_cast<unsigned short>(v);
    return p;
}

}  // namespace

TEST(CurvatureSmoothing, FlatPlanesAndTinyPlanesComeOutUnchanged)
{
    for (int constant : {-3, 0, 1, 50}) {
        for (auto& filter : AllVariants(constant)) {
            Plane flat(6, 7, 1234);
            Plane out(6, 7, 9);
            ASSERT_EQ(filter->Glaettung(flat.view(), out.view()), 0);
            EXPECT_EQ(out.pixels(), flat.pixels());
            for (auto size : {std::pair<int, int>{1, 5}, {2, 6}, {5, 2}, {2, 2}, {1, 1}}) {
                Plane in(size.first, size.second);
                in.randomise(7, 65535);
                Plane copy(size.first, size.second);
                ASSERT_EQ(filter->Glaettung(in.view(), copy.view()), 0);
                EXPECT_EQ(copy.pixels(), in.pixels());
            }
        }
    }
}

TEST(CurvatureSmoothing, LinesAndSpikes)
{
    Plane line = VerticalLine(1000);
    Plane out(5, 5);
    CKrmGltFilter000 axis;
    axis.Glaettung(line.view(), out.view());
    EXPECT_EQ(out.at(2, 2), 1000);
    EXPECT_EQ(out.at(2, 1), 0);

    for (int constant : {1, 0, -7}) {
        CKrmGltFilter008 regularised(constant);
        regularised.Glaettung(line.view(), out.view());
        EXPECT_EQ(out.at(2, 2), 998) << constant;
    }

    Plane spike(5, 5, 300);
    spike.at(2, 2) = 9000;
    CKrmGltFilter008(3).Glaettung(spike.view(), out.view());
    EXPECT_EQ(out.at(2, 2), 300);
}

TEST(CurvatureSmoothing, GateIsStrictAndFlatDiagonalsKeepThePixel)
{
    // kh = 20, kv = 10 (axis rule: 6); kd1 = 20, kd2 = 0: equal maxima, so
    // the gated filter leaves the centre; with kd1 = 19 it smooths.
    Plane p{{0, 5, 10}, {0, 10, 0}, {10, 5, 0}};
    Plane out(3, 3);
    CKrmGltFilter000().Glaettung(p.view(), out.view());
    EXPECT_EQ(out.at(1, 1), 6);
    CKrmGltFilter001 gated;
    gated.Glaettung(p.view(), out.view());
    EXPECT_EQ(out.at(1, 1), 10);
    p.at(0, 0) = 1;
    gated.Glaettung(p.view(), out.view());
    EXPECT_EQ(out.at(1, 1), 6);
    gated.Shift = 33;  // taken modulo 32: 20 >> 1 = 10 is not above 19
    gated.Glaettung(p.view(), out.view());
    EXPECT_EQ(out.at(1, 1), 10);

    // Both diagonals flat (kd1 = kd2 = 0) while the axes are not: 002 keeps p.
    Plane q{{7, 50, 7}, {3, 7, 90}, {7, 1, 7}};
    CKrmGltFilter002 twoPairs;
    twoPairs.Glaettung(q.view(), out.view());
    EXPECT_EQ(out.at(1, 1), 7);
}

TEST(CurvatureSmoothing, AreaLandsAtTheOutputOriginAndCopiesOnlyImageBorders)
{
    Plane in(8, 9);
    in.randomise(11, 16383);
    Plane whole(8, 9);
    CKrmGltFilter005 filter;
    ASSERT_EQ(filter.Glaettung(in.view(), whole.view()), 0);

    CBereich inner;
    inner.Init(2, 1, 6, 5);  // columns 2 ... 6, rows 1 ... 5
    Plane part(5, 5, 4242);
    ASSERT_EQ(filter.Glaettung(&inner, in.view(), part.view()), 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(part.at(y, x), whole.at(y + 1, x + 2));

    CBereich corner;
    corner.Init(0, 0, 3, 2);
    Plane cornerOut(4, 6, 4242);  // larger than the area: the rest stays
    ASSERT_EQ(filter.Glaettung(&corner, in.view(), cornerOut.view()), 0);
    EXPECT_EQ(cornerOut.row(0), (std::vector<int>{in.at(0, 0), in.at(0, 1), in.at(0, 2), in.at(0, 3), 4242, 4242}));
    EXPECT_EQ(cornerOut.at(2, 0), in.at(2, 0));
    EXPECT_EQ(cornerOut.at(2, 3), whole.at(2, 3));
    EXPECT_EQ(cornerOut.at(3, 0), 4242);
}

TEST(CurvatureSmoothing, RefusesWithoutWriting)
{
    Plane in(6, 6, 5);
    Plane small(5, 6, 9);
    CKrmGltFilter002 filter;
    EXPECT_EQ(filter.Glaettung(in.view(), small.view()), -1);
    EXPECT_EQ(small.pixels(), std::vector<unsigned short>(30, 9));
    EXPECT_EQ(filter.Glaettung(in.view(), in.view()), -1);
    CBereich outside;
    outside.Init(0, 0, 6, 5);
    Plane out(6, 7, 9);
    EXPECT_EQ(filter.Glaettung(&outside, in.view(), out.view()), -1);
    EXPECT_EQ(filter.Glaettung(nullptr, in.view(), out.view()), -1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(42, 9));
}
