#include "ImgHistogramm.h"

#include "ImgImage.h"
#include "ImgLibDebug.h"
#include "ImgMemImage.h"
#include "ImgPage.h"
#include "ImgPixmap.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgHistogramm";

// A sample above the depth's top (a 12-bit image's 16-bit word may hold
// more) counts in the top bin.
template <typename T>
void CountRows(const std::uint8_t* first, std::uint64_t rowBytes, std::uint64_t step, std::uint32_t width,
               std::uint32_t height, std::uint32_t* counts, std::uint32_t bins)
{
    const std::uint32_t top = bins - 1;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* at = first + y * rowBytes;
        for (std::uint32_t x = 0; x < width; ++x, at += step)
            ++counts[std::min<std::uint32_t>(*reinterpret_cast<const T*>(at), top)];
    }
}

} // namespace

ImgHistogramm::ImgHistogramm(std::uint32_t channels) : mChannels(channels), mHisto(channels) {}

void ImgHistogramm::Reset(std::uint32_t depth)
{
    const std::uint32_t bins = 1u << depth;
    for (auto& counts : mHisto)
        counts.assign(bins, 0);
    mBins = bins;
}

void ImgHistogramm::SetRoi(const ImgBounds* bounds)
{
    mRoi = bounds != nullptr ? std::make_unique<ImgBounds>(*bounds) : nullptr;
}

void ImgHistogramm::Scale(const ImgTile& tile)
{
    const std::uint32_t s = std::max(tile.subsampling, 1u);
    mScale = double(std::uint64_t(tile.width / s) * (tile.height / s));
}

ImgTile ImgHistogramm::GetTile(const ImgDim& dim, std::uint32_t subsampling) const
{
    std::int32_t x = 0, y = 0;
    std::int64_t width = dim.nx, height = dim.ny;
    if (mRoi) {
        y = std::int32_t(mRoi->top * dim.ny);
        x = std::int32_t(mRoi->left * dim.nx);
        width = std::int64_t(dim.nx * mRoi->right) - x;
        height = std::int64_t(dim.ny * mRoi->bottom) - y;
    }
    if (width <= 0 || height <= 0)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, __LINE__);
    ImgTile tile(x, y, 0, std::uint32_t(width), std::uint32_t(height), dim.nc, 0);
    tile.SetSubsampling(std::max(subsampling, 1u));
    return tile;
}

void ImgHistogramm::Sample(ImgImage& image, std::uint32_t subsampling)
{
    ImgDim dim;
    image.GetDim(dim);
    Sample(image, GetTile(dim, subsampling));
}

void ImgHistogramm::CountPage(ImgPage* page, std::uint32_t x, std::uint32_t y, std::uint32_t channel,
                              std::uint32_t width, std::uint32_t height, void* self)
{
    auto& h = *static_cast<ImgHistogramm*>(self);
    const ImgDim& pd = page->GetDim();
    const std::uint32_t left = pd.nc - channel;
    const std::uint32_t k = std::min(left, h.mChannels - h.mChannelCursor);
    const std::uint32_t bytes = (page->GetDepth() + 7) / 8;
    const auto* data = static_cast<const std::uint8_t*>(page->GetData());
    for (std::uint32_t j = 0; j < k; ++j) {
        const std::uint8_t* first = data + ((std::size_t(channel + j) * pd.ny + y) * pd.nx + x) * bytes;
        std::uint32_t* counts = h.mHisto[h.mChannelCursor + j].data();
        if (bytes == 1)
            CountRows<std::uint8_t>(first, pd.nx, 1, width, height, counts, h.mBins);
        else
            CountRows<std::uint16_t>(first, std::uint64_t(pd.nx) * 2, 2, width, height, counts, h.mBins);
    }
    h.mChannelCursor = left < h.mChannels ? h.mChannelCursor + k : 0;
    if (h.mChannelCursor >= h.mChannels)
        h.mChannelCursor = 0;
}

void ImgHistogramm::Sample(ImgImage& image, const ImgTile& tile)
{
    Reset(image.GetDepth());
    mChannelCursor = 0;
    image.IteratePages(tile, &ImgHistogramm::CountPage, this, nullptr);
    Scale(tile);
}

