#include "FarbGlaettung.h"
#include "HalmoInterpolationsInterface1.h"
#include "NoiseScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using darkroom_test::ColumnMean;
using darkroom_test::Deviation;
using darkroom_test::Plane;

namespace {

struct Scene
{
    Scene(int rows, int columns) : r(rows, columns), g(rows, columns), b(rows, columns) {}
    Plane r, g, b;
};

struct Result
{
    Result(int rows, int columns) : r(rows, columns), g(rows, columns), b(rows, columns) {}
    Plane r, g, b;
};

Result Smooth(FarbGlaettung000& smoother, Scene& s)
{
    Result out(s.r.rows(), s.r.columns());
    EXPECT_EQ(smoother.Glaettung(s.r.view(), s.g.view(), s.b.view(), out.r.view(), out.g.view(), out.b.view()), 0);
    return out;
}

std::vector<int> Block(int iterations, int threshold)
{
    std::vector<int> ints(9, 0);
    ints[4] = iterations;
    ints[6] = threshold;
    return ints;
}

}  // namespace

TEST(HueSmoothing, PeaksAndDiagonalMeans)
{
    // Rows of three, offset 1 apart: the middle against its two neighbours.
    struct Case
    {
        unsigned short before, at, after;
        int peak;
    };
    const Case cases[] = {{100, 150, 120, 30}, {100, 50, 120, 50}, {100, 110, 120, 0}, {100, 100, 100, 0}};
    for (const Case& c : cases) {
        const unsigned short p[3] = {c.before, c.at, c.after};
        EXPECT_EQ(FarbGlaettung000::PikDetektion(p + 1, 1), c.peak);
    }
    // The neighbour whose green is closer to the site's weighs more.
    const unsigned short hue[3] = {1000, 5000, 2000};
    const unsigned short green[3] = {300, 310, 400};
    EXPECT_EQ(FarbGlaettung000::FarbtonGlaettung(hue + 1, green + 1, 1), (2000 * 10 + 1000 * 90) / 100);
    const unsigned short flat[3] = {310, 310, 310};
    EXPECT_EQ(FarbGlaettung000::FarbtonGlaettung(hue + 1, flat + 1, 1), 1500);
}

TEST(HueSmoothing, ParametersAreLimited)
{
    FarbGlaettung001 smoother;
    std::vector<int> ints = Block(11, -5);
    smoother.SetParameter(ints.data(), nullptr);
    std::vector<int> back(9, 7);
    smoother.GetParameter(back.data(), nullptr);
    EXPECT_EQ(back[4], 10);
    EXPECT_EQ(back[6], 0);
    ints = Block(-3, 100);
    smoother.SetParameter(ints.data(), nullptr);
    EXPECT_EQ(smoother.GetMaxSendCount(nullptr, nullptr), 4);
    ints = Block(3, 100);
    smoother.SetParameter(ints.data(), nullptr);
    EXPECT_EQ(smoother.GetMaxSendCount(nullptr, nullptr), 10);
}

// A flat colour field comes back within the truncation of the two
// conversions; black stays black; green passes through.
TEST(HueSmoothing, KeepsFlatFieldsAndGreen)
{
    for (int variant = 0; variant < 3; ++variant) {
        std::unique_ptr<FarbGlaettung000> smoother;
        if (variant == 0)
            smoother = std::make_unique<FarbGlaettung000>();
        else if (variant == 1)
            smoother = std::make_unique<FarbGlaettung001>();
        else
            smoother = std::make_unique<FarbGlaettung002>();
        Scene s(16, 18);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 18; ++x) {
                s.r.at(y, x) = 3000;
                s.g.at(y, x) = 2000;
                s.b.at(y, x) = 1000;
            }
        s.r.at(0, 0) = s.g.at(0, 0) = s.b.at(0, 0) = 0;
        const Result out = Smooth(*smoother, s);
        EXPECT_EQ(out.g.pixels(), s.g.pixels());
        EXPECT_EQ(out.r.at(0, 0), 0);
        EXPECT_EQ(out.b.at(0, 0), 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 18; ++x)
                if (y + x > 0) {
                    ASSERT_NEAR(out.r.at(y, x), 3000, 2) << variant << " " << y << " " << x;
                    ASSERT_NEAR(out.b.at(y, x), 1000, 2) << variant << " " << y << " " << x;
                }
    }
}

