#include "FarbDifferenzen.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

CBereich Area(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    CBereich area;
    area.Init(firstColumn, firstRow, lastColumn, lastRow);
    return area;
}

struct Pixel
{
    int r;
    int g;
    int b;
};

// One pixel through a function of the family.
template <typename F>
Pixel OnePixel(F f, Pixel in)
{
    Plane r{{in.r}}, g{{in.g}}, b{{in.b}};
    CBereich area = Area(0, 0, 0, 0);
    f(&area, r.view(), g.view(), b.view());
    return {r.at(0, 0), g.at(0, 0), b.at(0, 0)};
}

}  // namespace

TEST(ColourDifferences, PureDifferencesRoundTripAndLimit)
{
    ColourImage image(5, 7);
    image.red().randomise(1, 16383);
    image.green().randomise(2, 16383);
    image.blue().randomise(3, 16383);
    ColourImage original = image;
    CBereich all = Area(0, 0, 4, 6);
    ASSERT_EQ(FarbDifferenzenPur(&all, image.red().view(), image.green().view(), image.blue().view(), 16383), 1);
    EXPECT_EQ(image.red().at(2, 3), original.red().at(2, 3) - original.green().at(2, 3) + 16384);
    ASSERT_EQ(FarbSummenPurMitGrenze(&all, image.red().view(), image.green().view(), image.blue().view(), 16383), 1);
    EXPECT_EQ(image.red().pixels(), original.red().pixels());
    EXPECT_EQ(image.blue().pixels(), original.blue().pixels());

    const auto sum = [](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
        return FarbSummenPurMitGrenze(a, r, g, b, 16383);
    };
    EXPECT_EQ(OnePixel(sum, {16384, 700, 0}).r, 700);
    EXPECT_EQ(OnePixel(sum, {0, 700, 0}).r, 0);
    EXPECT_EQ(OnePixel(sum, {40000, 1000, 0}).r, 16383);
    const auto unlimited = [](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
        return FarbSummenPur(a, r, g, b, 16383);
    };
    EXPECT_EQ(OnePixel(unlimited, {40000, 1000, 0}).r, 24616);
}

TEST(ColourDifferences, HalvedAndMeanDifferences)
{
    const auto halved = [](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
        return FarbDifferenzen(a, r, g, b, 16383);
    };
    EXPECT_EQ(OnePixel(halved, {1001, 1000, 0}).r, 8192);
    EXPECT_EQ(OnePixel(halved, {1000, 1001, 0}).r, 8192);  // -1 / 2 truncates to 0
    const auto back = [](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
        return FarbSummenMitGrenze(a, r, g, b, 16383);
    };
    EXPECT_EQ(OnePixel(back, {8200, 1000, 100}).r, 1016);
    EXPECT_EQ(OnePixel(back, {8200, 1000, 100}).b, 0);
    const auto summen = [](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
        return FarbSummen(a, r, g, b, 16383);
    };
    EXPECT_EQ(OnePixel(summen, {16383, 10000, 0}).r, 26382);

    const auto three = [](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
        return FarbDifferenzen3(a, r, g, b, 16383);
    };
    const Pixel t = OnePixel(three, {3000, 2000, 1000});
    EXPECT_EQ(std::vector<int>({t.r, t.g, t.b}), (std::vector<int>{8692, 9192, 7692}));
    const auto four = [](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
        return FarbDifferenzen4(a, r, g, b, 16383);
    };
    const Pixel f = OnePixel(four, {3000, 2000, 1000});
    EXPECT_EQ(std::vector<int>({f.r, f.g, f.b}), (std::vector<int>{8692, 8192, 7692}));
    const auto four_abs = [](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
        return FarbDifferenzen4abs(a, r, g, b, 0);
    };
    const Pixel fa = OnePixel(four_abs, {3000, 2000, 1000});
    EXPECT_EQ(std::vector<int>({fa.r, fa.g, fa.b}), (std::vector<int>{1000, 0, 1000}));

    const Pixel rb = OnePixel(RotBlauDifferenzUndSumme, {3000, 5, 1000});
    EXPECT_EQ(std::vector<int>({rb.r, rb.g, rb.b}), (std::vector<int>{9192, 5, 2000}));
    const Pixel inverse = OnePixel(RotBlauDifferenzUndSummeInvers, {rb.r, rb.g, rb.b});
    EXPECT_EQ(std::vector<int>({inverse.r, inverse.b}), (std::vector<int>{3000, 1000}));
}

