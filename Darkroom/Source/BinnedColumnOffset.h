// In binning defect mode 1 a binned frame's columns sit (factor - 1) sensor
// columns further right than the defect list says. A column correction of
// such a frame moves the corrector's column offset by that much for its one
// step; both offsets are put back however the step ends.
#pragma once

#include "BlemishKorrektur.h"
#include "ScopeExit.h"

#include <algorithm>
#include <climits>

namespace darkroom {

template <typename Step>
int WithBinnedColumnOffset(BlemishKorrektur2& corrector, int mode, int columnFactor, Step step)
{
    int ints[4] = {};
    double doubles[1] = {};
    corrector.GetParameter(ints, doubles);
    const int rowOffset = ints[0];
    const int columnOffset = ints[1];
    const ScopeExit restore([&] {
        ints[0] = rowOffset;
        ints[1] = columnOffset;
        corrector.SetParameter(ints, doubles);
    });
    if (mode == 1) {
        ints[1] = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(columnOffset) + columnFactor - 1, INT_MIN, INT_MAX));
        corrector.SetParameter(ints, doubles);
    }
    return step();
}

}  // namespace darkroom
