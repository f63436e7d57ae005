// One pixel: unsigned 16-bit channel values with the bit depth that gives
// their range. The arithmetic saturates at 0 and at 2^depth - 1 of this
// pixel's own depth.
#pragma once

#include <cstdint>
#include <memory>

class ImgColor;

class ImgPixel {
public:
    // No channels; the depth means nothing until a pixel is assigned.
    ImgPixel();
    // size channels, values unset; size must be at least 1.
    ImgPixel(std::uint32_t size, std::uint32_t depth);
    ImgPixel(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint32_t depth);
    ImgPixel(std::uint16_t c0, std::uint16_t c1, std::uint16_t c2, std::uint16_t c3, std::uint32_t depth);
    // Three channels: c_i * (2^depth - 1) + 0.5, truncated; not clamped.
    ImgPixel(const ImgColor& color, std::uint32_t depth);
    ImgPixel(const ImgPixel& other);
    ImgPixel& operator=(const ImgPixel& other);
    ~ImgPixel();

    // Makes this pixel a deep copy of another.
    void Copy(const ImgPixel& other);

    ImgPixel& operator+=(const ImgPixel& p);
    ImgPixel& operator-=(const ImgPixel& p);
    ImgPixel& operator+=(std::uint16_t x);
    ImgPixel& operator-=(std::uint16_t x);
    // x must not be negative.
    ImgPixel& operator*=(double x);
    // Channel counts and values; the depths are not compared.
    bool operator==(const ImgPixel& p) const;

    std::uint16_t GetMaxValue() const;
    // The largest or smallest channel value; 0 for a pixel without channels.
    std::uint16_t Max() const;
    std::uint16_t Min() const;
    // Any channel below the size; others throw std::out_of_range.
    std::uint16_t& operator[](int i);
    std::uint16_t operator[](int i) const;

    std::uint32_t GetSize() const { return mSize; }
    std::uint32_t GetDepth() const { return mDepth; }

    static const ImgPixel black;

private:
    std::unique_ptr<std::uint16_t[]> mValues;
    std::uint32_t mSize = 0;
    std::uint32_t mDepth = 8;
};
