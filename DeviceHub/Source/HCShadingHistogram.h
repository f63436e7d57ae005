// Per-colour-position histograms of a raw plane and the levels read from
// them: the white aims (the 99 % levels of the white reference) and the
// lower and upper levels that describe a black reference.
#pragma once

#include "HCExport.h"

#include <array>
#include <cstdint>
#include <vector>

class HC_EXPORT HCShadingHistogram {
public:
    enum Algorithm : std::int32_t { eHistogram_Default = 0, eHistogram_Exact = 1, eHistogram_Fast = 2 };
    using Levels = std::array<std::uint32_t, 4>;

    // Four histograms of 2^depth counters, colour position
    // c = 2 x (row mod 2) + (column mod 2); a value counts in bin
    // min(value, 2^depth - 1).
    explicit HCShadingHistogram(unsigned int depth);

    // Exact: every pixel of the whole row pairs and column pairs. Anything
    // else: a sample of two pixels of each row every width / 64 + 14 pixels,
    // the sampling walking on across row pairs with the same stride; the
    // pair's second pixel is skipped where it would lie past its row.
    void Count(const std::uint16_t* pixels, std::uint32_t width, std::uint32_t height, Algorithm algorithm);

    std::uint32_t Bins() const { return mBins; }
    const std::uint32_t* Bin(unsigned int colour) const { return mCounts.data() + std::uint64_t{colour} * mBins; }

    // Per histogram the smallest level whose count from the first bin up
    // exceeds the threshold; 0 where none does.
    Levels Lower(std::uint64_t threshold) const;
    // Per histogram the largest level whose count from the last bin down
    // exceeds the threshold; the last bin where none does.
    Levels Upper(std::uint64_t threshold) const;

    // One per cent of the pixels of one colour position.
    static std::uint64_t Threshold(std::uint32_t width, std::uint32_t height)
    {
        return std::uint64_t{width} * height / 400;
    }
    // The white aims: per colour position the 99 % level of the white
    // reference, from the exact histogram unless another is asked for.
    static Levels WhiteAims(const std::uint16_t* pixels, std::uint32_t width, std::uint32_t height,
                            unsigned int depth, Algorithm algorithm = eHistogram_Default);

private:
    std::uint32_t* Bins(unsigned int colour) { return mCounts.data() + std::uint64_t{colour} * mBins; }
    void Add(unsigned int colour, std::uint16_t value) { ++Bins(colour)[value < mBins ? value : mBins - 1]; }

    std::uint32_t mBins;
    std::vector<std::uint32_t> mCounts;
};
