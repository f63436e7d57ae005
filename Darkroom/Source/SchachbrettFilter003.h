// The checkerboard filter with its two kernels summed in fixed form: the taps
// of each group (axis neighbours, near and far diagonals; direct and
// knight-move neighbours) are added first and weighted once per group. The
// black kernel ignores its centre weight and weights the knight-move group
// -1, so it matches the looped kernels for the default set and sets 0 and 1,
// the sets this form is used with.
#pragma once

#include "SchachbrettFilter000.h"

class DARKROOM_EXPORT SchachbrettFilter003 : public SchachbrettFilter000
{
public:
    unsigned short FilterWeiss(unsigned short* p) override;
    unsigned short FilterSchwarz(unsigned short* p) override;
};
