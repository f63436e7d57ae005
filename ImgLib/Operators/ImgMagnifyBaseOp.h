// Enlarges its input by an integer factor; a page is computed from the
// input region that its pixels fall on. A pass-through at factor 1.
#pragma once

#include "ImgOperator.h"

class ImgPixmap;

class ImgMagnifyBaseOp : public ImgOperator {
public:
    ImgMagnifyBaseOp();
    // Factors below 2 give 1.
    explicit ImgMagnifyBaseOp(std::uint32_t factor);
    ImgMagnifyBaseOp(std::uint32_t factor, ImgImage* input);

    // 0 or the current factor changes nothing.
    void SetMagnifyFactor(std::uint32_t factor);
    std::uint32_t GetMagnifyFactor() const { return mMagnifyFactor; }
    void CalcSize(ImgImage* image);

    void ImageChanged(ImgImage* image, std::uint32_t slot) override;
    ImgPage* GetPage(const ImgIndex& index, std::uint32_t subsampling) override;

    // Fills the width x height rectangle at (x, y) of the output page from
    // the source region of the page held in the pixmap.
    virtual void ProcessPage(ImgPixmap& source, ImgPage* output, std::uint32_t x, std::uint32_t y,
                             std::uint32_t width, std::uint32_t height) = 0;

protected:
    void ProcessMagnifyPage(ImgPage* page, const ImgIndex& index);

    std::uint32_t mMagnifyFactor = 1;
};
