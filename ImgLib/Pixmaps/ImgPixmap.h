// A plain block of pixels in memory: width x height x channels samples of
// 8 or 16 bits (one byte for depths up to 8, two above) in one of three
// sample layouts, addressed through three byte steps and an optional channel
// map. The buffer is either allocated through ImgMem and owned, or handed in
// by the caller, who keeps it alive.
#pragma once

#include "ImgGeometry.h"
#include "ImgMonitorHold.h"
#include "TKObject.h"

#include <atomic>
#include <cstdint>
#include <memory>

class ImgColor;
class ImgPixel;

enum ImgPixOrder : std::uint32_t {
    kPixOrderInterleaved = 0,
    kPixOrderPlanar = 1,
    kPixOrderLineInterleaved = 2,
};

class ImgPixmap : public TKObject {
public:
    // Empty: no dimensions, no buffer; depth and steps unset until assigned.
    explicit ImgPixmap(ImgPixOrder order);
    // With a null buffer the pixmap allocates and owns one; otherwise it uses
    // the caller's buffer, which must be GetMemSize bytes at least.
    ImgPixmap(std::uint32_t width, std::uint32_t height, std::uint32_t channels, std::uint32_t depth,
              ImgPixOrder order, void* buffer);
    ImgPixmap(const ImgDim& dim, std::uint32_t depth, ImgPixOrder order, void* buffer);
    // Layout only, no buffer (for derived pixmaps that bring their own).
    ImgPixmap(std::uint32_t width, std::uint32_t height, std::uint32_t channels, std::uint32_t depth,
              ImgPixOrder order, bool noBuffer);
    // Same structure and a new owned buffer; the samples are not copied.
    ImgPixmap(const ImgPixmap& other);
    // Structure only, no buffer.
    ImgPixmap(const ImgPixmap& other, bool noBuffer);
    // Frees an owned buffer, takes the other's structure and allocates anew.
    ImgPixmap& operator=(const ImgPixmap& other);
    ~ImgPixmap() override;

    void CopyStructure(const ImgPixmap& other);
    // Clears the channel map and buffer address and recomputes the steps.
    void Init();
    void Free();

    // The size with the spare rows this pixmap's layout was made with, so
    // that a later change of the count never makes it pass its buffer.
    std::uint64_t GetMemSize() const;
    static std::uint64_t GetMemSize(std::uint32_t width, std::uint32_t height, std::uint32_t channels,
                                    std::uint32_t depth);
    // Rows added below every buffer allocated from now on; answers the old count.
    static std::uint32_t SetSpareRows(std::uint32_t count);
    static std::uint32_t GetSpareRows() { return sSpareRows.load(); }

    virtual std::unique_ptr<ImgPixmap> Make(std::uint32_t width, std::uint32_t height, std::uint32_t channels,
                                            std::uint32_t depth) const;
    std::unique_ptr<ImgPixmap> Clone() const;

    // The address of one sample; the buffer must exist and the position lie
    // inside the pixmap.
    virtual std::uint8_t* Locate(std::uint32_t x, std::uint32_t y, std::uint32_t channel) const;
    // Reads min(pixel channels, nc) channels.
    virtual void GetPixel(const ImgPoint& point, ImgPixel& pixel) const;
    std::unique_ptr<ImgPixel> GetPixel(const ImgPoint& point) const;
    void GetColor(const ImgPoint& point, ImgColor& color) const;
    // The mean of the first three channels over the rectangle, in 0..1.
    void GetColor(const ImgRect& rect, ImgColor& color) const;
    void Fill(const ImgRect& rect, const ImgPixel& pixel);
    // Sets the rectangle's samples to 0.
    void Erase(const ImgRect& rect);
    // The whole buffer: bytes (2^depth - 1) mod 256 up to depth 8, 16-bit 0 above.
    void Erase();
    void Clear();
    virtual void* GetView() const { return nullptr; }

    const ImgDim& GetDim() const { return mDim; }
    std::uint32_t GetDepth() const { return mDepth; }
    std::uint32_t GetBytesPerSample() const { return (mDepth + 7) / 8; }
    ImgPixOrder GetPixOrder() const { return mPixOrder; }
    std::uint64_t GetRowBytes() const { return mRowBytes; }
    std::uint64_t GetPixelBytes() const { return mPixelBytes; }
    std::uint64_t GetChannelOffset() const { return mChannelOffset; }
    const std::uint32_t* GetChannelMap() const { return mChannelMap; }
    void SetChannelMap(const std::uint32_t* map) { mChannelMap = map; }
    std::uint8_t* GetBaseAddress() const { return mBaseAdr; }
    bool OwnsBuffer() const { return mOwnsBuffer; }

protected:
    void Allocate();

    ImgDim mDim;
    std::uint32_t mDepth = 0;
    // Byte steps, kept in 64 bits so that no product wraps.
    std::uint64_t mChannelOffset = 0;
    std::uint64_t mRowBytes = 0;
    std::uint64_t mPixelBytes = 0;
    const std::uint32_t* mChannelMap = nullptr;
    ImgPixOrder mPixOrder;
    bool mOwnsBuffer = false;
    std::uint8_t* mBaseAdr = nullptr;
    // The spare rows at the time the steps were computed.
    std::uint32_t mSpareRows = 0;

private:
    static std::atomic<std::uint32_t> sSpareRows;
};

// Holds a pixmap's monitor for a scope.
using ImgPixmapHold = ImgMonitorHold;
