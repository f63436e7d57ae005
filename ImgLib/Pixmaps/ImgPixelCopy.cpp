#include "ImgPixelCopy.h"

#include "ImgLibDebug.h"
#include "ImgPage.h"
#include "ImgPixmap.h"
#include "ImgCopyViews.h"

#include <algorithm>

ImgPixelCopy ImgPixelCopy::sDefaultPixelCopy;

using ImgCopyViews::Left;
using ImgCopyViews::Reach;

namespace {

void LogOn5(const char* text)
{
    if (ImgLogOn(5))
        DebugStream() << text << "\n";
}

// Copies one-to-one, converting the depth.
const auto kPlainCopy = [](std::uint32_t w, std::uint32_t h, std::uint32_t c) {
    return [=](const auto& from, const auto& to) { ImgCopyStride(from, to, w, h, c); };
};

} // namespace

void ImgPixelCopy::operator()(const ImgPixmap& source, const ImgIndex& sourceOrigin, ImgPixmap& destination,
                              const ImgIndex& destinationOrigin, const ImgDim& size, std::uint32_t factor) const
{
    factor = std::max(factor, 1u);
    const ImgDim r =
        ImgCopyViews::PixmapRegion(source, sourceOrigin, factor, destination, destinationOrigin, size, false);
    ImgPixmapHold holdSource(source);
    ImgPixmapHold holdDestination(destination);
    if (!ImgCopyViews::IsEmpty(r))
        ImgCopyViews::PixmapToPixmap(source, sourceOrigin, factor, destination, destinationOrigin,
                                     kPlainCopy(r.nx, r.ny, r.nc));
}

void ImgPixelCopy::operator()(ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t channel,
                              ImgPixmap& destination, const ImgIndex& destinationOrigin) const
{
    const ImgDim& p = page.GetDim();
    if (x >= p.nx || y >= p.ny || channel >= p.nc) {
        LogOn5("Out of page bounds!");
        return;
    }
    const ImgDim r = ImgCopyViews::PageRegion(page, x, y, channel, destination, destinationOrigin, false);
    ImgPixmapHold hold(destination);
    if (!ImgCopyViews::IsEmpty(r))
        ImgCopyViews::PageToPixmap(page, x, y, channel, destination, destinationOrigin, kPlainCopy(r.nx, r.ny, r.nc));
}

void ImgPixelCopy::operator()(const ImgPixmap& source, const ImgIndex& sourceOrigin, std::uint32_t factor,
                              ImgPage& page, std::uint32_t, std::uint32_t, std::uint32_t) const
{
    factor = std::max(factor, 1u);
    const ImgDim& s = source.GetDim();
    const ImgDim& p = page.GetDim();
    const std::uint32_t w = std::min(p.nx, Reach(sourceOrigin.x, s.nx, factor));
    const std::uint32_t h = std::min(p.ny, Reach(sourceOrigin.y, s.ny, factor));
    const std::uint32_t c = std::min(p.nc, Left(sourceOrigin.channel, s.nc));
    // The part that exists is copied; the rest of the page stays as it was.
    if (w < p.nx || h < p.ny || c < p.nc)
        LogOn5("Out of pixmap bounds!");
    ImgPixmapHold hold(source);
    if (w == 0 || h == 0 || c == 0)
        return;
    ImgCopyViews::PixmapToPage(source, sourceOrigin, factor, page, 0, 0, 0, kPlainCopy(w, h, c));
}

void ImgPixelCopy::operator()(const ImgPixmap& source, ImgPixmap& destination) const
{
    (*this)(source, ImgIndex::zero, destination, ImgIndex::zero, destination.GetDim(), 1);
}
