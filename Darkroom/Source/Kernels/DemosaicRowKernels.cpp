#include "DemosaicRowKernels.h"

#include <cstring>

namespace TARVIK_CPU_NS {
namespace {

constexpr int kBias = 16383;

int AbsOf(int v)
{
    return v < 0 ? -v : v;
}

// yes ? x : y on the bits, so that GCC computes both and cannot move a
// float operation into a branch (where its possible trap stops the
// vectoriser).
float Select(bool yes, float x, float y)
{
    unsigned int xBits = 0;
    unsigned int yBits = 0;
    std::memcpy(&xBits, &x, sizeof x);
    std::memcpy(&yBits, &y, sizeof y);
    const unsigned int mask = 0u - static_cast<unsigned int>(yes);
    const unsigned int bits = (xBits & mask) | (yBits & ~mask);
    float result = 0.0f;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

int AtLeastOne(int v)
{
    return v < 1 ? 1 : v;
}

// Every quotient here has a numerator below 2^53 in magnitude, so the
// double quotient truncated is the integer quotient: a fraction lies at
// least 1 / divisor from an integer, farther than the rounding error.
// Greens, weights and activities stay within 2^18 and the differences
// within 2^16, so every product and sum is exact in double; the selected
// quotients fit int.
void InterpolateSites(unsigned short* d, const unsigned short* g, long long a, long long b, long long count)
{
    for (long long j = 0; j < count; ++j) {
        const long long i = 2 * j;
        const int g0 = g[i];
        const int plusA = AtLeastOne(g[i + a]);
        const int minusA = AtLeastOne(g[i - a]);
        const int plusB = AtLeastOne(g[i + b]);
        const int minusB = AtLeastOne(g[i - b]);
        const int weightPlusA = AbsOf(plusA - g0);
        const int weightMinusA = AbsOf(minusA - g0);
        const int weightPlusB = AbsOf(plusB - g0);
        const int weightMinusB = AbsOf(minusB - g0);
        const int activityA = (AbsOf(plusA + minusA - 2 * g0) >> 1) + AbsOf(plusA - minusA);
        const int activityB = (AbsOf(plusB + minusB - 2 * g0) >> 1) + AbsOf(plusB - minusB);
        const int dPlusA = d[i + a] - kBias;
        const int dMinusA = d[i - a] - kBias;
        const int dPlusB = d[i + b] - kBias;
        const int dMinusB = d[i - b] - kBias;
        const int weightsA = weightPlusA + weightMinusA;
        const int weightsB = weightPlusB + weightMinusB;
        // A zero divisor comes with a numerator of 0: it is replaced by 1,
        // its quotient is 0 and the fallback is added instead. Every
        // division runs, so the loop has no branch.
        const int meanA = static_cast<int>(
                              (static_cast<double>(weightPlusA) * dMinusA + static_cast<double>(weightMinusA) * dPlusA) /
                              static_cast<double>(weightsA > 0 ? weightsA : 1)) +
                          (weightsA > 0 ? 0 : (dPlusA + dMinusA) >> 1);
        const int meanB = static_cast<int>(
                              (static_cast<double>(weightPlusB) * dMinusB + static_cast<double>(weightMinusB) * dPlusB) /
                              static_cast<double>(weightsB > 0 ? weightsB : 1)) +
                          (weightsB > 0 ? 0 : (dPlusB + dMinusB) >> 1);
        const int activities = activityA + activityB;
        const int result = static_cast<int>((static_cast<double>(activityB) * meanA +
                                             static_cast<double>(activityA) * meanB) /
                                            static_cast<double>(activities > 0 ? activities : 1)) +
                           (activities > 0 ? 0 : (meanA + meanB) / 2);
        d[i] = static_cast<unsigned short>(result + kBias);
    }
}

// The fit's numerator is at least 2 (2 w c) >= 2^17 and its denominators at
// least (w2 + c)^2 >= 2^16, so neither division falls back; the fallbacks
// are kept as selects all the same. The quotients stay below 2^27 (each is
// at most 4 M^2 / 256 with every sample below M = 2^16 + 128), so the
// plain conversion truncates as a saturating one would.
void CurvatureSites(const unsigned short* v, long long stride, unsigned short* out, long long count, int lowest,
                    int highest)
{
    for (long long j = 0; j < count; ++j) {
        const unsigned short* const p = v + 2 * j;
        const int c = p[0] + 128;
        const int w = p[-stride] + 128;
        const int e = p[stride] + 128;
        const int w2 = p[-2 * stride] + 128;
        const int e2 = p[2 * stride] + 128;
        const int a = w2 + c;
        const int b = c + e2;
        const int m = w + e;
        const float fc = static_cast<float>(c);
        const float num = 2.0f * (static_cast<float>(w) * static_cast<float>(a) +
                                  static_cast<float>(2 * m) * fc + static_cast<float>(e) * static_cast<float>(b));
        const int towardWest = AbsOf(c - w2);
        const int towardEast = AbsOf(c - e2);
        const int colourGradient = towardWest > towardEast ? towardWest : towardEast;
        const bool greenOnColour = colourGradient < AbsOf(e - w);
        // Both denominators are computed, so the loop has no branch.
        const float colourDen = static_cast<float>(a) * static_cast<float>(a) +
                                static_cast<float>(2 * (2 * c)) * static_cast<float>(2 * c) +
                                static_cast<float>(b) * static_cast<float>(b);
        const float greenDen = static_cast<float>(2 * w) * static_cast<float>(2 * w) +
                               static_cast<float>(2 * m) * static_cast<float>(m) +
                               static_cast<float>(2 * e) * static_cast<float>(2 * e);
        const float den = Select(greenOnColour, colourDen, greenDen);
        // Slope of green on colour (den over num inverted) or the inverse
        // of colour on green.
        const float top = Select(greenOnColour, num, den);
        const float bottom = Select(greenOnColour, den, num);
        const bool divides = bottom != 0.0f;
        const float product = top * fc;
        const int quotient =
            static_cast<int>(Select(divides, product, 0.0f) / Select(divides, bottom, 1.0f)) + (divides ? 0 : m / 2);
        const int fit = quotient - 128;
        const int limited = fit < lowest ? lowest : fit > highest ? highest : fit;
        out[2 * j] = static_cast<unsigned short>(limited);
    }
}

}  // namespace

extern const DemosaicRowKernels demosaicRowKernels = {InterpolateSites, CurvatureSites};

}  // namespace TARVIK_CPU_NS
