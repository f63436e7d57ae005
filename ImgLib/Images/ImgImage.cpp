#include "ImgImage.h"

#include "ImgColor.h"
#include "ImgLibDebug.h"
#include "ImgPage.h"
#include "ImgPixelCopy.h"
#include "ImgPixmap.h"
#include "TKProgressIF.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <typeinfo>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Images/ImgImage";
constexpr std::uint32_t kPageSize = 128;
constexpr std::uint32_t kAll = 0x7FFFFFFFu;

// The part of a pixmap that a tile covers, as a pixmap of its own on the
// same buffer: copies into it stop at the tile's edges, whatever lies
// around the tile in the pixmap.
class TileWindow : public ImgPixmap {
public:
    TileWindow(const ImgPixmap& whole, const ImgIndex& at, std::uint32_t width, std::uint32_t height)
        : ImgPixmap(whole, true)
    {
        mDim.nx = width;
        mDim.ny = height;
        mBaseAdr = whole.GetBaseAddress() + std::uint64_t(at.y) * whole.GetRowBytes() +
                   std::uint64_t(at.x) * whole.GetPixelBytes();
    }
};

// Sample i of a locked page's data.
std::uint16_t PageSample(ImgPage& page, std::uint64_t i)
{
    if (page.GetDepth() <= 8)
        return static_cast<const std::uint8_t*>(page.GetData())[i];
    return static_cast<const std::uint16_t*>(page.GetData())[i];
}

} // namespace

ImgImage::ImgImage(std::uint32_t imageInputs, std::uint32_t resourceInputs)
    : TKLink(imageInputs + resourceInputs, false), mCopyEngine(&ImgPixelCopy::sDefaultPixelCopy),
      mFillValue(ImgPixel::black), mImageInputs(imageInputs)
{
}

ImgImage::ImgImage(const ImgImage& other)
    : TKLink(other), mCopyEngine(other.mCopyEngine), mFillValue(ImgPixel::black), mImageInputs(other.mImageInputs)
{
}

ImgImage::~ImgImage() = default;

void ImgImage::SignalToInput(std::uint32_t signal, void* data)
{
    if (signal == kBeginTile) {
        std::lock_guard<std::recursive_mutex> guard(mImageLock);
        ++mTileRefCount;
        OnBeginGetTile();
        TKLink::SignalToInput(signal, data);
    } else if (signal == kEndTile) {
        std::lock_guard<std::recursive_mutex> guard(mImageLock);
        if (mTileRefCount > 0)
            --mTileRefCount;
        OnEndGetTile();
        TKLink::SignalToInput(signal, data);
    } else if (signal == kBuildPageList) {
        if (data == nullptr || OnGetPageList(static_cast<ImgTileJobList*>(data)))
            TKLink::SignalToInput(signal, data);
    } else {
        TKLink::SignalToInput(signal, data);
    }
}

void ImgImage::WillReplaceInput(TKLink* oldInput, TKLink* newInput, std::uint32_t slot)
{
    if (slot >= mImageInputs)
        return;
    const std::uint32_t count = GetTileRefCount();
    auto* oldImage = dynamic_cast<ImgImage*>(oldInput);
    auto* newImage = dynamic_cast<ImgImage*>(newInput);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (oldImage != nullptr)
            oldImage->FinishProcessing();
        if (newImage != nullptr)
            newImage->PrepareProcessing();
    }
}

void ImgImage::InputChanged(TKLink* input)
{
    SetAltered();
    const std::uint32_t slot = GetInputIndex(input);
    if (slot == kNoInput)
        return;
    if (slot < mImageInputs)
        ImageChanged(dynamic_cast<ImgImage*>(input), slot);
    else
        ResourceChanged(input, slot - mImageInputs);
}

std::uint32_t ImgImage::GetImageType()
{
    ImgDim dim;
    GetDim(dim);
    return dim.nc == 1 ? 0 : 1;
}

std::uint32_t ImgImage::GetChannels() const
{
    ImgDim dim;
    GetDim(dim);
    return dim.nc;
}

void ImgImage::SetInput(ImgImage* image, std::uint32_t slot)
{
    if (slot >= mImageInputs)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 79);
    std::lock_guard<std::recursive_mutex> guard(mImageLock);
    TKLink::SetInputLink(image, slot);
}

void ImgImage::SetInputLink(TKLink* link, std::uint32_t slot)
{
    if (slot < mImageInputs) {
        std::lock_guard<std::recursive_mutex> guard(mImageLock);
        TKLink::SetInputLink(link, slot);
    } else {
        TKLink::SetInputLink(link, slot);
    }
}

