// The walk of one turned copy of a channel: the destination is visited row
// by row from the top, each row from the left; the source pointer starts at
// the corner that lands at the destination's top left and moves by the
// source steps that the quarter turn and the mirror give.
#pragma once

#include "ImgStrideArray.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

template <typename S, typename D>
struct TrCopyIterate {
    // Selects channel in both views; width and height in destination
    // orientation; rotation 0 to 3 quarter turns counter-clockwise.
    TrCopyIterate(ImgStrideArray<S>& source, ImgStrideArray<D>& destination, std::uint32_t w, std::uint32_t h,
                  std::uint32_t channel, std::uint32_t rotation, bool flip)
        : width(w), height(h)
    {
        const auto c = std::int64_t(source.mColStep);
        const auto r = std::int64_t(source.mRowStep);
        const std::int64_t wl = std::int64_t(w) - 1;
        const std::int64_t hl = std::int64_t(h) - 1;
        std::int64_t start = 0;
        switch ((rotation & 3) | (flip ? 4 : 0)) {
        case 0: start = 0, along = c, next = r; break;
        case 1: start = hl * c, along = r, next = -c; break;
        case 2: start = wl * c + hl * r, along = -c, next = -r; break;
        case 3: start = wl * r, along = -r, next = c; break;
        case 4: start = wl * c, along = -c, next = r; break;
        case 5: start = wl * r + hl * c, along = -r, next = -c; break;
        case 6: start = hl * r, along = c, next = -r; break;
        default: start = 0, along = r, next = c; break;
        }
        sourceRow = source.SetChannel(channel) + start;
        destinationRow = destination.SetChannel(channel);
        sourceAt = sourceRow;
        destinationAt = destinationRow;
        destinationCol = std::int64_t(destination.mColStep);
        destinationNext = std::int64_t(destination.mRowStep);
    }

    // Writes convert(source sample) into every destination sample.
    template <typename Convert>
    void Run(Convert convert)
    {
        for (row = 0; row < height; ++row) {
            sourceAt = sourceRow;
            destinationAt = destinationRow;
            for (col = 0; col < width; ++col, sourceAt += along, destinationAt += destinationCol)
                *destinationAt = convert(*sourceAt);
            sourceRow += next;
            destinationRow += destinationNext;
        }
    }

    // Copies whole pixels of n consecutive samples (channel 0 selected)
    // in one walk, rather than one walk per channel.
    void RunPixels(std::uint32_t n)
    {
        switch (n) {
        case 1: WalkPixels<1>(n); break;
        case 3: WalkPixels<3>(n); break;
        case 4: WalkPixels<4>(n); break;
        default: WalkPixels<0>(n); break;
        }
    }

    const S* sourceAt = nullptr;
    D* destinationAt = nullptr;
    std::uint32_t width;
    std::uint32_t height;
    const S* sourceRow = nullptr;
    D* destinationRow = nullptr;
    // Source steps along a destination row and to the next destination row.
    std::int64_t along = 0;
    std::int64_t next = 0;
    std::int64_t destinationCol = 0;
    std::int64_t destinationNext = 0;
    std::uint32_t col = 0;
    std::uint32_t row = 0;

private:
    // N is the pixel size when known at compile time, else 0 (then n).
    template <std::uint32_t N>
    void WalkPixels(std::uint32_t n)
    {
        const std::uint32_t size = N != 0 ? N : n;
        const std::int64_t a = along;
        const std::int64_t dc = destinationCol;
        const S* sr = sourceRow;
        D* dr = destinationRow;
        for (std::uint32_t y = 0; y < height; ++y, sr += next, dr += destinationNext) {
            const S* from = sr;
            D* to = dr;
            for (std::uint32_t x = 0; x < width; ++x, from += a, to += dc)
                for (std::uint32_t k = 0; k < size; ++k)
                    to[k] = static_cast<D>(from[k]);
        }
    }
};

// Copies a width x height destination region of each channel from the
// source turned by rotation and mirrored with flip, converting the depth.
template <typename S, typename D>
void ImgTrCopyStride(ImgStrideArray<S> source, ImgStrideArray<D> destination, std::uint32_t width,
                     std::uint32_t height, std::uint32_t channels, std::uint32_t rotation, bool flip)
{
    if (width == 0 || height == 0)
        return;
    if (rotation % 4 == 0 && !flip) {
        ImgCopyStride(source, destination, width, height, channels);
        return;
    }
    source.CheckChannels(channels);
    destination.CheckChannels(channels);
    if constexpr (std::is_same_v<S, D>) {
        if (source.mDepth == destination.mDepth && source.IsPacked(channels) && destination.IsPacked(channels)) {
            TrCopyIterate<S, D>(source, destination, width, height, 0, rotation, flip).RunPixels(channels);
            return;
        }
    }
    ImgStride::WithDepthConversion<S, D>(source.mDepth, destination.mDepth, [&](auto convert) {
        for (std::uint32_t c = 0; c < channels; ++c)
            TrCopyIterate<S, D>(source, destination, width, height, c, rotation, flip).Run(convert);
    });
}
