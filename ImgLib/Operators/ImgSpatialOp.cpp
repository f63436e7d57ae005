#include "ImgSpatialOp.h"

#include "ImgImage.h"
#include "ImgPage.h"
#include "ImgPixmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// The inside position that stands for position i of a band. Reflection
// mirrors again and again, so a band wider than the inside region still
// reads inside it.
std::int64_t Source(std::int64_t i, std::int64_t n, ImgSpatialOp::ImgEdgeHandling mode)
{
    if (mode == ImgSpatialOp::cEdgeExtend)
        return std::clamp<std::int64_t>(i, 0, n - 1);
    const std::int64_t period = 2 * n;
    std::int64_t m = i % period;
    if (m < 0)
        m += period;
    return m < n ? m : period - 1 - m;
}

// Makes the bands of one plane around its inside region of width x height
// at (left, top): first the side bands of every inside row, then the top
// and bottom rows whole, so corners come from the side bands.
template <typename T>
void MakeBands(std::uint8_t* plane, std::uint64_t rowBytes, const ImgFill& f, std::uint32_t width,
               std::uint32_t height, ImgSpatialOp::ImgEdgeHandling mode)
{
    const auto row = [&](std::int64_t y) { return reinterpret_cast<T*>(plane + std::uint64_t(y) * rowBytes); };
    for (std::uint32_t y = 0; y < height; ++y) {
        T* const r = row(f.top + y) + f.left;
        for (std::int64_t k = 0; k < f.left; ++k)
            r[-1 - k] = r[Source(-1 - k, width, mode)];
        for (std::int64_t k = 0; k < f.right; ++k)
            r[width + k] = r[Source(width + k, width, mode)];
    }
    const std::size_t bytes = std::size_t(f.left + width + f.right) * sizeof(T);
    for (std::int64_t k = 0; k < f.top; ++k)
        std::memcpy(row(f.top - 1 - k), row(f.top + Source(-1 - k, height, mode)), bytes);
    for (std::int64_t k = 0; k < f.bottom; ++k)
        std::memcpy(row(f.top + height + k), row(f.top + Source(height + k, height, mode)), bytes);
}

} // namespace

ImgSpatialOp::ImgSpatialOp(std::uint32_t resourceInputs) : ImgOperator(1, resourceInputs) {}

void ImgSpatialOp::Init()
{
    mEdgeHandling = cEdgeReflect;
    mSubsHandling = cSubsBypass;
    mMarginX = 0;
    mMarginY = 0;
}

void ImgSpatialOp::SetEdgeHandling(ImgEdgeHandling mode)
{
    if (mode == mEdgeHandling)
        return;
    mEdgeHandling = mode;
    SetAltered();
}

void ImgSpatialOp::SetSubsHandling(ImgSubsHandling mode)
{
    if (mode == mSubsHandling)
        return;
    mSubsHandling = mode;
    SetAltered();
}

void ImgSpatialOp::SetKernelSize(std::uint32_t width, std::uint32_t height)
{
    if (width - 1 == mMarginX && height - 1 == mMarginY)
        return;
    mMarginX = width - 1;
    mMarginY = height - 1;
    if (ImgImage* input = GetInput(0))
        input->GetDim(mDimension);
}

void ImgSpatialOp::GetKernelSize(std::uint32_t& x, std::uint32_t& y) const
{
    x = mMarginX;
    y = mMarginY;
}

void ImgSpatialOp::ImageChanged(ImgImage* image, std::uint32_t) { TakeOverFormat(image); }

ImgPage* ImgSpatialOp::GetPage(const ImgIndex& index, std::uint32_t subsampling)
{
    const bool bypass = subsampling >= 2 && mSubsHandling == cSubsBypass;
    return ServePage(index, subsampling, bypass, [&](ImgImage&, ImgCachePage* page) {
        if (subsampling < 2)
            ProcessSpatialPage(page, index);
        else
            GetSubsampledPage(*page);
    });
}

void ImgSpatialOp::FillBands(std::uint8_t* base, std::uint64_t rowBytes, std::uint64_t planeBytes,
                             std::uint32_t width, std::uint32_t height, std::uint32_t channels, const ImgFill& fill)
{
    // The fill value, sample by sample, read from a one-pixel pixmap.
    ImgPixmap one(1, 1, channels, mBitDepth, kPixOrderPlanar, nullptr);
    ImgFill all;
    all.left = 1;
    FillPixmap(one, ImgIndex(0, 0, 0, 0), ImgTile(0, 0, 0, 0, 1, channels, 0), all);
    const std::uint32_t bytes = one.GetBytesPerSample();
    const std::uint32_t innerRight = width - fill.right;
    const std::uint32_t innerBottom = height - fill.bottom;
    for (std::uint32_t c = 0; c < channels; ++c) {
        const std::uint8_t* value = one.Locate(0, 0, c);
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t* r = base + c * planeBytes + y * rowBytes;
            const bool band = y < fill.top || y >= innerBottom;
            for (std::uint32_t x = 0; x < width; ++x)
                if (band || x < fill.left || x >= innerRight)
                    std::memcpy(r + x * bytes, value, bytes);
        }
    }
}