ImgImage* ImgImage::GetInput(std::uint32_t slot) const
{
    if (slot >= mImageInputs)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 87);
    return static_cast<ImgImage*>(GetInputLink(slot));
}

TKLink* ImgImage::CheckInput(std::uint32_t slot) const
{
    TKLink* link = GetInputLink(slot);
    if (link == nullptr)
        ImgRaise(std::logic_error("bad image input"), kSource, 121);
    return link;
}

ImgPixelCopy* ImgImage::SetCopyEngine(ImgPixelCopy* engine)
{
    ImgPixelCopy* previous = mCopyEngine;
    if (engine != nullptr)
        mCopyEngine = engine;
    return previous;
}

void ImgImage::SetFillValue(const ImgPixel& pixel)
{
    mFillValue = pixel;
    SetAltered();
}

std::uint32_t ImgImage::Autodestroy(bool on)
{
    TKCriticalSectionAutoBlock guard(ObjectLock());
    if (on)
        mFlags |= kAutoDestroy;
    else
        mFlags &= ~kAutoDestroy;
    return mFlags;
}

std::uint32_t ImgImage::GetTileRefCount() const
{
    std::lock_guard<std::recursive_mutex> guard(mImageLock);
    return mTileRefCount;
}

void ImgImage::EnsureParamsLocked() const
{
    std::lock_guard<std::recursive_mutex> guard(mImageLock);
    ImgAssert(mTileRefCount != 0, "ParamsLocked()", kSource, 136);
}

void ImgImage::EnsureAllParamsLocked() const
{
    EnsureParamsLocked();
    for (std::uint32_t slot = 0; slot < mImageInputs; ++slot)
        if (const ImgImage* input = GetInput(slot))
            input->EnsureAllParamsLocked();
}

void ImgImage::PrepareProcessing() { SignalToInput(kBeginTile, nullptr); }

void ImgImage::FinishProcessing() { SignalToInput(kEndTile, nullptr); }

void ImgImage::GetPageList(ImgTileJobList* list) { SignalToInput(kBuildPageList, list); }

bool ImgImage::OnGetPageList(ImgTileJobList*) { return true; }

std::unique_ptr<ImgPixel> ImgImage::GetPixel(const ImgPoint& point)
{
    auto pixel = std::make_unique<ImgPixel>(GetChannels(), GetDepth());
    GetPixel(point, *pixel);
    return pixel;
}

void ImgImage::GetColor(const ImgPoint& point, ImgColor& color)
{
    ImgPixel pixel(std::min(GetChannels(), 3u), GetDepth());
    GetPixel(point, pixel);
    color = ImgColor(pixel);
}

void ImgImage::GetPixel(const ImgPoint& point, ImgPixel& pixel)
{
    PrepareProcessing();
    try {
        ImgDim dim;
        GetDim(dim);
        if (!dim.TestBounds(point))
            ImgRaise(std::out_of_range("std::out_of_range"), kSource, 162);
        const std::uint32_t n = std::min(pixel.GetSize(), dim.nc);
        const auto h = std::uint32_t(point.h);
        const auto v = std::uint32_t(point.v);
        const ImgIndex origin(std::int32_t(h - h % kPageSize), std::int32_t(v - v % kPageSize), 0, 0);
        std::uint32_t read = 0;
        while (read < n) {
            ImgIndex index = origin;
            index.channel = read;
            ImgPage* page = GetPage(index, 1);
            if (page == nullptr)
                throw std::logic_error("page is null");
            ImgPageUnlock unlock(page);
            const ImgDim& pd = page->GetDim();
            const std::uint64_t at = std::uint64_t(v % kPageSize) * pd.nx + h % kPageSize;
            const std::uint32_t take = std::min(pd.nc, n - read);
            for (std::uint32_t k = 0; k < take; ++k)
                pixel[int(read + k)] = PageSample(*page, std::uint64_t(k) * pd.nx * pd.ny + at);
            read += take;
        }
    } catch (...) {
        FinishProcessing();
        throw;
    }
    FinishProcessing();
}

