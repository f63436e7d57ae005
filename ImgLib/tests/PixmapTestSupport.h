// Reading and writing single samples of pixmaps in tests, by depth.
#pragma once

#include "ImgPixmap.h"

#include <cstdint>
#include <cstring>

inline std::uint32_t GetSample(const ImgPixmap& p, std::uint32_t x, std::uint32_t y, std::uint32_t c)
{
    const std::uint8_t* at = p.Locate(x, y, c);
    if (p.GetDepth() <= 8)
        return *at;
    std::uint16_t v;
    std::memcpy(&v, at, 2);
    return v;
}

inline void SetSample(ImgPixmap& p, std::uint32_t x, std::uint32_t y, std::uint32_t c, std::uint32_t v)
{
    std::uint8_t* at = p.Locate(x, y, c);
    if (p.GetDepth() <= 8) {
        *at = std::uint8_t(v);
    } else {
        const auto s = std::uint16_t(v);
        std::memcpy(at, &s, 2);
    }
}

// A rectangle in the order top, left, bottom, right.
inline ImgRect Rect(std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right)
{
    ImgRect r;
    r.top = top;
    r.left = left;
    r.bottom = bottom;
    r.right = right;
    return r;
}
