// D-series variant 31: variant 30 interpolating the colour difference
// itself rather than its ratio to green, dividing by weight sums through
// the reciprocal table.
#pragma once

#include "BMFarbinterpolationD030.h"
#include "PlaneSets.h"

class DARKROOM_EXPORT BMFarbinterpolationD031 : public BMFarbinterpolationD030
{
public:
    int FarbDifferenzInterpolation(unsigned short* d, unsigned short* g, int a, int b) override;

protected:
    // The difference kernel with the variant's division divide(numerator,
    // positive weight sum): each neighbour weighted by the green distance of
    // the other, each direction by the other's green activity.
    template <typename Divide>
    static void InterpolateDifference(unsigned short* d, const unsigned short* g, int a, int b, Divide&& divide)
    {
        long long m[2] = {};
        long long c[2] = {};
        const int offsets[2] = {a, b};
        for (int k = 0; k < 2; ++k) {
            const Direction dir = DirectionAt(g, offsets[k]);
            const long long plus = d[offsets[k]] - kDifferenceBias;
            const long long minus = d[-offsets[k]] - kDifferenceBias;
            const long long weights = dir.weightPlus + dir.weightMinus;
            m[k] = weights > 0 ? divide(dir.weightPlus * minus + dir.weightMinus * plus, weights) : (plus + minus) >> 1;
            c[k] = dir.activity;
        }
        const long long result =
            c[0] + c[1] > 0 ? divide(c[1] * m[0] + c[0] * m[1], c[0] + c[1]) : (m[0] + m[1]) / 2;
        d[0] = darkroom::Low16(result + kDifferenceBias);
    }
};
