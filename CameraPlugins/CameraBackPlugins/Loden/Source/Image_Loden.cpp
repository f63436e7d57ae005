#include "Image_Loden.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

template <class T>
struct Tag {
    using type = T;
};

// Runs f with the element type of a depth whose samples fill whole elements
// (8, 16, 32 or 64 bits); false for other depths (3, 5, 6 or 7 bytes per
// sample, or above 64 bits), whose buffers the typed copies cannot walk.
template <class F>
bool WithElement(std::uint32_t depth, F&& f)
{
    const unsigned bits = LodenPixels::ElementBits(depth);
    if (bits == 0 || bits / 8 != Image_Loden::BytesPerSample(depth))
        return false;
    switch (bits) {
    case 8:
        f(Tag<std::uint8_t>{});
        break;
    case 16:
        f(Tag<std::uint16_t>{});
        break;
    case 32:
        f(Tag<std::uint32_t>{});
        break;
    default:
        f(Tag<std::uint64_t>{});
        break;
    }
    return true;
}

} // namespace

Image_Loden::Image_Loden() = default;

Image_Loden::Image_Loden(const Image_Loden& other)
{
    SetGeometry(other.mWidth, other.mHeight, other.mDepth, other.mChannel, other.mChannelsPerPixel);
    if (!other.mBuffer) {
        mSize = other.mSize;
        return;
    }
    AllocateData(mWidth, mHeight, mDepth, mChannelsPerPixel);
    if (mBuffer)
        std::memcpy(mBuffer, other.mBuffer, std::min(mSize, other.mSize));
}

Image_Loden::Image_Loden(std::uint32_t width, std::uint32_t height, std::uint32_t depth, std::uint32_t channel,
                         std::uint32_t channelsPerPixel)
{
    SetGeometry(width, height, depth, channel, channelsPerPixel);
    AllocateData(width, height, depth, channelsPerPixel);
}

Image_Loden::Image_Loden(const void* source, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                         std::uint32_t channel, std::uint32_t channelsPerPixel)
    : Image_Loden(width, height, depth, channel, channelsPerPixel)
{
    if (mBuffer && source)
        std::memcpy(mBuffer, source, mSize);
}

Image_Loden::Image_Loden(void* buffer, ReleaseProc release, std::uint32_t width, std::uint32_t height,
                         std::uint32_t depth, std::uint32_t channel, std::uint32_t channelsPerPixel)
{
    SetGeometry(width, height, depth, channel, channelsPerPixel);
    mBuffer = static_cast<std::uint8_t*>(buffer);
    mRelease = release;
    mOwned = 0;
    mSize = ComputeSize(width, height, depth, channelsPerPixel);
}

Image_Loden::~Image_Loden()
{
    Release();
}

Image_Loden& Image_Loden::operator=(const Image_Loden& other)
{
    if (this == &other)
        return *this;
    SetGeometry(other.mWidth, other.mHeight, other.mDepth, other.mChannel, other.mChannelsPerPixel);
    AllocateData(mWidth, mHeight, mDepth, mChannelsPerPixel);
    if (mBuffer && other.mBuffer)
        std::memcpy(mBuffer, other.mBuffer, std::min(mSize, other.mSize));
    Sync();
    return *this;
}

std::uint64_t Image_Loden::GetSize() const
{
    return mSize;
}

void Image_Loden::Sync() {}

void Image_Loden::SetGeometry(std::uint32_t width, std::uint32_t height, std::uint32_t depth, std::uint32_t channel,
                              std::uint32_t channelsPerPixel)
{
    mWidth = width;
    mHeight = height;
    mDepth = depth;
    mChannel = channel;
    mChannelsPerPixel = channelsPerPixel;
}

std::uint64_t Image_Loden::ComputeSize(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                       std::uint32_t channelsPerPixel)
{
    std::uint64_t size = std::uint64_t(width) * height;
    for (const std::uint64_t factor : {std::uint64_t(channelsPerPixel), std::uint64_t(BytesPerSample(depth))}) {
        if (factor != 0 && size > std::numeric_limits<std::uint64_t>::max() / factor)
            return std::numeric_limits<std::uint64_t>::max();
        size *= factor;
    }
    return size;
}

std::uint8_t* Image_Loden::Allocate(std::uint64_t& size, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t depth, std::uint32_t channelsPerPixel)
{
    size = ComputeSize(width, height, depth, channelsPerPixel);
    if (size == 0)
        return nullptr;
    if (size > std::numeric_limits<std::size_t>::max())
        throw std::bad_alloc();
    return new std::uint8_t[size];
}

void Image_Loden::Release()
{
    if (mBuffer) {
        if (mOwned)
            delete[] mBuffer;
        else if (mRelease)
            mRelease(mBuffer);
    }
    mBuffer = nullptr;
    mSize = 0;
    mOwned = 0;
    mRelease = nullptr;
}

