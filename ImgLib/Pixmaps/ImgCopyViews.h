// What the copy engines share: how far a region reaches from a start, and
// building 8- or 16-bit views on both sides of a copy by their depths.
#pragma once

#include "ImgPage.h"
#include "ImgPixmap.h"
#include "ImgStrideArray.h"

#include <algorithm>
#include <cstdint>

namespace ImgCopyViews {

// end - start, or 0 when start lies outside 0..end.
inline std::uint32_t Left(std::int64_t start, std::uint32_t end)
{
    return start < 0 || start >= std::int64_t(end) ? 0 : std::uint32_t(std::int64_t(end) - start);
}

// How many positions start, start + factor, ... lie below end.
inline std::uint32_t Reach(std::int64_t start, std::uint32_t end, std::uint32_t factor)
{
    return std::uint32_t((Left(start, end) + std::uint64_t(factor) - 1) / factor);
}

// The region of a pixmap-to-pixmap copy of size (in destination
// orientation) that lies inside both pixmaps; a sideways turn reads a
// source region as wide as the destination region is high.
inline ImgDim PixmapRegion(const ImgPixmap& source, const ImgIndex& sourceOrigin, std::uint32_t factor,
                           const ImgPixmap& destination, const ImgIndex& destinationOrigin, const ImgDim& size,
                           bool sideways)
{
    const ImgDim& s = source.GetDim();
    const ImgDim& d = destination.GetDim();
    const std::uint32_t across = Reach(sourceOrigin.x, s.nx, factor);
    const std::uint32_t down = Reach(sourceOrigin.y, s.ny, factor);
    return ImgDim(std::min({size.nx, Left(destinationOrigin.x, d.nx), sideways ? down : across}),
                  std::min({size.ny, Left(destinationOrigin.y, d.ny), sideways ? across : down}),
                  std::min({size.nc, Left(sourceOrigin.channel, s.nc), Left(destinationOrigin.channel, d.nc)}), 1);
}

// The region of a page-to-pixmap copy from (x, y, channel) of the page to
// the destination origin that both hold.
inline ImgDim PageRegion(const ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t channel,
                         const ImgPixmap& destination, const ImgIndex& destinationOrigin, bool sideways)
{
    const ImgDim& p = page.GetDim();
    const ImgDim& d = destination.GetDim();
    const std::uint32_t across = Left(x, p.nx);
    const std::uint32_t down = Left(y, p.ny);
    return ImgDim(std::min(sideways ? down : across, Left(destinationOrigin.x, d.nx)),
                  std::min(sideways ? across : down, Left(destinationOrigin.y, d.ny)),
                  std::min(Left(channel, p.nc), Left(destinationOrigin.channel, d.nc)), 1);
}

inline bool IsEmpty(const ImgDim& region) { return region.nx == 0 || region.ny == 0 || region.nc == 0; }

// Calls copy(from, to) with views on a pixmap region and a pixmap region.
template <typename Copy>
void PixmapToPixmap(const ImgPixmap& source, const ImgIndex& sourceOrigin, std::uint32_t factor,
                    ImgPixmap& destination, const ImgIndex& destinationOrigin, Copy copy)
{
    ImgWithSampleTypes(source.GetDepth(), destination.GetDepth(), [&](auto sTag, auto dTag) {
        ImgStrideArray<decltype(sTag)> from(source, std::uint32_t(sourceOrigin.x), std::uint32_t(sourceOrigin.y),
                                            sourceOrigin.channel, factor);
        ImgStrideArray<decltype(dTag)> to(destination, std::uint32_t(destinationOrigin.x),
                                          std::uint32_t(destinationOrigin.y), destinationOrigin.channel, 1);
        copy(from, to);
    });
}

// Calls copy(from, to) with views on a locked page from (x, y, channel) and
// a pixmap region.
template <typename Copy>
void PageToPixmap(ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t channel, ImgPixmap& destination,
                  const ImgIndex& destinationOrigin, Copy copy)
{
    ImgWithSampleTypes(page.GetDepth(), destination.GetDepth(), [&](auto sTag, auto dTag) {
        ImgStrideArray<decltype(sTag)> from(page, x, y, channel);
        ImgStrideArray<decltype(dTag)> to(destination, std::uint32_t(destinationOrigin.x),
                                          std::uint32_t(destinationOrigin.y), destinationOrigin.channel, 1);
        copy(from, to);
    });
}

// Calls copy(from, to) with views on a pixmap region and a locked page from
// (x, y, channel).
template <typename Copy>
void PixmapToPage(const ImgPixmap& source, const ImgIndex& sourceOrigin, std::uint32_t factor, ImgPage& page,
                  std::uint32_t x, std::uint32_t y, std::uint32_t channel, Copy copy)
{
    ImgWithSampleTypes(source.GetDepth(), page.GetDepth(), [&](auto sTag, auto dTag) {
        ImgStrideArray<decltype(sTag)> from(source, std::uint32_t(sourceOrigin.x), std::uint32_t(sourceOrigin.y),
                                            sourceOrigin.channel, factor);
        ImgStrideArray<decltype(dTag)> to(page, x, y, channel);
        copy(from, to);
    });
}

} // namespace ImgCopyViews
