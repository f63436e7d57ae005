// D-series variant 4: the base passes with an integer colour correlation
// that follows the neighbours' colour-to-green ratio outside their green
// range and interpolates linearly in green inside it.
#pragma once

#include "BMFarbinterpolationD001.h"

class DARKROOM_EXPORT BMFarbinterpolationD004 : public BMFarbinterpolationD001
{
public:
    int FarbKorrelation3(unsigned short* v, unsigned short* x, int strideV, int strideX) override;

protected:
    // The centre green, the neighbour greens and colours along a stride,
    // and the lower and higher neighbour green.
    struct Neighbours
    {
        long long a, gm, gp, xm, xp, lo, hi;
    };
    static Neighbours ReadNeighbours(const unsigned short* v, const unsigned short* x, int strideV, int strideX);
    // Error |Xp + Xm - 2g| + |Xp - Xm| of the estimate g, kept for the
    // diagonal weighting; returns g clamped.
    int FinishCorrelation(long long g, long long xm, long long xp);
};
