// The area of a colour operation clipped to a plane (not exported): a
// negative first row or column is raised to 0 while the count of rows
// (columns) is still taken from the unclipped area, then cut at the plane's
// end.
#pragma once

#include "BayerMatrix.h"

#include <algorithm>

namespace darkroom {

struct Span
{
    long long first;
    long long count;
};

// First index and count of one direction of the area, clipped to size.
inline Span Clip(int first, int last, int size)
{
    const long long start = std::max(first, 0);
    long long count = static_cast<long long>(last) - first + 1;
    if (start + count > size)
        count = size - start;
    return {start, std::max(count, 0LL)};
}

struct ClippedArea
{
    Span rows;
    Span columns;
};

inline ClippedArea ClipArea(const CBereich* area, const CI2Matrix* plane)
{
    return {Clip(area->FirstRow, area->LastRow, plane->Rows), Clip(area->FirstColumn, area->LastColumn, plane->Columns)};
}

}  // namespace darkroom
