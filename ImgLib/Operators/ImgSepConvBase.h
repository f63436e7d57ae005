// A separable convolution: a horizontal and a vertical one-dimensional
// kernel in 15-bit fixed point, applied in two passes through a scratch
// buffer. Each pass rounds its sum S to a sample as (S + 16383) >> 15.
#pragma once

#include "ImgKernel.h"
#include "ImgSpatialOp.h"

#include <cstdint>
#include <memory>
#include <vector>

class ImgSepConvBase : public ImgSpatialOp {
public:
    ImgSepConvBase();

    // One kernel for both directions.
    void _SetXYKernel(const Img1DKernel<double>& kernel);
    void _SetXKernel(const Img1DKernel<double>& kernel);
    // Must have the symmetry of the horizontal kernel.
    void _SetYKernel(const Img1DKernel<double>& kernel);

    // Without a horizontal kernel the input passes through.
    ImgPage* GetPage(const ImgIndex& index, std::uint32_t subsampling) override;
    void ProcessPage(ImgPixmap& source, ImgPage* output, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                     std::uint32_t height) override;

protected:
    std::unique_ptr<Img1DKernel<int>> mXKernel;
    std::unique_ptr<Img1DKernel<int>> mYKernel;
    ImgKernelSym mSymmetry = kImgKernelAsym;

private:
    // Expands the kernels into the full taps the passes use, once per
    // kernel change rather than once per page.
    void UpdateTaps();

    std::vector<std::int32_t> mXTaps;
    std::vector<std::int32_t> mYTaps;
};
