#include "CascadeKernels.h"

namespace TARVIK_CPU_NS {
namespace {

// The small loops below are called for every row of a plane; each function
// starts on a 64-byte boundary so that its loop's place in the instruction
// cache does not move with unrelated code (one layout ran 10 % slower).
#define TARVIK_HOT_LOOP __attribute__((aligned(64)))

TARVIK_HOT_LOOP void PairMeans(const int* a, const int* b, int* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) >> 1;
}

TARVIK_HOT_LOOP void Widen(const unsigned short* x, int* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = x[i];
}

TARVIK_HOT_LOOP void Narrow(const int* x, unsigned short* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = static_cast<unsigned short>(x[i]);
}

// The floor of the mean of two 16-bit samples without leaving 16 bits:
// a + b = 2 (a & b) + (a ^ b), so (a + b) >> 1 = (a & b) + ((a ^ b) >> 1).
TARVIK_HOT_LOOP void PairMeans16(const unsigned short* a, const unsigned short* b, unsigned short* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = static_cast<unsigned short>((a[i] & b[i]) + ((a[i] ^ b[i]) >> 1));
}

TARVIK_HOT_LOOP void Copy16(const unsigned short* x, unsigned short* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = x[i];
}

// The same cascade along one row of n >= 2r samples, on 16-bit samples:
// level k at sample t >= k is the pair mean of level k - 1 at t and t - 1.
// Output s < r is level 2s at sample 2s, output n - 1 - s level 2s at the
// last sample, and output m from r on level 2r at sample m + r. a and b
// hold n samples each; out must not be x.
void GaussRow(const unsigned short* x, int n, int r, unsigned short* out, unsigned short* a, unsigned short* b)
{
    const unsigned short* level = x;
    unsigned short* next = a;
    unsigned short* spare = b;
    out[0] = x[0];
    out[n - 1] = x[n - 1];
    for (int k = 1; k <= 2 * r; ++k) {
        if (k == 2 * r) {
            if (n - r > r)
                PairMeans16(level + k, level + k - 1, out + r, n - k);
            break;
        }
        PairMeans16(level + k, level + k - 1, next + k, n - k);
        level = next;
        unsigned short* const swapped = next;
        next = spare;
        spare = swapped;
        if (k % 2 == 0) {
            out[k / 2] = level[k];
            out[n - 1 - k / 2] = level[n - 1];
        }
    }
}

// The shrinking-window cascade of the fast Gauss smoothing down the columns,
// one row of samples at a time: level k at sample t is the pair mean of
// level k - 1 at t and t - 1, kept for this sample and the one before.
// Output s < r is level 2s at sample 2s, output m from r on level 2r at
// m + r, output n - 1 - s level 2s at the last sample. Every output row is
// written after the input rows up to it are read.
//
// Pair means of 16-bit samples stay within 16 bits, so the levels are kept
// as 16-bit samples (half the cache, twice the lanes). Every step is a
// loop over the columns with no neighbour, so the row is done in chunks of
// columns: the levels of a chunk stay in the first-level cache from one step
// to the next however wide the plane is.
void GaussColumnRow(const unsigned short* row, unsigned short* out, int t, int rows, int columns, int r,
                    unsigned short* levels)
{
    constexpr int kChunk = 2048;
    const long long stride = columns;
    const long long depth = 2LL * r + 1;
    const int now = t % 2;
    const int before = now ^ 1;
    const int top = t < 2 * r ? t : 2 * r;
    for (int first = 0; first < columns; first += kChunk) {
        const int n = columns - first < kChunk ? columns - first : kChunk;
        const auto level = [&](int set, int k) { return levels + (set * depth + k) * stride + first; };
        unsigned short* target = out + first;
        Copy16(row + first, level(now, 0), n);
        for (int k = 1; k <= top; ++k)
            PairMeans16(level(now, k - 1), level(before, k - 1), level(now, k), n);
        if (t < 2 * r && t % 2 == 0)
            Copy16(level(now, t), target + (t / 2) * stride, n);
        if (t >= 2 * r)
            Copy16(level(now, 2 * r), target + (t - r) * stride, n);
        if (t == rows - 1)
            for (int s = 0; s < r; ++s)
                Copy16(level(now, 2 * s), target + (rows - 1 - s) * stride, n);
    }
}

}  // namespace

extern const CascadeKernels cascadeKernels = {PairMeans, Widen, Narrow, GaussRow, GaussColumnRow};

}  // namespace TARVIK_CPU_NS
