// An operator whose output pixel depends on a neighbourhood of input
// pixels. A page is made from a work pixmap that holds the page's input
// region enlarged by the kernel margins; the part of it outside the image
// is made by the edge rule before the subclass computes the page.
#pragma once

#include "ImgOperator.h"

class ImgPixmap;
struct ImgFill;

class ImgSpatialOp : public ImgOperator {
public:
    enum ImgEdgeHandling : std::uint32_t {
        cEdgeExtend = 0,  // repeats the nearest edge pixel
        cEdgeReflect = 1, // mirrors at the edge, the edge pixel included
        cEdgeFill = 2,    // the operator's fill value
        cEdgeCrop = 3,    // not made: output pixels that would need it take the fill value
    };
    enum ImgSubsHandling : std::uint32_t {
        cSubsBypass = 0,      // subsampled requests get the input's pages
        cSubsFromFullRes = 1, // subsampled pages are made from this operator's full-resolution pages
    };

    explicit ImgSpatialOp(std::uint32_t resourceInputs);

    void Init();
    virtual void SetEdgeHandling(ImgEdgeHandling mode);
    virtual void SetSubsHandling(ImgSubsHandling mode);
    ImgEdgeHandling GetEdgeHandling() const { return mEdgeHandling; }
    // Stores the margins (size - 1); signals no change.
    void SetKernelSize(std::uint32_t width, std::uint32_t height);
    // The margins: kernel width and height minus one.
    virtual void GetKernelSize(std::uint32_t& x, std::uint32_t& y) const;

    void ImageChanged(ImgImage* image, std::uint32_t slot) override;
    ImgPage* GetPage(const ImgIndex& index, std::uint32_t subsampling) override;

    // Fills the output page's rectangle at (x, y) of the given size from
    // the work pixmap, whose margins surround that rectangle.
    virtual void ProcessPage(ImgPixmap& source, ImgPage* output, std::uint32_t x, std::uint32_t y,
                             std::uint32_t width, std::uint32_t height) = 0;

protected:
    void ProcessSpatialPage(ImgPage* page, const ImgIndex& index);

    ImgEdgeHandling mEdgeHandling = cEdgeReflect;
    ImgSubsHandling mSubsHandling = cSubsBypass;
    std::uint32_t mMarginX = 0;
    std::uint32_t mMarginY = 0;

private:
    // Writes the fill value into the bands of a planar block of samples.
    void FillBands(std::uint8_t* base, std::uint64_t rowBytes, std::uint64_t planeBytes, std::uint32_t width,
                   std::uint32_t height, std::uint32_t channels, const ImgFill& fill);
};
