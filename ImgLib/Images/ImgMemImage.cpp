#include "ImgMemImage.h"

#include "ImgColor.h"
#include "ImgLibDebug.h"
#include "ImgPage.h"
#include "ImgPixmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <typeinfo>

namespace {

constexpr const char* kSource = "ImgLib/Images/ImgMemImage";
constexpr std::uint32_t kPageSize = 128;

} // namespace

ImgMemImage::ImgMemImage(ImgPixmap* pixmap, bool owns) : ImgMemImage(1, &pixmap, owns) {}

ImgMemImage::ImgMemImage(std::uint32_t count, ImgPixmap* const* pixmaps, bool owns)
    : ImgSelection(0, 0), mOwnsPixmaps(owns)
{
    mPixmaps.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        mPixmaps[i].fill(nullptr);
        mPixmaps[i][0] = pixmaps[i];
    }
    mFullDim = pixmaps[0]->GetDim();
    mFullDim.ni = count;
    Setup();
}

ImgMemImage::ImgMemImage(const ImgDim& dim, std::uint32_t depth, const ImgPixmap* prototype)
    : ImgSelection(0, 0), mOwnsPixmaps(true)
{
    mPixmaps.resize(dim.ni);
    for (auto& entry : mPixmaps) {
        entry.fill(nullptr);
        entry[0] = prototype != nullptr
                       ? prototype->Make(dim.nx, dim.ny, dim.nc, depth).release()
                       : new ImgPixmap(dim.nx, dim.ny, dim.nc, depth, kPixOrderInterleaved, nullptr);
    }
    mFullDim = dim;
    Setup();
}

void ImgMemImage::Setup()
{
    for (auto& entry : mPixmaps)
        entry[0]->Hold();
    mExtraChannels = 0;
    mFullColorChannels = mFullDim.nc;
    SetDiagnosticName("ImgMemImage");
    ResetSelection(false);
    SetCopyEngine(&mOrientation);
    mStaged = false;
}

ImgMemImage::~ImgMemImage()
{
    for (auto& entry : mPixmaps) {
        entry[0]->Release();
        if (mOwnsPixmaps)
            delete entry[0];
        for (std::uint32_t k = 1; k <= mExtraChannels; ++k) {
            entry[k]->Release();
            delete entry[k];
        }
    }
}

void ImgMemImage::GetDim(ImgDim& dim) const
{
    ImgSelection::GetDim(dim);
    if (mActive != nullptr) {
        ImgRotation rotation;
        bool flip;
        mActive->GetOrientation(rotation, flip);
        if (rotation == kImgRotation90 || rotation == kImgRotation270)
            std::swap(dim.nx, dim.ny);
    }
}

std::uint32_t ImgMemImage::GetDepth() const { return mPixmaps[0][0]->GetDepth(); }

ImgPixelCopy* ImgMemImage::SetCopyEngine(ImgPixelCopy* engine)
{
    ImgPixelCopy* previous = ImgImage::SetCopyEngine(engine);
    mActive = dynamic_cast<ImgTransformCopy*>(GetCopyEngine());
    return previous;
}

void ImgMemImage::AddChannel()
{
    if (mExtraChannels >= kMaxExtraChannels)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 120);
    for (auto& entry : mPixmaps) {
        const ImgPixmap* main = entry[0];
        auto* extra = new ImgPixmap(mFullDim.nx, mFullDim.ny, 1, main->GetDepth(), kPixOrderInterleaved, nullptr);
        extra->Hold();
        entry[mExtraChannels + 1] = extra;
    }
    ++mExtraChannels;
    ++mFullDim.nc;
    if (mWhole)
        ResetSelection(false);
    SetAltered();
}

void ImgMemImage::DeleteChannel()
{
    if (mExtraChannels == 0)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 136);
    for (auto& entry : mPixmaps) {
        entry[mExtraChannels]->Release();
        delete entry[mExtraChannels];
        entry[mExtraChannels] = nullptr;
    }
    --mExtraChannels;
    --mFullDim.nc;
    if (mWhole)
        ResetSelection(false);
    SetAltered();
}

ImgPixmap* ImgMemImage::GetPixmap(std::uint32_t image, std::uint32_t channel, std::uint32_t* channelInPixmap) const
{
    if (image >= mPixmaps.size() || channel >= mFullDim.nc)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 386);
    const auto& entry = mPixmaps[image];
    const std::uint32_t mainChannels = entry[0]->GetDim().nc;
    if (channel < mainChannels) {
        if (channelInPixmap != nullptr)
            *channelInPixmap = channel;
        return entry[0];
    }
    if (channelInPixmap != nullptr)
        *channelInPixmap = 0;
    return entry[channel - mainChannels + 1];
}

void ImgMemImage::SetImageOrientation(ImgRotation rotation, bool flip)
{
    {
        std::lock_guard<std::recursive_mutex> guard(ImageLock());
        if (GetTileRefCount() > 0) {
            mStaged = true;
            mStagedRotation = rotation;
            mStagedFlip = flip;
            if (ImgLogOn(6))
                DebugStream() << "void ImgMemImage::SetImageOrientation(ImgRotation, bool)"
                              << ": image parameters are locked!\n";
            return;
        }
        if (mActive == nullptr)
            return;
        mActive->SetOrientation(rotation, flip);
    }
    SetAltered();
}

