// Block statistics of a raw Bayer plane for the flat-field checks of the
// shading tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// Per colour position the median of the side x side block whose top-left
// corner (x0, y0) lies on an even column and row of a plane of `width`
// samples per row: a few defects do not move it.
inline std::array<double, 4> BlockMedians(const std::uint16_t* plane, std::uint32_t width, std::uint32_t x0,
                                          std::uint32_t y0, std::uint32_t side)
{
    std::array<double, 4> medians{};
    std::vector<std::uint16_t> values;
    for (unsigned c = 0; c < 4; ++c) {
        values.clear();
        for (std::uint32_t y = y0 + c / 2; y < y0 + side; y += 2)
            for (std::uint32_t x = x0 + c % 2; x < x0 + side; x += 2)
                values.push_back(plane[std::size_t(y) * width + x]);
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        medians[c] = values[values.size() / 2];
    }
    return medians;
}