void ImgHistogramm::CountPixmap(const ImgPixmap& pixmap, std::uint32_t channel, std::uint32_t x, std::uint32_t y,
                                std::uint32_t width, std::uint32_t height, std::uint32_t into)
{
    if (width == 0 || height == 0)
        return;
    const std::uint8_t* first = pixmap.Locate(x, y, channel);
    if (pixmap.GetDepth() <= 8)
        CountRows<std::uint8_t>(first, pixmap.GetRowBytes(), pixmap.GetPixelBytes(), width, height,
                                mHisto[into].data(), mBins);
    else
        CountRows<std::uint16_t>(first, pixmap.GetRowBytes(), pixmap.GetPixelBytes(), width, height,
                                 mHisto[into].data(), mBins);
}

void ImgHistogramm::Sample(const ImgPixmap& pixmap, std::uint32_t subsampling)
{
    Sample(pixmap, GetTile(pixmap.GetDim(), subsampling));
}

void ImgHistogramm::Sample(const ImgPixmap& pixmap, const ImgTile& tile)
{
    const ImgPixmapHold hold(pixmap);
    Reset(pixmap.GetDepth());
    const ImgDim& d = pixmap.GetDim();
    // The part of the tile inside the pixmap.
    const std::int64_t x0 = std::clamp<std::int64_t>(tile.origin.x, 0, d.nx);
    const std::int64_t y0 = std::clamp<std::int64_t>(tile.origin.y, 0, d.ny);
    const std::int64_t x1 = std::clamp<std::int64_t>(std::int64_t(tile.origin.x) + tile.width, 0, d.nx);
    const std::int64_t y1 = std::clamp<std::int64_t>(std::int64_t(tile.origin.y) + tile.height, 0, d.ny);
    const std::uint32_t first = tile.origin.channel;
    const std::uint32_t available = d.nc > first ? d.nc - first : 0;
    const std::uint32_t n = std::min({tile.channels, mChannels, available});
    for (std::uint32_t j = 0; j < n; ++j)
        CountPixmap(pixmap, first + j, std::uint32_t(x0), std::uint32_t(y0), std::uint32_t(x1 - x0),
                    std::uint32_t(y1 - y0), j);
    Scale(tile);
}

void ImgHistogramm::Sample(ImgMemImage& image, std::uint32_t subsampling)
{
    ImgDim dim;
    image.GetDim(dim);
    Sample(image, GetTile(dim, subsampling));
}

void ImgHistogramm::Sample(ImgMemImage& image, const ImgTile& tile)
{
    Reset(image.GetDepth());
    const std::uint32_t n = std::min(tile.channels, mChannels);
    for (std::uint32_t j = 0; j < n; ++j) {
        std::uint32_t inPixmap = 0;
        const ImgPixmap* pixmap = image.GetPixmap(tile.origin.image, tile.origin.channel + j, &inPixmap);
        if (pixmap == nullptr)
            continue;
        const ImgPixmapHold hold(*pixmap);
        const ImgDim& d = pixmap->GetDim();
        const std::uint32_t x = std::min<std::uint32_t>(std::uint32_t(std::max(tile.origin.x, 0)), d.nx);
        const std::uint32_t y = std::min<std::uint32_t>(std::uint32_t(std::max(tile.origin.y, 0)), d.ny);
        CountPixmap(*pixmap, inPixmap, x, y, std::min(tile.width, d.nx - x), std::min(tile.height, d.ny - y), j);
    }
    Scale(tile);
}

void ImgHistogramm::CheckChannel(std::uint32_t channel) const
{
    if (channel >= mChannels)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, __LINE__);
    ImgAssert(!mHisto[channel].empty(), "mHisto[channel]", kSource, __LINE__);
}

std::uint32_t ImgHistogramm::GetSample(std::uint32_t channel, std::uint32_t bin) const
{
    if (channel < mChannels && bin >= mBins)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, __LINE__);
    CheckChannel(channel);
    return mHisto[channel][bin];
}

const std::uint32_t* ImgHistogramm::GetHisto(std::uint32_t channel) const
{
    CheckChannel(channel);
    return mHisto[channel].data();
}
