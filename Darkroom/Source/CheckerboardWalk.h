// The row and column walk shared by the checkerboard filters with a white and
// a black kernel (not exported).
//
// The squares of the checkerboard on which a Bayer mosaic's greens lie are
// called white, the others black. A filter applies its white kernel on white
// squares and its black kernel on black squares; kernel taps that would leave
// the image in the first or last two rows or columns are reflected through
// the pixel being computed, so that they keep their square's colour.
#pragma once

#include "ImageChecks.h"

namespace darkroom {

// The size check of the checkerboard filters: 0; 1 when the column counts
// differ, 2 when the row counts differ; then 1 for fewer than minColumns, 2
// for fewer than minRows and 1 when the planes share pixels.
inline int CheckCheckerboardPlanes(const CI2Matrix* in, const CI2Matrix* out, int minRows, int minColumns)
{
    if (!IsPlane(in) || !IsPlane(out) || in->Columns != out->Columns)
        return 1;
    if (in->Rows != out->Rows)
        return 2;
    if (in->Columns < minColumns)
        return 1;
    if (in->Rows < minRows)
        return 2;
    if (Overlaps(in, out))
        return 1;
    return 0;
}

// Tap offsets reflected at a border: at the top or left edge a base offset d
// at position x becomes -d when x + d < 0; at the bottom or right edge it
// becomes -d when x + d >= limit.
inline void MirrorNear(int position, int count, const int* base, int* working)
{
    for (int k = 0; k < count; ++k)
        working[k] = position + base[k] < 0 ? -base[k] : base[k];
}

inline void MirrorFar(int position, int limit, int count, const int* base, int* working)
{
    for (int k = 0; k < count; ++k)
        working[k] = position + base[k] >= limit ? -base[k] : base[k];
}

inline void LinearOffsets(int count, const int* columnOffsets, const int* rowOffsets, int columns, int* linear)
{
    for (int k = 0; k < count; ++k)
        linear[k] = rowOffsets[k] * columns + columnOffsets[k];
}

// One row of a checkerboard filter F that offers
//   MirrorColumns(white, position, limit)  (limit 0: the left edge),
//   White(const unsigned short*), Black(const unsigned short*),
//   and the flags StartWhite and EndBlack (references into the filter).
// The row starts with the pixel colour of StartWhite and ends as EndBlack
// says; the first two or three and the last two or three pixels use mirrored
// column offsets. Both flags flip after the row.
template <typename F>
void FilterCheckerboardRow(F& f, const unsigned short* s, unsigned short* d, int columns)
{
    int x;
    if (f.StartWhite) {
        f.MirrorColumns(true, 0, 0);
        d[0] = f.White(s);
        f.MirrorColumns(false, 1, 0);
        d[1] = f.Black(s + 1);
        f.MirrorColumns(true, 2, 0);
        f.MirrorColumns(false, 2, 0);
        x = 2;
    } else {
        f.MirrorColumns(false, 0, 0);
        d[0] = f.Black(s);
        f.MirrorColumns(true, 1, 0);
        d[1] = f.White(s + 1);
        f.MirrorColumns(false, 2, 0);
        d[2] = f.Black(s + 2);
        f.MirrorColumns(true, 2, 0);
        x = 3;
    }
    for (; x < columns + (f.EndBlack ? 1 : 0) - 3; x += 2) {
        d[x] = f.White(s + x);
        d[x + 1] = f.Black(s + x + 1);
    }
    if (f.EndBlack) {
        f.MirrorColumns(true, columns - 2, columns);
        d[columns - 2] = f.White(s + columns - 2);
        f.MirrorColumns(false, columns - 1, columns);
        d[columns - 1] = f.Black(s + columns - 1);
    } else {
        f.MirrorColumns(true, columns - 3, columns);
        d[columns - 3] = f.White(s + columns - 3);
        f.MirrorColumns(false, columns - 2, columns);
        d[columns - 2] = f.Black(s + columns - 2);
        f.MirrorColumns(true, columns - 1, columns);
        d[columns - 1] = f.White(s + columns - 1);
    }
    f.StartWhite = !f.StartWhite;
    f.EndBlack = !f.EndBlack;
}

// The rows of Filterung over a filter F that offers MirrorRows(position,
// limit) (limit 0: the top edge) and FilterRow(y): rows 0 and 1 mirror at the
// top, the middle rows use the plain offsets (mirroring at row 2 restores
// them) and the last two rows mirror at the bottom.
template <typename F>
void WalkCheckerboardRows(F& f, int rows)
{
    for (int y = 0; y < 2; ++y) {
        f.MirrorRows(y, 0);
        f.FilterRow(y);
    }
    f.MirrorRows(2, 0);
    for (int y = 2; y < rows - 2; ++y)
        f.FilterRow(y);
    for (int y = rows - 2; y < rows; ++y) {
        f.MirrorRows(y, rows);
        f.FilterRow(y);
    }
}

}  // namespace darkroom
