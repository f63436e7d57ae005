// A general separable convolution; its kernels are set through the base.
#pragma once

#include "ImgSepConvBase.h"

class ImgSepConvOp : public ImgSepConvBase {
public:
    ImgSepConvOp();
    explicit ImgSepConvOp(ImgImage* input);
};
