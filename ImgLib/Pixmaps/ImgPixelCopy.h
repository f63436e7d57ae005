// Copy engine: moves samples one-to-one between pixmaps and pages,
// converting the bit depth where the two sides differ. Regions are clipped
// to both sides. One engine serves any number of threads at once.
#pragma once

#include "ImgGeometry.h"

#include <cstdint>

class ImgPage;
class ImgPixmap;

class ImgPixelCopy {
public:
    virtual ~ImgPixelCopy() = default;

    // size.nx x size.ny pixels in size.nc channels; the source is read at
    // every factor-th pixel of every factor-th row.
    virtual void operator()(const ImgPixmap& source, const ImgIndex& sourceOrigin, ImgPixmap& destination,
                            const ImgIndex& destinationOrigin, const ImgDim& size, std::uint32_t factor) const;
    // From column x, row y, channel of a locked page into the pixmap, as far
    // as both reach.
    virtual void operator()(ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t channel,
                            ImgPixmap& destination, const ImgIndex& destinationOrigin) const;
    // Fills a locked page from the pixmap region at the origin, every
    // factor-th pixel of every factor-th row; the last three values serve
    // derived engines.
    virtual void operator()(const ImgPixmap& source, const ImgIndex& sourceOrigin, std::uint32_t factor,
                            ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t channel) const;
    // The whole destination from the source's top left.
    void operator()(const ImgPixmap& source, ImgPixmap& destination) const;

    static ImgPixelCopy sDefaultPixelCopy;
};
