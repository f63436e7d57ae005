#include "ImgPixmap.h"

#include "ImgColor.h"
#include "ImgColorSample.h"
#include "ImgLibDebug.h"
#include "ImgMem.h"
#include "ImgPixel.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Pixmaps/ImgPixmap";

// Inside the pixmap and not inverted.
bool RectInside(const ImgDim& dim, const ImgRect& rect)
{
    return rect.left <= rect.right && rect.top <= rect.bottom && dim.TestBounds(rect);
}

} // namespace

std::atomic<std::uint32_t> ImgPixmap::sSpareRows{0};

ImgPixmap::ImgPixmap(ImgPixOrder order) : TKObject(false), mPixOrder(order) {}

ImgPixmap::ImgPixmap(std::uint32_t width, std::uint32_t height, std::uint32_t channels, std::uint32_t depth,
                     ImgPixOrder order, void* buffer)
    : ImgPixmap(ImgDim(width, height, channels, 1), depth, order, buffer)
{
}

ImgPixmap::ImgPixmap(const ImgDim& dim, std::uint32_t depth, ImgPixOrder order, void* buffer)
    : TKObject(false), mDim(dim), mDepth(depth), mPixOrder(order)
{
    Init();
    if (buffer != nullptr)
        mBaseAdr = static_cast<std::uint8_t*>(buffer);
    else
        Allocate();
}

ImgPixmap::ImgPixmap(std::uint32_t width, std::uint32_t height, std::uint32_t channels, std::uint32_t depth,
                     ImgPixOrder order, bool)
    : TKObject(false), mDim(width, height, channels, 1), mDepth(depth), mPixOrder(order)
{
    Init();
}

ImgPixmap::ImgPixmap(const ImgPixmap& other) : TKObject(false), mPixOrder(other.mPixOrder)
{
    CopyStructure(other);
    Allocate();
}

ImgPixmap::ImgPixmap(const ImgPixmap& other, bool) : TKObject(false), mPixOrder(other.mPixOrder)
{
    CopyStructure(other);
}

ImgPixmap& ImgPixmap::operator=(const ImgPixmap& other)
{
    if (this == &other)
        return *this;
    Free();
    CopyStructure(other);
    Allocate();
    return *this;
}

ImgPixmap::~ImgPixmap() { Free(); }

void ImgPixmap::Allocate()
{
    mOwnsBuffer = true;
    const std::uint64_t size = GetMemSize();
    if (size != 0)
        mBaseAdr = reinterpret_cast<std::uint8_t*>(ImgMem::NewBuffer(Size(size)));
}

void ImgPixmap::CopyStructure(const ImgPixmap& other)
{
    mDim = other.mDim;
    mDepth = other.mDepth;
    mPixOrder = other.mPixOrder;
    mChannelMap = other.mChannelMap;
    mChannelOffset = other.mChannelOffset;
    mRowBytes = other.mRowBytes;
    mPixelBytes = other.mPixelBytes;
    mSpareRows = other.mSpareRows;
    mBaseAdr = nullptr;
}

void ImgPixmap::Init()
{
    mChannelMap = nullptr;
    mBaseAdr = nullptr;
    mSpareRows = sSpareRows.load();
    const std::uint64_t e = GetBytesPerSample();
    const std::uint64_t nx = mDim.nx;
    const std::uint64_t nc = mDim.nc;
    switch (mPixOrder) {
    case kPixOrderInterleaved:
        mPixelBytes = e * nc;
        mRowBytes = e * nc * nx;
        mChannelOffset = e;
        break;
    case kPixOrderPlanar:
        mPixelBytes = e;
        mRowBytes = e * nx;
        mChannelOffset = e * nx * (std::uint64_t(mDim.ny) + mSpareRows);
        break;
    case kPixOrderLineInterleaved:
        mPixelBytes = e;
        mRowBytes = e * nx * nc;
        mChannelOffset = e * nx;
        break;
    default:
        break;
    }
}

void ImgPixmap::Free()
{
    if (!mOwnsBuffer || mBaseAdr == nullptr)
        return;
    Ptr block = reinterpret_cast<Ptr>(mBaseAdr);
    ImgMem::FreeBuffer(block);
    mBaseAdr = nullptr;
}

