// Colour moire scenes for the whole-image moire filters: on the left a fine
// checkerboard in red and blue under a constant green (the colour swings
// from pixel to pixel while the texture strength stays the same), on the
// right a flat colour.
#pragma once

#include "TestImages.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace darkroom_test {

struct MoireScene
{
    static constexpr int kRows = 48;
    static constexpr int kColumns = 96;
    static constexpr int kPatternColumns = 48;  // columns 0 ... 47 carry the pattern

    Plane r{kRows, kColumns};
    Plane g{kRows, kColumns};
    Plane b{kRows, kColumns};

    // Pattern values hi / lo in red (blue the opposite); flat colour
    // (flatRed, green, flatBlue).
    explicit MoireScene(int hi = 3000, int lo = 1000, int green = 2000, int flatRed = 2500, int flatBlue = 1500)
    {
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                const bool pattern = x < kPatternColumns;
                const bool odd = (x + y) % 2 != 0;
                r.at(y, x) = static_cast<unsigned short>(pattern ? (odd ? hi : lo) : flatRed);
                b.at(y, x) = static_cast<unsigned short>(pattern ? (odd ? lo : hi) : flatBlue);
                g.at(y, x) = static_cast<unsigned short>(green);
            }
    }
};

// An 8-bit plane over its own bytes.
class BytePlane
{
public:
    BytePlane(int rows, int columns, int fill = 0)
        : columns_(columns), bytes_(static_cast<std::size_t>(rows) * columns, static_cast<unsigned char>(fill))
    {
        view_.Init(rows, columns, bytes_.data());
    }
    CI1Matrix* view() { return &view_; }
    unsigned char& at(int r, int c) { return bytes_[static_cast<std::size_t>(r) * columns_ + c]; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    int columns_;
    std::vector<unsigned char> bytes_;
    CI1Matrix view_;
};

// Output planes of a scene's size.
struct MoireOutput
{
    Plane r{MoireScene::kRows, MoireScene::kColumns};
    Plane g{MoireScene::kRows, MoireScene::kColumns};
    Plane b{MoireScene::kRows, MoireScene::kColumns};
};

// The largest difference between horizontal neighbours of a plane inside
// rows [0, rows) and columns [from, to).
inline int LargestStep(const Plane& p, int from, int to)
{
    int largest = 0;
    for (int y = 0; y < p.rows(); ++y)
        for (int x = from; x + 1 < to; ++x)
            largest = std::max(largest, std::abs(p.at(y, x + 1) - p.at(y, x)));
    return largest;
}

// The largest difference between two planes inside columns [from, to).
inline int LargestDifference(const Plane& a, const Plane& b, int from, int to)
{
    int largest = 0;
    for (int y = 0; y < a.rows(); ++y)
        for (int x = from; x < to; ++x)
            largest = std::max(largest, std::abs(a.at(y, x) - b.at(y, x)));
    return largest;
}

}  // namespace darkroom_test
