#include "BMFarbinterpolationD031.h"

#include "ImageChecks.h"
#include "InverseLut.h"
#include "PlaneSets.h"

long long BMFarbinterpolationD031::Divide(long long numerator, long long weights) const
{
    return darkroom::TruncateToInt(
        static_cast<double>(static_cast<float>(numerator) * InverseOf(Reciprocal, weights)));
}

int BMFarbinterpolationD031::FarbDifferenzInterpolation(unsigned short* d, unsigned short* g, int a, int b)
{
    long long m[2] = {};
    long long c[2] = {};
    const int offsets[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        const Direction dir = DirectionAt(g, offsets[k]);
        const long long plus = d[offsets[k]] - kDifferenceBias;
        const long long minus = d[-offsets[k]] - kDifferenceBias;
        const long long weights = dir.weightPlus + dir.weightMinus;
        // Each neighbour weighted by the green distance of the other.
        m[k] = weights > 0 ? Divide(dir.weightPlus * minus + dir.weightMinus * plus, weights) : (plus + minus) >> 1;
        c[k] = dir.activity;
    }
    const long long result = c[0] + c[1] > 0 ? Divide(c[1] * m[0] + c[0] * m[1], c[0] + c[1]) : (m[0] + m[1]) / 2;
    d[0] = darkroom::Low16(result + kDifferenceBias);
    return 0;
}
