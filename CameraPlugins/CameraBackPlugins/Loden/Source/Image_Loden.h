// Image_Loden: the in-memory raw image of the camera-back plug-ins. One
// rectangle of sensor samples (rows without gaps, the samples of a pixel
// adjacent, each sample in (depth + 7) / 8 bytes of host byte order) in a
// buffer that the image owns or borrows together with a release function.
//
// The typed copy family moves samples between buffers of 8-, 16-, 32- and
// 64-bit elements, converting depth (through PixelConverterLUT) and samples
// per pixel. Copies whose arguments do not fit leave the destination alone;
// no operation reports an error.
#pragma once

#include "PixelConverterLUT.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

class Image_Loden {
public:
    using ReleaseProc = void (*)(void* buffer);

    struct Position {
        std::uint64_t row;
        std::uint64_t column;
    };
    struct Dimension {
        std::uint64_t rows;
        std::uint64_t columns;
    };
    struct Region {
        std::int32_t start;
        std::int64_t length;
    };

    Image_Loden();
    Image_Loden(const Image_Loden& other);
    Image_Loden(std::uint32_t width, std::uint32_t height, std::uint32_t depth, std::uint32_t channel,
                std::uint32_t channelsPerPixel);
    Image_Loden(const void* source, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                std::uint32_t channel, std::uint32_t channelsPerPixel);
    // Borrows the buffer; the release function gets it back when it is let go.
    Image_Loden(void* buffer, ReleaseProc release, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                std::uint32_t channel, std::uint32_t channelsPerPixel);
    virtual ~Image_Loden();
    Image_Loden& operator=(const Image_Loden& other);

    virtual std::uint64_t GetSize() const;
    // Called after the content was replaced as a whole.
    virtual void Sync();

    void CreateFrom(const void* source, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                    std::uint32_t channel, std::uint32_t channelsPerPixel);
    void Adopt(void* buffer, ReleaseProc release, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
               std::uint32_t channel, std::uint32_t channelsPerPixel);
    // Makes the buffer fit the geometry (keeping an owned buffer of that very
    // size); the geometry fields are the caller's to set.
    void AllocateData(std::uint32_t width, std::uint32_t height, std::uint32_t depth, std::uint32_t channelsPerPixel);
    void ResetData();
    void Reset();
    int ResetProperties();

    std::uint32_t GetWidth() const { return mWidth; }
    std::uint32_t GetHeight() const { return mHeight; }
    std::uint32_t GetDepth() const { return mDepth; }
    std::uint32_t GetBytesPerPixel() const { return BytesPerSample(mDepth); }
    std::uint32_t GetChannel() const { return mChannel; }
    std::uint32_t GetChannelPerPixel() const { return mChannelsPerPixel; }
    void* GetData() const { return mBuffer; }
    bool IsOwner() const { return mOwned != 0; }

    // The old row `top` and column `left` become row and column 0.
    void Resize(std::uint32_t newWidth, std::uint32_t newHeight, std::int32_t top, std::int32_t left);
    // Fills this whole image from the top-left part of a source buffer.
    void CopyFrom(const void* source, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                  std::uint32_t channel, std::uint32_t channelsPerPixel);

    static std::uint32_t BytesPerSample(std::uint32_t depth) { return (depth + 7) / 8; }
    // width x height x channels per pixel x bytes per sample; all bits set
    // when that does not fit 64 bits (no buffer of that size can exist).
    static std::uint64_t ComputeSize(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                     std::uint32_t channelsPerPixel);
    // A new array of the computed size (none for 0); size reports it.
    static std::uint8_t* Allocate(std::uint64_t& size, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                  std::uint32_t channelsPerPixel);
    static Region RegionAnd(Region a, Region b);

    // ---- the typed copy family ----
    template <class D, class S>
    static void Copy(D* destination, std::uint32_t dWidth, std::uint32_t dHeight, std::uint32_t dDepth,
                     std::uint32_t dChannel, std::uint32_t dChannelsPerPixel, const S* source, std::uint32_t sWidth,
                     std::uint32_t sHeight, std::uint32_t sDepth, std::uint32_t sChannel,
                     std::uint32_t sChannelsPerPixel, const Position* dPosition = nullptr,
                     const Position* sPosition = nullptr, const Dimension* extent = nullptr);
    // count samples.
    template <class D, class S>
    static void Copy_Lines(D* destination, std::uint32_t dDepth, const S* source, std::uint32_t sDepth,
                           std::uint64_t count);
    // extent.rows rows of extent.columns samples; the steps (in samples) are
    // skipped after each row.
    template <class D, class S>
    static void Copy_Region(D* destination, std::uint32_t dDepth, std::uint64_t dStep, const S* source,
                            std::uint32_t sDepth, std::uint64_t sStep, const Dimension& extent);
    // pixels with different samples per pixel.
    template <class D, class S>
    static void Copy_MutualLines(D* destination, std::uint32_t dDepth, std::uint32_t dChannelsPerPixel,
                                 const S* source, std::uint32_t sDepth, std::uint32_t sChannelsPerPixel,
                                 std::uint64_t pixels);
    // extent.rows rows of extent.columns pixels.
    template <class D, class S>
    static void Copy_MutualRegion(D* destination, std::uint32_t dDepth, std::uint32_t dChannelsPerPixel,
                                  std::uint64_t dStep, const S* source, std::uint32_t sDepth,
                                  std::uint32_t sChannelsPerPixel, std::uint64_t sStep, const Dimension& extent);
    template <class T>
    static void Copy_Mutual(T* destination, std::uint32_t dChannelsPerPixel, const T* source,
                            std::uint32_t sChannelsPerPixel, std::uint64_t pixels);

protected:
    void Release();
    void SetGeometry(std::uint32_t width, std::uint32_t height, std::uint32_t depth, std::uint32_t channel,
                     std::uint32_t channelsPerPixel);

private:

    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    std::uint32_t mDepth = 0;
    std::uint32_t mChannel = 0;
    std::uint32_t mChannelsPerPixel = 0;
    std::uint8_t* mBuffer = nullptr;
    std::uint64_t mSize = 0;
    std::uint32_t mOwned = 0;
    ReleaseProc mRelease = nullptr;
};

