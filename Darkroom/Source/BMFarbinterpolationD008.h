// D-series variant 8: a colour correlation by reciprocal ratios, each
// neighbour's colour-to-green ratio weighted by the other's green distance,
// and hues at the green sites weighted by the hue plane's own variation.
// Every later variant of the series runs these two kernels.
#pragma once

#include "BMFarbinterpolationD004.h"

class DARKROOM_EXPORT BMFarbinterpolationD008 : public BMFarbinterpolationD004
{
public:
    int FarbKorrelation3(unsigned short* v, unsigned short* x, int strideV, int strideX) override;
    int FarbtonInterpolation(unsigned short* h, unsigned short* g) override;
};
