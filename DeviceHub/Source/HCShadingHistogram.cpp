#include "HCShadingHistogram.h"

#include "HCDebug.h"

#include <algorithm>

HCShadingHistogram::HCShadingHistogram(unsigned int depth) : mBins(0)
{
    HC_ASSERT(depth >= 1 && depth <= 16);
    mBins = 1u << depth;
    mCounts.assign(std::uint64_t{4} * mBins, 0);
}

void HCShadingHistogram::Count(const std::uint16_t* pixels, std::uint32_t width, std::uint32_t height,
                               Algorithm algorithm)
{
    HC_ASSERT(pixels || width == 0 || height == 0);
    std::fill(mCounts.begin(), mCounts.end(), 0u);
    const std::uint64_t pairs = height / 2;
    if (algorithm == eHistogram_Exact) {
        const std::uint64_t pairEnd = width & ~std::uint32_t{1};
        for (std::uint64_t pair = 0; pair < pairs; ++pair) {
            const std::uint16_t* const even = pixels + pair * 2 * width;
            const std::uint16_t* const odd = even + width;
            for (std::uint64_t x = 0; x < pairEnd; x += 2) {
                Add(0, even[x]);
                Add(1, even[x + 1]);
                Add(2, odd[x]);
                Add(3, odd[x + 1]);
            }
        }
        return;
    }
    const std::uint64_t step = width / 64 + 14;
    std::uint64_t x = 0;
    for (std::uint64_t pair = 0; pair < pairs; ++pair) {
        const std::uint16_t* const even = pixels + pair * 2 * width;
        const std::uint16_t* const odd = even + width;
        for (; x < width; x += step) {
            Add(0, even[x]);
            Add(2, odd[x]);
            if (x + 1 < width) {
                Add(1, even[x + 1]);
                Add(3, odd[x + 1]);
            }
        }
        x -= width;
    }
}

HCShadingHistogram::Levels HCShadingHistogram::Lower(std::uint64_t threshold) const
{
    Levels levels{};
    for (unsigned int colour = 0; colour < 4; ++colour) {
        const std::uint32_t* const bins = Bin(colour);
        std::uint64_t sum = 0;
        for (std::uint32_t level = 0; level < mBins; ++level) {
            sum += bins[level];
            if (sum > threshold) {
                levels[colour] = level;
                break;
            }
        }
    }
    return levels;
}

HCShadingHistogram::Levels HCShadingHistogram::Upper(std::uint64_t threshold) const
{
    Levels levels{};
    for (unsigned int colour = 0; colour < 4; ++colour) {
        const std::uint32_t* const bins = Bin(colour);
        levels[colour] = mBins - 1;
        std::uint64_t sum = 0;
        for (std::uint32_t level = mBins; level-- > 0;) {
            sum += bins[level];
            if (sum > threshold) {
                levels[colour] = level;
                break;
            }
        }
    }
    return levels;
}

HCShadingHistogram::Levels HCShadingHistogram::WhiteAims(const std::uint16_t* pixels, std::uint32_t width,
                                                         std::uint32_t height, unsigned int depth,
                                                         Algorithm algorithm)
{
    HCShadingHistogram histogram(depth);
    histogram.Count(pixels, width, height, algorithm == eHistogram_Default ? eHistogram_Exact : algorithm);
    return histogram.Upper(Threshold(width, height));
}
