// D-series variant 32, the demosaic of every development: variant 31 with
// the divisions by weight sums done in integers.
#pragma once

#include "BMFarbinterpolationD031.h"

class DARKROOM_EXPORT BMFarbinterpolationD032 : public BMFarbinterpolationD031
{
protected:
    long long Divide(long long numerator, long long weights) const override;
};
