// Regions of a Bayer mosaic and the mirroring of the demosaic variants, for
// the demosaic tests.
#pragma once

#include "BayerMatrix.h"
#include "TestImages.h"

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

// A mosaic with one level per colour: red at even rows and columns, blue at
// odd rows and columns, green elsewhere (red offset 0 from pixel (0, 0)).
inline Plane ColourMosaic(int rows, int columns, int red, int green, int blue)
{
    Plane p(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.at(r, c) = static_cast<unsigned short>(r % 2 == 0 ? (c % 2 == 0 ? red : green) : (c % 2 == 0 ? green : blue));
    return p;
}

}  // namespace darkroom_test
