// The blinking-pixel remover: its levels, homogeneity checks and median, the
// pattern remover in place and the median remover into a second image.
#include "CVelBlinkerPixel.h"
#include "DefectScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using darkroom_test::Plane;
using Remover = CVelBlinkerPixel<unsigned short>;

std::vector<unsigned short> BrightTable(const Remover& remover, float factor)
{
    std::vector<unsigned short> lut(remover.maxLevel + 1u);
    for (std::size_t v = 0; v < lut.size(); ++v)
        lut[v] = static_cast<unsigned short>(factor * static_cast<float>(v));
    return lut;
}

TEST(BlinkerRemover, LevelsFollowTheBitDepth)
{
    const Remover r14(14);
    EXPECT_EQ(r14.maxLevel, 16383);
    EXPECT_EQ(r14.halfLevel, 8191);
    EXPECT_EQ(r14.lowLevel, 819);
    EXPECT_EQ(r14.highLevel, 15563);
    const Remover r16(16);
    EXPECT_EQ(r16.maxLevel, 65535);
    EXPECT_EQ(r16.halfLevel, 32767);
    EXPECT_EQ(r16.lowLevel, 3276);
    EXPECT_EQ(r16.highLevel, 62258);
    // Depths beyond the pixel type stop at its top.
    EXPECT_EQ(Remover(20).maxLevel, 65535);
}

TEST(BlinkerRemover, MedianOfEightIsTheMeanOfTheMiddleTwo)
{
    EXPECT_EQ(Remover::median8(8, 3, 1, 6, 2, 7, 5, 4), 4);
    EXPECT_EQ(Remover::median8(9, 9, 9, 9, 9, 9, 9, 9), 9);
    EXPECT_EQ(Remover::median8(65535, 0, 65535, 0, 65535, 0, 65535, 0), 32767);
}

// The checks on a 12 x 12 field with the centre at (5, 5); `structured`
// lists the other-colour pixels made darker than half their group's
// brightest, which makes their group structured.
TEST(BlinkerRemover, HomogeneityChecksCountStructuredGroups)
{
    const Remover remover(14);
    auto lut = BrightTable(remover, 0.5f);
    using Check = bool (Remover::*)(unsigned short*, long, long, unsigned short*, unsigned short*) const;
    const Check pairs[] = {&Remover::HomCheck10001, &Remover::HomCheck1001, &Remover::HomCheck101,
                           &Remover::HomCheck11};
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> darkened;
        int fill;
        bool single, pair;
    };
    const Case cases[] = {
        {"flat", {}, 1000, true, true},
        {"vertical group", {{4, 5}}, 1000, true, false},
        {"vertical and diagonal groups", {{4, 5}, {4, 4}}, 1000, false, false},
        {"noise floor", {{4, 5}, {4, 4}, {5, 4}}, 600, true, true},
    };
    for (const auto& c : cases) {
        Plane field(12, 12, static_cast<unsigned short>(c.fill));
        for (auto [r, col] : c.darkened)
            field.at(r, col) = static_cast<unsigned short>(c.fill / 4);
        unsigned short* image = field.pixels().data();
        unsigned short* rowPosition = image + 5 * 12 + 5 - 2;
        EXPECT_EQ(remover.HomCheck10000(image, 12, 12, rowPosition, lut.data()), c.single) << c.name;
        for (Check check : pairs)
            EXPECT_EQ((remover.*check)(image, 12, 12, rowPosition, lut.data()), c.pair) << c.name;
    }
}

TEST(BlinkerRemover, HomogeneityCheckLeavesOutPositionsOutsideTheImage)
{
    const Remover remover(14);
    auto lut = BrightTable(remover, 0.5f);
    Plane field(8, 8, 1000);
    // At the top-left pixel only the groups' pixels below and to the right
    // exist: (1, 0), (1, 2) vertical, (1, 1) diagonal, (0, 1), (2, 1)
    // horizontal. Darkening one of the two vertical and one of the two
    // horizontal pixels structures two groups.
    field.at(1, 0) = 100;
    field.at(0, 1) = 100;
    unsigned short* image = field.pixels().data();
    EXPECT_FALSE(remover.HomCheck10000(image, 8, 8, image - 2, lut.data()));
    field.at(0, 1) = 1000;
    EXPECT_TRUE(remover.HomCheck10000(image, 8, 8, image - 2, lut.data()));
}

struct PatternCase
{
    const char* name;
    int fill;
    std::vector<std::tuple<int, int, int>> pixels;  // row, column, value
    blinkertype type;
    std::vector<std::tuple<int, int, int>> expected;
};

