#include "ImgKernel.h"

#include <algorithm>
#include <cmath>

template <typename T>
ImgKernel<T>::ImgKernel(std::uint32_t n) : mTapCount(n), mTaps(new T[n])
{
}

template <typename T>
ImgKernel<T>::ImgKernel(std::uint32_t n, const T* taps, T sum, ImgKernelSym symmetry)
    : mTapCount(n), mTaps(new T[n]), mSum(sum), mSymmetry(symmetry)
{
    std::copy(taps, taps + n, mTaps.get());
}

template <typename T>
ImgKernel<T>::ImgKernel(const ImgKernel& other)
{
    Copy(other);
}

template <typename T>
ImgKernel<T>& ImgKernel<T>::operator=(const ImgKernel& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

template <typename T>
void ImgKernel<T>::Copy(const ImgKernel& other)
{
    std::unique_ptr<T[]> taps(new T[other.mTapCount]);
    std::copy(other.mTaps.get(), other.mTaps.get() + other.mTapCount, taps.get());
    mTaps = std::move(taps);
    mTapCount = other.mTapCount;
    mSum = other.mSum;
    mSymmetry = other.Symetric();
}

template <typename T>
T* ImgKernel<T>::Alloc(std::uint32_t n)
{
    mTaps.reset(new T[n]);
    mTapCount = n;
    return mTaps.get();
}

template <typename T>
void ImgKernel<T>::KernelChanged(T sum, ImgKernelSym symmetry)
{
    mSum = sum;
    mSymmetry = symmetry;
}

template <typename T>
void ImgKernel<T>::Rescale(ImgKernel<int>& kernel, std::uint32_t bits) const
{
    const std::int64_t target = std::int64_t(1) << bits;
    const double factor = double(target) / double(mSum);
    int* const out = kernel.Kernel();
    std::int64_t acc = 0;
    for (std::uint32_t i = 0; i < mTapCount; ++i) {
        out[i] = int(std::lround(double(mTaps[i]) * factor));
        const bool twice = mSymmetry == kImgKernelEvenSym || (mSymmetry == kImgKernelOddSym && i > 0);
        acc += twice ? 2 * std::int64_t(out[i]) : out[i];
    }
    // The rounding error goes to the centre (once) and then to pairs of
    // taps from the centre outward, so the full kernel meets the target.
    std::int64_t d = target - acc;
    if (d != 0 && mTapCount > 0) {
        const int step = d > 0 ? 1 : -1;
        if (d % 2 != 0) {
            out[0] += step;
            d -= step;
        }
        for (std::uint32_t i = 1; d != 0; i = i + 1 < mTapCount ? i + 1 : 1) {
            if (mTapCount < 2) {
                out[0] += int(d);
                break;
            }
            out[i] += step;
            d -= 2 * step;
        }
    }
    kernel.KernelChanged(int(target), kImgKernelOddSym);
}

template <typename T>
Img1DKernel<T>& Img1DKernel<T>::operator=(const Img1DKernel& other)
{
    if (this != &other)
        this->Copy(other);
    return *this;
}

template <typename T>
Img1DKernel<int>* Img1DKernel<T>::NewFilter(std::uint32_t bits) const
{
    auto* filter = new Img1DKernel<int>(this->mTapCount);
    this->Rescale(*filter, bits);
    return filter;
}

template <typename T>
std::uint32_t Img1DKernel<T>::Size() const
{
    const std::uint32_t n = this->mTapCount;
    switch (this->Symetric()) {
    case kImgKernelEvenSym:
        return 2 * n;
    case kImgKernelOddSym:
        return n == 0 ? 0 : 2 * n - 1;
    default:
        return n;
    }
}

template <typename T>
Img2DKernel<T>::Img2DKernel(std::uint32_t x, std::uint32_t y) : ImgKernel<T>(x * y), mXDim(x), mYDim(y)
{
}

template <typename T>
Img2DKernel<T>::Img2DKernel(std::uint32_t x, std::uint32_t y, const T* taps, T sum, ImgKernelSym symmetry)
    : ImgKernel<T>(x * y, taps, sum, symmetry), mXDim(x), mYDim(y)
{
}

template <typename T>
Img2DKernel<T>& Img2DKernel<T>::operator=(const Img2DKernel& other)
{
    if (this != &other) {
        this->Copy(other);
        mXDim = other.mXDim;
        mYDim = other.mYDim;
    }
    return *this;
}

template <typename T>
Img2DKernel<int>* Img2DKernel<T>::NewFilter(std::uint32_t bits) const
{
    auto* filter = new Img2DKernel<int>(mXDim, mYDim);
    this->Rescale(*filter, bits);
    return filter;
}

template class ImgKernel<int>;
template class ImgKernel<unsigned int>;
template class ImgKernel<float>;
template class ImgKernel<double>;
template class Img1DKernel<int>;
template class Img1DKernel<unsigned int>;
template class Img1DKernel<float>;
template class Img1DKernel<double>;
template class Img2DKernel<int>;
template class Img2DKernel<unsigned int>;
template class Img2DKernel<float>;
template class Img2DKernel<double>;
