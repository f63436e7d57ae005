#include "ImgGaussBlurOp.h"

#include "ImgGaussKernel.h"

ImgGaussBlurOp::ImgGaussBlurOp(double sigma)
{
    SetDiagnosticName("ImgGaussBlurOp");
    _SetXYKernel(ImgGaussKernel(sigma, 32768, 0, 1));
}

ImgGaussBlurOp::ImgGaussBlurOp(double sigma, ImgImage* input) : ImgGaussBlurOp(sigma) { SetInput(input, 0); }

void ImgGaussBlurOp::SetStdDeviation(double sigma, std::uint32_t size)
{
    _SetXYKernel(ImgGaussKernel(sigma, 32768, size, 1));
}
