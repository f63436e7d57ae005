#include "DemosaicRowKernels.h"

#include <cstring>

namespace TARVIK_CPU_NS {
namespace {

constexpr int kBias = 16383;

// Steps of a site that the row loop must see whole to vectorise.
#define DEMOSAIC_SITE_STEP inline __attribute__((always_inline))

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
DEMOSAIC_SITE_STEP int CurvatureFitAt(const unsigned short* p, long long stride)
{
    const int c = p[0] + 128;
    const int w = p[-stride] + 128;
    const int e = p[stride] + 128;
    const int w2 = p[-2 * stride] + 128;
    const int e2 = p[2 * stride] + 128;
    const int a = w2 + c;
    const int b = c + e2;
    const int m = w + e;
    const float fc = static_cast<float>(c);
    const float num = 2.0f * (static_cast<float>(w) * static_cast<float>(a) + static_cast<float>(2 * m) * fc +
                              static_cast<float>(e) * static_cast<float>(b));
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
    return quotient - 128;
}

void CurvatureSites(const unsigned short* v, long long stride, unsigned short* out, long long count, int lowest,
                    int highest)
{
    for (long long j = 0; j < count; ++j) {
        const int fit = CurvatureFitAt(v + 2 * j, stride);
        const int limited = fit < lowest ? lowest : fit > highest ? highest : fit;
        out[2 * j] = static_cast<unsigned short>(limited);
    }
}

// The reciprocal 1 / n in single precision for 1 <= n < 2^24: the single
// division is correctly rounded, and over that range it gives the same
// float as the double quotient rounded (shown for every n by the tests),
// which is what the library's reciprocal table holds.
DEMOSAIC_SITE_STEP float ReciprocalOf(int n)
{
    return 1.0f / static_cast<float>(n);
}

int Clamped(int v, int lowest, int highest)
{
    return v < lowest ? lowest : v > highest ? highest : v;
}

DEMOSAIC_SITE_STEP int BitsOf(float v)
{
    int bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// yes ? x : y by masks, so that GCC keeps a conversion or division computed
// before it out of a branch (where its possible trap stops the vectoriser).
DEMOSAIC_SITE_STEP int SelectInt(bool yes, int x, int y)
{
    const int mask = -static_cast<int>(yes);
    return (x & mask) | (y & ~mask);
}

// The estimate of a colour t at a site from its neighbours tm, tp along a
// diagonal, guided by a green g0 there and gm, gp beside it; value limited
// to lowest ... highest, and its error.
//
// Ranges: every input is a 16-bit sample. The ratio form's sum stays below
// 2^34 and is finite, so it is limited in single precision and then
// truncated: truncation is monotone and keeps the integer limits, which is
// the result of truncating with saturation first and limiting after. The
// linear form's product stays below 2^32 and so is exact in double, where
// the truncated quotient is the integer one; lanes that take another form
// divide 0 by 1. A reciprocal of 1 is the table's entry for 0 as well.
DEMOSAIC_SITE_STEP void GuidedSite(int g0, int gm, int gp, int tm, int tp, float highestF, int lowest, int highest,
                                   int& value, int& error)
{
    const bool extreme = ((g0 < gm) & (g0 < gp)) | ((g0 > gm) & (g0 > gp));
    const int dm = AbsOf(g0 - gm);
    const int dp = AbsOf(g0 - gp);
    const float reciprocalPlus = ReciprocalOf(gp > 0 ? gp : 1);
    const float reciprocalMinus = ReciprocalOf(gm > 0 ? gm : 1);
    const int distances = dm + dp;
    const float ratio = (static_cast<float>(dm) * (static_cast<float>(tp) * reciprocalPlus) +
                         static_cast<float>(dp) * (static_cast<float>(tm) * reciprocalMinus)) *
                        static_cast<float>(g0) * ReciprocalOf(distances > 0 ? distances : 1);
    // Every term is at least 0, so the ratio is too, and the bits of
    // non-negative floats order as their values: an integer comparison
    // limits it above (no float comparison in the loop), the integer clamp
    // below.
    const int ratioValue = Clamped(static_cast<int>(Select(BitsOf(ratio) > BitsOf(highestF), highestF, ratio)),
                                   lowest, highest);
    const bool linear = !extreme & (gp != gm);
    const double product = static_cast<double>(SelectInt(linear, g0 - gm, 0)) * static_cast<double>(tp - tm);
    const int step = static_cast<int>(product / static_cast<double>(SelectInt(linear, gp - gm, 1)));
    const int plain = Clamped(SelectInt(gp != gm, tm + step, (tp + tm) >> 1), lowest, highest);
    value = SelectInt(extreme, ratioValue, plain);
    error = AbsOf(tp - tm) + AbsOf(tp + tm - 2 * value);
}

// Two estimates weighted by each other's error: errors stay below 2^19 and
// the values within 0 ... 65535, so the result lies inside int. With both
// errors 0 the weighted sum is 0 and the mean is added instead.
DEMOSAIC_SITE_STEP int WeightedByErrors(int first, int firstError, int second, int secondError)
{
    const int errors = firstError + secondError;
    const int weighted = static_cast<int>((static_cast<float>(secondError) * static_cast<float>(first) +
                                           static_cast<float>(firstError) * static_cast<float>(second)) *
                                          ReciprocalOf(errors > 0 ? errors : 1));
    return weighted + (errors > 0 ? 0 : (first + second) >> 1);
}

// part * scale / sum truncated, 0 for a sum of 0 (every term is at least 0,
// so the part is 0 then too): the numerator stays below 2^31, so the double
// quotient truncated is the integer one.
DEMOSAIC_SITE_STEP unsigned short ShareOf(int part, int sum, int scale)
{
    return static_cast<unsigned short>(
        static_cast<int>(static_cast<double>(part * scale) / static_cast<double>(sum > 0 ? sum : 1)));
}

// The partner colour at a site guided by the greens at y (one direction's):
// the estimates along both diagonals, weighted by each other's error.
DEMOSAIC_SITE_STEP int PartnerAt(const unsigned short* y, long long yMinus, long long yPlus, int tmMinus,
                                 int tpMinus, int tmPlus, int tpPlus, float highestF, int lowest, int highest)
{
    int first = 0;
    int firstError = 0;
    int second = 0;
    int secondError = 0;
    GuidedSite(y[0], y[-yMinus], y[yMinus], tmMinus, tpMinus, highestF, lowest, highest, first, firstError);
    GuidedSite(y[0], y[-yPlus], y[yPlus], tmPlus, tpPlus, highestF, lowest, highest, second, secondError);
    return WeightedByErrors(first, firstError, second, secondError);
}

// The four planes lie apart (the caller's contract), so the loop needs no
// run-time alias checks, which would be too many for GCC to version it.
void HueSites(const unsigned short* __restrict x, long long xMinus, long long xPlus,
              const unsigned short* __restrict y, long long yMinus, long long yPlus,
              unsigned short* __restrict colourHue, unsigned short* __restrict partnerHue, long long count,
              int lowest, int highest, int scale)
{
    const float highestF = static_cast<float>(highest);
    for (long long j = 0; j < count; ++j) {
        const long long i = 2 * j;
        const int colour = x[i];
        const int tmMinus = x[i - xMinus];
        const int tpMinus = x[i + xMinus];
        const int tmPlus = x[i - xPlus];
        const int tpPlus = x[i + xPlus];
        const int first = PartnerAt(y + i, yMinus, yPlus, tmMinus, tpMinus, tmPlus, tpPlus, highestF, lowest,
                                    highest);
        const int second = PartnerAt(y + i + 1, yMinus, yPlus, tmMinus, tpMinus, tmPlus, tpPlus, highestF,
                                     lowest, highest);
        const int firstSum = colour + y[i] + first;
        const int secondSum = colour + y[i + 1] + second;
        colourHue[i] = ShareOf(colour, firstSum, scale);
        partnerHue[i] = ShareOf(first, firstSum, scale);
        colourHue[i + 1] = ShareOf(colour, secondSum, scale);
        partnerHue[i + 1] = ShareOf(second, secondSum, scale);
    }
}

// A site's fit along a stride, limited, and its error |centre - fit| +
// |east - west| taken before the limit: the fits stay below 2^27 (see
// CurvatureFitAt), so every error and their sum fit int.
DEMOSAIC_SITE_STEP int LimitedFitAt(const unsigned short* p, long long stride, int lowest, int highest, int& error)
{
    const int fit = CurvatureFitAt(p, stride);
    error = AbsOf(p[0] - fit) + AbsOf(p[stride] - p[-stride]);
    return Clamped(fit, lowest, highest);
}

// The reciprocal of an error sum is the table's (the double quotient
// rounded), computed in double: the sums reach past 2^24, where the single
// division no longer gives it. The weighted fits lie within 0 ... 65535.
void ErrorWeightedSites(const unsigned short* __restrict v, long long stride, unsigned short* __restrict out,
                        long long count, int lowest, int highest)
{
    for (long long j = 0; j < count; ++j) {
        const unsigned short* const p = v + 2 * j;
        int westError = 0;
        int southError = 0;
        const int west = LimitedFitAt(p, 1, lowest, highest, westError);
        const int south = LimitedFitAt(p, stride, lowest, highest, southError);
        const int errors = westError + southError;
        const float inverse = static_cast<float>(1.0 / static_cast<double>(errors > 0 ? errors : 1));
        const int weighted = static_cast<int>((static_cast<float>(westError) * static_cast<float>(south) +
                                               static_cast<float>(southError) * static_cast<float>(west)) *
                                              inverse);
        out[2 * j] = static_cast<unsigned short>(weighted + (errors > 0 ? 0 : (south + west) >> 1));
    }
}

DEMOSAIC_SITE_STEP int CurvatureMeasureAt(const unsigned short* v, long long stride)
{
    const int plus = v[stride];
    const int minus = v[-stride];
    return AbsOf(plus + minus - 2 * v[0]) + AbsOf(plus - minus);
}

// Each measure stays below 2^19, their sum below 2^20, where the single
// reciprocal is the table's; the weighted greens lie within 0 ... 65535.
void WeightedGreenSites(const unsigned short* __restrict greens, const unsigned short* __restrict hueA,
                        const unsigned short* __restrict hueB, long long stride, unsigned short* __restrict out,
                        long long count)
{
    for (long long j = 0; j < count; ++j) {
        const long long i = 2 * j;
        const int a = CurvatureMeasureAt(hueA + i, 2) + CurvatureMeasureAt(hueB + i, 2);
        const int b = CurvatureMeasureAt(hueA + i + 1, stride) + CurvatureMeasureAt(hueB + i + 1, stride);
        const int first = greens[i];
        const int second = greens[i + 1];
        const int measures = a + b;
        const int weighted = static_cast<int>(
            (static_cast<float>(b) * static_cast<float>(first) + static_cast<float>(a) * static_cast<float>(second)) *
            ReciprocalOf(measures > 0 ? measures : 1));
        out[i] = static_cast<unsigned short>(weighted + (measures > 0 ? 0 : (first + second) >> 1));
    }
}

// Every product stays below 2^32 and every sum below 2^33, exact in double,
// where the truncated quotient is the integer one.
void DifferenceAdaptationSites(const unsigned short* __restrict x, long long strideX,
                               const unsigned short* __restrict g, long long strideG, unsigned short* __restrict out,
                               long long count, int maxGrey)
{
    for (long long j = 0; j < count; ++j) {
        const long long i = 2 * j;
        const auto raw = [maxGrey](int v) { return v > maxGrey ? maxGrey : v; };
        const int x0 = raw(x[i]);
        const int west = raw(x[i - 1]);
        const int east = raw(x[i + 1]);
        const int north = raw(x[i - strideX]);
        const int south = raw(x[i + strideX]);
        const int g0 = g[i];
        const int gWest = g[i - 1];
        const int gEast = g[i + 1];
        const int gNorth = g[i - strideG];
        const int gSouth = g[i + strideG];
        const int gh = AbsOf((gWest - west) + (gEast - east)) >> 1;
        const int gv = AbsOf((gNorth - north) + (gSouth - south)) >> 1;
        const int hh = AbsOf(gEast + gWest - 2 * g0) >> 1;
        const int hv = AbsOf(gSouth + gNorth - 2 * g0) >> 1;
        const int curvatures = hh + hv;
        const int coring = static_cast<int>((static_cast<double>(hh) * static_cast<double>(gv) +
                                             static_cast<double>(hv) * static_cast<double>(gh)) /
                                            static_cast<double>(curvatures > 0 ? curvatures : 1)) +
                           (curvatures > 0 ? 0 : (gh + gv) >> 1);
        const int d = x0 - g0;
        const int above = d - coring;
        const int below = d + coring;
        const int cored = d >= 0 ? (above < 0 ? 0 : above) : (below > 0 ? 0 : below);
        out[i] = static_cast<unsigned short>(cored + kBias);
    }
}

// The neighbours' mean along one direction, weighted toward the closer one,
// and the curvature there; differences are biased samples, so every product
// stays below 2^32 and the double quotients are the integer ones.
DEMOSAIC_SITE_STEP void ReductionAlong(const unsigned short* source, long long offset, int d0, int& mean,
                                       int& curvature)
{
    const int plus = source[offset] - kBias;
    const int minus = source[-offset] - kBias;
    const int wPlus = AbsOf(plus - d0);
    const int wMinus = AbsOf(minus - d0);
    const int weights = wPlus + wMinus;
    mean = static_cast<int>((static_cast<double>(wMinus) * static_cast<double>(plus) +
                             static_cast<double>(wPlus) * static_cast<double>(minus)) /
                            static_cast<double>(weights > 0 ? weights : 1)) +
           (weights > 0 ? 0 : (plus + minus) / 2);
    curvature = AbsOf(plus + minus - 2 * d0) / 2;
}

void CurvatureReductionSites(const unsigned short* __restrict source, unsigned short* __restrict target,
                             long long stride, long long count)
{
    for (long long j = 0; j < count; ++j) {
        const unsigned short* const p = source + 2 * j;
        const int d0 = p[0] - kBias;
        int meanA = 0;
        int curvatureA = 0;
        int meanB = 0;
        int curvatureB = 0;
        ReductionAlong(p, 2, d0, meanA, curvatureA);
        ReductionAlong(p, stride, d0, meanB, curvatureB);
        const int curvatures = curvatureA + curvatureB;
        const int result = static_cast<int>((static_cast<double>(curvatureB) * static_cast<double>(meanA) +
                                             static_cast<double>(curvatureA) * static_cast<double>(meanB)) /
                                            static_cast<double>(curvatures > 0 ? curvatures : 1)) +
                           (curvatures > 0 ? 0 : (meanA + meanB) / 2);
        target[2 * j] = static_cast<unsigned short>(result + kBias);
    }
}

void AddGreen(unsigned short* __restrict d, const unsigned short* __restrict g, long long count, int maxGrey)
{
    for (long long i = 0; i < count; ++i) {
        const int v = d[i] + g[i] - kBias;
        d[i] = static_cast<unsigned short>(v < 0 ? 0 : v > maxGrey ? maxGrey : v);
    }
}

}  // namespace

extern const DemosaicRowKernels demosaicRowKernels = {InterpolateSites,
                                                      CurvatureSites,
                                                      HueSites,
                                                      ErrorWeightedSites,
                                                      WeightedGreenSites,
                                                      DifferenceAdaptationSites,
                                                      CurvatureReductionSites,
                                                      AddGreen};

}  // namespace TARVIK_CPU_NS
