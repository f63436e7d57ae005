// PixelConverterLUT: converts samples of one depth and element type into
// another. Sources of up to 16 bits go through a table with one entry per
// possible value; deeper sources are computed sample by sample (a table
// would not fit in memory), with the same results.
//
// Narrowing (source depth >= destination depth): v x M(d) / M(s), truncated,
// where M(n) = 2^n - 1. Widening: v repeated d / s times, each repetition
// shifted left by s bits over the ones before, then shifted left by d mod s
// bits and ORed with the narrowing of v to d mod s bits.
//
// A source value above M(s) does not belong to the depth; it converts like
// M(s), so the table is never read past its end.
//
// Runs of samples whose depths are both at most 16 bits are converted with
// shifts and adds the compiler vectorises, which give the table's entries
// without its look-ups: n / (2^s - 1) = (n + 1 + ((n + 1) >> s)) >> s for
// every n below 2^2s, and every numerator here is below that.
#pragma once

#include "TKMemory.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace LodenPixels {

using Wide = unsigned __int128;

// All bits of an n-bit sample (n up to 64).
constexpr std::uint64_t MaxOf(std::uint64_t bits)
{
    return bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
}

// The converted value of v (0 <= v <= M(s)), computed without overflow.
constexpr std::uint64_t ConvertValue(std::uint64_t v, std::uint64_t s, std::uint64_t d)
{
    if (s >= d)
        return std::uint64_t(Wide(v) * MaxOf(d) / MaxOf(s));
    const std::uint64_t q = d / s;
    const std::uint64_t r = d % s;
    Wide acc = 0;
    for (std::uint64_t i = 0; i < q; ++i)
        acc = (acc << s) | v;
    acc = (acc << r) | (Wide(v) * MaxOf(r) / MaxOf(s));
    return std::uint64_t(acc) & MaxOf(d);
}

// The unsigned element type of an image of this depth: 8, 16, 32 or 64 bits;
// 0 for a depth of 0 or above 64.
constexpr unsigned ElementBits(std::uint64_t depth)
{
    return depth == 0 ? 0 : depth <= 8 ? 8 : depth <= 16 ? 16 : depth <= 32 ? 32 : depth <= 64 ? 64 : 0;
}

} // namespace LodenPixels

template <class Source, class Destination, unsigned SourceBits, unsigned DestinationBits>
class PixelConverterLUT {
    static_assert(std::is_unsigned_v<Source> && std::is_unsigned_v<Destination>, "unsigned sample elements");
    static_assert(sizeof(Source) * 8 == SourceBits && sizeof(Destination) * 8 == DestinationBits,
                  "the bit counts name the element types");

public:
    // Depths outside 1 to the element's bits make a converter that answers 0.
    PixelConverterLUT(std::uint64_t sourceDepth, std::uint64_t destinationDepth)
        : mSourceDepth(sourceDepth), mDestinationDepth(destinationDepth)
    {
        mValid = sourceDepth >= 1 && sourceDepth <= SourceBits && destinationDepth >= 1 &&
                 destinationDepth <= DestinationBits;
        mMaxIndex = mValid ? Source(LodenPixels::MaxOf(sourceDepth)) : 0;
        // entry(v) = v x repeat | v x M(rest) / M(s): repeat places the whole
        // copies of v, rest is the depth of the narrowed part (narrowing: no
        // copies, rest = d).
        mArithmetic = mValid && sourceDepth <= 16 && destinationDepth <= 16;
        if (mArithmetic) {
            const std::uint32_t s = std::uint32_t(sourceDepth);
            const std::uint32_t d = std::uint32_t(destinationDepth);
            std::uint32_t repeat = 0;
            std::uint32_t rest = d;
            if (s < d) {
                for (std::uint32_t i = 0; i < d / s; ++i)
                    repeat = (repeat << s) | 1u;
                rest = d % s;
                repeat <<= rest;
            }
            mRepeat = repeat;
            mRest = rest;
        }
        if (!mValid || sourceDepth > kTableBits)
            return;
        const std::uint64_t entries = std::uint64_t(1) << sourceDepth;
        mTable.Alloc(static_cast<unsigned long>(entries * sizeof(Destination)));
        mEntries = static_cast<Destination*>(mTable.Buffer());
        for (std::uint64_t v = 0; v < entries; ++v)
            mEntries[v] = Destination(LodenPixels::ConvertValue(v, sourceDepth, destinationDepth));
    }
    PixelConverterLUT(const PixelConverterLUT&) = delete;
    PixelConverterLUT& operator=(const PixelConverterLUT&) = delete;

