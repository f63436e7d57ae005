#include "BildAlgorithmenInterface1.h"
#include "CTimeTable.h"
#include "Shading.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using darkroom_test::Plane;

namespace {

std::vector<unsigned short> Buffer(std::vector<int> values)
{
    return std::vector<unsigned short>(values.begin(), values.end());
}

}  // namespace

TEST(Shading, DarkAndWhiteCorrections)
{
    auto img = Buffer({1000, 150});
    auto black = Buffer({200, 300});
    EXPECT_EQ(BlackShading00(2, 1, img.data(), black.data(), 100, 16383), 0);
    EXPECT_EQ(img, Buffer({900, 0}));

    auto bright = Buffer({1100, 1100, 50, 60000});
    auto white = Buffer({32768, 16384, 32768, 65535});
    EXPECT_EQ(WhiteShading00(2, 2, bright.data(), white.data(), 14, 100, 16383), 0);
    EXPECT_EQ(bright, Buffer({2100, 1100, 0, 16383}));

    auto both = Buffer({1200, 100});
    auto dark = Buffer({200, 300});
    auto factor = Buffer({24576, 16384});
    EXPECT_EQ(BlackWhiteShading00(1, 2, both.data(), dark.data(), factor.data(), 14, 100, 16383), 0);
    EXPECT_EQ(both, Buffer({1600, 0}));

    EXPECT_EQ(WhiteShading00(2, 1, bright.data(), white.data(), 32, 100, 16383), -1);
    EXPECT_EQ(BlackShading00(2, 1, nullptr, black.data(), 100, 16383), -1);
}

TEST(Shading, PlanePercentiles)
{
    struct Case
    {
        std::vector<int> pixels;
        int max;
        double percent;
        int expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 20, 50.0, 4},
        {std::vector<int>(8, 500), 16383, 99.0, 499},
        {std::vector<int>(8, 500), 16383, 100.0, 16383},
        {std::vector<int>(8, 0), 16383, 99.0, 0},
        {std::vector<int>(8, 4000), 1000, 50.0, 999},
        {{3, 70000 - 65536}, 100000, 10.0, 2},
    };
    for (const Case& c : cases) {
        Plane p(1, static_cast<int>(c.pixels.size()));
        for (std::size_t i = 0; i < c.pixels.size(); ++i)
            p.at(0, static_cast<int>(i)) = static_cast<unsigned short>(c.pixels[i]);
        int value = -7;
        EXPECT_EQ(GetHistogrammProzentwert0(p.view(), c.max, c.percent, value), 0);
        EXPECT_EQ(value, c.expected) << c.max << " " << c.percent;
    }
    Plane p(2, 2);
    int value = -7;
    EXPECT_EQ(GetHistogrammProzentwert0(p.view(), -1, 50.0, value), -1);
    EXPECT_EQ(value, -7);
}

TEST(Shading, BayerPercentilesPerCellPosition)
{
    // Each cell position holds its own value; the last odd row and column
    // are left out.
    Plane p(5, 5, 9999);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.at(y, x) = static_cast<unsigned short>(100 * (1 + 2 * (y % 2) + x % 2));
    int values[4] = {};
    EXPECT_EQ(GetBayerHistogrammProzentwerte0(p.view(), 16383, 50.0, values), 0);
    EXPECT_EQ(std::vector<int>(values, values + 4), (std::vector<int>{99, 199, 299, 399}));

    Plane high(4, 6, 4000);
    EXPECT_EQ(GetBayerHistogrammProzentwerte00(high.view(), 1000, 50.0, values), 24);
    EXPECT_EQ(std::vector<int>(values, values + 4), (std::vector<int>{999, 999, 999, 999}));
    EXPECT_EQ(GetBayerHistogrammProzentwerte00(high.view(), 1000, 100.0, values), 24);
    EXPECT_EQ(values[3], 1000);
    EXPECT_EQ(GetBayerHistogrammProzentwerte00(nullptr, 1000, 50.0, values), -1);
}