void ImgImage::GetColor(const ImgRect& rect, ImgColor& color)
{
    ImgDim dim;
    GetDim(dim);
    if (rect.right < rect.left || rect.bottom < rect.top || !dim.TestBounds(rect))
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 224);
    const std::uint32_t channels = std::min(dim.nc, 3u);
    const auto w = std::uint32_t(rect.right - rect.left);
    const auto h = std::uint32_t(rect.bottom - rect.top);
    ImgPixmap pixmap(w, h, channels, GetDepth(), kPixOrderInterleaved, nullptr);
    GetSubTile(ImgTile(rect.left, rect.top, 0, w, h, channels, 0), pixmap, ImgIndex::zero, nullptr);
    ImgRect whole;
    whole.right = std::int32_t(w);
    whole.bottom = std::int32_t(h);
    ImgPixmapHold hold(pixmap);
    pixmap.GetColor(whole, color);
}

void ImgImage::GetSubTile(ImgTile tile, ImgPixmap& pixmap, const ImgIndex& destination, TKProgressIF* progress)
{
    PrepareProcessing();
    try {
        ImgFill fill;
        if (!TestTile(tile, fill))
            ImgRaise(std::out_of_range("std::out_of_range"), kSource, 248);
        if (!TestPixmapBounds(tile, pixmap, destination, fill))
            ImgRaise(std::length_error("std::length_error"), kSource, 251);
        FillPixmap(pixmap, destination, tile, fill);
        ImgIndex inner = destination;
        inner.x += std::int32_t(fill.left);
        inner.y += std::int32_t(fill.top);
        AssembleTile(tile, pixmap, inner, progress);
    } catch (...) {
        FinishProcessing();
        throw;
    }
    FinishProcessing();
}

bool ImgImage::TestTile(ImgTile& tile, ImgFill& fill) const
{
    ImgDim dim;
    GetDim(dim);
    const std::int64_t x = tile.origin.x;
    const std::int64_t y = tile.origin.y;
    if (x + tile.width < 0 || x >= std::int64_t(dim.nx) || y + tile.height < 0 || y >= std::int64_t(dim.ny) ||
        tile.origin.channel >= dim.nc || tile.origin.image >= dim.ni)
        return false;
    if (tile.channels >= kAll)
        tile.channels = dim.nc - tile.origin.channel;
    else if (std::uint64_t(tile.origin.channel) + tile.channels > dim.nc)
        return false;
    const std::uint32_t s = std::max(tile.subsampling, 1u);
    fill = ImgFill();
    // Before the image: the full-resolution columns and rows that lie there.
    if (x < 0) {
        tile.width = std::uint32_t(x + tile.width);
        fill.left = std::uint32_t(-x);
        tile.origin.x = 0;
    } else {
        ++fill.noFill;
    }
    if (y < 0) {
        tile.height = std::uint32_t(y + tile.height);
        fill.top = std::uint32_t(-y);
        tile.origin.y = 0;
    } else {
        ++fill.noFill;
    }
    const auto clipEnd = [&](std::uint32_t& extent, std::uint32_t full, std::int32_t start, std::uint32_t& margin) {
        const std::uint32_t available = (full - std::uint32_t(start)) / s;
        margin = 0;
        if (extent >= kAll)
            extent = available;
        else if (extent > available) {
            margin = extent - available;
            extent = available;
        }
        if (margin == 0)
            ++fill.noFill;
    };
    clipEnd(tile.width, dim.nx, tile.origin.x, fill.right);
    clipEnd(tile.height, dim.ny, tile.origin.y, fill.bottom);
    return true;
}

bool ImgImage::TestPixmapBounds(const ImgTile& tile, const ImgPixmap& pixmap, const ImgIndex& destination,
                                const ImgFill& fill) const
{
    const ImgDim& d = pixmap.GetDim();
    return destination.x >= 0 && destination.y >= 0 &&
           std::uint64_t(d.nx) >= std::uint64_t(destination.x) + tile.width + fill.left + fill.right &&
           std::uint64_t(d.ny) >= std::uint64_t(destination.y) + tile.height + fill.top + fill.bottom &&
           std::uint64_t(d.nc) >= std::uint64_t(destination.channel) + tile.channels;
}