// ---- template definitions ----

namespace LodenPixels {

template <class T>
constexpr unsigned BitsOf()
{
    return unsigned(sizeof(T) * 8);
}

template <class T>
bool Aligned(const T* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % alignof(T) == 0;
}

template <class D, class S>
using Converter = PixelConverterLUT<S, D, BitsOf<S>(), BitsOf<D>()>;

// Both depths lie between 1 and the bits of their element.
template <class D, class S>
bool DepthsFit(std::uint32_t dDepth, std::uint32_t sDepth)
{
    return dDepth != 0 && sDepth != 0 && dDepth <= BitsOf<D>() && sDepth <= BitsOf<S>();
}

template <class D, class S>
bool PlainCopy(std::uint32_t dDepth, std::uint32_t sDepth)
{
    return std::is_same_v<D, S> && dDepth == sDepth;
}

} // namespace LodenPixels

template <class D, class S>
void Image_Loden::Copy_Lines(D* destination, std::uint32_t dDepth, const S* source, std::uint32_t sDepth,
                             std::uint64_t count)
{
    using namespace LodenPixels;
    if (!destination || !source || !DepthsFit<D, S>(dDepth, sDepth) || count == 0)
        return;
    if (PlainCopy<D, S>(dDepth, sDepth)) {
        std::memcpy(destination, source, count * sizeof(D));
        return;
    }
    const Converter<D, S> table(sDepth, dDepth);
    table.ConvertRun(source, destination, count);
}

template <class D, class S>
void Image_Loden::Copy_Region(D* destination, std::uint32_t dDepth, std::uint64_t dStep, const S* source,
                              std::uint32_t sDepth, std::uint64_t sStep, const Dimension& extent)
{
    using namespace LodenPixels;
    if (!destination || !source || !DepthsFit<D, S>(dDepth, sDepth) || extent.rows == 0 || extent.columns == 0)
        return;
    if (PlainCopy<D, S>(dDepth, sDepth)) {
        for (std::uint64_t r = 0; r < extent.rows; ++r) {
            std::memcpy(destination, source, extent.columns * sizeof(D));
            destination += extent.columns + dStep;
            source += extent.columns + sStep;
        }
        return;
    }
    const Converter<D, S> table(sDepth, dDepth);
    for (std::uint64_t r = 0; r < extent.rows; ++r) {
        table.ConvertRun(source, destination, extent.columns);
        destination += extent.columns + dStep;
        source += extent.columns + sStep;
    }
}

template <class T>
void Image_Loden::Copy_Mutual(T* destination, std::uint32_t dChannelsPerPixel, const T* source,
                              std::uint32_t sChannelsPerPixel, std::uint64_t pixels)
{
    if (!destination || !source || dChannelsPerPixel == 0 || sChannelsPerPixel == 0 ||
        sChannelsPerPixel > dChannelsPerPixel || pixels == 0)
        return;
    using Sum = std::conditional_t<(sizeof(T) < 8), std::uint64_t, LodenPixels::Wide>;
    for (std::uint64_t p = 0; p < pixels; ++p) {
        Sum sum = 0;
        for (std::uint32_t c = 0; c < sChannelsPerPixel; ++c) {
            destination[c] = source[c];
            sum += source[c];
        }
        const T mean = T(sum / sChannelsPerPixel);
        for (std::uint32_t c = sChannelsPerPixel; c < dChannelsPerPixel; ++c)
            destination[c] = mean;
        source += sChannelsPerPixel;
        destination += dChannelsPerPixel;
    }
}

