// An operator that computes a page from the page of its one input image at
// the same position.
#pragma once

#include "ImgOperator.h"

class ImgMonadicOp : public ImgOperator {
public:
    explicit ImgMonadicOp(std::uint32_t resourceInputs);

    // Inactive, or an extra channel while only colour channels are
    // processed: the input's own page object.
    ImgPage* GetPage(const ImgIndex& index, std::uint32_t subsampling) override;
    // Takes over a new input's dimensions, depth and colour channels.
    void ImageChanged(ImgImage* image, std::uint32_t slot) override;

    // Fills the whole output page from the input page.
    virtual void ProcessPage(ImgPage& input, ImgPage& output) = 0;

protected:
    // True when ProcessRows computes what ProcessPage would from the same
    // samples, so that an input that keeps them in memory is read in place
    // instead of being copied into a page first.
    virtual bool ReadsInPlace() const { return false; }
    virtual void ProcessRows(const ImgSampleRows&, ImgPage&) {}
};
