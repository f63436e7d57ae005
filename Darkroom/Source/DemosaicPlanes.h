// Plane checks and border mirroring of the demosaic base classes (not
// exported).
#pragma once

#include "BayerMatrix.h"
#include "ImageChecks.h"

#include <cstring>

namespace darkroom {

// Planes that a demosaic walk can read and write: present, the three output
// planes of one non-empty size, and no two sharing a pixel.
inline bool SeparatePlanes(const CI2Matrix* bayer, const CI2Matrix* red, const CI2Matrix* green,
                           const CI2Matrix* blue)
{
    const CI2Matrix* all[] = {bayer, red, green, blue};
    for (const CI2Matrix* p : all)
        if (!IsPlane(p) || PixelCount(p) == 0)
            return false;
    if (!SameSize(red, green) || !SameSize(red, blue))
        return false;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (Overlaps(all[i], all[j]))
                return false;
    return true;
}

// The area [row, row + rows) x [column, column + columns) lies in the plane
// and is at least as wide as every border around it, so that mirroring
// reads inside the area only.
inline bool MirrorFits(const CI2Matrix* plane, long long row, long long column, long long rows, long long columns)
{
    if (!IsPlane(plane) || rows < 1 || columns < 1 || row < 0 || column < 0)
        return false;
    const long long below = plane->Rows - row - rows;
    const long long right = plane->Columns - column - columns;
    return below >= 0 && right >= 0 && row <= rows && below <= rows && column <= columns && right <= columns;
}

// Fills everything of the plane outside the area by mirroring with the edge
// pixel repeated: first the rows above and below over the area's columns,
// then the columns left and right on every row (so the corners are mirrored
// twice). False, with nothing written, when the area does not fit.
inline bool MirrorAroundArea(CI2Matrix* plane, int row, int column, int rows, int columns)
{
    if (!MirrorFits(plane, row, column, rows, columns))
        return false;
    const long long width = plane->Columns;
    unsigned short* const pixels = plane->Pixels;
    const std::size_t rowBytes = static_cast<std::size_t>(columns) * sizeof(unsigned short);
    const auto at = [&](long long r) { return pixels + r * width + column; };

    for (long long k = 1; k <= row; ++k)
        std::memcpy(at(row - k), at(row + k - 1), rowBytes);
    const long long last = static_cast<long long>(row) + rows - 1;
    for (long long k = 1; last + k < plane->Rows; ++k)
        std::memcpy(at(last + k), at(last + 1 - k), rowBytes);

    const long long lastColumn = static_cast<long long>(column) + columns - 1;
    for (long long r = 0; r < plane->Rows; ++r) {
        unsigned short* p = pixels + r * width;
        for (long long k = 1; k <= column; ++k)
            p[column - k] = p[column + k - 1];
        for (long long k = 1; lastColumn + k < width; ++k)
            p[lastColumn + k] = p[lastColumn + 1 - k];
    }
    return true;
}

}  // namespace darkroom
