#include "Shading.h"

#include "ImageChecks.h"
#include "RowBands.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace darkroom;

namespace {

// No pixel lies above 65535, so no histogram needs more bins.
constexpr int kLastBin = 65535;

bool Buffers(int columns, int rows, const unsigned short* a, const unsigned short* b)
{
    return a && b && columns >= 0 && rows >= 0;
}

unsigned short Clamped(long long v, int max)
{
    return ClampToGrey(v, max);
}

// shade(img, i) gives the corrected value of pixel i. Every pixel stands on
// its own, so large images are shaded in bands of rows side by side.
template <typename Shade>
int Shading(int columns, int rows, unsigned short* img, Shade shade)
{
    ForEachRowBand(rows, columns, 1, [&](long long first, long long count) {
        const long long end = (first + count) * columns;
        for (long long i = first * columns; i < end; ++i)
            img[i] = shade(img[i], i);
    });
    return 0;
}

// The number of pixels allowed at or below the percentile.
long long Allowed(long long count, double percent)
{
    const double v = static_cast<double>(count) * percent / 100.0;
    if (!(v == v) || v <= 0)
        return 0;
    return v >= static_cast<double>(count) ? count : static_cast<long long>(v);
}

// Walks down from max while more than `allowed` of the n counted pixels lie
// at or below the current grey value.
int Percentile(const std::vector<long long>& histogram, int max, long long n, long long allowed)
{
    long long g = max;
    if (n > allowed && g > kLastBin)
        g = kLastBin;
    while (g > 0 && n > allowed) {
        n -= histogram[static_cast<std::size_t>(g)];
        --g;
    }
    return static_cast<int>(g);
}

std::size_t Bins(int max)
{
    return static_cast<std::size_t>(std::min(max, kLastBin)) + 1;
}

// The four cell-position histograms of a plane; returns the pixels above max.
long long CellHistograms(const CI2Matrix* P, int max, std::vector<long long> (&histograms)[4], long long& cells)
{
    for (auto& h : histograms)
        h.assign(Bins(max), 0);
    long long above = 0;
    cells = 0;
    const int top = std::min(max, kLastBin);
    for (int y = 0; y + 1 < P->Rows; y += 2) {
        for (int half = 0; half < 2; ++half) {
            const unsigned short* row = RowOf(P, y + half);
            auto& even = histograms[2 * half];
            auto& odd = histograms[2 * half + 1];
            for (int x = 0; x + 1 < P->Columns; x += 2) {
                above += (row[x] > max) + (row[x + 1] > max);
                ++even[std::min<int>(row[x], top)];
                ++odd[std::min<int>(row[x + 1], top)];
            }
        }
        cells += P->Columns / 2;
    }
    return above;
}

}  // namespace

int BlackShading00(int columns, int rows, unsigned short* img, unsigned short* black, int off, int max)
{
    if (!Buffers(columns, rows, img, black))
        return -1;
    const long long o = off;
    return Shading(columns, rows, img,
                   [=](long long v, long long i) { return Clamped(o + v - black[i], max); });
}

int WhiteShading00(int columns, int rows, unsigned short* img, unsigned short* white, int shift, int off, int max)
{
    if (!Buffers(columns, rows, img, white) || shift < 0 || shift > 31)
        return -1;
    const long long o = off;
    return Shading(columns, rows, img,
                   [=](long long v, long long i) { return Clamped(o + ((white[i] * (v - o)) >> shift), max); });
}

int BlackWhiteShading00(int columns, int rows, unsigned short* img, unsigned short* black, unsigned short* white,
                        int shift, int off, int max)
{
    if (!Buffers(columns, rows, img, black) || !white || shift < 0 || shift > 31)
        return -1;
    const long long o = off;
    return Shading(columns, rows, img, [=](long long v, long long i) {
        return Clamped(o + (((v - black[i]) * white[i]) >> shift), max);
    });
}

int GetHistogrammProzentwert0(CI2Matrix* P, int max, double percent, int& value)
{
    if (!IsPlane(P) || max < 0)
        return -1;
    std::vector<long long> histogram(Bins(max), 0);
    const int top = std::min(max, kLastBin);
    const long long n = PixelCount(P);
    for (long long i = 0; i < n; ++i)
        ++histogram[static_cast<std::size_t>(std::min<int>(P->Pixels[i], top))];
    value = Percentile(histogram, max, n, Allowed(n, percent));
    return 0;
}

int GetBayerHistogrammProzentwerte00(CI2Matrix* P, int max, double percent, int* values)
{
    if (!IsPlane(P) || max < 0 || !values)
        return -1;
    std::vector<long long> histograms[4];
    long long cells = 0;
    const long long above = CellHistograms(P, max, histograms, cells);
    const long long allowed = Allowed(cells, percent);
    for (int p = 0; p < 4; ++p)
        values[p] = Percentile(histograms[p], max, cells, allowed);
    return static_cast<int>(std::min<long long>(above, 2147483647LL));
}

int GetBayerHistogrammProzentwerte0(CI2Matrix* P, int max, double percent, int* values)
{
    return GetBayerHistogrammProzentwerte00(P, max, percent, values) < 0 ? -1 : 0;
}

int CreateWhiteBayerShading00(CI2Matrix* src, CI2Matrix* dst, int shift, int black, int max, double percent)
{
    if (!IsPlane(src) || !IsPlane(dst) || max < 0 || shift < 0 || shift > 31)
        return -1;
    int status = 0;
    if (src->Columns % 2 != 0 || src->Rows % 2 != 0)
        status = -2;
    if (!SameSize(src, dst))
        status = -3;
    if (status != 0)
        return status;
    int percentiles[4] = {};
    const int above = GetBayerHistogrammProzentwerte00(src, max, percent, percentiles);
    double scaled[4];
    for (int p = 0; p < 4; ++p)
        scaled[p] = std::ldexp(static_cast<double>(percentiles[p]), shift);
    int clipped = 0;
    for (int y = 0; y < src->Rows; ++y) {
        const unsigned short* s = RowOf(src, y);
        unsigned short* d = RowOf(dst, y);
        const double* cell = scaled + 2 * (y % 2);
        for (int x = 0; x < src->Columns; ++x) {
            double v = cell[x % 2] / std::max(static_cast<double>(s[x]) - black, 1.0);
            if (v > 65535.0) {
                v = 65535.0;
                clipped = 1;
            }
            d[x] = static_cast<unsigned short>(v);
        }
    }
    return static_cast<int>(std::min(2LL * above + clipped, 2147483647LL));
}
