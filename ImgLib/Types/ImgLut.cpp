#include "ImgLut.h"

#include "ImgColorFunc.h"

#include <algorithm>
#include <cstdint>

namespace {

// Unlocks a function however the fill ends.
class FunctionLock {
public:
    explicit FunctionLock(ImgColorFunc& function) : mFunction(function) { mFunction.Lock(); }
    ~FunctionLock() { mFunction.Unlock(); }
    FunctionLock(const FunctionLock&) = delete;
    FunctionLock& operator=(const FunctionLock&) = delete;

private:
    ImgColorFunc& mFunction;
};

template <typename Element>
void Fill(Element* table, ImgColorFunc& function, std::uint32_t channels, std::uint32_t entries, double maxValue)
{
    const double last = double(entries - 1);
    for (std::uint32_t c = 0; c < channels; ++c) {
        Element* const row = table + std::size_t(c) * entries;
        const std::uint32_t channel = c % 3;
        for (std::uint32_t j = 0; j < entries; ++j) {
            double v = double(j) / last;
            function(v, channel);
            v = std::min(std::max(v, 0.0), 1.0);
            row[j] = Element(v * maxValue + 0.5);
        }
    }
}

} // namespace

ImgLut::ImgLut(std::uint32_t entries, std::uint32_t outDepth) : ImgLut(entries, outDepth, 3) {}

ImgLut::ImgLut(std::uint32_t entries, std::uint32_t outDepth, std::uint32_t channels)
    : ImgLutArray(entries, outDepth, channels, 1, false)
{
    SetDiagnosticName("ImgLut");
}

ImgLut::ImgLut(const ImgLut& other) : ImgLutArray(other, false), mColorFunc(other.mColorFunc)
{
    SetDiagnosticName("ImgLut");
}

ImgLut& ImgLut::operator=(const ImgLut& other)
{
    if (this != &other) {
        Copy(other);
        SetColorFunc(other.mColorFunc);
    }
    return *this;
}

void ImgLut::SetColorFunc(ImgColorFunc* function)
{
    mColorFunc = function;
    SetInputLink(function, 0);
}

void ImgLut::ProcessColor(ImgColor& color) const
{
    if (mColorFunc != nullptr)
        (*mColorFunc)(color);
}

void ImgLut::Restore(char* buffer) const
{
    ImgColorFunc& function = mColorFunc != nullptr ? *mColorFunc : ImgColorFunc::unity;
    const FunctionLock lock(function);
    const double maxValue = GetMaxValue();
    if (GetElemSize() == 1)
        Fill(reinterpret_cast<std::uint8_t*>(buffer), function, GetChannels(), GetDim(), maxValue);
    else
        Fill(reinterpret_cast<std::uint16_t*>(buffer), function, GetChannels(), GetDim(), maxValue);
}
