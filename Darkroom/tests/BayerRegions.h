// Regions of a Bayer mosaic and the mirroring of the demosaic variants, for
// the demosaic tests.
#pragma once

#include "BayerMatrix.h"

namespace darkroom_test {

inline CBereich_Offset RegionOf(int firstRow, int firstColumn, int lastRow, int lastColumn, int redOffset)
{
    CBereich_Offset region;
    region.Init2(firstColumn, firstRow, lastColumn, lastRow, redOffset);
    return region;
}

// Index of the pixel that mirroring with the edge pixel repeated copies into
// index i, for an area [first, first + size).
inline int Mirrored(int i, int first, int size)
{
    if (i < first)
        return 2 * first - 1 - i;
    if (i >= first + size)
        return 2 * (first + size) - 1 - i;
    return i;
}

}  // namespace darkroom_test