void Image_Loden::AllocateData(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                               std::uint32_t channelsPerPixel)
{
    const std::uint64_t size = ComputeSize(width, height, depth, channelsPerPixel);
    if (mOwned && mSize == size && (mBuffer || size == 0))
        return;
    Release();
    std::uint64_t allocated = 0;
    mBuffer = Allocate(allocated, width, height, depth, channelsPerPixel);
    mSize = allocated;
    mOwned = 1;
}

void Image_Loden::CreateFrom(const void* source, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                             std::uint32_t channel, std::uint32_t channelsPerPixel)
{
    SetGeometry(width, height, depth, channel, channelsPerPixel);
    AllocateData(width, height, depth, channelsPerPixel);
    if (mBuffer && source)
        std::memcpy(mBuffer, source, mSize);
    Sync();
}

void Image_Loden::Adopt(void* buffer, ReleaseProc release, std::uint32_t width, std::uint32_t height,
                        std::uint32_t depth, std::uint32_t channel, std::uint32_t channelsPerPixel)
{
    SetGeometry(0, 0, 0, 0, 0);
    Release();
    SetGeometry(width, height, depth, channel, channelsPerPixel);
    mBuffer = static_cast<std::uint8_t*>(buffer);
    mOwned = 0;
    mRelease = release;
    mSize = ComputeSize(width, height, depth, channelsPerPixel);
    Sync();
}

void Image_Loden::ResetData()
{
    Release();
}

void Image_Loden::Reset()
{
    SetGeometry(0, 0, 0, 0, 0);
    ResetData();
}

int Image_Loden::ResetProperties()
{
    SetGeometry(0, 0, 0, 0, 0);
    return 0;
}

void Image_Loden::Resize(std::uint32_t newWidth, std::uint32_t newHeight, std::int32_t top, std::int32_t left)
{
    if (top == 0 && left == 0 && newHeight == mHeight && newWidth == mWidth)
        return;
    std::uint64_t size = 0;
    std::unique_ptr<std::uint8_t[]> fresh(Allocate(size, newWidth, newHeight, mDepth, mChannelsPerPixel));

    // The overlap of the old image with the new frame, in old coordinates.
    const auto overlap = [](std::int64_t offset, std::int64_t oldLength, std::int64_t newLength,
                            std::int64_t& start, std::int64_t& count) {
        start = std::clamp<std::int64_t>(offset, 0, oldLength);
        count = std::max<std::int64_t>(0, std::min(oldLength, offset + newLength) - start);
    };
    std::int64_t r0 = 0;
    std::int64_t rows = 0;
    std::int64_t c0 = 0;
    std::int64_t columns = 0;
    overlap(top, mHeight, newHeight, r0, rows);
    overlap(left, mWidth, newWidth, c0, columns);

    // Equal depths on both sides: the overlap moves as bytes, row by row,
    // which also serves depths whose samples are 3, 5, 6 or 7 bytes wide.
    if (fresh && mBuffer && rows > 0 && columns > 0 && mDepth <= 64) {
        const std::uint64_t pixelBytes = std::uint64_t(mChannelsPerPixel) * BytesPerSample(mDepth);
        const std::uint64_t oldRow = std::uint64_t(mWidth) * pixelBytes;
        const std::uint64_t newRow = std::uint64_t(newWidth) * pixelBytes;
        for (std::int64_t r = 0; r < rows; ++r) {
            const std::uint8_t* from = mBuffer + std::uint64_t(r0 + r) * oldRow + std::uint64_t(c0) * pixelBytes;
            std::uint8_t* to = fresh.get() + std::uint64_t(r0 + r - top) * newRow + std::uint64_t(c0 - left) * pixelBytes;
            std::memcpy(to, from, std::uint64_t(columns) * pixelBytes);
        }
    }
    Release();
    mBuffer = fresh.release();
    mSize = size;
    mOwned = 1;
    mWidth = newWidth;
    mHeight = newHeight;
}

void Image_Loden::CopyFrom(const void* source, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                           std::uint32_t channel, std::uint32_t channelsPerPixel)
{
    WithElement(mDepth, [&](auto destinationTag) {
        using D = typename decltype(destinationTag)::type;
        WithElement(depth, [&](auto sourceTag) {
            using S = typename decltype(sourceTag)::type;
            Copy<D, S>(reinterpret_cast<D*>(mBuffer), mWidth, mHeight, mDepth, mChannel, mChannelsPerPixel,
                       static_cast<const S*>(source), width, height, depth, channel, channelsPerPixel);
        });
    });
    Sync();
}

Image_Loden::Region Image_Loden::RegionAnd(Region a, Region b)
{
    // Signed 32-bit arithmetic, as the regions are measured (wrapping, never
    // overflowing).
    const auto end32 = [](const Region& r) {
        return std::int32_t(std::uint32_t(r.start) + std::uint32_t(std::uint64_t(r.length)));
    };
    const std::int32_t aEnd = end32(a);
    const std::int32_t start = std::max(a.start, std::min(aEnd, b.start));
    const std::int32_t end = std::min(aEnd, end32(b));
    return Region{start, std::int64_t(std::max(end, start)) - start};
}
