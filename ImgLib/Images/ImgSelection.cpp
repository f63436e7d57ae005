#include "ImgSelection.h"

#include "ImgLibDebug.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Images/ImgSelection";

} // namespace

ImgSelection::ImgSelection(std::uint32_t imageInputs, std::uint32_t resourceInputs)
    : ImgImage(imageInputs, resourceInputs)
{
}

void ImgSelection::GetDim(ImgDim& dim) const { dim = mDim; }

std::uint32_t ImgSelection::GetColorChannels() const { return mColorChannels; }

void ImgSelection::ResetSelection(bool signal)
{
    mOrigin = ImgIndex::zero;
    mDim = mFullDim;
    mColorChannels = mFullColorChannels;
    if (signal)
        SetAltered();
    mWhole = true;
}

void ImgSelection::SetSelection(const ImgIndex& origin, const ImgDim& dim, bool signal)
{
    {
        std::lock_guard<std::recursive_mutex> guard(ImageLock());
        if (!mFullDim.TestBounds(origin))
            ImgRaise(std::out_of_range("std::out_of_range"), kSource, 57);
        if (GetTileRefCount() > 0) {
            if (ImgLogOn(0))
                DebugStream() << "ImgSelection: Parameter locked!\n";
            return;
        }
        mOrigin = origin;
        mDim = ImgDim(std::min(dim.nx, mFullDim.nx - std::uint32_t(origin.x)),
                      std::min(dim.ny, mFullDim.ny - std::uint32_t(origin.y)),
                      std::min(dim.nc, mFullDim.nc - origin.channel), std::min(dim.ni, mFullDim.ni - origin.image));
        mColorChannels = std::min(mColorChannels, mDim.nc);
        mWhole = false;
    }
    if (signal)
        SetAltered();
}

void ImgSelection::SetBounds(std::uint32_t column, std::uint32_t row, std::uint32_t width, std::uint32_t height,
                             bool signal)
{
    if (!mFullDim.TestBounds(column, row))
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 92);
    mOrigin.x = std::int32_t(column);
    mOrigin.y = std::int32_t(row);
    mDim.nx = std::min(mFullDim.nx - column, width);
    mDim.ny = std::min(mFullDim.ny - row, height);
    mWhole = false;
    if (signal)
        SetAltered();
}

void ImgSelection::SetBounds(const ImgRect& rect, bool signal)
{
    SetBounds(std::uint32_t(rect.left), std::uint32_t(rect.top), std::uint32_t(rect.right - rect.left),
              std::uint32_t(rect.bottom - rect.top), signal);
}

void ImgSelection::SetChannels(std::uint32_t first, std::uint32_t count, bool signal)
{
    if (first >= mFullDim.nc)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 113);
    mOrigin.channel = first;
    mDim.nc = std::min(mFullDim.nc - first, count);
    mColorChannels = std::min(mColorChannels, mDim.nc);
    mWhole = false;
    if (signal)
        SetAltered();
}

void ImgSelection::SetImages(std::uint32_t first, std::uint32_t count, bool signal)
{
    if (first >= mFullDim.ni)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 127);
    mOrigin.image = first;
    mDim.ni = std::min(mFullDim.ni - first, count);
    mWhole = false;
    if (signal)
        SetAltered();
}

void ImgSelection::SetColorChannels(std::uint32_t count, bool signal)
{
    mColorChannels = std::min(count, mDim.nc);
    mWhole = false;
    if (signal)
        SetAltered();
}

void ImgSelection::GetSelection(ImgIndex& origin, ImgDim& dim) const
{
    origin = mOrigin;
    dim = mDim;
}
