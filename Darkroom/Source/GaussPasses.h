// Column runs of the binomial cascade over whole planes (not exported): the
// columns of a strip go through the cascade side by side, one column a lane.
#pragma once

#include "BayerMatrix.h"
#include "BinomialCascade.h"

namespace darkroom {

// Lanes of one column run.
constexpr int kColumnStrip = 1024;

// Smooths columns first ... first + count - 1 of `in` along the columns into
// the same columns of `out` (count <= cascade width).
void SmoothColumnStrip(BinomialCascade& cascade, const CI2Matrix* in, int first, int count, CI2Matrix* out);

}  // namespace darkroom
