// Histograms per colour position and the levels read from them.
#include "HCShadingHistogram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using H = HCShadingHistogram;

std::uint64_t Total(const H& histogram, unsigned int colour)
{
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < histogram.Bins(); ++i)
        total += histogram.Bin(colour)[i];
    return total;
}

TEST(ShadingHistogram, ExactCountsEveryWholeCellByColourPosition)
{
    // 5 x 3: the last column and the last row belong to no whole cell.
    const std::vector<std::uint16_t> pixels = {
        10, 11, 10, 11, 99,   //
        12, 65535, 12, 13, 99, //
        99, 99, 99, 99, 99,
    };
    H histogram(12);
    histogram.Count(pixels.data(), 5, 3, H::eHistogram_Exact);
    EXPECT_EQ(histogram.Bin(0)[10], 2u);
    EXPECT_EQ(histogram.Bin(1)[11], 2u);
    EXPECT_EQ(histogram.Bin(2)[12], 2u);
    EXPECT_EQ(histogram.Bin(3)[13], 1u);
    EXPECT_EQ(histogram.Bin(3)[4095], 1u); // a value above the depth counts in the last bin
    for (unsigned int c = 0; c < 4; ++c)
        EXPECT_EQ(Total(histogram, c), 2u);
}

TEST(ShadingHistogram, FastSamplesWalkOnAcrossRowPairsAndStayInsideTheImage)
{
    // Width 15: step 14. Row pair 0 samples columns 0 and 14 (the pair's
    // second pixel would lie past the row), row pair 1 starts at 13.
    const std::uint32_t width = 15;
    const std::uint32_t height = 4;
    std::vector<std::uint16_t> pixels(width * height);
    for (std::uint32_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint16_t>(i);
    H histogram(8);
    histogram.Count(pixels.data(), width, height, H::eHistogram_Fast);
    EXPECT_EQ(Total(histogram, 0), 3u);
    EXPECT_EQ(Total(histogram, 1), 2u);
    EXPECT_EQ(histogram.Bin(0)[0], 1u);
    EXPECT_EQ(histogram.Bin(0)[14], 1u);
    EXPECT_EQ(histogram.Bin(1)[1], 1u);
    EXPECT_EQ(histogram.Bin(0)[2 * width + 13], 1u);
    EXPECT_EQ(histogram.Bin(1)[2 * width + 14], 1u);
    EXPECT_EQ(histogram.Bin(3)[3 * width + 14], 1u);

    // The same walk on a frame of two rows only: the sample in the last
    // column must not read the pixel after the image (the sanitizer sees it).
    std::vector<std::uint16_t> two(2 * width, 7);
    histogram.Count(two.data(), width, 2, H::eHistogram_Fast);
    EXPECT_EQ(Total(histogram, 3), 1u);
}

TEST(ShadingHistogram, LowerAndUpperLevelsStopAtTheEnds)
{
    H histogram(4); // 16 bins
    struct Case {
        const char* name;
        std::vector<std::uint16_t> values; // one cell row pair, colour 0 only
        std::uint64_t threshold;
        std::uint32_t lower, upper;
    };
    const Case cases[] = {
        {"spread", {2, 5, 5, 9, 12}, 1, 5, 9},
        {"first bin alone exceeds", {0, 0, 0, 15}, 2, 0, 0},
        {"last bin alone exceeds", {0, 15, 15, 15}, 2, 15, 15},
        {"no level reaches the threshold", {3, 8}, 2, 0, 15},
        {"empty", {}, 0, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Colour 0 holds the values; the others sit at 7.
        std::vector<std::uint16_t> pixels;
        for (const std::uint16_t v : c.values)
            pixels.insert(pixels.end(), {v, 7});
        const auto width = static_cast<std::uint32_t>(pixels.size());
        pixels.resize(2 * width, 7);
        histogram.Count(pixels.data(), width, 2, H::eHistogram_Exact);
        EXPECT_EQ(histogram.Lower(c.threshold)[0], c.lower);
        EXPECT_EQ(histogram.Upper(c.threshold)[0], c.upper);
    }
}

TEST(ShadingHistogram, WhiteAimsAreThe99PercentLevels)
{
    // 20 x 20: 100 pixels per colour position, threshold 1. Position c has
    // 98 pixels at 1000 + c, one at 3000 and one at 3500 + c: more than one
    // pixel lies at 3000 or above.
    std::vector<std::uint16_t> white(400);
    for (std::uint32_t y = 0; y < 20; ++y)
        for (std::uint32_t x = 0; x < 20; ++x) {
            const std::uint32_t c = 2 * (y % 2) + x % 2;
            const std::uint32_t n = (y / 2) * 10 + x / 2; // index within the position
            white[y * 20 + x] = static_cast<std::uint16_t>(n == 0 ? 3000 : n == 1 ? 3500 + c : 1000 + c);
        }
    EXPECT_EQ(H::Threshold(20, 20), 1u);
    const H::Levels expected{3000, 3000, 3000, 3000};
    EXPECT_EQ(H::WhiteAims(white.data(), 20, 20, 12), expected);
    EXPECT_EQ(H::WhiteAims(white.data(), 20, 20, 12, H::eHistogram_Exact), expected);
}

} // namespace