TEST(BlinkerRemover, PatternRemoverReplacesLonePatternsByTheirSurroundings)
{
    const Remover remover(14);
    const PatternCase cases[] = {
        {"bright pixel", 1000, {{10, 10, 4000}}, bright, {{10, 10, 1000}}},
        {"pixel not bright enough", 1000, {{10, 10, 1900}}, bright, {{10, 10, 1900}}},
        {"pair on the border, brighter right", 1000, {{0, 10, 3000}, {0, 12, 4000}}, bright,
         {{0, 10, 1000}, {0, 12, 1000}}},
        {"pair inside, brighter right", 1000, {{10, 10, 3000}, {10, 12, 4000}}, bright,
         {{10, 10, 3000}, {10, 12, 4000}}},
        {"pair inside, brighter left", 1000, {{10, 10, 4000}, {10, 12, 3000}}, bright,
         {{10, 10, 1000}, {10, 12, 1000}}},
        {"vertical pair inside", 1000, {{10, 10, 4000}, {12, 10, 3000}}, bright, {{10, 10, 1000}, {12, 10, 1000}}},
        {"dark pixel, bright pass only", 500, {{10, 10, 100}}, bright, {{10, 10, 100}}},
        {"dark pixel, dark pass", 500, {{10, 10, 100}}, dark, {{10, 10, 500}}},
        {"dark pixel, both passes", 500, {{10, 10, 100}}, brightAndDark, {{10, 10, 500}}},
        {"dark pixel above the noise floor", 1000, {{10, 10, 100}}, brightAndDark, {{10, 10, 100}}},
        {"top-left corner", 1000, {{0, 0, 4000}, {0, 2, 1100}, {2, 0, 900}, {2, 2, 1300}}, bright,
         {{0, 0, 1100}}},
        {"no pass for an unknown type", 1000, {{10, 10, 4000}}, static_cast<blinkertype>(3), {{10, 10, 4000}}},
    };
    for (const auto& c : cases) {
        Plane image(24, 24, static_cast<unsigned short>(c.fill));
        for (auto [r, col, v] : c.pixels)
            image.at(r, col) = static_cast<unsigned short>(v);
        EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(24, 24, image.pixels().data(), c.type, 0.5f), 0) << c.name;
        for (auto [r, col, v] : c.expected)
            EXPECT_EQ(image.at(r, col), v) << c.name << " at " << r << "," << col;
    }
    EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(24, 24, nullptr, bright, 0.5f), 3);
}

TEST(BlinkerRemover, PatternRemoverRestoresInjectedBlinkersAndNothingElse)
{
    const Remover remover(14);
    const Plane clean = darkroom_test::DefectScene(64, 96, 3, 0);
    Plane image(clean);
    EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(96, 64, image.pixels().data(), brightAndDark, 0.5f), 0);
    EXPECT_EQ(image.pixels(), clean.pixels()) << "a clean scene changed";

    const std::vector<std::pair<int, int>> singles = {{8, 9}, {20, 40}, {31, 70}, {50, 13}, {45, 88}};
    const std::vector<std::pair<int, int>> pairs = {{14, 60}, {38, 30}};  // partner two columns left
    std::set<std::pair<int, int>> damaged;
    for (auto [r, c] : singles) {
        image.at(r, c) = static_cast<unsigned short>(image.at(r, c) * 4);
        damaged.insert({r, c});
    }
    for (auto [r, c] : pairs) {
        image.at(r, c) = static_cast<unsigned short>(image.at(r, c) * 4);
        image.at(r, c + 2) = static_cast<unsigned short>(image.at(r, c + 2) * 3);
        damaged.insert({r, c});
        damaged.insert({r, c + 2});
    }
    EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(96, 64, image.pixels().data(), brightAndDark, 0.5f), 0);
    // The scene is linear in each phase, so a symmetric mean restores a
    // single pixel exactly and a pair to within its slope.
    darkroom_test::ExpectRestoredOnly(image, clean, [&](int r, int c) { return damaged.count({r, c}) > 0; }, 2);
}

TEST(BlinkerRemover, MedianRemoverRefusesBadLimitsAndFactors)
{
    const Remover remover(14);
    Plane image(16, 16, 1000);
    Plane result(16, 16, 7);
    unsigned short* in = image.pixels().data();
    unsigned short* out = result.pixels().data();
    EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(16, 16, in, out, 9, 0.5f, 8, 0.5f), 3);
    EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(16, 16, in, out, 8, 0.5f, 9, 0.5f), 3);
    EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(16, 16, in, out, 8, 0.0f, 8, 0.5f), 3);
    EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(16, 16, in, out, 8, 0.5f, 8, -1.0f), 3);
    EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(16, 16, in, in, 8, 0.5f, 8, 0.5f), 3);
    EXPECT_EQ(result.pixels(), std::vector<unsigned short>(256, 7));
}

TEST(BlinkerRemover, MedianRemoverWritesTheMedianOfHotPixelsInsideTheFrame)
{
    const Remover remover(14);
    const Plane clean = darkroom_test::DefectScene(32, 40, 5, 0);
    Plane image(clean);
    image.at(12, 17) = 9000;
    image.at(20, 24) = 8000;
    Plane result(32, 40, 7);
    EXPECT_EQ(remover.RemoveBlinkerPixelOnBayerImage(40, 32, image.pixels().data(), result.pixels().data(), 8, 0.5f,
                                                     8, 0.5f),
              0);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 40; ++c) {
            const bool frame = r < 3 || r >= 29 || c < 3 || c >= 37;
            if (frame)
                EXPECT_EQ(result.at(r, c), 7) << r << "," << c;
            else
                EXPECT_NEAR(result.at(r, c), clean.at(r, c), 1) << r << "," << c;
        }
}

} // namespace
