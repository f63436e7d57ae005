// Settings, models and small helpers shared by the tests of the development
// chains.
#pragma once

#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace darkroom_test::chains {

struct ChainSetup
{
    int black;
    int maxGrey;
    int redOffset;
    std::array<double, 3> gains;
    std::array<double, 9> matrix;
    int shift;  // to 8 bits
};

inline const ChainSetup kNeutral = {0, 0x3fff, 0, {1, 1, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 6};
inline const ChainSetup kWarm = {64, 0xfff, 0, {2.0, 1.0, 1.6}, {1.6, -0.4, -0.2, -0.3, 1.5, -0.2, 0.05, -0.55, 1.5}, 4};
inline const ChainSetup kSmall = {10, 255, 0, {0.0, 1.0, 0.5}, {0.9, 0.2, 0.0, 0.1, 0.8, 0.1, 0.0, 0.3, 0.7}, 0};

template <typename Chain>
void Configure(Chain& chain, const ChainSetup& s)
{
    int ints[3] = {s.black, s.maxGrey, s.redOffset};
    double doubles[12] = {};
    std::copy(s.gains.begin(), s.gains.end(), doubles);
    std::copy(s.matrix.begin(), s.matrix.end(), doubles + 3);
    ASSERT_EQ(chain.SetParameter(ints, doubles), 0);
}

// The colour matrix with column j scaled by (largest gain) / gain j, where
// that gain is above 0.
inline std::array<double, 9> Folded(const ChainSetup& s)
{
    const double largest = std::max({s.gains[0], s.gains[1], s.gains[2]});
    std::array<double, 9> m = s.matrix;
    for (int j = 0; j < 3; ++j)
        if (s.gains[j] > 0)
            for (int i = 0; i < 3; ++i)
                m[3 * i + j] *= largest / s.gains[j];
    return m;
}

inline std::vector<unsigned short> ToneLut(int maxGrey)
{
    std::vector<unsigned short> lut(static_cast<std::size_t>(maxGrey) + 1);
    for (std::size_t i = 0; i < lut.size(); ++i)
        lut[i] = static_cast<unsigned short>(std::sqrt(static_cast<double>(i) * maxGrey));
    return lut;
}

// Red, green and blue of one pixel after a matrix in fixed point (x1024,
// truncated), the clamp to [0, ceiling] and the LUT when there is one.
inline std::array<int, 3> MatrixColour(const std::array<double, 9>& m, std::int64_t ceiling,
                                       const std::array<std::int64_t, 3>& rgb, const std::vector<unsigned short>* lut)
{
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i) {
        std::int64_t sum = 0;
        for (int j = 0; j < 3; ++j)
            sum += static_cast<std::int64_t>(std::trunc(m[3 * i + j] * 1024.0)) * rgb[j];
        const std::int64_t level = std::clamp<std::int64_t>(sum >> 10, 0, ceiling);
        out[i] = lut ? (*lut)[static_cast<std::size_t>(level)] : static_cast<int>(level);
    }
    return out;
}

// The same with the folded matrix; the ceiling is max grey when negative.
inline std::array<int, 3> ModelColour(const ChainSetup& s, const std::array<std::int64_t, 3>& rgb,
                                      const std::vector<unsigned short>* lut, std::int64_t ceiling = -1)
{
    return MatrixColour(Folded(s), ceiling < 0 ? s.maxGrey : ceiling, rgb, lut);
}

// A mosaic whose red, green and blue sites hold one colour each.
inline Plane UniformMosaic(int rows, int columns, int redOffset, const std::array<int, 3>& rgb)
{
    Plane mosaic(rows, columns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int site = 2 * (y % 2) + x % 2;
            const int channel = site == redOffset ? 0 : site == (redOffset ^ 3) ? 2 : 1;
            mosaic.at(y, x) = static_cast<unsigned short>(rgb[static_cast<std::size_t>(channel)]);
        }
    return mosaic;
}

inline std::vector<std::string> Labels(CTimeTable* table)
{
    std::vector<std::string> labels;
    for (int i = 0; i < table->Count; ++i)
        labels.emplace_back(std::to_string(table->Steps[i]) + " " + table->Labels[i]);
    return labels;
}

inline C3I1Matrix Rgb8(std::vector<unsigned char>& bytes, int rows, int columns)
{
    C3I1Matrix rgb;
    rgb.Rows = rows;
    rgb.Columns = columns;
    rgb.Pixels = bytes.data();
    return rgb;
}

// A grey wedge: flat steps of kStepWidth columns, 500, 4500, 8500, 12500.
constexpr int kStepWidth = 24;

inline Plane GreyWedge(int rows, int columns)
{
    Plane wedge(rows, columns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            wedge.at(y, x) = static_cast<unsigned short>(500 + 4000 * (x / kStepWidth));
    return wedge;
}

// Every pixel of rows [firstRow, endRow) at least margin columns inside its
// step is R = G = B = LUT >> 6 of the step's level.
inline void ExpectGreyInsideSteps(const std::vector<unsigned char>& bytes, const Plane& wedge,
                                  const std::vector<unsigned short>& lut, int firstRow, int endRow, int margin,
                                  const std::string& what)
{
    const int columns = wedge.columns();
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < columns; ++x) {
            if (x % kStepWidth < margin || x % kStepWidth >= kStepWidth - margin)
                continue;
            const unsigned char* px = &bytes[(static_cast<std::size_t>(y) * columns + x) * 3];
            const int expected = lut[wedge.at(y, x)] >> 6;
            ASSERT_TRUE(px[0] == expected && px[1] == expected && px[2] == expected)
                << what << " at " << y << "," << x << ": " << int(px[0]) << " " << int(px[1]) << " " << int(px[2])
                << " for " << expected;
        }
}

}  // namespace darkroom_test::chains