void ImgMemImage::GetImageOrientation(ImgRotation& rotation, bool& flip) const
{
    rotation = kImgRotation0;
    flip = false;
    if (mActive != nullptr)
        mActive->GetOrientation(rotation, flip);
}

ImgRotation ImgMemImage::GetImageRotation() const
{
    ImgRotation rotation;
    bool flip;
    GetImageOrientation(rotation, flip);
    return rotation;
}

void ImgMemImage::OnEndGetTile()
{
    if (!mStaged || GetTileRefCount() != 0)
        return;
    if (ImgLogOn(6))
        DebugStream() << "virtual void ImgMemImage::OnEndGetTile()" << ": accept new parameters\n";
    if (mActive != nullptr)
        mActive->SetOrientation(mStagedRotation, mStagedFlip);
    mStaged = false;
    SetAltered();
}

void ImgMemImage::Rotate(std::uint32_t& column, std::uint32_t& row, std::uint32_t width, std::uint32_t height) const
{
    if (mActive == nullptr)
        return;
    ImgDim dim;
    GetDim(dim);
    auto x = std::int32_t(column);
    auto y = std::int32_t(row);
    // The same mapping as the engine's, from the oriented image's size.
    mActive->Rotate(x, y, dim.nx, dim.ny, width, height, false);
    column = std::uint32_t(x);
    row = std::uint32_t(y);
}

void ImgMemImage::Rotate(ImgIndex& index, std::uint32_t width, std::uint32_t height) const
{
    auto column = std::uint32_t(index.x);
    auto row = std::uint32_t(index.y);
    Rotate(column, row, width, height);
    index.x = std::int32_t(column);
    index.y = std::int32_t(row);
}

void ImgMemImage::Rotate(ImgPoint& point) const
{
    auto column = std::uint32_t(point.h);
    auto row = std::uint32_t(point.v);
    Rotate(column, row, 1, 1);
    point.h = std::int32_t(column);
    point.v = std::int32_t(row);
}

void ImgMemImage::Rotate(ImgRect& rect) const
{
    if (mActive == nullptr)
        return;
    ImgPoint first;
    first.h = rect.left;
    first.v = rect.top;
    ImgPoint last;
    last.h = rect.right - 1;
    last.v = rect.bottom - 1;
    Rotate(first);
    Rotate(last);
    rect.left = std::min(first.h, last.h);
    rect.right = std::max(first.h, last.h) + 1;
    rect.top = std::min(first.v, last.v);
    rect.bottom = std::max(first.v, last.v) + 1;
}

void ImgMemImage::GetPixel(const ImgPoint& point, ImgPixel& pixel)
{
    ImgDim dim;
    GetDim(dim);
    if (!dim.TestBounds(point))
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 300);
    const std::uint32_t n = std::min(pixel.GetSize(), dim.nc);
    ImgPoint at = point;
    Rotate(at);
    at.h += mOrigin.x;
    at.v += mOrigin.y;
    const auto& entry = mPixmaps[mOrigin.image];
    const ImgPixmap* main = entry[0];
    if (main->GetDim().nc >= n && mOrigin.channel == 0) {
        main->GetPixel(at, pixel);
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t inPixmap = 0;
        const ImgPixmap* p = GetPixmap(mOrigin.image, mOrigin.channel + i, &inPixmap);
        ImgPixmapHold hold(*p);
        const std::uint8_t* sample = p->Locate(std::uint32_t(at.h), std::uint32_t(at.v), inPixmap);
        std::uint16_t value;
        if (p->GetDepth() <= 8)
            value = *sample;
        else
            std::memcpy(&value, sample, sizeof value);
        pixel[int(i)] = value;
    }
}

void ImgMemImage::GetColor(const ImgRect& rect, ImgColor& color)
{
    ImgRect mapped = rect;
    Rotate(mapped);
    mapped.left += mOrigin.x;
    mapped.right += mOrigin.x;
    mapped.top += mOrigin.y;
    mapped.bottom += mOrigin.y;
    mPixmaps[mOrigin.image][0]->GetColor(mapped, color);
}

