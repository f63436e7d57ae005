#include "ImgUnsharpMaskOp.h"

#include "ImgGaussKernel.h"
#include "ImgLibDebug.h"
#include "ImgMem.h"
#include "ImgPage.h"
#include "ImgPixmap.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kSource = "ImgLib/Operators/ImgUnsharpMaskOp";

// One channel: the source region sits at `src` with `srcRow` samples from
// row to row and n - 1 samples of border all round; the output at `dst`.
struct Plane {
    const void* src;
    std::size_t srcRow;
    void* dst;
    std::size_t dstRow;
};

// Mean of the n x n box around each region pixel, with running sums.
template <typename T>
void BoxMean(const T* src, std::size_t srcRow, std::uint32_t w, std::uint32_t h, std::uint32_t a, std::uint32_t b,
             std::uint32_t* mean)
{
    const std::int64_t rows = std::int64_t(h) + b - 1;
    ImgMemArray<std::uint32_t> rowSums(std::size_t(rows) * w);
    for (std::int64_t r = 0; r < rows; ++r) {
        const T* line = src + (r - std::int64_t(b / 2)) * std::int64_t(srcRow) - std::int64_t(a / 2);
        std::uint32_t s = 0;
        for (std::uint32_t j = 0; j < a; ++j)
            s += line[j];
        std::uint32_t* out = rowSums.data() + r * w;
        out[0] = s;
        for (std::uint32_t x = 1; x < w; ++x) {
            s += std::uint32_t(line[x + a - 1]) - line[x - 1];
            out[x] = s;
        }
    }
    ImgMemArray<std::uint32_t> column(w);
    std::copy(rowSums.data(), rowSums.data() + w, column.data());
    for (std::uint32_t r = 1; r < b; ++r)
        for (std::uint32_t x = 0; x < w; ++x)
            column[x] += rowSums[std::size_t(r) * w + x];
    const std::uint32_t area = a * b;
    for (std::uint32_t y = 0; y < h; ++y) {
        if (y > 0)
            for (std::uint32_t x = 0; x < w; ++x)
                column[x] += rowSums[std::size_t(y + b - 1) * w + x] - rowSums[std::size_t(y - 1) * w + x];
        for (std::uint32_t x = 0; x < w; ++x)
            mean[std::size_t(y) * w + x] = (column[x] + area / 2) / area;
    }
}

template <typename T>
void Sharpen(const Plane& p, std::uint32_t w, std::uint32_t h, const Img1DKernel<int>& kernel, double amount,
             double threshold, std::uint32_t depth)
{
    const std::int64_t n = kernel.Dim();
    const int* k = kernel.Fetch();
    const T* const src = static_cast<const T*>(p.src);
    T* const dst = static_cast<T*>(p.dst);
    const std::int64_t rowStep = std::int64_t(p.srcRow);
    const std::int64_t M = (std::int64_t(1) << depth) - 1;
    const std::int64_t D = amount > 0 ? std::int64_t(32768 / amount + 0.5) : std::numeric_limits<std::int32_t>::max();
    const std::uint32_t rows = h + std::uint32_t(2 * n - 2);

    // Across: rows from n - 1 above the region to n - 1 below it.
    ImgMemArray<T> blur(std::size_t(w) * rows);
    for (std::uint32_t r = 0; r < rows; ++r) {
        const T* v = src + (std::int64_t(r) - (n - 1)) * rowStep;
        T* out = blur.data() + std::size_t(r) * w;
        for (std::uint32_t x = 0; x < w; ++x) {
            std::int32_t s = v[x] * k[0];
            for (std::int64_t i = 1; i < n; ++i)
                s += (std::int32_t(v[x + i]) + std::int32_t(v[std::int64_t(x) - i])) * k[i];
            out[x] = T((std::uint32_t(s) + 16383u) >> 15);
        }
    }

    // The mean is needed only for adaptive sharpening.
    ImgMemArray<std::uint32_t> mean(threshold > 0 ? std::size_t(w) * h : 0);
    std::int64_t low = 0, high = 0;
    if (threshold > 0) {
        BoxMean(src, p.srcRow, w, h, std::uint32_t(n), std::uint32_t(n), mean.data());
        const std::int64_t T0 = std::int64_t(double(M) * threshold + 0.5);
        low = T0 / 4;
        high = std::min(T0, M);
    }
    const double ramp = double(high - low);
    std::vector<std::int64_t> B(w);
    for (std::uint32_t y = 0; y < h; ++y) {
        // Down, over the blur rows centred on region row y.
        const T* centre = blur.data() + std::size_t(y + n - 1) * w;
        for (std::uint32_t x = 0; x < w; ++x)
            B[x] = std::int64_t(centre[x]) * k[0];
        for (std::int64_t i = 1; i < n; ++i) {
            const T* up = centre - i * w;
            const T* down = centre + i * w;
            for (std::uint32_t x = 0; x < w; ++x)
                B[x] += (std::int64_t(up[x]) + down[x]) * k[i];
        }
        const T* v = src + std::int64_t(y) * rowStep;
        T* out = dst + std::size_t(y) * p.dstRow;
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::int64_t value = v[x];
            std::int64_t e = value * 32768 - B[x];
            if (threshold > 0) {
                const std::int64_t contrast = std::llabs(value - std::int64_t(mean[std::size_t(y) * w + x]));
                if (contrast < low) {
                    out[x] = T(value);
                    continue;
                }
                if (contrast < high) {
                    const double f = double(contrast - low) / ramp;
                    e = std::int64_t(double(e) * f * f);
                }
            }
            out[x] = T(std::clamp<std::int64_t>(value + e / D, 0, M));
        }
    }
}

} // namespace

