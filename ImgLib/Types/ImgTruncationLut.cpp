#include "ImgTruncationLut.h"

#include "ImgColorFunc.h"

#include <algorithm>

namespace {

template <typename Element>
void Fill(Element* table, ImgColorFunc& function, std::uint32_t channels, std::uint32_t d, std::size_t black,
          std::size_t white, double top)
{
    const auto value = [&](double v, std::uint32_t c) {
        ImgColor color(v, v, v);
        function(color);
        return Element(std::min(std::max(color[int(c)], 0.0), 1.0) * top + 0.5);
    };
    const std::size_t size = black + d + white;
    for (std::uint32_t c = 0; c < channels; ++c) {
        Element* const row = table + c * size;
        std::fill(row, row + black, value(0, c % 3));
        for (std::uint32_t j = 0; j < d; ++j)
            row[black + j] = value(double(j) / double(d - 1), c % 3);
        std::fill(row + black + d, row + size, row[black + d - 1]);
    }
}

} // namespace

ImgTruncationLut::ImgTruncationLut(std::uint32_t entries, std::uint32_t outDepth, std::uint32_t channels)
    : ImgLutArrayBase(entries, outDepth, channels)
{
}

void ImgTruncationLut::SetTruncation(std::int32_t lo, std::int32_t hi)
{
    if (lo != mLo || hi != mHi)
        PurgeBuffer();
    mLo = lo;
    mHi = hi;
}

std::uint32_t ImgTruncationLut::GetSize() const { return std::uint32_t(mHi + 3 * mLo + 1) * GetDim(); }

unsigned long ImgTruncationLut::GetBufferSize() const
{
    return static_cast<unsigned long>(GetSize()) * GetElemSize() * GetChannels();
}

void ImgTruncationLut::Restore(char* buffer) const
{
    ImgColorFunc& function = mOutputFunc != nullptr ? *mOutputFunc : ImgColorFunc::unity;
    const std::uint32_t d = GetDim();
    const std::size_t black = std::size_t(3 * mLo) * d;
    const std::size_t white = std::size_t(mHi) * d;
    if (GetElemSize() == 1)
        Fill(reinterpret_cast<std::uint8_t*>(buffer), function, GetChannels(), d, black, white, GetMaxValue());
    else
        Fill(reinterpret_cast<std::uint16_t*>(buffer), function, GetChannels(), d, black, white, GetMaxValue());
}