ImgPage* ImgMemImage::GetPage(const ImgIndex& index, std::uint32_t subsampling)
{
    const std::uint32_t s = std::max(subsampling, 1u);
    ImgDim dim;
    GetDim(dim);
    if (index.x < 0 || index.y < 0 || std::uint32_t(index.x) >= dim.nx || std::uint32_t(index.y) >= dim.ny)
        return nullptr;
    const std::uint32_t nx = std::min(kPageSize, (dim.nx - std::uint32_t(index.x)) / s);
    const std::uint32_t ny = std::min(kPageSize, (dim.ny - std::uint32_t(index.y)) / s);
    const std::uint32_t nc = index.channel != 0 ? 1 : mColorChannels;
    if (nx == 0 || ny == 0 || nc == 0)
        return nullptr;
    auto* page = new ImgTempPage(index, nx, ny, nc, GetDepth(), s);
    try {
        // The block the page's samples come from, exactly: its last sample
        // is (n - 1) * s full-resolution pixels after its first.
        ImgIndex at = index;
        Rotate(at, (nx - 1) * s + 1, (ny - 1) * s + 1);
        at += mOrigin;
        std::uint32_t inPixmap = 0;
        const ImgPixmap* pixmap = GetPixmap(at.image, at.channel, &inPixmap);
        at.channel = inPixmap;
        (*GetCopyEngine())(*pixmap, at, s, *page, 0, 0, 0);
    } catch (...) {
        page->Unlock();
        throw;
    }
    return page;
}

bool ImgMemImage::ReadSamplesInPlace(const ImgIndex& index, std::uint32_t subsampling, const ImgDim& size,
                                     const std::function<void(const ImgSampleRows&)>& use)
{
    if (subsampling > 1)
        return false;
    // Another engine may change the samples on the way.
    const ImgPixelCopy* engine = GetCopyEngine();
    if (engine != &mOrientation && engine != &ImgPixelCopy::sDefaultPixelCopy)
        return false;
    if (mActive != nullptr) {
        ImgRotation rotation;
        bool flip;
        mActive->GetOrientation(rotation, flip);
        if (rotation != kImgRotation0 || flip)
            return false;
    }
    // The size the page itself would have.
    ImgDim dim;
    GetDim(dim);
    if (index.x < 0 || index.y < 0 || std::uint32_t(index.x) >= dim.nx || std::uint32_t(index.y) >= dim.ny)
        return false;
    const std::uint32_t nx = std::min(kPageSize, dim.nx - std::uint32_t(index.x));
    const std::uint32_t ny = std::min(kPageSize, dim.ny - std::uint32_t(index.y));
    const std::uint32_t nc = index.channel != 0 ? 1 : mColorChannels;
    if (nx != size.nx || ny != size.ny || nc != size.nc || nc == 0 || nc > ImgSampleRows::kMaxPlanes)
        return false;
    ImgIndex at = index;
    at += mOrigin;
    std::uint32_t inPixmap = 0;
    const ImgPixmap* pixmap = GetPixmap(at.image, at.channel, &inPixmap);
    // A derived pixmap may address its samples its own way.
    if (pixmap == nullptr || typeid(*pixmap) != typeid(ImgPixmap))
        return false;
    const ImgDim& pd = pixmap->GetDim();
    const std::uint32_t bytes = GetDepth() <= 8 ? 1 : 2;
    if (pixmap->GetDepth() != GetDepth() || pixmap->GetPixelBytes() != bytes ||
        std::uint64_t(inPixmap) + nc > pd.nc || std::uint64_t(at.x) + nx > pd.nx ||
        std::uint64_t(at.y) + ny > pd.ny)
        return false;
    ImgPixmapHold hold(*pixmap);
    if (pixmap->GetBaseAddress() == nullptr)
        return false;
    ImgSampleRows rows;
    rows.rowBytes = pixmap->GetRowBytes();
    rows.depth = GetDepth();
    for (std::uint32_t c = 0; c < nc; ++c)
        rows.planes[c] = pixmap->Locate(std::uint32_t(at.x), std::uint32_t(at.y), inPixmap + c);
    use(rows);
    return true;
}

void ImgMemImage::AssembleTile(const ImgTile& tile, ImgPixmap& pixmap, const ImgIndex& destination, TKProgressIF*)
{
    const std::uint32_t s = std::max(tile.subsampling, 1u);
    if (tile.width == 0 || tile.height == 0 || tile.channels == 0)
        return;
    // Oriented full-resolution position on the subsampling grid, then the
    // exact block the tile's samples come from, mapped into the pixmap.
    ImgIndex at(tile.origin.x - tile.origin.x % std::int32_t(s), tile.origin.y - tile.origin.y % std::int32_t(s), 0,
                0);
    Rotate(at, (tile.width - 1) * s + 1, (tile.height - 1) * s + 1);
    at.x += mOrigin.x;
    at.y += mOrigin.y;
    at.image = 1;
    const std::uint32_t image = mOrigin.image + tile.origin.image;
    std::uint32_t channel = mOrigin.channel + tile.origin.channel;
    ImgIndex to = destination;
    std::uint32_t copied = 0;
    while (copied < tile.channels) {
        std::uint32_t inPixmap = 0;
        const ImgPixmap* source = GetPixmap(image, channel, &inPixmap);
        const std::uint32_t count =
            source == mPixmaps[image][0] ? std::min(tile.channels - copied, source->GetDim().nc - inPixmap) : 1;
        at.channel = inPixmap;
        (*GetCopyEngine())(*source, at, pixmap, to, ImgDim(tile.width, tile.height, count, tile.images), s);
        copied += count;
        channel += count;
        to.channel += count;
    }
}
