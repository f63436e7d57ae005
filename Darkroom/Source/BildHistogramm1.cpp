#include "BildHistogramm1.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>

namespace {

struct Bins
{
    int count;  // B, the bins that take part in the statistics
    int min;
    int max;
    int w;

    int Of(int g) const
    {
        if (g < min)
            return 0;
        if (g > max)
            return count;
        return (g - min) / w + 1;
    }
};

// B for the histogram, or 0 when the window or the arrays do not fit.
int Prepare(CI2Matrix* image, int rowStart, int rowEnd, int colStart, int colEnd, int binCount, int min, int max,
            int w, Bins& bins)
{
    if (!darkroom::IsPlane(image) || darkroom::PixelCount(image) == 0 || w < 1 || max < min)
        return 0;
    if (rowStart < 0 || colStart < 0 || rowEnd < rowStart || colEnd < colStart || rowEnd >= image->Rows ||
        colEnd >= image->Columns)
        return 0;
    const long long b = (static_cast<long long>(max) - min) / w + 2;
    if (binCount < b + 1)
        return 0;
    bins = {static_cast<int>(b), min, max, w};
    return bins.count;
}

void FillValues(int binCount, int* binValues, int min, int w)
{
    for (int k = 0; k < binCount; ++k)
        binValues[k] = static_cast<int>(min + static_cast<long long>(w) * (k - 1));
}

}  // namespace

int Bild2ByteBayerHistogramm2(CI2Matrix* image, int rowStart, int rowEnd, int colStart, int colEnd, int binCount,
                              int* binValues, int* histR, int* histG, int* histB, int min, int max, int w, int phase)
{
    Bins bins{};
    if (!binValues || !histR || !histG || !histB ||
        Prepare(image, rowStart, rowEnd, colStart, colEnd, binCount, min, max, w, bins) == 0)
        return 0;
    FillValues(binCount, binValues, min, w);
    for (int k = 0; k < binCount; ++k)
        histR[k] = histG[k] = histB[k] = 0;
    // Red rows and columns start on the red parity at or before the window's
    // start; the other colour's rows and columns one later.
    const int r0 = rowStart - rowStart % 2 + ((phase >> 1) & 1);
    const int c0 = colStart - colStart % 2 + (phase & 1);
    const int r1 = r0 + 1;
    const int c1 = c0 + 1;
    auto count = [&](int firstRow, int firstColumn, int* hist) {
        for (int r = firstRow; r < rowEnd; r += 2) {
            const unsigned short* row = darkroom::RowOf(image, r);
            for (int c = firstColumn; c < colEnd; c += 2)
                ++hist[bins.Of(row[c])];
        }
    };
    count(r0, c0, histR);
    count(r1, c1, histB);
    count(r0, c1, histG);
    count(r1, c0, histG);
    return bins.count;
}

int Bild2ByteHistogramm2(CI2Matrix* plane, int rowStart, int rowEnd, int colStart, int colEnd, int binCount,
                         int* binValues, int* hist, int min, int max, int w)
{
    Bins bins{};
    if (!binValues || !hist || Prepare(plane, rowStart, rowEnd, colStart, colEnd, binCount, min, max, w, bins) == 0)
        return 0;
    FillValues(binCount, binValues, min, w);
    for (int k = 0; k < binCount; ++k)
        hist[k] = 0;
    for (int r = rowStart; r < rowEnd; ++r) {
        const unsigned short* row = darkroom::RowOf(plane, r);
        for (int c = colStart; c < colEnd; ++c)
            ++hist[bins.Of(row[c])];
    }
    return bins.count;
}

int HistogrammAuswertung2(int n, int* binValues, int* hist, double& mean, double& deviation)
{
    double count = 0.0, s1 = 0.0, s2 = 0.0;
    for (int k = 0; k < n; ++k) {
        const double v = binValues[k];
        const double h = hist[k];
        count += h;
        s1 += v * h;
        s2 += v * v * h;
    }
    if (count > 0.0) {
        mean = s1 / count;
        deviation = std::sqrt(std::max(0.0, s2 / count - mean * mean));
    } else {
        mean = 0.0;
        deviation = 0.0;
    }
    return 1;
}

int HistogrammBereich2(int n, int* hist, double fraction, int& lo, int& hi)
{
    if (!hist || n < 1) {
        lo = hi = 0;
        return 1;
    }
    // The end bins, where clipped values pile up, are left out.
    const int lowLimit = std::min(30, n - 1);
    int j = lowLimit;
    for (int k = 0; k < lowLimit; ++k)
        if (hist[k] != 0) {
            j = k;
            break;
        }
    const int highLimit = std::max(n - 31, 0);
    int i = highLimit;
    for (int k = n - 1; k > highLimit; --k)
        if (hist[k] != 0) {
            i = k;
            break;
        }
    const int keptLow = hist[j];
    const int keptHigh = hist[i];
    hist[j] = 0;
    hist[i] = 0;
    long long d = 0;
    for (int k = j; k < i; ++k)
        d += hist[k];
    const long long target = static_cast<long long>(fraction * static_cast<double>(d));
    int start = j, end = j;
    long long sum = 0;
    while (end < i && sum < target)
        sum += hist[end++];
    int bestStart = start, bestEnd = end;
    // Slide: drop the first bin; a window that still holds the target is a
    // candidate, otherwise the next bin joins at the end.
    while (end < i) {
        if (start < end) {
            sum -= hist[start++];
            if (sum >= target) {
                if (end - start < bestEnd - bestStart) {
                    bestStart = start;
                    bestEnd = end;
                }
                continue;
            }
        }
        sum += hist[end++];
    }
    hist[j] = keptLow;
    hist[i] = keptHigh;
    lo = bestStart;
    hi = std::max(bestEnd - 1, bestStart);
    return 1;
}

int HistogrammAdd2(int n, int* a, int* b, int* c, int* out)
{
    if (!a || !b || !c || !out)
        return 1;
    for (int k = 0; k < n; ++k)
        out[k] = a[k] + b[k] + c[k];
    return 1;
}

int HistogrammAdd2(int n, int* a, int* b, int* c, int* d, int* out)
{
    if (!a || !b || !c || !d || !out)
        return 1;
    for (int k = 0; k < n; ++k)
        out[k] = a[k] + b[k] + c[k] + d[k];
    return 1;
}
