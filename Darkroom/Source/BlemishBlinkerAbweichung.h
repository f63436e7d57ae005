// What the blinker searches share (not exported): the region checks, an
// owned zeroed plane, the extraction of isolated marks, and the low-pass
// deviation searches: a pixel that deviates from a same-colour low-pass
// while its eight same-colour neighbours (two rows and/or columns away) do
// not is marked, and isolated marks become point defects.
#pragma once

#include "BayerMatrix.h"

#include <functional>
#include <vector>

namespace darkroom_blinker {

// A zeroed plane owned by a search.
struct OwnedPlane
{
    OwnedPlane(int rows, int columns);
    std::vector<unsigned short> pixels;
    CI2Matrix view;
};

// The image itself when the region covers it, else a copy of the region
// kept in `copy`.
CI2Matrix* RegionSource(CBereich* region, CI2Matrix* image, std::vector<OwnedPlane>& copy);

// How many of the eight pixels around p are non-zero.
template <typename T>
int MarkedAround(const T* p, long long columns)
{
    return (p[-columns - 1] != 0) + (p[-columns] != 0) + (p[-columns + 1] != 0) + (p[-1] != 0) + (p[1] != 0) +
           (p[columns - 1] != 0) + (p[columns] != 0) + (p[columns + 1] != 0);
}

// Rows 2 .. rows - 3 and columns 2 .. lastColumn of the plane, row by row:
// every non-zero pixel with fewer non-zero direct neighbours than `limit`
// goes to `found` as (row, column).
void ExtractIsolated(const CI2Matrix& plane, int lastColumn, int limit, const std::function<void(int, int)>& found);

enum class Deviation
{
    Absolute,        // maxGrey / 2 + (value - low-pass) / 2
    Relative,        // per mille of the low-pass, around 1000
    RelativeOffset,  // per mille of the low-pass plus an offset
};

struct Rules
{
    Deviation deviation = Deviation::Absolute;
    // Marks 9 - (deviating same-colour neighbours) instead of 1 or 2.
    bool graded = false;
    int maxGrey = 16383;
    int radius = 1;
    int upper = 300;
    int lower = -300;
    int offset = 250;
    int sumLimit = 0;
    int directLimit = 0;
    int ringLimit = 0;
};

// The fields every deviation search fills.
inline Rules MakeRules(Deviation deviation, int maxGrey, int radius, int upper, int lower)
{
    Rules rules;
    rules.deviation = deviation;
    rules.maxGrey = maxGrey;
    rules.radius = radius;
    rules.upper = upper;
    rules.lower = lower;
    return rules;
}

// The marks of the region (region-sized, one byte each, row-major): a copy
// of the region, its low-pass, the deviation and the marking. `step` is
// told the label of every step done.
std::vector<unsigned char> MarkRegion(const Rules& rules, CBereich* region, CI2Matrix* image,
                                      const std::function<void(const char*)>& step);

// The marks that become point defects, as (row, column) in the region.
void ExtractMarks(const Rules& rules, const std::vector<unsigned char>& marks, int rows, int columns,
                  const std::function<void(int, int)>& found);

} // namespace darkroom_blinker