// Isolated hue peaks on a grey scene with a brightness step: the smoothers
// lower the colour noise of red and blue and keep the step that green
// carries.
TEST(HueSmoothing, LowersColourNoiseAndKeepsEdges)
{
    constexpr int kRows = 40, kColumns = 40, kEdge = 20;
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    for (int id : {9002, 9003}) {
        SCOPED_TRACE(id);
        Scene s(kRows, kColumns);
        std::mt19937 generator(4);
        std::uniform_int_distribution<int> chance(0, 19);
        std::uniform_int_distribution<int> peak(-800, 800);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                const int level = x < kEdge ? 2000 : 6000;
                s.g.at(y, x) = static_cast<unsigned short>(level);
                s.r.at(y, x) = static_cast<unsigned short>(level + (chance(generator) == 0 ? peak(generator) : 0));
                s.b.at(y, x) = static_cast<unsigned short>(level + (chance(generator) == 0 ? peak(generator) : 0));
            }
        Result out(kRows, kColumns);
        ASSERT_EQ(hi.FarbtonGlaettung(id, s.r.view(), s.g.view(), s.b.view(), out.r.view(), out.g.view(),
                                      out.b.view()),
                  0);
        const std::array<std::array<int, 2>, 2> sides = {{{5, 17}, {23, 35}}};
        for (const auto& c : sides) {
            EXPECT_LT(Deviation(out.r, 5, 35, c[0], c[1]), 0.7 * Deviation(s.r, 5, 35, c[0], c[1]));
            EXPECT_LT(Deviation(out.b, 5, 35, c[0], c[1]), 0.7 * Deviation(s.b, 5, 35, c[0], c[1]));
        }
        EXPECT_GT(ColumnMean(out.r, kEdge, 5, 35) - ColumnMean(out.r, kEdge - 1, 5, 35), 0.95 * 4000);
    }
}

// The last site of a row may lie in column C - 5; its slot in column C - 4
// held an encoded intermediate value, which must not come out as a colour.
TEST(HueSmoothing, TheLastSlotOfARowGetsAChromaticityAgain)
{
    Scene s(14, 15);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 15; ++x)
            s.r.at(y, x) = s.g.at(y, x) = s.b.at(y, x) = 2000;
    s.r.at(6, 10) = 3500;  // a peak at the site in column C - 5 = 10 of row 6
    s.b.at(7, 9) = 500;
    FarbGlaettung001 smoother;
    const Result out = Smooth(smoother, s);
    for (int y = 0; y < 14; ++y) {
        ASSERT_NEAR(out.r.at(y, 11), 2000, 400) << y;
        ASSERT_NEAR(out.b.at(y, 11), 2000, 400) << y;
    }
    // The peaks themselves are smoothed toward their surroundings.
    EXPECT_LT(std::abs(out.r.at(6, 10) - 2000), 1500);
}

TEST(HueSmoothing, RefusesPlanesThatDoNotFit)
{
    Plane a(10, 10, 5), b(10, 10, 5), c(10, 10, 5), d(10, 10, 1), e(10, 10, 1), small(9, 10, 1);
    FarbGlaettung001 smoother;
    EXPECT_EQ(smoother.Glaettung(a.view(), b.view(), c.view(), d.view(), e.view(), small.view()), -1);
    EXPECT_EQ(smoother.Glaettung(a.view(), b.view(), c.view(), d.view(), d.view(), e.view()), -1);
    EXPECT_EQ(d.pixels(), std::vector<unsigned short>(100, 1));
}
