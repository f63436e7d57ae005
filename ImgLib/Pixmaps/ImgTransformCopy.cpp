#include "ImgTransformCopy.h"

#include "ImgCopyViews.h"
#include "TrCopyIterate.h"

#include <algorithm>

using ImgCopyViews::Left;
using ImgCopyViews::Reach;

namespace {

bool Sideways(ImgRotation rotation) { return rotation == 1 || rotation == 3; }

// Copies a region (in destination orientation) turned.
auto Turned(const ImgDim& region, ImgRotation rotation, bool flip)
{
    return [region, rotation, flip](const auto& from, const auto& to) {
        ImgTrCopyStride(from, to, region.nx, region.ny, region.nc, std::uint32_t(rotation), flip);
    };
}

} // namespace

void ImgTransformCopy::operator()(const ImgPixmap& source, const ImgIndex& sourceOrigin, ImgPixmap& destination,
                                  const ImgIndex& destinationOrigin, const ImgDim& size, std::uint32_t factor) const
{
    factor = std::max(factor, 1u);
    const ImgDim r = ImgCopyViews::PixmapRegion(source, sourceOrigin, factor, destination, destinationOrigin, size,
                                                Sideways(mRotation));
    ImgPixmapHold holdSource(source);
    ImgPixmapHold holdDestination(destination);
    if (!ImgCopyViews::IsEmpty(r))
        ImgCopyViews::PixmapToPixmap(source, sourceOrigin, factor, destination, destinationOrigin, Turned(r, mRotation, mFlip));
}

void ImgTransformCopy::operator()(ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t channel,
                                  ImgPixmap& destination, const ImgIndex& destinationOrigin) const
{
    const ImgDim r =
        ImgCopyViews::PageRegion(page, x, y, channel, destination, destinationOrigin, Sideways(mRotation));
    ImgPixmapHold hold(destination);
    if (!ImgCopyViews::IsEmpty(r))
        ImgCopyViews::PageToPixmap(page, x, y, channel, destination, destinationOrigin, Turned(r, mRotation, mFlip));
}

void ImgTransformCopy::operator()(const ImgPixmap& source, const ImgIndex& sourceOrigin, std::uint32_t factor,
                                  ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t channel) const
{
    const ImgDim& s = source.GetDim();
    ImgTile tile(sourceOrigin.x, sourceOrigin.y, sourceOrigin.channel, s.nx, s.ny, s.nc, sourceOrigin.image);
    tile.SetSubsampling(factor);
    ImgPixmapHold hold(source);
    (*this)(source, tile, page, x, y, channel);
}

void ImgTransformCopy::operator()(const ImgPixmap& source, const ImgTile& tile, ImgPage& page, std::uint32_t x,
                                  std::uint32_t y, std::uint32_t channel) const
{
    const ImgDim& s = source.GetDim();
    const ImgDim& p = page.GetDim();
    const std::uint32_t factor = std::max(tile.subsampling, 1u);
    // The tile, in subsampled pixels, as far as the pixmap holds it.
    const std::uint32_t tw = std::min(tile.width / factor, Reach(tile.origin.x, s.nx, factor));
    const std::uint32_t th = std::min(tile.height / factor, Reach(tile.origin.y, s.ny, factor));
    const bool sideways = Sideways(mRotation);
    const std::uint32_t columns = std::min(Left(x, p.nx), sideways ? th : tw);
    const std::uint32_t rows = std::min(Left(y, p.ny), sideways ? tw : th);
    const std::uint32_t channels =
        std::min({Left(channel, p.nc), tile.channels, Left(tile.origin.channel, s.nc)});
    ImgPixmapHold hold(source);
    if (columns == 0 || rows == 0 || channels == 0)
        return;
    ImgCopyViews::PixmapToPage(source, tile.origin, factor, page, x, y, channel,
                               Turned(ImgDim(columns, rows, channels, 1), mRotation, mFlip));
}

void ImgTransformCopy::Rotate(std::int32_t& x, std::int32_t& y, std::uint32_t W, std::uint32_t H, std::uint32_t tw,
                              std::uint32_t th, bool inverse) const
{
    int r = mRotation;
    if (!mFlip && inverse && (r == 1 || r == 3))
        r = 4 - r;
    const std::int32_t X = std::int32_t(W) - std::int32_t(tw);
    const std::int32_t Y = std::int32_t(H) - std::int32_t(th);
    const std::int32_t px = x;
    const std::int32_t py = y;
    switch (r) {
    case 0:
        x = mFlip ? X - px : px;
        break;
    case 1:
        x = Y - py;
        y = mFlip ? X - px : px;
        break;
    case 2:
        x = mFlip ? px : X - px;
        y = Y - py;
        break;
    case 3:
        x = py;
        y = mFlip ? px : X - px;
        break;
    default:
        break;
    }
}
