// The odd symmetric kernel of a Gaussian, cut off where a further tap's
// share of the kernel, at the given scale, would fall below the threshold.
// The taps are not normalised; the stored sum lets Rescale reach 2^bits.
#pragma once

#include "ImgKernel.h"

class ImgGaussKernel : public Img1DKernel<double> {
public:
    // The binomial kernel (1, 2, 1) / 4.
    ImgGaussKernel();
    ImgGaussKernel(double sigma, double scale, std::uint32_t radius, double threshold);

    // radius 0: ceil(3 sigma). A negative sigma counts as 0.
    void SetKernel(double sigma, double scale, std::uint32_t radius, double threshold);
};

// exp(-x^2 / a) / sqrt(pi a): the Gaussian at distance x for a = 2 sigma^2.
double ImgGauss_(double a, double x);
