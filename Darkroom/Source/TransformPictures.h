// Steps shared by the Fourier and wavelet pictures (not exported): means,
// extremes, transposition and the projection of values onto a grey range.
#pragma once

#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace darkroom {

// Square tiles of the transposition, so that reads and writes stay in cache.
constexpr int kTransposeTile = 32;

template <typename T>
double MeanOf(int n, const T* p)
{
    return static_cast<double>(std::accumulate(p, p + n, 0LL)) / n;
}

template <typename T>
void MeanFree(int n, double mean, const T* p, double* d)
{
    for (int i = 0; i < n; ++i)
        d[i] = p[i] - mean;
}

// min = max = p[0]; each later value lowers min or else raises max.
inline void MinMaxOf(int n, const double* p, double& min, double& max)
{
    min = max = p[0];
    for (int i = 1; i < n; ++i) {
        if (p[i] < min)
            min = p[i];
        else if (p[i] > max)
            max = p[i];
    }
}

// dst (w rows of h) = the transpose of src (h rows of w).
inline void Transpose(int w, int h, const double* src, double* dst)
{
    for (int r0 = 0; r0 < h; r0 += kTransposeTile)
        for (int c0 = 0; c0 < w; c0 += kTransposeTile) {
            const int r1 = std::min(r0 + kTransposeTile, h);
            const int c1 = std::min(c0 + kTransposeTile, w);
            for (int r = r0; r < r1; ++r)
                for (int c = c0; c < c1; ++c)
                    dst[static_cast<std::size_t>(c) * h + r] = src[static_cast<std::size_t>(r) * w + c];
        }
}

// d[i] = store(trunc((p[i] - lo) scale / (hi - lo) + 0.5)), the double
// limited to the int range; every d[i] is 0 when hi = lo.
template <typename Out, typename Store>
void ProjectValues(int n, double lo, double hi, int scale, const double* p, Out* d, Store store)
{
    if (hi == lo) {
        std::fill_n(d, n, Out{0});
        return;
    }
    const double f = scale / (hi - lo);
    for (int i = 0; i < n; ++i)
        d[i] = store(TruncateToInt((p[i] - lo) * f + 0.5));
}

// The 16-bit form keeps the low 16 bits.
inline void ProjectPixels(int n, double lo, double hi, int scale, const double* p, unsigned short* d)
{
    ProjectValues(n, lo, hi, scale, p, d, [](int v) { return Low16(v); });
}

}  // namespace darkroom