void ImgImage::FillPixmap(ImgPixmap& pixmap, const ImgIndex& destination, const ImgTile& tile, const ImgFill& fill)
{
    if (fill.noFill == 4)
        return;
    if (mFillValue.GetSize() == 0)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 704);
    // The margins around the tile's own place in the pixmap, no further.
    const std::int32_t left = destination.x;
    const std::int32_t top = destination.y;
    const std::int32_t innerLeft = left + std::int32_t(fill.left);
    const std::int32_t innerTop = top + std::int32_t(fill.top);
    const std::int32_t innerRight = innerLeft + std::int32_t(tile.width);
    const std::int32_t innerBottom = innerTop + std::int32_t(tile.height);
    const std::int32_t right = innerRight + std::int32_t(fill.right);
    const std::int32_t bottom = innerBottom + std::int32_t(fill.bottom);
    const auto strip = [&](std::int32_t t, std::int32_t l, std::int32_t b, std::int32_t r) {
        if (r > l && b > t) {
            ImgRect rect;
            rect.top = t;
            rect.left = l;
            rect.bottom = b;
            rect.right = r;
            pixmap.Fill(rect, mFillValue);
        }
    };
    strip(top, left, bottom, innerLeft);
    strip(top, innerLeft, innerTop, right);
    strip(innerTop, innerRight, bottom, right);
    strip(innerBottom, innerLeft, bottom, innerRight);
}

template <typename Visit>
void ImgImage::WalkPages(const ImgTile& tile, TKProgressIF* progress, Visit visit)
{
    const std::uint32_t s = std::max(tile.subsampling, 1u);
    const std::int64_t P = std::int64_t(kPageSize) * s;
    const std::uint32_t K = GetColorChannels();
    const std::uint32_t c0 = tile.origin.channel;
    const std::uint32_t cL = c0 + tile.channels - 1;
    const std::int64_t x = tile.origin.x;
    const std::int64_t y = tile.origin.y;
    const std::int64_t lastX = x + (std::int64_t(tile.width) - 1) * s;
    const std::int64_t lastY = y + (std::int64_t(tile.height) - 1) * s;
    const std::int64_t px0 = x - x % P;
    const std::int64_t py0 = y - y % P;
    long total = 0;
    long done = 0;
    if (progress != nullptr) {
        const std::int64_t groups = c0 < K ? std::int64_t(tile.channels) - (K - c0) + 1 : tile.channels;
        total = long(((lastX - px0 + P - 1) / P) * ((lastY - py0 + P - 1) / P) * groups);
        progress->UpdateProgressIndicator(0, total);
    }
    std::uint32_t oy = std::uint32_t((y % P) / s);
    std::uint32_t dy = 0;
    for (std::int64_t py = py0; py <= lastY; py += P) {
        std::uint32_t ox = std::uint32_t((x % P) / s);
        std::uint32_t dx = 0;
        std::uint32_t rowAdvance = 0;
        for (std::int64_t px = px0; px <= lastX; px += P) {
            std::uint32_t ch = c0;
            std::uint32_t dch = 0;
            std::uint32_t columnAdvance = 0;
            while (ch <= cL) {
                const bool colour = ch < K;
                const ImgIndex index(std::int32_t(px), std::int32_t(py), colour ? 0 : ch, tile.origin.image);
                const std::uint32_t inPage = colour ? ch : 0;
                ImgPage* page = GetPage(index, s);
                if (page == nullptr)
                    throw std::logic_error("page is null");
                const ImgDim pd = page->GetDim();
                visit(page, ox, oy, inPage, dx, dy, dch);
                ++done;
                if (progress != nullptr && progress->UpdateProgressIndicator(done, total))
                    throw ImgUserAbort();
                // The next channel not yet delivered (a group entered in its
                // middle delivers fewer than its nc).
                ch += pd.nc - inPage;
                dch += pd.nc - inPage;
                columnAdvance = pd.nx > ox ? pd.nx - ox : 0;
                rowAdvance = pd.ny > oy ? pd.ny - oy : 0;
            }
            dx += columnAdvance;
            ox = 0;
        }
        dy += rowAdvance;
        oy = 0;
    }
}

void ImgImage::AssembleTile(const ImgTile& tile, ImgPixmap& pixmap, const ImgIndex& destination,
                            TKProgressIF* progress)
{
    const ImgPixelCopy* engine = mCopyEngine;
    // Copies go into a window of the tile's size, so that none passes the
    // tile's edges; a derived pixmap, which may address its samples its own
    // way, is written as it is.
    std::optional<TileWindow> window;
    ImgPixmap* target = &pixmap;
    ImgIndex origin = destination;
    if (typeid(pixmap) == typeid(ImgPixmap) && pixmap.GetBaseAddress() != nullptr) {
        window.emplace(pixmap, destination, tile.width, tile.height);
        target = &*window;
        origin.x = 0;
        origin.y = 0;
    }
    // Each page is copied as soon as it is there, on this thread, while its
    // samples are still in the processor's cache. Copy jobs on the pool
    // cost a wake-up of every worker per job and leave the tile waiting
    // for workers that a busy machine starts late, which took more time
    // than the copies themselves.
    std::exception_ptr error;
    WalkPages(tile, progress,
              [&](ImgPage* page, std::uint32_t ox, std::uint32_t oy, std::uint32_t inPage, std::uint32_t dx,
                  std::uint32_t dy, std::uint32_t dch) {
                  const ImgIndex to(origin.x + std::int32_t(dx), origin.y + std::int32_t(dy), origin.channel + dch,
                                    origin.image);
                  ImgPageUnlock unlock(page);
                  // A failed copy does not stop the others; the first
                  // failure goes on once the tile is through.
                  try {
                      (*engine)(*page, ox, oy, inPage, *target, to);
                  } catch (...) {
                      if (error == nullptr)
                          error = std::current_exception();
                  }
              });
    if (error != nullptr)
        std::rethrow_exception(error);
}

