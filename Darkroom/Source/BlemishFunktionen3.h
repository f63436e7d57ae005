// The column defects of a defect list exchanged through windows and plain
// arrays: per defect a column, a first row and a length in rows, all in
// sensor coordinates. A defect meets a window when its column lies in the
// window's columns and its rows overlap the window's rows.
#pragma once

#include "DarkroomExport.h"

class CBlemishPixel2;

// Column defects of the list that meet the window.
DARKROOM_EXPORT int GetSpaBlemishAnz(int firstColumn, int firstRow, int columns, int rows, CBlemishPixel2* list);
// Writes at most n of them, clipped to the window's rows (low 16 bits of
// each value); returns the number written.
DARKROOM_EXPORT int GetSpaBlemish(int firstColumn, int firstRow, int columns, int rows, CBlemishPixel2* list, int n,
                                  unsigned short* column, unsigned short* first, unsigned short* length);
// Appends m column defects; returns the list's new column count.
DARKROOM_EXPORT int SetSpaBlemish(int m, const unsigned short* column, const unsigned short* first,
                                  const unsigned short* length, CBlemishPixel2* list);
// The target becomes a list of columns only: the source's column defects,
// then both columns of each double column. Returns its column count.
DARKROOM_EXPORT int SetSpaBlemish2(CBlemishPixel2* source, CBlemishPixel2* target);
