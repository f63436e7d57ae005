// The Gaussian blur: a separable convolution with a cut-off Gaussian kernel.
#pragma once

#include "ImgSepConvBase.h"

class ImgGaussBlurOp : public ImgSepConvBase {
public:
    explicit ImgGaussBlurOp(double sigma);
    ImgGaussBlurOp(double sigma, ImgImage* input);

    // size 0 lets the kernel choose its radius.
    void SetStdDeviation(double sigma, std::uint32_t size);
};