TEST(Shading, WhiteFieldFactorsScaleEachPhaseToItsPercentile)
{
    // Phase 0 of six cells: four at 8001, one at 4100, one at 100, so its
    // 50 per cent percentile is 8000; the other phases lie at 2100.
    Plane field(6, 4, 2100);
    const int phaseZero[6] = {8001, 8001, 8001, 8001, 4100, 100};
    for (int i = 0; i < 6; ++i)
        field.at(2 * (i / 2), 2 * (i % 2)) = static_cast<unsigned short>(phaseZero[i]);
    Plane factors(6, 4);
    EXPECT_EQ(CreateWhiteBayerShading00(field.view(), factors.view(), 14, 100, 16383, 50.0), 1);
    EXPECT_EQ(factors.at(4, 0), 32768);
    EXPECT_EQ(factors.at(4, 2), 65535);
    EXPECT_EQ(factors.at(0, 0), static_cast<int>(8000.0 * 16384 / 7901));
    // 2100 over black 100 at its own percentile 2099: just under 1.0.
    EXPECT_EQ(factors.at(1, 1), static_cast<int>(2099.0 * 16384 / 2000));
    // The corrected field lies flat at each phase's percentile.
    Plane corrected(field);
    EXPECT_EQ(WhiteShading00(4, 6, corrected.view()->Pixels, factors.view()->Pixels, 14, 100, 16383), 0);
    EXPECT_EQ(corrected.at(4, 0), 8100);
    EXPECT_EQ(corrected.at(1, 1), 2198);
}

TEST(Shading, WhiteFieldRefusalsAreNegative)
{
    Plane odd(5, 4);
    Plane oddOut(5, 4, 3);
    Plane other(4, 4, 3);
    EXPECT_EQ(CreateWhiteBayerShading00(odd.view(), oddOut.view(), 14, 100, 16383, 99.0), -2);
    EXPECT_EQ(CreateWhiteBayerShading00(odd.view(), other.view(), 14, 100, 16383, 99.0), -3);
    Plane even(4, 4, 200);
    EXPECT_EQ(CreateWhiteBayerShading00(even.view(), oddOut.view(), 14, 100, 16383, 99.0), -3);
    EXPECT_EQ(oddOut.pixels(), std::vector<unsigned short>(20, 3));
    EXPECT_EQ(other.pixels(), std::vector<unsigned short>(16, 3));
    // Success with clipping and pixels above max: 2 n + flag.
    Plane hot(2, 2, 20000);
    hot.at(1, 1) = 50;
    Plane out(2, 2);
    EXPECT_EQ(CreateWhiteBayerShading00(hot.view(), out.view(), 14, 100, 16383, 99.0), 2 * 3 + 1);
}

TEST(Shading, InterfaceChecksSizesAndTimesTheCorrections)
{
    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    Plane img(2, 2, 1100);
    Plane white(2, 2, 32768);
    Plane small(1, 2, 32768);
    EXPECT_EQ(algorithms->BlackWhiteShading(16383, 100, img.view(), img.view(), small.view(), 0), 1);
    EXPECT_EQ(algorithms->WhiteShading(16383, 100, img.view(), small.view(), 0), 1);
    EXPECT_EQ(img.pixels(), std::vector<unsigned short>(4, 1100));
    EXPECT_EQ(algorithms->WhiteShading(16383, 100, img.view(), white.view(), 0), 0);
    EXPECT_EQ(img.pixels(), std::vector<unsigned short>(4, 2100));
    EXPECT_STREQ(algorithms->GetZeittabelle()->Labels[1], "WhiteShading");
    int ints[2] = {13, 0};
    double doubles[1] = {50.0};
    algorithms->SetParameter(1500, ints, doubles);
    EXPECT_EQ(algorithms->WhiteShading(16383, 100, img.view(), white.view(), 0), 0);
    EXPECT_EQ(img.pixels(), std::vector<unsigned short>(4, 8100));
    EXPECT_EQ(algorithms->BlackShading(16383, 0, img.view(), img.view(), 0), 0);
    EXPECT_EQ(img.pixels(), std::vector<unsigned short>(4, 0));
    EXPECT_STREQ(algorithms->GetZeittabelle()->Labels[1], "BlackShading");

    Plane odd(3, 2);
    EXPECT_EQ(algorithms->CreateWhiteShading(16383, 100, odd.view(), odd.view(), 0), -2);
    int value = 0;
    // Pixels above max count as max.
    EXPECT_EQ(algorithms->GetHistogrammProzentwert(16383, 50.0, white.view(), value, 0), 0);
    EXPECT_EQ(value, 16382);
}
