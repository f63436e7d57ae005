// Operations on whole defect lists: copy, the set operations on two lists of
// one sensor (union, intersection, symmetric difference) over points,
// columns and rows, and sorting in place. Positions order defects along the
// sensor: a point by row x columns + column, a column defect by column x rows
// + first row, a row defect by row x columns + first column.
#pragma once

#include "DarkroomExport.h"

class CBlemishPixel;
class CBlemishPixel1;

// The target's points, columns, rows and sensor size become the source's
// (each kind as many records as the source's count says). Returns 1.
DARKROOM_EXPORT int CopyBlemishPixel(CBlemishPixel* source, CBlemishPixel* target);
// The same, with the clusters and copies of their masks.
DARKROOM_EXPORT int CopyBlemishPixel(CBlemishPixel1* source, CBlemishPixel1* target);

// result = a op b over points, columns and rows, ascending by position. The
// result's counts are cleared first (so a result that is also an input acts
// as an empty one); 0 when the sensor sizes differ, else 1.
DARKROOM_EXPORT int SummeBlemishPixel(CBlemishPixel* a, CBlemishPixel* b, CBlemishPixel* result);
// Overlapping segments give their common part.
DARKROOM_EXPORT int DurchschnittBlemishPixel(CBlemishPixel* a, CBlemishPixel* b, CBlemishPixel* result);
// The defects that only one of the two lists holds.
DARKROOM_EXPORT int DifferenzBlemishPixel(CBlemishPixel* a, CBlemishPixel* b, CBlemishPixel* result);

// Points, columns and rows sorted by position in place. Returns 1.
DARKROOM_EXPORT int SortiereBlemishPixel(CBlemishPixel* list);
// The same, and the clusters by box area, largest first.
DARKROOM_EXPORT int SortiereBlemishPixel(CBlemishPixel1* list);