ImgUnsharpMaskOp* ImgUnsharpMaskOp::Create(ImgImage* input) { return new ImgUnsharpMaskOp(input); }

ImgUnsharpMaskOp::ImgUnsharpMaskOp(ImgImage* input) : ImgUnsharpMaskOp(1.0, 1.0, 0) { SetInput(input, 0); }

ImgUnsharpMaskOp::ImgUnsharpMaskOp(double stdDev, double amount, double threshold)
    : ImgSpatialOp(0), mStdDev(stdDev), mAmount(amount), mThreshold(threshold)
{
    SetDiagnosticName("ImgUnsharpMaskOp");
    SetStdDeviation(stdDev, 0);
}

void ImgUnsharpMaskOp::SetStdDeviation(double sigma, std::uint32_t size)
{
    if (sigma < 0)
        ImgRaise(std::invalid_argument("ImgUnsharpMaskOp: stddev is negative"), kSource, 63);
    if (sigma < 1e-4)
        sigma = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(ImageLock());
        if (GetTileRefCount() != 0) {
            if (ImgLogOn(6))
                DebugStream() << "void ImgUnsharpMaskOp::SetStdDeviation(double, UInt32)"
                              << ": image parameters are locked!"
                              << "\n";
            mPendingStdDev = sigma;
            mPendingSize = size;
            mPending = true;
            return;
        }
    }
    DoSetStdDeviation(sigma, size);
}

void ImgUnsharpMaskOp::DoSetStdDeviation(double sigma, std::uint32_t size)
{
    mStdDev = sigma;
    if (sigma == 0) {
        StopProcessing(true);
        return;
    }
    StopProcessing(mAmount == 0);
    mKernel.reset(ImgGaussKernel(sigma, 32768, size, 1).NewFilter(15));
    const std::uint32_t full = 2 * mKernel->Dim() - 1;
    SetKernelSize(full, full);
    SetAltered();
}

void ImgUnsharpMaskOp::SetSharpening(double amount, double threshold)
{
    if (amount < 0)
        ImgRaise(std::invalid_argument("ImgUnsharpMaskOp: amount is negative"), kSource, 102);
    if (threshold < 0)
        ImgRaise(std::invalid_argument("ImgUnsharpMaskOp: threshold is negative"), kSource, 104);
    mAmount = amount;
    mThreshold = threshold;
    StopProcessing(amount == 0 || mStdDev == 0);
    SetAltered();
}

void ImgUnsharpMaskOp::OnEndGetTile()
{
    if (!mPending || GetTileRefCount() != 0)
        return;
    if (ImgLogOn(6))
        DebugStream() << "virtual void ImgUnsharpMaskOp::OnEndGetTile()"
                      << ": accept new parameters"
                      << "\n";
    mPending = false;
    DoSetStdDeviation(mPendingStdDev, mPendingSize);
}

void ImgUnsharpMaskOp::ProcessPage(ImgPixmap& source, ImgPage* output, std::uint32_t x, std::uint32_t y,
                                   std::uint32_t width, std::uint32_t height)
{
    const double amount = mAmount;
    const double threshold = mThreshold;
    const ImgDim& sd = source.GetDim();
    const std::uint32_t bx = (sd.nx - width + 1) / 2;
    const std::uint32_t by = (sd.ny - height + 1) / 2;
    const ImgDim& pd = output->GetDim();
    const std::uint32_t bytes = (output->GetDepth() + 7) / 8;
    auto* page = static_cast<std::uint8_t*>(output->GetData());
    for (std::uint32_t c = 0; c < pd.nc; ++c) {
        const Plane plane{source.Locate(bx, by, c), std::size_t(source.GetRowBytes() / bytes),
                          page + ((std::size_t(c) * pd.ny + y) * pd.nx + x) * bytes, pd.nx};
        if (bytes == 1)
            Sharpen<std::uint8_t>(plane, width, height, *mKernel, amount, threshold, output->GetDepth());
        else
            Sharpen<std::uint16_t>(plane, width, height, *mKernel, amount, threshold, output->GetDepth());
    }
}
