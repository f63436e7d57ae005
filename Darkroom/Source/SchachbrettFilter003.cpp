#include "SchachbrettFilter003.h"

namespace {

inline unsigned short ClampedBelow(int sum, int shift, int offset)
{
    const int value = (sum >> shift) + offset;
    return value < 1 ? 0 : static_cast<unsigned short>(value);
}

}  // namespace

unsigned short SchachbrettFilter003::FilterWeiss(unsigned short* p)
{
    const int* o = whiteLinear_;
    // Taps 1-4 are the axis neighbours; 5, 7, 9, 11 the near and 6, 8, 10, 12
    // the far diagonals.
    const int axis = p[o[0]] + p[o[1]] + p[o[2]] + p[o[3]];
    const int nearDiagonals = p[o[4]] + p[o[6]] + p[o[8]] + p[o[10]];
    const int farDiagonals = p[o[5]] + p[o[7]] + p[o[9]] + p[o[11]];
    const int sum = whiteWeights_[0] * p[0] + whiteWeights_[1] * axis + whiteWeights_[5] * nearDiagonals +
                    whiteWeights_[6] * farDiagonals;
    return ClampedBelow(sum, whiteShift_, whiteOffset_);
}

unsigned short SchachbrettFilter003::FilterSchwarz(unsigned short* p)
{
    const int* o = blackLinear_;
    const int direct = p[o[0]] + p[o[1]] + p[o[2]] + p[o[3]];
    const int knight = p[o[4]] + p[o[5]] + p[o[6]] + p[o[7]] + p[o[8]] + p[o[9]] + p[o[10]] + p[o[11]];
    return ClampedBelow(blackWeights_[1] * direct - knight, blackShift_, blackOffset_);
}