TEST(ColourDifferences, QuotientsContrastsAndDesaturation)
{
    const Pixel q = OnePixel(FarbQuotienten, {100, 200, 0});
    EXPECT_EQ(std::vector<int>({q.r, q.g, q.b}), (std::vector<int>{200, 0, 0}));
    EXPECT_EQ(OnePixel(FarbQuotienten, {0, 200, 50}).r, 0);
    EXPECT_EQ(OnePixel(FarbQuotienten, {1, 200, 50}).r, 16383);

    const Pixel k = OnePixel([](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) { return FarbKontraste(a, r, g, b); },
                        {300, 100, 0});
    EXPECT_EQ(std::vector<int>({k.r, k.b}), (std::vector<int>{12288, 0}));
    EXPECT_EQ(OnePixel([](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) { return FarbKontraste(a, r, g, b); },
                  {0, 0, 0})
                  .r,
              8192);
    const Pixel inverse = OnePixel(
        [](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) { return FarbKontrastInversion(a, r, g, b); },
        {12288, 100, 16384});
    EXPECT_EQ(std::vector<int>({inverse.r, inverse.b}), (std::vector<int>{300, 0}));

    Plane weights{{0, 1000}}, r{{3000, 3000}}, g{{2000, 2000}}, b{{1000, 1000}};
    CBereich area = Area(0, 0, 0, 1);
    ASSERT_EQ(FarbEntsaettigung(16383, &area, weights.view(), r.view(), g.view(), b.view()), 1);
    EXPECT_NEAR(r.at(0, 0), 3000, 1);
    EXPECT_NEAR(b.at(0, 0), 1000, 1);
    EXPECT_EQ(r.at(0, 1), 2000);  // a large weight pulls red and blue to green
    EXPECT_EQ(b.at(0, 1), 2000);
}

TEST(ColourDifferences, AreaIsClippedFromTheUnclippedCount)
{
    Plane r(10, 4, 100), g(10, 4, 50), b(10, 4, 0);
    CBereich area = Area(-2, 1, 5, 9);
    ASSERT_EQ(FarbDifferenzen(&area, r.view(), g.view(), b.view(), 16383), 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(r.at(y, x), y <= 7 && x >= 1 ? 8192 + 25 : 100) << y << "," << x;
    Plane small(9, 4);
    EXPECT_EQ(FarbDifferenzen(&area, r.view(), g.view(), small.view(), 16383), -1);
    EXPECT_EQ(FarbDifferenzen(nullptr, r.view(), g.view(), b.view(), 16383), -1);
}

TEST(ColourDifferences, DifferencePlaneWithActivityInBlue)
{
    Plane r(4, 4), g(4, 4), b(4, 4, 77);
    r.randomise(5, 16383);
    b.randomise(6, 16383);
    const Plane r0 = r;
    const Plane b0 = b;
    CBereich area = Area(0, 0, 3, 3);
    ASSERT_EQ(FarbDifferenzen1(&area, r.view(), g.view(), b.view()), 1);
    const auto d = [&](int y, int x) { return (r0.at(y, x) - b0.at(y, x)) / 2 + 8192; };
    EXPECT_EQ(r.at(2, 1), d(2, 1));
    const int c = d(1, 2);
    const int dh = (std::abs(c - d(1, 1)) + std::abs(c - d(1, 3))) / 2;
    const int dv = (std::abs(c - d(0, 2)) + std::abs(c - d(2, 2))) / 2;
    EXPECT_EQ(b.at(1, 2), std::min(dh, dv));
    EXPECT_EQ(b.at(0, 2), b0.at(0, 2));  // the outer ring keeps blue
    EXPECT_EQ(b.at(3, 3), b0.at(3, 3));
}