    std::uint64_t SourceDepth() const { return mSourceDepth; }
    std::uint64_t DestinationDepth() const { return mDestinationDepth; }
    bool IsValid() const { return mValid; }
    // The table, or null when the source is deeper than 16 bits.
    const Destination* Table() const { return mEntries; }

    Destination Convert(Source v) const
    {
        if (v > mMaxIndex)
            v = mMaxIndex;
        if (mEntries)
            return mEntries[v];
        return mValid ? Destination(LodenPixels::ConvertValue(v, mSourceDepth, mDestinationDepth)) : 0;
    }

    // count samples in a row.
    void ConvertRun(const Source* source, Destination* destination, std::uint64_t count) const
    {
        if (mArithmetic) {
            const std::uint32_t top = std::uint32_t(mMaxIndex);
            const std::uint32_t repeat = mRepeat;
            const std::uint32_t rest = mRest;
            const std::uint32_t s = std::uint32_t(mSourceDepth);
            for (std::uint64_t i = 0; i < count; ++i) {
                std::uint32_t v = std::uint32_t(source[i]);
                v = v > top ? top : v;
                const std::uint32_t n = (v << rest) - v + 1; // v x M(rest) + 1
                destination[i] = Destination((v * repeat) | ((n + (n >> s)) >> s));
            }
            return;
        }
        if (mEntries) {
            const Destination* table = mEntries;
            const Source top = mMaxIndex;
            for (std::uint64_t i = 0; i < count; ++i) {
                const Source v = source[i];
                destination[i] = table[v > top ? top : v];
            }
            return;
        }
        for (std::uint64_t i = 0; i < count; ++i)
            destination[i] = Convert(source[i]);
    }

    // Converts pixels and advances both cursors past them. The source's
    // samples of a pixel are converted; each further destination sample of
    // the pixel is the truncated mean of the converted ones. Nothing happens
    // when the source has more samples per pixel than the destination.
    void Transform(const Source*& source, std::uint32_t sourceChannels, Destination*& destination,
                   std::uint32_t destinationChannels, std::uint64_t pixels) const
    {
        if (sourceChannels == 0 || sourceChannels > destinationChannels)
            return;
        using Sum = std::conditional_t<(DestinationBits < 64), std::uint64_t, LodenPixels::Wide>;
        for (std::uint64_t p = 0; p < pixels; ++p) {
            Sum sum = 0;
            for (std::uint32_t c = 0; c < sourceChannels; ++c) {
                const Destination v = Convert(source[c]);
                destination[c] = v;
                sum += v;
            }
            const Destination mean = Destination(sum / sourceChannels);
            for (std::uint32_t c = sourceChannels; c < destinationChannels; ++c)
                destination[c] = mean;
            source += sourceChannels;
            destination += destinationChannels;
        }
    }

private:
    // Deeper sources are computed per sample.
    static constexpr std::uint64_t kTableBits = 16;

    std::uint64_t mSourceDepth;
    std::uint64_t mDestinationDepth;
    TKMemory mTable;
    Destination* mEntries = nullptr;
    Source mMaxIndex = 0;
    bool mValid = false;
    bool mArithmetic = false;
    std::uint32_t mRepeat = 0;
    std::uint32_t mRest = 0;
};
