// Nearest-neighbour enlargement: every input pixel becomes a factor x
// factor block of output pixels. Handles three planes of 16-bit samples.
#pragma once

#include "ImgMagnifyBaseOp.h"

class ImgMagnifyNNOp : public ImgMagnifyBaseOp {
public:
    ImgMagnifyNNOp();
    explicit ImgMagnifyNNOp(std::uint32_t factor);
    ImgMagnifyNNOp(std::uint32_t factor, ImgImage* input);

    // Throws std::invalid_argument for pages of other depths or counts.
    void ProcessPage(ImgPixmap& source, ImgPage* output, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                     std::uint32_t height) override;
};
