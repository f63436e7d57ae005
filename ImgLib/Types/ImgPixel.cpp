#include "ImgPixel.h"

#include "ImgColor.h"
#include "ImgLibDebug.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgPixel";

} // namespace

const ImgPixel ImgPixel::black(0, 0, 0, 8);

ImgPixel::ImgPixel() = default;

ImgPixel::ImgPixel(std::uint32_t size, std::uint32_t depth) : mSize(size), mDepth(depth)
{
    ImgAssert(size > 0, "size>0", kSource, 45);
    mValues = std::make_unique<std::uint16_t[]>(size);
}

ImgPixel::ImgPixel(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint32_t depth)
    : mValues(new std::uint16_t[3]{r, g, b}), mSize(3), mDepth(depth)
{
}

ImgPixel::ImgPixel(std::uint16_t c0, std::uint16_t c1, std::uint16_t c2, std::uint16_t c3, std::uint32_t depth)
    : mValues(new std::uint16_t[4]{c0, c1, c2, c3}), mSize(4), mDepth(depth)
{
}

ImgPixel::ImgPixel(const ImgColor& color, std::uint32_t depth)
    : mValues(new std::uint16_t[3]), mSize(3), mDepth(depth)
{
    const auto m = std::uint16_t((1u << depth) - 1);
    for (int i = 0; i < 3; ++i)
        mValues[i] = std::uint16_t(std::int64_t(color[i] * m + 0.5));
}

ImgPixel::ImgPixel(const ImgPixel& other) { Copy(other); }

ImgPixel& ImgPixel::operator=(const ImgPixel& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

ImgPixel::~ImgPixel() = default;

void ImgPixel::Copy(const ImgPixel& other)
{
    auto values = std::make_unique<std::uint16_t[]>(other.mSize);
    std::copy(other.mValues.get(), other.mValues.get() + other.mSize, values.get());
    mValues = std::move(values);
    mSize = other.mSize;
    mDepth = other.mDepth;
}

std::uint16_t ImgPixel::GetMaxValue() const { return std::uint16_t((1u << mDepth) - 1); }

ImgPixel& ImgPixel::operator+=(const ImgPixel& p)
{
    ImgAssert(mSize == p.mSize, "mSize==p.mSize", kSource, 102);
    const std::uint32_t m = GetMaxValue();
    for (std::uint32_t i = 0; i < mSize; ++i)
        mValues[i] = std::uint16_t(std::min<std::uint32_t>(std::uint32_t(mValues[i]) + p.mValues[i], m));
    return *this;
}

ImgPixel& ImgPixel::operator-=(const ImgPixel& p)
{
    ImgAssert(mSize == p.mSize, "mSize==p.mSize", kSource, 111);
    for (std::uint32_t i = 0; i < mSize; ++i)
        mValues[i] = mValues[i] > p.mValues[i] ? std::uint16_t(mValues[i] - p.mValues[i]) : 0;
    return *this;
}

ImgPixel& ImgPixel::operator+=(std::uint16_t x)
{
    const std::uint32_t m = GetMaxValue();
    for (std::uint32_t i = 0; i < mSize; ++i)
        mValues[i] = std::uint16_t(std::min<std::uint32_t>(std::uint32_t(mValues[i]) + x, m));
    return *this;
}

ImgPixel& ImgPixel::operator-=(std::uint16_t x)
{
    for (std::uint32_t i = 0; i < mSize; ++i)
        mValues[i] = mValues[i] > x ? std::uint16_t(mValues[i] - x) : 0;
    return *this;
}

ImgPixel& ImgPixel::operator*=(double x)
{
    ImgAssert(x >= 0.0, "x>=0.0", kSource, 134);
    const double m = GetMaxValue();
    for (std::uint32_t i = 0; i < mSize; ++i)
        mValues[i] = std::uint16_t(std::min(std::floor(mValues[i] * x + 0.5), m));
    return *this;
}

bool ImgPixel::operator==(const ImgPixel& p) const
{
    return mSize == p.mSize && std::equal(mValues.get(), mValues.get() + mSize, p.mValues.get());
}

std::uint16_t ImgPixel::Max() const
{
    return mSize == 0 ? 0 : *std::max_element(mValues.get(), mValues.get() + mSize);
}

std::uint16_t ImgPixel::Min() const
{
    return mSize == 0 ? 0 : *std::min_element(mValues.get(), mValues.get() + mSize);
}

std::uint16_t& ImgPixel::operator[](int i)
{
    if (i < 0 || std::uint32_t(i) >= mSize)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 186);
    return mValues[i];
}

std::uint16_t ImgPixel::operator[](int i) const
{
    if (i < 0 || std::uint32_t(i) >= mSize)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 194);
    return mValues[i];
}