void ImgSpatialOp::ProcessSpatialPage(ImgPage* page, const ImgIndex& index)
{
    const ImgDim& pd = page->GetDim();
    const std::int64_t W = pd.nx, H = pd.ny;
    const std::uint32_t C = pd.nc;
    const std::int64_t imageW = mDimension.nx, imageH = mDimension.ny;
    std::int64_t x0 = index.x - std::int64_t(mMarginX + 1) / 2;
    std::int64_t y0 = index.y - std::int64_t(mMarginY + 1) / 2;
    const std::int64_t w = W + mMarginX, h = H + mMarginY;
    std::int64_t cw = w, ch = h;
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    if (x0 < 0) {
        left = -x0;
        cw = w + x0;
        x0 = 0;
    }
    if (y0 < 0) {
        top = -y0;
        ch = h + y0;
        y0 = 0;
    }
    if (imageW - x0 < cw) {
        right = cw - (imageW - x0);
        cw = imageW - x0;
    }
    if (imageH - y0 < ch) {
        bottom = ch - (imageH - y0);
        ch = imageH - y0;
    }
    ImgFill fill;
    fill.noFill = 4 - (left > 0) - (top > 0) - (right > 0) - (bottom > 0);
    fill.left = std::uint32_t(left);
    fill.top = std::uint32_t(top);
    fill.right = std::uint32_t(right);
    fill.bottom = std::uint32_t(bottom);

    const bool crop = mEdgeHandling == cEdgeCrop;
    ImgPixmap work(std::uint32_t(crop ? cw : w), std::uint32_t(crop ? ch : h), C, mBitDepth, kPixOrderPlanar,
                   nullptr);
    auto* input = static_cast<ImgImage*>(CheckInput(0));
    input->AssembleTile(ImgTile(std::int32_t(x0), std::int32_t(y0), index.channel, std::uint32_t(cw),
                                std::uint32_t(ch), C, index.image),
                        work, ImgIndex(crop ? 0 : std::int32_t(left), crop ? 0 : std::int32_t(top), 0, 0), nullptr);

    std::int64_t ox = 0, oy = 0, ow = W, oh = H;
    if (fill.noFill < 4) {
        const std::uint32_t bytes = work.GetBytesPerSample();
        switch (mEdgeHandling) {
        case cEdgeExtend:
        case cEdgeReflect:
            for (std::uint32_t c = 0; c < C; ++c) {
                std::uint8_t* plane = work.Locate(0, 0, c);
                if (bytes == 1)
                    MakeBands<std::uint8_t>(plane, work.GetRowBytes(), fill, std::uint32_t(cw), std::uint32_t(ch),
                                            mEdgeHandling);
                else
                    MakeBands<std::uint16_t>(plane, work.GetRowBytes(), fill, std::uint32_t(cw), std::uint32_t(ch),
                                             mEdgeHandling);
            }
            break;
        case cEdgeFill:
            FillBands(work.GetBaseAddress(), work.GetRowBytes(), work.GetChannelOffset(), std::uint32_t(w),
                      std::uint32_t(h), C, fill);
            break;
        case cEdgeCrop:
            // A margin wider than the page leaves no output pixel inside.
            ox = std::min(left, W);
            oy = std::min(top, H);
            ow = std::max<std::int64_t>(W - left - right, 0);
            oh = std::max<std::int64_t>(H - top - bottom, 0);
            break;
        }
    }
    if (ow > 0 && oh > 0)
        ProcessPage(work, page, std::uint32_t(ox), std::uint32_t(oy), std::uint32_t(ow), std::uint32_t(oh));
    if (crop && fill.noFill < 4) {
        ImgFill bands;
        bands.left = std::uint32_t(ox);
        bands.top = std::uint32_t(oy);
        bands.right = std::uint32_t(W - ox - ow);
        bands.bottom = std::uint32_t(H - oy - oh);
        const std::uint32_t bytes = (page->GetDepth() + 7) / 8;
        FillBands(static_cast<std::uint8_t*>(page->GetData()), std::uint64_t(W) * bytes,
                  std::uint64_t(W) * H * bytes, std::uint32_t(W), std::uint32_t(H), C, bands);
    }
}