std::uint64_t ImgPixmap::GetMemSize() const
{
    return std::uint64_t(GetBytesPerSample()) * mDim.nc * mDim.nx * (std::uint64_t(mDim.ny) + mSpareRows);
}

std::uint64_t ImgPixmap::GetMemSize(std::uint32_t width, std::uint32_t height, std::uint32_t channels,
                                    std::uint32_t depth)
{
    return std::uint64_t((depth + 7) / 8) * channels * width * (std::uint64_t(height) + sSpareRows.load());
}

std::uint32_t ImgPixmap::SetSpareRows(std::uint32_t count) { return sSpareRows.exchange(count); }

std::unique_ptr<ImgPixmap> ImgPixmap::Make(std::uint32_t width, std::uint32_t height, std::uint32_t channels,
                                           std::uint32_t depth) const
{
    return std::make_unique<ImgPixmap>(width, height, channels, depth, mPixOrder, nullptr);
}

std::unique_ptr<ImgPixmap> ImgPixmap::Clone() const { return Make(mDim.nx, mDim.ny, mDim.nc, mDepth); }

std::uint8_t* ImgPixmap::Locate(std::uint32_t x, std::uint32_t y, std::uint32_t channel) const
{
    ImgAssert(mBaseAdr != nullptr, "mBaseAdr", kSource, 200);
    if (!mDim.TestBounds(x, y, channel, 0))
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 202);
    const std::uint64_t k = mChannelMap != nullptr ? mChannelMap[channel] : channel;
    return mBaseAdr + std::uint64_t(y) * mRowBytes + std::uint64_t(x) * mPixelBytes + k * mChannelOffset;
}

void ImgPixmap::GetPixel(const ImgPoint& point, ImgPixel& pixel) const
{
    if (!mDim.TestBounds(point))
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 229);
    ImgPixmapHold hold(*this);
    const std::uint32_t n = std::min(pixel.GetSize(), mDim.nc);
    const auto x = std::uint32_t(point.h);
    const auto y = std::uint32_t(point.v);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* at = Locate(x, y, i);
        std::uint16_t value;
        if (mDepth <= 8)
            value = *at;
        else
            std::memcpy(&value, at, sizeof value);
        pixel[int(i)] = value;
    }
}

std::unique_ptr<ImgPixel> ImgPixmap::GetPixel(const ImgPoint& point) const
{
    auto pixel = std::make_unique<ImgPixel>(mDim.nc, mDepth);
    GetPixel(point, *pixel);
    return pixel;
}

void ImgPixmap::GetColor(const ImgPoint& point, ImgColor& color) const
{
    ImgPixel pixel(3, mDepth);
    GetPixel(point, pixel);
    color = ImgColor(pixel);
}

void ImgPixmap::GetColor(const ImgRect& rect, ImgColor& color) const
{
    if (!RectInside(mDim, rect))
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 265);
    ImgPixmapHold hold(*this);
    ImgColorSample(*this, rect, color, 1.0, nullptr);
}

void ImgPixmap::Fill(const ImgRect& rect, const ImgPixel& pixel)
{
    if (!RectInside(mDim, rect))
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 275);
    ImgColorFill(*this, rect, pixel);
}

void ImgPixmap::Erase(const ImgRect& rect)
{
    if (!RectInside(mDim, rect))
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 296);
    ImgPixel zero(mDim.nc, mDepth);
    for (std::uint32_t i = 0; i < mDim.nc; ++i)
        zero[int(i)] = 0;
    ImgColorFill(*this, rect, zero);
}

void ImgPixmap::Erase()
{
    ImgPixmapHold hold(*this);
    if (mBaseAdr == nullptr)
        return;
    const std::uint64_t size = GetMemSize();
    if (mDepth <= 8)
        std::memset(mBaseAdr, int(((1u << mDepth) - 1) & 0xFF), size);
    else
        std::memset(mBaseAdr, 0, size);
}

void ImgPixmap::Clear()
{
    ImgPixmapHold hold(*this);
    if (mBaseAdr != nullptr)
        std::memset(mBaseAdr, 0, GetMemSize());
}
