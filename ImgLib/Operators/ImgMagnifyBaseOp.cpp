#include "ImgMagnifyBaseOp.h"

#include "ImgPage.h"
#include "ImgPixmap.h"

ImgMagnifyBaseOp::ImgMagnifyBaseOp() : ImgOperator(1, 0)
{
    // Extra channels are enlarged too: their input pages have the input's size.
    mAllChannels = true;
}

ImgMagnifyBaseOp::ImgMagnifyBaseOp(std::uint32_t factor) : ImgMagnifyBaseOp()
{
    mMagnifyFactor = factor < 2 ? 1 : factor;
}

ImgMagnifyBaseOp::ImgMagnifyBaseOp(std::uint32_t factor, ImgImage* input) : ImgMagnifyBaseOp(factor)
{
    SetInput(input, 0);
}

void ImgMagnifyBaseOp::SetMagnifyFactor(std::uint32_t factor)
{
    if (factor == 0 || factor == mMagnifyFactor)
        return;
    mMagnifyFactor = factor;
    if (ImgImage* input = GetInput(0))
        CalcSize(input);
    SetAltered();
}

void ImgMagnifyBaseOp::CalcSize(ImgImage* image)
{
    TakeOverFormat(image);
    mDimension.nx *= mMagnifyFactor;
    mDimension.ny *= mMagnifyFactor;
}

void ImgMagnifyBaseOp::ImageChanged(ImgImage* image, std::uint32_t)
{
    if (image != nullptr)
        CalcSize(image);
}

ImgPage* ImgMagnifyBaseOp::GetPage(const ImgIndex& index, std::uint32_t subsampling)
{
    return ServePage(index, subsampling, mMagnifyFactor == 1, [&](ImgImage&, ImgCachePage* page) {
        if (subsampling < 2)
            ProcessMagnifyPage(page, index);
        else
            GetSubsampledPage(*page);
    });
}

void ImgMagnifyBaseOp::ProcessMagnifyPage(ImgPage* page, const ImgIndex& index)
{
    const std::int64_t f = mMagnifyFactor;
    const ImgDim& d = page->GetDim();
    const std::int64_t sx = index.x / f, sy = index.y / f;
    const std::int64_t w = (index.x + d.nx + f - 1) / f - sx;
    const std::int64_t h = (index.y + d.ny + f - 1) / f - sy;
    ImgPixmap work(std::uint32_t(w), std::uint32_t(h), d.nc, mBitDepth, kPixOrderPlanar, nullptr);
    static_cast<ImgImage*>(CheckInput(0))
        ->AssembleTile(ImgTile(std::int32_t(sx), std::int32_t(sy), index.channel, std::uint32_t(w),
                               std::uint32_t(h), d.nc, index.image),
                       work, ImgIndex(0, 0, 0, 0), nullptr);
    ProcessPage(work, page, 0, 0, d.nx, d.ny);
}
