// The colour step of the fast demosaic cell (variant 017 and the per-call
// variants): red and blue from the colour differences of the nearest
// same-colour samples to the greens already in the plane. x points to the
// cell's red pixel (C mosaic columns), pr, pg and pb to its position in the
// planes (P plane columns).
#pragma once

#include "DemosaicFrame.h"

namespace darkroom {

// The cell's four samples into their own planes.
inline void CopyMeasured(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                         long long C, long long P)
{
    pr[0] = x[0];
    pg[1] = x[1];
    pg[P] = x[C];
    pb[P + 1] = x[C + 1];
}

// Red at the green and blue positions left of and above the cell, blue at
// the cell's red and green positions, from colour differences against the
// greens already in the plane.
inline void CellColours(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                        const DemosaicFrame& f, long long C, long long P)
{
    const int dR0 = x[0] - pg[0];
    const int dRW = x[-2] - pg[-2];
    const int dRN = x[-2 * C] - pg[-2 * P];
    const int dRNW = x[-2 * C - 2] - pg[-2 * P - 2];
    pr[-1] = static_cast<unsigned short>(ClampGrey(x[-1] + ((dR0 + dRW) >> 1), f));
    pr[-P] = static_cast<unsigned short>(ClampGrey(x[-C] + ((dR0 + dRN) >> 1), f));
    pr[-P - 1] = static_cast<unsigned short>(ClampGrey(pg[-P - 1] + ((dR0 + dRW + dRN + dRNW) >> 2), f));

    const int dB0 = x[C + 1] - pg[P + 1];
    const int dBN = x[-C + 1] - pg[-P + 1];
    const int dBW = x[C - 1] - pg[P - 1];
    const int dBNW = x[-C - 1] - pg[-P - 1];
    pb[1] = static_cast<unsigned short>(ClampGrey(x[1] + ((dB0 + dBN) >> 1), f));
    pb[P] = static_cast<unsigned short>(ClampGrey(x[C] + ((dB0 + dBW) >> 1), f));
    pb[0] = static_cast<unsigned short>(ClampGrey(pg[0] + ((dB0 + dBN + dBW + dBNW) >> 2), f));
}

}  // namespace darkroom
