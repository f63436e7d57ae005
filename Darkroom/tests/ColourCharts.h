// Synthetic colour charts for the fit tests: patches whose references are a
// known matrix times their terms.
#pragma once

#include "RGBErweiterung.h"
#include "FarbTripelVektor.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace colour_test {

// A chart of n patches: sensor colours in scale * (0.05, 1) with a fixed seed,
// their terms, and references made by a known matrix from those terms. The
// coefficients lie in (-1, 1), or in (0, positive) when that is given.
struct SyntheticChart
{
    SyntheticChart(RGBErweiterung001& set, int n, unsigned seed, double scale = 1.0, double positive = 0.0)
        : m(set.length), matrix(3, m), rgb(0), terms(n), ref(0)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> channel(0.05, 1.0);
        std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
        for (int i = 0; i < 3 * m; ++i)
            matrix.Elements[i] = positive > 0.0 ? std::fabs(coefficient(random)) * positive : coefficient(random);
        for (int k = 0; k < n; ++k) {
            Sensor_RGB c(channel(random) * scale, channel(random) * scale, channel(random) * scale);
            rgb.AddRGB(c.R, c.G, c.B);
            set.InitVektor(&c);
            terms.AddRGBErweiterung(&set);
            double xyz[3] = {0, 0, 0};
            for (int row = 0; row < 3; ++row)
                for (int i = 0; i < m; ++i)
                    xyz[row] += matrix.Elements[row * m + i] * set.terms[i];
            ref.AddXYZ(xyz[0], xyz[1], xyz[2]);
        }
    }

    int m;
    DMatrix matrix;
    Sensor_RGBVektor rgb;
    RGBErweiterungVektor terms;
    CIE_XYZVektor ref;
};

inline double LargestDifference(const DMatrix& a, const DMatrix& b)
{
    double d = 0.0;
    for (int i = 0; i < a.Rows * a.Columns; ++i)
        d = std::max(d, std::fabs(a.Elements[i] - b.Elements[i]));
    return d;
}

inline void Fill(DMatrix& m, double v)
{
    std::fill_n(m.Elements, m.Rows * m.Columns, v);
}

} // namespace colour_test
