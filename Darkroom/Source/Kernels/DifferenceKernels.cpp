#include "DifferenceKernels.h"

namespace TARVIK_CPU_NS {
namespace {

constexpr int kBias = 16383;

int AbsOf(int v)
{
    return v < 0 ? -v : v;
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

}  // namespace

extern const DifferenceKernels differenceKernels = {InterpolateSites};

}  // namespace TARVIK_CPU_NS