template <class D, class S>
void Image_Loden::Copy_MutualLines(D* destination, std::uint32_t dDepth, std::uint32_t dChannelsPerPixel,
                                   const S* source, std::uint32_t sDepth, std::uint32_t sChannelsPerPixel,
                                   std::uint64_t pixels)
{
    using namespace LodenPixels;
    if (!destination || !source || !DepthsFit<D, S>(dDepth, sDepth) || dChannelsPerPixel == 0 ||
        sChannelsPerPixel == 0 || pixels == 0)
        return;
    if constexpr (std::is_same_v<D, S>) {
        if (dDepth == sDepth) {
            Copy_Mutual<D>(destination, dChannelsPerPixel, source, sChannelsPerPixel, pixels);
            return;
        }
    }
    const Converter<D, S> table(sDepth, dDepth);
    table.Transform(source, sChannelsPerPixel, destination, dChannelsPerPixel, pixels);
}

template <class D, class S>
void Image_Loden::Copy_MutualRegion(D* destination, std::uint32_t dDepth, std::uint32_t dChannelsPerPixel,
                                    std::uint64_t dStep, const S* source, std::uint32_t sDepth,
                                    std::uint32_t sChannelsPerPixel, std::uint64_t sStep, const Dimension& extent)
{
    using namespace LodenPixels;
    if (!destination || !source || !DepthsFit<D, S>(dDepth, sDepth) ||
        dChannelsPerPixel == 0 || sChannelsPerPixel == 0 || extent.rows == 0 || extent.columns == 0)
        return;
    if (sChannelsPerPixel > dChannelsPerPixel)
        return;
    const std::uint64_t dRow = extent.columns * dChannelsPerPixel;
    const std::uint64_t sRow = extent.columns * sChannelsPerPixel;
    if constexpr (std::is_same_v<D, S>) {
        if (dDepth == sDepth) {
            for (std::uint64_t r = 0; r < extent.rows; ++r) {
                Copy_Mutual<D>(destination, dChannelsPerPixel, source, sChannelsPerPixel, extent.columns);
                destination += dRow + dStep;
                source += sRow + sStep;
            }
            return;
        }
    }
    const Converter<D, S> table(sDepth, dDepth);
    for (std::uint64_t r = 0; r < extent.rows; ++r) {
        const S* s = source;
        D* d = destination;
        table.Transform(s, sChannelsPerPixel, d, dChannelsPerPixel, extent.columns);
        destination += dRow + dStep;
        source += sRow + sStep;
    }
}

template <class D, class S>
void Image_Loden::Copy(D* destination, std::uint32_t dWidth, std::uint32_t dHeight, std::uint32_t dDepth,
                       std::uint32_t dChannel, std::uint32_t dChannelsPerPixel, const S* source, std::uint32_t sWidth,
                       std::uint32_t sHeight, std::uint32_t sDepth, std::uint32_t sChannel,
                       std::uint32_t sChannelsPerPixel, const Position* dPosition, const Position* sPosition,
                       const Dimension* extent)
{
    using namespace LodenPixels;
    if (!destination || !source)
        return;
    if (dWidth == 0 || dHeight == 0 || dChannel == 0 || dChannelsPerPixel == 0 || sWidth == 0 || sHeight == 0 ||
        sChannel == 0 || sChannelsPerPixel == 0 || !DepthsFit<D, S>(dDepth, sDepth))
        return;
    // Element access needs the element's alignment.
    if (!Aligned(destination) || !Aligned(source))
        return;
    const Position dp = dPosition ? *dPosition : Position{0, 0};
    const Position sp = sPosition ? *sPosition : Position{0, 0};
    if (dp.row > dHeight || dp.column > dWidth || sp.row > sHeight || sp.column > sWidth)
        return;
    const Dimension e = extent ? *extent : Dimension{dHeight - dp.row, dWidth - dp.column};
    if (e.rows == 0 || e.columns == 0)
        return;
    if (e.rows > dHeight - dp.row || e.columns > dWidth - dp.column || e.rows > sHeight - sp.row ||
        e.columns > sWidth - sp.column)
        return;

    D* d = destination + (dp.row * dWidth + dp.column) * dChannelsPerPixel;
    const S* s = source + (sp.row * sWidth + sp.column) * sChannelsPerPixel;
    const bool wholeRows = dp.column == 0 && sp.column == 0 && dWidth == sWidth && e.columns == dWidth;
    if (dChannelsPerPixel == sChannelsPerPixel) {
        if (wholeRows) {
            Copy_Lines<D, S>(d, dDepth, s, sDepth, e.rows * dWidth * dChannelsPerPixel);
        } else {
            const Dimension samples{e.rows, e.columns * dChannelsPerPixel};
            Copy_Region<D, S>(d, dDepth, (dWidth - e.columns) * dChannelsPerPixel, s, sDepth,
                              (sWidth - e.columns) * sChannelsPerPixel, samples);
        }
        return;
    }
    if (wholeRows) {
        Copy_MutualLines<D, S>(d, dDepth, dChannelsPerPixel, s, sDepth, sChannelsPerPixel, e.rows * dWidth);
    } else {
        Copy_MutualRegion<D, S>(d, dDepth, dChannelsPerPixel, (dWidth - e.columns) * dChannelsPerPixel, s, sDepth,
                                sChannelsPerPixel, (sWidth - e.columns) * sChannelsPerPixel, e);
    }
}
