// A view of one rectangular region of samples: the first sample of each
// channel and the steps, in samples, to the next column and row. One loop
// then walks any pixmap layout, a planar page or a raw buffer. The copy
// routines below work on pairs of such views.
#pragma once

#include "ImgPage.h"
#include "ImgPixmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

template <typename T>
class ImgStrideArray {
public:
    // A view holds at most this many channels, followed by a null pointer.
    static constexpr std::uint32_t kMaxChannels = 15;

    // At (x, y), channels from first on (at most kMaxChannels), every
    // factor-th pixel of every factor-th row.
    ImgStrideArray(const ImgPixmap& pixmap, std::uint32_t x, std::uint32_t y, std::uint32_t first,
                   std::uint32_t factor)
        : mRowStep(pixmap.GetRowBytes() * factor / sizeof(T)), mColStep(pixmap.GetPixelBytes() * factor / sizeof(T)),
          mDepth(pixmap.GetDepth())
    {
        const std::uint32_t last = std::min(pixmap.GetDim().nc, first + kMaxChannels);
        std::uint32_t k = 0;
        // Locate checks the first channel even when it is past the last.
        mChannelPtrs[k++] = reinterpret_cast<T*>(pixmap.Locate(x, y, first));
        for (std::uint32_t c = first + 1; c < last; ++c)
            mChannelPtrs[k++] = reinterpret_cast<T*>(pixmap.Locate(x, y, c));
        Terminate(k);
    }

    // A planar page, which must be locked; first must be one of its channels.
    ImgStrideArray(ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t first)
        : mRowStep(page.GetDim().nx), mColStep(1), mDepth(page.GetDepth())
    {
        const ImgDim& dim = page.GetDim();
        if (first >= dim.nc)
            throw std::out_of_range("std::out_of_range");
        T* data = static_cast<T*>(page.GetData());
        const std::uint64_t plane = std::uint64_t(dim.nx) * dim.ny;
        const std::uint32_t last = std::min(dim.nc, first + kMaxChannels);
        std::uint32_t k = 0;
        for (std::uint32_t c = first; c < last; ++c)
            mChannelPtrs[k++] = data + c * plane + std::uint64_t(y) * dim.nx + x;
        Terminate(k);
    }

    // A caller's buffer; steps in samples.
    ImgStrideArray(T* base, std::uint32_t colStep, std::uint32_t rowStep, std::uint32_t channels,
                   std::uint32_t channelStep, std::uint32_t depth)
        : mRowStep(rowStep), mColStep(colStep), mDepth(depth)
    {
        const std::uint32_t count = std::min(std::max(channels, 1u), kMaxChannels);
        for (std::uint32_t k = 0; k < count; ++k)
            mChannelPtrs[k] = base + std::uint64_t(k) * channelStep;
        Terminate(count);
    }

    ImgStrideArray(const ImgStrideArray& other) = default;
    ImgStrideArray& operator=(const ImgStrideArray& other) = default;

    // A one-channel view of the other's channel i.
    ImgStrideArray(const ImgStrideArray& other, std::uint32_t i)
        : mRowStep(other.mRowStep), mColStep(other.mColStep), mDepth(other.mDepth)
    {
        mChannelPtrs[0] = other.mChannelPtrs[i];
        Terminate(1);
    }

    T* SetChannel(std::uint32_t i)
    {
        mCurrent = mChannelPtrs[i];
        return mCurrent;
    }

    std::uint32_t GetChannelCount() const
    {
        std::uint32_t n = 0;
        while (n < kMaxChannels && mChannelPtrs[n] != nullptr)
            ++n;
        return n;
    }

    // True when the first n channels are the consecutive samples of
    // interleaved pixels with nothing between them.
    bool IsPacked(std::uint32_t n) const
    {
        if (mColStep != n)
            return false;
        for (std::uint32_t k = 1; k < n; ++k)
            if (mChannelPtrs[k] != mChannelPtrs[0] + k)
                return false;
        return true;
    }

    // Refuses a copy of more channels than the view holds.
    void CheckChannels(std::uint32_t channels) const
    {
        if (channels > GetChannelCount())
            throw std::length_error("std::length_error");
    }

    std::uint64_t mRowStep;
    std::uint64_t mColStep;
    std::uint64_t mDepth;
    T* mCurrent = nullptr;
    T* mChannelPtrs[kMaxChannels + 1] = {};

private:
    void Terminate(std::uint32_t count)
    {
        mChannelPtrs[count] = nullptr;
        mCurrent = mChannelPtrs[0];
    }
};

