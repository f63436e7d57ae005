#include "ImgSepConvBase.h"

#include "ImgMem.h"
#include "ImgPage.h"
#include "ImgPixmap.h"

#include <vector>

namespace {

// The full taps a stored kernel stands for, leftmost first.
std::vector<std::int32_t> FullTaps(const Img1DKernel<int>& k, ImgKernelSym symmetry)
{
    const std::int64_t n = k.Dim();
    const int* c = k.Fetch();
    std::vector<std::int32_t> full;
    switch (symmetry) {
    case kImgKernelOddSym:
        for (std::int64_t i = n - 1; i > 0; --i)
            full.push_back(c[i]);
        for (std::int64_t i = 0; i < n; ++i)
            full.push_back(c[i]);
        break;
    case kImgKernelEvenSym:
        for (std::int64_t i = n - 1; i >= 0; --i)
            full.push_back(c[i]);
        for (std::int64_t i = 0; i < n; ++i)
            full.push_back(c[i]);
        break;
    default:
        full.assign(c, c + n);
        break;
    }
    return full;
}

template <typename T>
inline T Round15(std::int32_t s)
{
    return T((std::uint32_t(s) + 16383u) >> 15);
}

// One pass over `count` lines of `width` outputs: output k of a line is the
// weighted sum of the window that starts at input k. `tapStep` is the step
// between the samples of a window (1 across a row, a row down a column),
// `lineIn` and `lineOut` the steps from line to line. The sums of
// a line are accumulated tap by tap over the whole line, so the inner loop
// runs over neighbouring outputs and vectorises.
template <typename T>
void Pass(const T* in, std::size_t tapStep, std::size_t lineIn, T* out, std::size_t lineOut, std::uint32_t width,
          std::uint32_t count, const std::vector<std::int32_t>& taps, ImgKernelSym symmetry,
          std::vector<std::int32_t>& sums)
{
    const std::size_t n = taps.size();
    const std::size_t r = n / 2;
    for (std::uint32_t line = 0; line < count; ++line) {
        const T* const src = in + line * lineIn;
        std::int32_t* const s = sums.data();
        std::fill(s, s + width, 0);
        if (symmetry == kImgKernelOddSym && n > 0) {
            // Mirrored samples are added before the multiply.
            const std::int32_t c0 = taps[r];
            const T* centre = src + r * tapStep;
            for (std::uint32_t k = 0; k < width; ++k)
                s[k] += c0 * std::int32_t(centre[k]);
            for (std::size_t i = 1; i <= r; ++i) {
                const std::int32_t ci = taps[r + i];
                const T* lo = src + (r - i) * tapStep;
                const T* hi = src + (r + i) * tapStep;
                for (std::uint32_t k = 0; k < width; ++k)
                    s[k] += ci * (std::int32_t(lo[k]) + std::int32_t(hi[k]));
            }
        } else {
            for (std::size_t t = 0; t < n; ++t) {
                const std::int32_t ct = taps[t];
                const T* p = src + t * tapStep;
                for (std::uint32_t k = 0; k < width; ++k)
                    s[k] += ct * std::int32_t(p[k]);
            }
        }
        T* const dst = out + line * lineOut;
        for (std::uint32_t k = 0; k < width; ++k)
            dst[k] = Round15<T>(s[k]);
    }
}

template <typename T>
void Convolve(ImgPixmap& source, ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t w,
              std::uint32_t h, const std::vector<std::int32_t>& xTaps, const std::vector<std::int32_t>& yTaps,
              ImgKernelSym symmetry)
{
    const ImgDim& sd = source.GetDim();
    const std::uint32_t bx = (sd.nx - w + 1) / 2;
    const std::uint32_t rows = h + std::uint32_t(yTaps.empty() ? 1 : yTaps.size()) - 1;
    const ImgDim& pd = page.GetDim();
    std::vector<std::int32_t> sums(w);
    ImgMemArray<T> block(std::size_t(w) * rows);
    T* const scratch = block.data();
    const std::size_t rowStep = source.GetRowBytes() / sizeof(T);
    // Windows start bx columns left of the output's centre; the pixmap
    // holds exactly the kernel's margin around the output rectangle.
    const std::size_t firstColumn = std::size_t(bx) - (xTaps.size() / 2);
    for (std::uint32_t c = 0; c < pd.nc; ++c) {
        const T* plane = reinterpret_cast<const T*>(source.Locate(0, 0, c));
        if (xTaps.empty())
            std::fill(scratch, scratch + std::size_t(w) * rows, T(0));
        else
            Pass(plane + firstColumn, 1, rowStep, scratch, w, w, rows, xTaps, symmetry, sums);
        T* out = static_cast<T*>(page.GetData()) + std::size_t(c) * pd.nx * pd.ny + std::size_t(y) * pd.nx + x;
        if (yTaps.empty()) {
            for (std::uint32_t r = 0; r < h; ++r)
                std::fill(out + r * pd.nx, out + r * pd.nx + w, T(0));
            continue;
        }
        // Down the columns: a window's samples are a scratch row apart.
        Pass(scratch, w, w, out, pd.nx, w, h, yTaps, symmetry, sums);
    }
}

} // namespace

ImgSepConvBase::ImgSepConvBase() : ImgSpatialOp(0) {}

void ImgSepConvBase::_SetXYKernel(const Img1DKernel<double>& kernel)
{
    mYKernel.reset();
    _SetXKernel(kernel);
}

void ImgSepConvBase::_SetXKernel(const Img1DKernel<double>& kernel)
{
    mXKernel.reset(kernel.NewFilter(15));
    const std::uint32_t ySize = mYKernel ? mYKernel->Size() : mXKernel->Size();
    SetKernelSize(mXKernel->Size(), ySize);
    mSymmetry = mXKernel->Symetric();
    UpdateTaps();
    SetAltered();
}

void ImgSepConvBase::_SetYKernel(const Img1DKernel<double>& kernel)
{
    mYKernel.reset(kernel.NewFilter(15));
    if (mXKernel) {
        SetKernelSize(mXKernel->Size(), mYKernel->Size());
        UpdateTaps();
        SetAltered();
    }
}

ImgPage* ImgSepConvBase::GetPage(const ImgIndex& index, std::uint32_t subsampling)
{
    if (!mXKernel)
        return static_cast<ImgImage*>(CheckInput(0))->GetPage(index, subsampling);
    return ImgSpatialOp::GetPage(index, subsampling);
}

void ImgSepConvBase::UpdateTaps()
{
    mXTaps = FullTaps(*mXKernel, mSymmetry);
    mYTaps = FullTaps(mYKernel ? *mYKernel : *mXKernel, mSymmetry);
}

void ImgSepConvBase::ProcessPage(ImgPixmap& source, ImgPage* output, std::uint32_t x, std::uint32_t y,
                                 std::uint32_t width, std::uint32_t height)
{
    if (output->GetDepth() <= 8)
        Convolve<std::uint8_t>(source, *output, x, y, width, height, mXTaps, mYTaps, mSymmetry);
    else
        Convolve<std::uint16_t>(source, *output, x, y, width, height, mXTaps, mYTaps, mSymmetry);
}
