#include "BayermatrixGruengradient.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

int Abs(int v)
{
    return std::abs(v);
}

}  // namespace

TEST(GreenGradient, FourByFourWalkWithRedOffsetZero)
{
    Plane m(4, 4);
    m.randomise(61, 16383);
    Plane out(4, 4, 9);
    ASSERT_EQ(BayermatrixGruengradient_00(0, m.view(), out.view()), 0);
    const auto s = [&](int y, int x) { return static_cast<int>(m.at(y, x)); };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (!(y == 2 && (x == 1 || x == 2))) {
                EXPECT_EQ(out.at(y, x), 0) << y << "," << x;
            }
    EXPECT_EQ(out.at(2, 1), Abs(s(1, 2) - s(2, 1)) + Abs(s(1, 0) - s(2, 1)));
    EXPECT_EQ(out.at(2, 2), Abs(s(2, 1) - s(2, 3)) + Abs(s(1, 2) - s(3, 2)));

    Plane seven(4, 4, 9);
    ASSERT_EQ(BayermatrixGruengradient_00(7, m.view(), seven.view()), 0);
    EXPECT_EQ(seven.pixels(), out.pixels());
}

TEST(GreenGradient, VariantsAtOneGreenAndItsNeighbour)
{
    Plane m(6, 6);
    m.randomise(62, 16383);
    const auto s = [&](int y, int x) { return static_cast<int>(m.at(y, x)); };
    // Red offset 1: row 2's first green is column 2, paired with column 3.
    const int p = s(2, 2), ul = s(1, 1), ur = s(1, 3), dl = s(3, 1), dr = s(3, 3);
    const int W = s(2, 2), E = s(2, 4), N = s(1, 3), S = s(3, 3);
    const int diagonal = Abs(ul - p) + Abs(ur - p) + Abs(dl - p) + Abs(dr - p);
    Plane out(6, 6);
    ASSERT_EQ(BayermatrixGruengradient_01(1, m.view(), out.view()), 0);
    EXPECT_EQ(out.at(2, 2), Abs((ul + dl - ur - dr) >> 1) + Abs((ul + ur - dl - dr) >> 1));
    EXPECT_EQ(out.at(2, 3), Abs(W - E) + Abs(N - S));
    ASSERT_EQ(BayermatrixGruengradient_02(1, m.view(), out.view()), 0);
    EXPECT_EQ(out.at(2, 2), (diagonal * 724) >> 10);
    ASSERT_EQ(BayermatrixGruengradient_03(1, m.view(), out.view()), 0);
    EXPECT_EQ(out.at(2, 2), diagonal >> 2);
    EXPECT_EQ(out.at(2, 3), (Abs(N - W) + Abs(E - S) + Abs(E - N) + Abs(S - W)) >> 2);
    EXPECT_EQ(out.at(1, 5), 0);  // row 1 of offset 1: pairs at 1 and 3 only

    ColourImage planes(6, 6, 9);
    ASSERT_EQ(BayermatrixGruengradient_03(1, m.view(), planes.view()), 0);
    EXPECT_EQ(planes.green().pixels(), out.pixels());
    EXPECT_EQ(planes.red().at(2, 2), (Abs(ul - p) + Abs(dr - p)) >> 1);
    EXPECT_EQ(planes.blue().at(2, 3), (Abs(N - W) + Abs(E - S)) >> 1);
    EXPECT_EQ(planes.red().at(0, 0), 0);
}

TEST(GreenGradient, InterpolationWeighsNeighboursByGradient)
{
    Plane flat(6, 6, 500);
    Plane gradient(6, 6);
    Plane out(6, 6, 9);
    ASSERT_EQ(BayermatrixGruengradient_03(0, flat.view(), gradient.view()), 0);
    EXPECT_EQ(gradient.pixels(), std::vector<unsigned short>(36, 0));
    ASSERT_EQ(BayermatrixGrueninterpolation_01(0, flat.view(), gradient.view(), out.view()), 0);
    EXPECT_EQ(out.at(1, 2), 500);
    EXPECT_EQ(out.at(1, 3), 500);
    EXPECT_EQ(out.at(0, 2), 0);

    Plane m(6, 6);
    m.randomise(63, 16383);
    Plane g(6, 6);
    g.randomise(64, 300);
    ASSERT_EQ(BayermatrixGrueninterpolation_01(0, m.view(), g.view(), out.view()), 0);
    // Offset 0, row 2: the green at column 1, the non-green x at column 2.
    const auto gr = [&](int y, int x) { return static_cast<int>(g.at(y, x)); };
    const int own = gr(2, 2);
    const int dm = Abs(gr(2, 1) - own), dE = Abs(gr(2, 3) - own), dt = Abs(gr(1, 2) - own), du = Abs(gr(3, 2) - own);
    const int v = std::max(std::max(dm, dE), std::max(dt, du));
    const auto weight = [v](int d) { return d < 1 ? 1 : (v - (d >> 1)) / d + 1; };
    const int expected = (m.at(2, 1) * weight(dm) + m.at(2, 3) * weight(dE) + m.at(1, 2) * weight(dt) +
                          m.at(3, 2) * weight(du)) /
                         (weight(dm) + weight(dE) + weight(dt) + weight(du));
    EXPECT_EQ(out.at(2, 1), m.at(2, 1));
    EXPECT_EQ(out.at(2, 2), expected);
}

TEST(GreenGradient, ResultCodesInTheirOrder)
{
    Plane empty(0, 4);
    Plane out(4, 4, 9);
    EXPECT_EQ(BayermatrixGruengradient_00(0, empty.view(), out.view()), 1);
    Plane oneRow(1, 4);
    EXPECT_EQ(BayermatrixGruengradient_01(0, oneRow.view(), out.view()), 1);
    Plane m(4, 4, 1);
    Plane other(4, 5, 9);
    EXPECT_EQ(BayermatrixGruengradient_02(0, m.view(), other.view()), 2);
    EXPECT_EQ(BayermatrixGruengradient_03(0, m.view(), m.view()), 2);
    EXPECT_EQ(BayermatrixGrueninterpolation_01(0, m.view(), other.view(), out.view()), 2);
    EXPECT_EQ(BayermatrixGrueninterpolation_01(0, m.view(), out.view(), other.view()), 3);
    EXPECT_EQ(other.pixels(), std::vector<unsigned short>(20, 9));
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(16, 9));

    // Odd column counts: every pair keeps its right neighbour in the row.
    Plane odd(5, 5);
    odd.randomise(65, 16383);
    Plane oddOut(5, 5, 9);
    ASSERT_EQ(BayermatrixGruengradient_00(1, odd.view(), oddOut.view()), 0);
    EXPECT_EQ(oddOut.at(1, 4), 0);
}
