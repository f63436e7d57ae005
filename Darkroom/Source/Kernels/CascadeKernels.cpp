#include "CascadeKernels.h"

namespace TARVIK_CPU_NS {
namespace {

void PairMeans(const int* a, const int* b, int* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) >> 1;
}

void Widen(const unsigned short* x, int* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = x[i];
}

void Narrow(const int* x, unsigned short* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = static_cast<unsigned short>(x[i]);
}

// The shrinking-window cascade of the fast Gauss smoothing down the columns,
// one row of samples at a time: level k at sample t is the pair mean of
// level k - 1 at t and t - 1, kept for this sample and the one before.
// Output s < r is level 2s at sample 2s, output m from r on level 2r at
// m + r, output n - 1 - s level 2s at the last sample. Every output row is
// written after the input rows up to it are read.
//
// Every step is a loop over the columns with no neighbour, so the row is
// done in chunks of columns: the levels of a chunk stay in the first-level
// cache from one step to the next however wide the plane is.
void GaussColumnRow(const unsigned short* row, unsigned short* out, int t, int rows, int columns, int r, int* levels)
{
    constexpr int kChunk = 1024;
    const long long stride = columns;
    const long long depth = 2LL * r + 1;
    const int now = t % 2;
    const int before = now ^ 1;
    const int top = t < 2 * r ? t : 2 * r;
    for (int first = 0; first < columns; first += kChunk) {
        const int n = columns - first < kChunk ? columns - first : kChunk;
        const auto level = [&](int set, int k) { return levels + (set * depth + k) * stride + first; };
        unsigned short* target = out + first;
        Widen(row + first, level(now, 0), n);
        for (int k = 1; k <= top; ++k)
            PairMeans(level(now, k - 1), level(before, k - 1), level(now, k), n);
        if (t < 2 * r && t % 2 == 0)
            Narrow(level(now, t), target + (t / 2) * stride, n);
        if (t >= 2 * r)
            Narrow(level(now, 2 * r), target + (t - r) * stride, n);
        if (t == rows - 1)
            for (int s = 0; s < r; ++s)
                Narrow(level(now, 2 * s), target + (rows - 1 - s) * stride, n);
    }
}

}  // namespace

extern const CascadeKernels cascadeKernels = {PairMeans, Widen, Narrow, GaussColumnRow};

}  // namespace TARVIK_CPU_NS