namespace ImgStride {

// Walks width x height samples of the selected channels of both views and
// writes convert(source sample) into the destination. A unit column step on
// both sides gets a loop the compiler vectorises.
template <typename S, typename D, typename Convert>
inline void CopyRegion(const ImgStrideArray<S>& source, const ImgStrideArray<D>& destination, std::uint32_t width,
                       std::uint32_t height, Convert convert)
{
    const S* sourceRow = source.mCurrent;
    D* destinationRow = destination.mCurrent;
    const std::uint64_t sc = source.mColStep;
    const std::uint64_t dc = destination.mColStep;
    for (std::uint32_t row = 0; row < height; ++row) {
        if (sc == 1 && dc == 1) {
            for (std::uint32_t x = 0; x < width; ++x)
                destinationRow[x] = convert(sourceRow[x]);
        } else {
            const S* s = sourceRow;
            D* d = destinationRow;
            for (std::uint32_t x = 0; x < width; ++x, s += sc, d += dc)
                *d = convert(*s);
        }
        sourceRow += source.mRowStep;
        destinationRow += destination.mRowStep;
    }
}

// Calls walk(convert) with the depth conversion from source to destination
// depth: equal depths copy, a shallower destination shifts right, a deeper
// one shifts left.
template <typename S, typename D, typename Walk>
inline void WithDepthConversion(std::uint64_t sourceDepth, std::uint64_t destinationDepth, Walk walk)
{
    if (sourceDepth == destinationDepth) {
        walk([](S v) { return static_cast<D>(v); });
    } else if (destinationDepth < sourceDepth) {
        const unsigned shift = unsigned(sourceDepth - destinationDepth);
        walk([shift](S v) { return static_cast<D>(std::uint32_t(v) >> shift); });
    } else {
        const unsigned shift = unsigned(destinationDepth - sourceDepth);
        walk([shift](S v) { return static_cast<D>(std::uint32_t(v) << shift); });
    }
}

} // namespace ImgStride

// Copies width x height samples of each channel, converting the depth.
template <typename S, typename D>
void ImgCopyStride(ImgStrideArray<S> source, ImgStrideArray<D> destination, std::uint32_t width,
                   std::uint32_t height, std::uint32_t channels)
{
    source.CheckChannels(channels);
    destination.CheckChannels(channels);
    if constexpr (std::is_same_v<S, D>) {
        // Whole interleaved pixels of equal depth on both sides: rows of bytes.
        if (source.mDepth == destination.mDepth && channels > 0 && source.IsPacked(channels) &&
            destination.IsPacked(channels)) {
            const std::size_t rowBytes = std::size_t(width) * channels * sizeof(S);
            const S* from = source.mChannelPtrs[0];
            S* to = destination.mChannelPtrs[0];
            for (std::uint32_t row = 0; row < height; ++row, from += source.mRowStep, to += destination.mRowStep)
                std::memcpy(to, from, rowBytes);
            return;
        }
    }
    ImgStride::WithDepthConversion<S, D>(source.mDepth, destination.mDepth, [&](auto convert) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            source.SetChannel(c);
            destination.SetChannel(c);
            ImgStride::CopyRegion(source, destination, width, height, convert);
        }
    });
}

// Copies each sample v as table[v]; channel c uses the entries from
// c * tableStep on. No depth conversion.
template <typename S, typename D>
void ImgLUTCopyStride(ImgStrideArray<S> source, ImgStrideArray<D> destination, const D* table,
                      std::uint32_t tableStep, std::uint32_t width, std::uint32_t height, std::uint32_t channels)
{
    source.CheckChannels(channels);
    destination.CheckChannels(channels);
    for (std::uint32_t c = 0; c < channels; ++c, table += tableStep) {
        source.SetChannel(c);
        destination.SetChannel(c);
        ImgStride::CopyRegion(source, destination, width, height, [table](S v) { return table[v]; });
    }
}

// Copies rows of bytes; source and destination must not overlap.
void ImgHomCopy(const void* source, void* destination, std::uint32_t bytesPerRow, std::uint32_t rows,
                std::uint32_t sourceRowBytes, std::uint32_t destinationRowBytes);

// Calls fn(S{}, D{}) with the sample types for two depths: 8 bits up to
// depth 8, 16 bits above.
template <typename Fn>
void ImgWithSampleTypes(std::uint32_t sourceDepth, std::uint32_t destinationDepth, Fn fn)
{
    if (sourceDepth <= 8) {
        if (destinationDepth <= 8)
            fn(std::uint8_t{}, std::uint8_t{});
        else
            fn(std::uint8_t{}, std::uint16_t{});
    } else {
        if (destinationDepth <= 8)
            fn(std::uint16_t{}, std::uint8_t{});
        else
            fn(std::uint16_t{}, std::uint16_t{});
    }
}
