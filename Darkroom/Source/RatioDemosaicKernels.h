// Kernels of the ratio demosaics (variant 014 and its family, the older
// variant 14): green estimated from a local green-to-colour ratio, the
// curvature measures that weigh the two directions, and the colour
// difference transfer. Not exported.
#pragma once

#include "ImageChecks.h"

#include <algorithm>
#include <cstdlib>

namespace darkroom {

// The least-squares ratio of green to colour at the red or blue mosaic
// pixel p along step s; (A + B) / (2 X) in integers, or 1, where it has no
// denominator.
inline double GreenToColourRatio(const unsigned short* p, long long s)
{
    // Greens A and B beside the site, same-colour pixels two steps away.
    const long long a = p[s];
    const long long b = p[-s];
    const long long plus = p[2 * s];
    const long long minus = p[-2 * s];
    const long long x = p[0];
    const long long greenGradient = std::llabs(a - b);
    const long long colourGradient = std::max(std::llabs(x - minus), std::llabs(x - plus));
    // Least-squares ratio of green to colour over the pairs (2B, X + C-),
    // (2A, X + C+), (A + B, 2X). The sums are 64-bit integers, so no maximum
    // grey overflows them, and exact in double.
    long long numerator;
    long long denominator;
    if (colourGradient < greenGradient) {
        denominator = 6 * x * x + minus * minus + plus * plus + 2 * x * (minus + plus);
        numerator = 4 * x * (a + b) + 2 * minus * b + 2 * plus * a;
    } else {
        numerator = (a + b) * (a + b) + 4 * (a * a + b * b);
        denominator = 2 * (x * (a + b) + b * (x + minus) + a * (x + plus));
    }
    if (denominator != 0)
        return static_cast<double>(numerator) / static_cast<double>(denominator);
    return x > 0 ? static_cast<double>((a + b) / (2 * x)) : 1.0;
}

// The green estimate at the red or blue mosaic pixel p along s: the ratio
// times the pixel, truncated (not clamped).
inline int RatioGreen(const unsigned short* p, long long s)
{
    return TruncateToInt(GreenToColourRatio(p, s) * static_cast<double>(p[0]));
}

// The peak test at the red or blue mosaic pixel x with its green g (C and P
// the mosaic's and the green plane's columns): when the colour difference
// x - g exceeds that of all four same-colour neighbours by more than the
// threshold, or falls short of all four by more, corrected takes x minus
// the neighbours' mean difference and the answer is true.
inline bool PeakCorrection(const unsigned short* x, const unsigned short* g, long long C, long long P, int threshold,
                           long long& corrected)
{
    const long long bayerNeighbours[4] = {-2 * C, -2, 2, 2 * C};
    const long long planeNeighbours[4] = {-2 * P, -2, 2, 2 * P};
    const int d = x[0] - g[0];
    int low = 0;
    int high = 0;
    int sum = 0;
    for (int k = 0; k < 4; ++k) {
        const int dn = x[bayerNeighbours[k]] - g[planeNeighbours[k]];
        sum += dn;
        if (d - dn < -threshold)
            ++low;
        else if (d - dn > threshold)
            ++high;
    }
    if (low != 4 && high != 4)
        return false;
    corrected = x[0] - sum / 4;
    return true;
}

// |p[-s] + p[s] - 2 p[0]|.
inline int AbsoluteCurvature(const unsigned short* p, long long s)
{
    return std::abs(p[-s] + p[s] - 2 * p[0]);
}

// Mean absolute curvature along s at the four neighbours p -+ 1, p -+ t.
inline int NeighbourCurvature(const unsigned short* p, long long s, long long t)
{
    return (AbsoluteCurvature(p - 1, s) + AbsoluteCurvature(p + 1, s) + AbsoluteCurvature(p - t, s) +
            AbsoluteCurvature(p + t, s)) /
           4;
}

// The colour-difference transfer: green plus the mean difference of the two
// neighbours of the wanted colour, or one side's where the other is at the
// maximum grey in green or colour; kept within 0 ... 16383.
inline int DifferenceTransfer(const unsigned short* g, const unsigned short* x, long long gs, long long xs, int maxGrey)
{
    const int dm = x[-xs] - g[-gs];
    const int dp = x[xs] - g[gs];
    const bool minusUsable = g[-gs] < maxGrey && x[-xs] < maxGrey;
    const bool plusUsable = g[gs] < maxGrey && x[xs] < maxGrey;
    int d;
    if (minusUsable)
        d = plusUsable ? (dm + dp) / 2 : dm;
    else
        d = plusUsable ? dp : (dm + dp) / 2;
    return std::clamp(g[0] + d, 0, 0x3fff);
}

}  // namespace darkroom
