#include "ImgGaussKernel.h"

#include <cmath>
#include <vector>

double ImgGauss_(double a, double x) { return std::exp(-x * x / a) / std::sqrt(M_PI * a); }

ImgGaussKernel::ImgGaussKernel()
{
    double* taps = Alloc(2);
    taps[0] = 2;
    taps[1] = 1;
    KernelChanged(4, kImgKernelOddSym);
}

ImgGaussKernel::ImgGaussKernel(double sigma, double scale, std::uint32_t radius, double threshold)
{
    SetKernel(sigma, scale, radius, threshold);
}

void ImgGaussKernel::SetKernel(double sigma, double scale, std::uint32_t radius, double threshold)
{
    // A negative deviation would turn ceil(3 sigma) into a huge radius.
    if (!(sigma > 0)) {
        Alloc(1)[0] = 1.0;
        KernelChanged(1.0, kImgKernelOddSym);
        return;
    }
    if (radius == 0)
        radius = std::uint32_t(std::ceil(3 * sigma));
    const double s = 2 * sigma * sigma;
    std::vector<double> taps{ImgGauss_(s, 0)};
    double sum = taps[0];
    for (std::uint32_t i = 1; i <= radius; ++i) {
        const double g = ImgGauss_(s, double(i));
        if (threshold > g * scale / (sum + 2 * g))
            break;
        taps.push_back(g);
        sum += 2 * g;
    }
    double* out = Alloc(std::uint32_t(taps.size()));
    for (std::size_t i = 0; i < taps.size(); ++i)
        out[i] = taps[i];
    KernelChanged(sum, kImgKernelOddSym);
}
