// Copy engine that turns the data by quarter turns counter-clockwise and
// optionally mirrors it left-right on the way, so that a pixmap can be shown
// in any of eight orientations without being stored turned. Its orientation
// changes only while no copy through it runs.
#pragma once

#include "ImgPixelCopy.h"

class ImgTransformCopy : public ImgPixelCopy {
public:
    ImgTransformCopy(ImgRotation rotation, bool flip) : mRotation(rotation), mFlip(flip) {}
    ImgTransformCopy(const ImgTransformCopy& other) = default;
    ImgTransformCopy& operator=(const ImgTransformCopy& other) = default;

    void SetOrientation(ImgRotation rotation, bool flip)
    {
        mRotation = rotation;
        mFlip = flip;
    }
    void GetOrientation(ImgRotation& rotation, bool& flip) const
    {
        rotation = mRotation;
        flip = mFlip;
    }

    using ImgPixelCopy::operator();
    // size is the destination region; the source region starts at the
    // source origin.
    void operator()(const ImgPixmap& source, const ImgIndex& sourceOrigin, ImgPixmap& destination,
                    const ImgIndex& destinationOrigin, const ImgDim& size, std::uint32_t factor) const override;
    // A destination row reads down a page column for rotations 1 and 3.
    void operator()(ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t channel, ImgPixmap& destination,
                    const ImgIndex& destinationOrigin) const override;
    // The whole source pixmap from the origin, as a tile with the factor as
    // subsampling, into the page at (x, y, channel).
    void operator()(const ImgPixmap& source, const ImgIndex& sourceOrigin, std::uint32_t factor, ImgPage& page,
                    std::uint32_t x, std::uint32_t y, std::uint32_t channel) const override;
    // The tile of the pixmap, turned, into the page at (x, y, channel).
    virtual void operator()(const ImgPixmap& source, const ImgTile& tile, ImgPage& page, std::uint32_t x,
                            std::uint32_t y, std::uint32_t channel) const;

    // Without inverse: the origin of the source rectangle that is copied
    // into the tw x th destination rectangle at (x, y) of a W x H
    // destination. With inverse: the way back, W x H being the source size.
    void Rotate(std::int32_t& x, std::int32_t& y, std::uint32_t W, std::uint32_t H, std::uint32_t tw, std::uint32_t th,
                bool inverse) const;

private:
    ImgRotation mRotation;
    bool mFlip;
};
