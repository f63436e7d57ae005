// D-series variant 31: variant 30 interpolating the colour difference
// itself rather than its ratio to green, dividing by weight sums through
// the reciprocal table.
#pragma once

#include "BMFarbinterpolationD030.h"

class DARKROOM_EXPORT BMFarbinterpolationD031 : public BMFarbinterpolationD030
{
public:
    int FarbDifferenzInterpolation(unsigned short* d, unsigned short* g, int a, int b) override;

protected:
    // numerator / weights by the variant's division (weights positive).
    virtual long long Divide(long long numerator, long long weights) const;
};
