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

// Lanes of a chunk of the fast Gauss smoothing: both sets of the 2r + 1
// level rows of a chunk take about 24 KB (half the first-level cache), so
// they stay there from one level to the next however wide the plane is.
int GaussChunk(int r)
{
    const int lanes = 6144 / (2 * r + 1) / 64 * 64;
    return lanes < 128 ? 128 : lanes;
}

// Outputs f ... e - 1 of the cascade of radius r along one row of n >= 2r
// 16-bit samples x, into out[0 ... e - f - 1]: level k at sample t >= k is
// the pair mean of level k - 1 at t and t - 1; output s < r is level 2s at
// sample 2s, output n - 1 - s level 2s at the last sample, and output m
// from r on level 2r at sample m + r. Only the samples lo ... hi - 1 those
// outputs depend on are cascaded, so a chunk's levels stay in cache; a and
// b hold e - f + 2r samples each.
void GaussRowPart(const unsigned short* x, int n, int r, int f, int e, unsigned short* out, unsigned short* a,
                  unsigned short* b)
{
    const int lo = f - r > 0 ? f - r : 0;
    const int hi = e + r < n ? e + r : n;
    // Level k holds sample lo + i at index i, valid from index k on.
    const unsigned short* level = x + lo;
    unsigned short* next = a;
    unsigned short* spare = b;
    if (f == 0)
        out[0] = x[0];
    if (e == n)
        out[n - 1 - f] = x[n - 1];
    for (int k = 1; k <= 2 * r; ++k) {
        if (k == 2 * r) {
            const int m = f > r ? f : r;
            const int end = e < n - r ? e : n - r;
            if (end > m)
                PairMeans16(level + (m + r - lo), level + (m + r - lo - 1), out + (m - f), end - m);
            break;
        }
        PairMeans16(level + k, level + k - 1, next + k, hi - lo - k);
        level = next;
        unsigned short* const swapped = next;
        next = spare;
        spare = swapped;
        if (k % 2 == 0) {
            const int s = k / 2;
            if (lo == 0 && s >= f && s < e)
                out[s - f] = level[2 * s];
            if (hi == n && n - 1 - s >= f && n - 1 - s < e)
                out[n - 1 - s - f] = level[n - 1 - lo];
        }
    }
}

// One input row of the shrinking-window cascade of the fast Gauss smoothing
// down the columns first ... first + n - 1: level k at sample t is the pair
// mean of level k - 1 at t and t - 1, kept for this sample and the one
// before. Output s < r is level 2s at sample 2s, output m from r on level
// 2r at m + r, output rows - 1 - s level 2s at the last sample. Every
// output row is written after the input rows up to it are read.
//
// Pair means of 16-bit samples stay within 16 bits, so the levels are kept
// as 16-bit samples (half the cache, twice the lanes). The chunk's levels
// lie together (level rows of n samples), apart from the other chunks'.
void GaussColumnPart(const unsigned short* row, unsigned short* target, int t, int rows, long long stride, int r,
                     unsigned short* levels, int n)
{
    const long long depth = 2LL * r + 1;
    const int now = t % 2;
    const int before = now ^ 1;
    const int top = t < 2 * r ? t : 2 * r;
    const auto level = [&](int set, int k) { return levels + (set * depth + k) * n; };
    Copy16(row, level(now, 0), n);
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

// Input row t of the fast Gauss smoothing: the row is smoothed along the row
// and enters the column cascade chunk by chunk of columns, so the row pass,
// its scratch and the chunk's levels all stay in the first-level cache.
// The first and last rows write their own output row; they are copied first
// so that out may be the input plane. While a chunk is smoothed, the same
// columns of the next input row are fetched towards the cache (a large plane
// streams from memory, and the processor's own prefetching alone leaves the
// loop waiting for it).
void GaussRowAndColumns(const unsigned short* x, const unsigned short* next, unsigned short* out, int t, int rows,
                        int columns, int r, unsigned short* levels, unsigned short* scratch)
{
    const int chunk = GaussChunk(r) < columns ? GaussChunk(r) : columns;
    unsigned short* smoothed = scratch;
    unsigned short* a = smoothed + chunk;
    unsigned short* b = a + chunk + 2 * r;
    if (t == 0 || t == rows - 1) {
        unsigned short* copy = b + chunk + 2 * r;
        Copy16(x, copy, columns);
        x = copy;
    }
    // The output row the next input row completes.
    unsigned short* nextOut = next && t + 1 >= 2 * r ? out + static_cast<long long>(t + 1 - r) * columns : nullptr;
    for (int first = 0; first < columns; first += chunk) {
        const int end = columns - first < chunk ? columns : first + chunk;
        if (next)
            for (int c = first; c < end; c += 32)
                __builtin_prefetch(next + c, 0, 2);
        if (nextOut)
            for (int c = first; c < end; c += 32)
                __builtin_prefetch(nextOut + c, 1, 2);
        GaussRowPart(x, columns, r, first, end, smoothed, a, b);
        GaussColumnPart(smoothed, out + first, t, rows, columns, r, levels + 2LL * (2 * r + 1) * first, end - first);
    }
}

}  // namespace

extern const CascadeKernels cascadeKernels = {PairMeans, Widen, Narrow, GaussRowAndColumns};

}  // namespace TARVIK_CPU_NS
