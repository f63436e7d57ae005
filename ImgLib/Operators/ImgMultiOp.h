// An operator that computes a page from the pages of several input images;
// inputs after the first are read at positions and subsampling scaled by
// the input scale.
#pragma once

#include "ImgOperator.h"

class ImgMultiOp : public ImgOperator {
public:
    ImgMultiOp(std::uint32_t imageInputs, std::uint32_t resourceInputs);

    ImgPage* GetPage(const ImgIndex& index, std::uint32_t subsampling) override;
    // Only input 0 sets the dimensions, depth and colour channels.
    void ImageChanged(ImgImage* image, std::uint32_t slot) override;

    // The input slot that holds the image, or -1.
    int FindInput(ImgImage* image) const;
    // A negative slot takes the first empty one; answers the slot used, or
    // the negative argument when none is empty.
    int AddInput(ImgImage* image, int slot);
    bool RemoveInput(ImgImage* image);
    std::uint32_t GetCount() const;

    // inputs holds one page per input slot (null for an empty slot).
    virtual void ProcessPage(ImgPage** inputs, ImgPage& output) = 0;

protected:
    std::uint32_t mInputScale = 1;
};
