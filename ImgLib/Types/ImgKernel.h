// Convolution kernels: a table of weights over int, unsigned int, float or
// double, kept by its stored taps and a symmetry that says how the stored
// taps stand for the full kernel. Filters are designed in floating point
// and run in integers: NewFilter turns a kernel into an int kernel whose
// full weights add up to a power of two.
#pragma once

#include <cstdint>
#include <memory>

enum ImgKernelSym : std::int32_t {
    kImgKernelAsym = 0,    // c0 .. c(n-1) as stored
    kImgKernelOddSym = 1,  // c(n-1) .. c1 c0 c1 .. c(n-1): 2n - 1 taps
    kImgKernelEvenSym = 2, // c(n-1) .. c0 c0 .. c(n-1): 2n taps
};

template <typename T>
class ImgKernel {
public:
    ImgKernel() = default;
    // n taps whose values are unset.
    explicit ImgKernel(std::uint32_t n);
    ImgKernel(std::uint32_t n, const T* taps, T sum, ImgKernelSym symmetry);
    ImgKernel(const ImgKernel& other);
    virtual ~ImgKernel() = default;

    void Copy(const ImgKernel& other);
    // Replaces the taps by n unset ones.
    T* Alloc(std::uint32_t n);
    T* Kernel() { return mTaps.get(); }
    const T* Fetch() const { return mTaps.get(); }
    std::uint32_t Dim() const { return mTapCount; }
    T Sum() const { return mSum; }
    virtual ImgKernelSym Symetric() const { return mSymmetry; }
    // Records the full sum and the symmetry after the taps were written.
    void KernelChanged(T sum, ImgKernelSym symmetry);
    // Writes these taps scaled to integers whose full kernel sums to
    // 2^bits into the given kernel, which holds at least as many taps.
    void Rescale(ImgKernel<int>& kernel, std::uint32_t bits) const;

    // A new integer kernel of the same shape; the caller deletes it.
    virtual ImgKernel<int>* NewFilter(std::uint32_t bits) const = 0;
    virtual std::uint32_t Shape() const = 0;

protected:
    ImgKernel& operator=(const ImgKernel& other);

    std::uint32_t mTapCount = 0;
    std::unique_ptr<T[]> mTaps;
    T mSum = T(0);
    ImgKernelSym mSymmetry = kImgKernelAsym;
};

template <typename T>
class Img1DKernel : public ImgKernel<T> {
public:
    using ImgKernel<T>::ImgKernel;
    Img1DKernel(const Img1DKernel& other) = default;
    Img1DKernel& operator=(const Img1DKernel& other);

    Img1DKernel<int>* NewFilter(std::uint32_t bits) const override;
    // The full number of taps the stored ones stand for.
    std::uint32_t Size() const;
    std::uint32_t Shape() const override { return 1; }
};

template <typename T>
class Img2DKernel : public ImgKernel<T> {
public:
    Img2DKernel() = default;
    Img2DKernel(std::uint32_t x, std::uint32_t y);
    Img2DKernel(std::uint32_t x, std::uint32_t y, const T* taps, T sum, ImgKernelSym symmetry);
    Img2DKernel(const Img2DKernel& other) = default;
    Img2DKernel& operator=(const Img2DKernel& other);

    std::uint32_t XDim() const { return mXDim; }
    std::uint32_t YDim() const { return mYDim; }
    Img2DKernel<int>* NewFilter(std::uint32_t bits) const override;
    std::uint32_t Shape() const override { return 2; }

private:
    std::uint32_t mXDim = 0;
    std::uint32_t mYDim = 0;
};

extern template class ImgKernel<int>;
extern template class ImgKernel<unsigned int>;
extern template class ImgKernel<float>;
extern template class ImgKernel<double>;
extern template class Img1DKernel<int>;
extern template class Img1DKernel<unsigned int>;
extern template class Img1DKernel<float>;
extern template class Img1DKernel<double>;
extern template class Img2DKernel<int>;
extern template class Img2DKernel<unsigned int>;
extern template class Img2DKernel<float>;
extern template class Img2DKernel<double>;
