// Generated scenes and measures for the noise-filter tests: a noisy step and
// the spread and mean of a part of a plane.
#pragma once

#include "HalmoInterpolationsInterface.h"
#include "TestImages.h"

#include <cmath>
#include <random>
#include <vector>

namespace darkroom_test {

// level + Gaussian noise, with a step to level + step from column edge on.
inline Plane NoisyStep(int rows, int columns, int level, int step, int edge, double sigma, unsigned seed)
{
    Plane p(rows, columns);
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.at(r, c) = static_cast<unsigned short>(std::lround(level + (c >= edge ? step : 0) + noise(generator)));
    return p;
}

// Standard deviation of rows r0 ... r1 - 1, columns c0 ... c1 - 1.
inline double Deviation(const Plane& p, int r0, int r1, int c0, int c1)
{
    double sum = 0, squares = 0;
    const double n = static_cast<double>(r1 - r0) * (c1 - c0);
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            sum += p.at(r, c);
            squares += static_cast<double>(p.at(r, c)) * p.at(r, c);
        }
    return std::sqrt(squares / n - (sum / n) * (sum / n));
}

// Mean of column c over rows r0 ... r1 - 1.
inline double ColumnMean(const Plane& p, int c, int r0, int r1)
{
    double sum = 0;
    for (int r = r0; r < r1; ++r)
        sum += p.at(r, c);
    return sum / (r1 - r0);
}

// The forms of the interface's noise operations on a region.
enum class NoiseForm
{
    Plane,
    Mosaic,
    Planes
};

// Runs the region operation of the form with the first (or all three)
// input and output planes.
inline int RunNoiseOperation(HalmoInterpolationsInterface& hi, int id, NoiseForm form, CBereich_Offset* region,
                             std::vector<Plane>& in, std::vector<Plane>& out)
{
    switch (form) {
    case NoiseForm::Plane: return hi.RauschFilter(id, region, in[0].view(), out[0].view());
    case NoiseForm::Mosaic: return hi.RauschFilterBM(id, region, in[0].view(), out[0].view());
    default:
        return hi.RauschFilter(id, region, in[0].view(), in[1].view(), in[2].view(), out[0].view(), out[1].view(),
                               out[2].view());
    }
}

}  // namespace darkroom_test
