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
void GaussColumnRow(const unsigned short* row, unsigned short* out, int t, int rows, int columns, int r, int* levels)
{
    const long long stride = columns;
    const long long depth = 2LL * r + 1;
    const auto level = [&](int set, int k) { return levels + (set * depth + k) * stride; };
    const int now = t % 2;
    const int before = now ^ 1;
    Widen(row, level(now, 0), columns);
    const int top = t < 2 * r ? t : 2 * r;
    for (int k = 1; k <= top; ++k)
        PairMeans(level(now, k - 1), level(before, k - 1), level(now, k), columns);
    if (t < 2 * r && t % 2 == 0)
        Narrow(level(now, t), out + (t / 2) * stride, columns);
    if (t >= 2 * r)
        Narrow(level(now, 2 * r), out + (t - r) * stride, columns);
    if (t == rows - 1)
        for (int s = 0; s < r; ++s)
            Narrow(level(now, 2 * s), out + (rows - 1 - s) * stride, columns);
}

}  // namespace

extern const CascadeKernels cascadeKernels = {PairMeans, Widen, Narrow, GaussColumnRow};

}  // namespace TARVIK_CPU_NS
