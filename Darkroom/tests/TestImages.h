// Planes for the tests: owned pixel buffers wrapped as views, filled from
// rows, constants or a seeded generator.
#pragma once

#include "BayerMatrix.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace darkroom_test {

// A plane whose pixels live in a vector; view() is a CI2Matrix over them.
class Plane
{
public:
    Plane(int rows, int columns, unsigned short fill = 0)
        : rows_(rows), columns_(columns), pixels_(static_cast<std::size_t>(rows) * columns, fill)
    {
        view_.Init(rows, columns, pixels_.data());
    }
    Plane(std::initializer_list<std::initializer_list<int>> rows)
        : Plane(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()))
    {
        std::size_t i = 0;
        for (const auto& row : rows)
            for (int v : row)
                pixels_[i++] = static_cast<unsigned short>(v);
    }
    Plane(const Plane& other) : Plane(other.rows_, other.columns_) { pixels_ = other.pixels_; }
    Plane& operator=(const Plane&) = delete;

    CI2Matrix* view() { return &view_; }
    unsigned short& at(int r, int c) { return pixels_[static_cast<std::size_t>(r) * columns_ + c]; }
    unsigned short at(int r, int c) const { return pixels_[static_cast<std::size_t>(r) * columns_ + c]; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    const std::vector<unsigned short>& pixels() const { return pixels_; }
    std::vector<unsigned short>& pixels() { return pixels_; }
    std::vector<int> row(int r) const
    {
        return std::vector<int>(pixels_.begin() + static_cast<long>(r) * columns_,
                                pixels_.begin() + static_cast<long>(r + 1) * columns_);
    }

    void randomise(std::uint32_t seed, int maxValue)
    {
        std::mt19937 generator(seed);
        std::uniform_int_distribution<int> value(0, maxValue);
        for (auto& p : pixels_)
            p = static_cast<unsigned short>(value(generator));
    }

private:
    int rows_;
    int columns_;
    std::vector<unsigned short> pixels_;
    CI2Matrix view_;
};

// A plane whose pixel (r, c) is 100 r + c.
inline Plane Numbered(int rows, int columns)
{
    Plane p(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.at(r, c) = static_cast<unsigned short>(100 * r + c);
    return p;
}

// The median of every (2r + 1)^2 window, found by sorting the window; the
// border band of width r keeps the source values.
inline Plane SortedWindowMedian(const Plane& in, int r)
{
    Plane out(in);
    std::vector<int> window;
    for (int y = r; y < in.rows() - r; ++y)
        for (int x = r; x < in.columns() - r; ++x) {
            window.clear();
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    window.push_back(in.at(y + dy, x + dx));
            std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
            out.at(y, x) = static_cast<unsigned short>(window[window.size() / 2]);
        }
    return out;
}

// Three planes of one size as a C3I2Matrizen view.
class ColourImage
{
public:
    ColourImage(int rows, int columns, unsigned short fill = 0)
        : red_(rows, columns, fill), green_(rows, columns, fill), blue_(rows, columns, fill)
    {
        view_.Init(rows, columns, red_.view()->Pixels, green_.view()->Pixels, blue_.view()->Pixels);
    }
    C3I2Matrizen* view() { return &view_; }
    Plane& red() { return red_; }
    Plane& green() { return green_; }
    Plane& blue() { return blue_; }

private:
    Plane red_;
    Plane green_;
    Plane blue_;
    C3I2Matrizen view_;
};

}  // namespace darkroom_test