void ImgImage::IteratePages(ImgTile tile, PageCallback callback, void* data, TKProgressIF* progress)
{
    PrepareProcessing();
    try {
        ImgFill fill;
        if (!TestTile(tile, fill))
            ImgRaise(std::out_of_range("std::out_of_range"), kSource, 477);
        if (fill.noFill != 4)
            ImgRaise(std::out_of_range("std::out_of_range"), kSource, 479);
        WalkPages(tile, progress,
                  [&](ImgPage* page, std::uint32_t ox, std::uint32_t oy, std::uint32_t inPage, std::uint32_t dx,
                      std::uint32_t dy, std::uint32_t) {
                      ImgPageUnlock unlock(page);
                      if (callback == nullptr)
                          return;
                      const ImgDim& pd = page->GetDim();
                      // In page samples, never past the page or the tile.
                      const std::uint32_t w = std::min(pd.nx > ox ? pd.nx - ox : 0, tile.width - dx);
                      const std::uint32_t h = std::min(pd.ny > oy ? pd.ny - oy : 0, tile.height - dy);
                      callback(page, ox, oy, inPage, w, h, data);
                  });
    } catch (...) {
        FinishProcessing();
        throw;
    }
    FinishProcessing();
}

void ImgImage::GetSubsampledPage(ImgPage& page)
{
    const std::uint32_t s = std::max(page.GetSubsampling(), 1u);
    const ImgDim& d = page.GetDim();
    const ImgIndex& at = page.GetIndex();
    std::uint32_t nextRow = 0;
    for (std::uint32_t sy = 0; nextRow < d.ny; sy += kPageSize) {
        const std::uint32_t oy = (s - 1) - ((s - 1 + sy) % s);
        const std::uint32_t rows = std::min((kPageSize - 1 - oy) / s + 1, d.ny - nextRow);
        std::uint32_t nextColumn = 0;
        for (std::uint32_t sx = 0; nextColumn < d.nx; sx += kPageSize) {
            const std::uint32_t ox = (s - 1) - ((s - 1 + sx) % s);
            const std::uint32_t columns = std::min((kPageSize - 1 - ox) / s + 1, d.nx - nextColumn);
            const ImgIndex index(at.x + std::int32_t(sx), at.y + std::int32_t(sy), at.channel, at.image);
            ImgPage* source = GetPage(index, 1);
            if (source == nullptr)
                throw std::logic_error("page is null");
            ImgPageUnlock unlock(source);
            const ImgDim& sd = source->GetDim();
            const std::uint32_t channels = std::min(d.nc, sd.nc);
            const std::uint32_t e = (page.GetDepth() + 7) / 8;
            const auto* from = static_cast<const std::uint8_t*>(source->GetData());
            auto* to = static_cast<std::uint8_t*>(page.GetData());
            for (std::uint32_t k = 0; k < channels; ++k)
                for (std::uint32_t r = 0; r < rows; ++r) {
                    const std::uint64_t sourceRow = oy + std::uint64_t(r) * s;
                    if (sourceRow >= sd.ny)
                        break;
                    for (std::uint32_t c = 0; c < columns; ++c) {
                        const std::uint64_t sourceColumn = ox + std::uint64_t(c) * s;
                        if (sourceColumn >= sd.nx)
                            break;
                        const std::uint64_t si = (std::uint64_t(k) * sd.ny + sourceRow) * sd.nx + sourceColumn;
                        const std::uint64_t di =
                            (std::uint64_t(k) * d.ny + nextRow + r) * d.nx + nextColumn + c;
                        std::memcpy(to + di * e, from + si * e, e);
                    }
                }
            nextColumn += columns;
        }
        nextRow += rows;
    }
}
