// Pixel neighbourhoods and gradient quantities shared by the shift
// measurements between scan shots (not exported).
#pragma once

#include "BayerMatrix.h"
#include "ImageChecks.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace darkroom::scan {

// The divisor of a direction class: a component c falls into class
// n + trunc(c n / kDiagonal).
constexpr double kDiagonal = 0.707107;
// n, the middle class of a direction histogram of 2n + 1 classes.
constexpr int kGradIndexCentre = 100;

// Centre M and its four axis neighbours of one interior pixel.
struct Neighbours
{
    int row;
    int column;
    long long m, l, r, u, d;
    long long gx() const { return (r - l) / 2; }
    long long gy() const { return (d - u) / 2; }
    // Deviations from the straight line through the two neighbours.
    long long ox() const { return std::llabs((l + r) / 2 - m); }
    long long oy() const { return std::llabs((u + d) / 2 - m); }
};

// Calls f for every pixel of rows 1 ... R - 2 and columns 1 ... C - 2.
template <typename F>
void ForEachInterior(const CI2Matrix& image, F f)
{
    const long long stride = image.Columns;
    for (int row = 1; row + 1 < image.Rows; ++row) {
        const unsigned short* line = RowOf(&image, row);
        for (int column = 1; column + 1 < image.Columns; ++column) {
            const unsigned short* p = line + column;
            f(Neighbours{row, column, p[0], p[-1], p[1], p[-stride], p[stride]});
        }
    }
}

// floor(sqrt(v)) of a non-negative integer.
inline long long IntSqrt(long long v)
{
    long long s = static_cast<long long>(std::sqrt(static_cast<double>(v)));
    while (s * s > v)
        --s;
    while ((s + 1) * (s + 1) <= v)
        ++s;
    return s;
}

// The integer gradient magnitude and straight-ramp limit of a pixel.
struct IntGradient
{
    long long g;
    long long lim;
    long long ox;
    long long oy;
};

inline IntGradient IntegerGradient(const Neighbours& p, int tolerance)
{
    const long long g = IntSqrt(p.gx() * p.gx() + p.gy() * p.gy());
    return {g, g * tolerance / 1000, p.ox(), p.oy()};
}

// The real gradient of a pixel, its squared magnitude and its straight-ramp
// limit floor(sqrt(s)) * tolerance / 1000.
struct RealGradient
{
    double gx;
    double gy;
    double s;
    double g;
    double lim;
};

inline RealGradient RealGradientOf(const Neighbours& p, int tolerance)
{
    const double gx = static_cast<double>(p.r - p.l) / 2.0;
    const double gy = static_cast<double>(p.d - p.u) / 2.0;
    const double s = gx * gx + gy * gy;
    const double g = std::floor(std::sqrt(s));
    return {gx, gy, s, g, g * tolerance / 1000.0};
}

// Sums a histogram from its top class down until the sum reaches minimum or
// class 1 is passed: (the class below the last one summed, the sum).
inline std::pair<int, long long> SumFromTop(const std::vector<int>& histogram, int top, int minimum)
{
    int i = top;
    long long sum = histogram[static_cast<std::size_t>(i)];
    --i;
    while (i > 0 && sum < minimum) {
        sum += histogram[static_cast<std::size_t>(i)];
        --i;
    }
    return {i, sum};
}

// i squared, limited to the int range.
inline int SquareOfClass(int i)
{
    const long long square = static_cast<long long>(i) * i;
    return square > INT_MAX ? INT_MAX : static_cast<int>(square);
}

// The compared sample scaled to the reference's brightness, minus the
// reference sample. The ratio of the means is formed first, so that two
// shots of one brightness compare without rounding.
inline double ScaledDifference(long long compared, double meanReference, double meanCompared, long long reference)
{
    return static_cast<double>(compared) * (meanReference / meanCompared) - static_cast<double>(reference);
}

}  // namespace darkroom::scan
