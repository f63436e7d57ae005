// Step recording shared by the filters that count one progress unit per
// step (not exported): a timing-table entry "label : rows rows 0 0 " under
// the filter's entry counter, and 100 pixels to a monitor whose unit is 100.
#pragma once

#include <initializer_list>

class AblaufUeberwachung;
class CI2Matrix;
class CTimeTable;

namespace darkroom {

constexpr int kPixelsPerStep = 100;

// Adds the entry and advances entry; nothing without a table.
void AddFilterStep(CTimeTable* table, int& entry, const char* label, int rows);
// Adds the entry "label a b  : rows rows 0 0 " (nothing without a table)
// and counts one step (nothing without a monitor, which may throw its abort
// code).
void RecordFilterStep(CTimeTable* table, int& entry, AblaufUeberwachung* monitor, const char* label, int a, int b,
                      int rows);
// Counts one step; nothing without a monitor. The monitor may throw its
// abort code.
void ReportFilterStep(AblaufUeberwachung* monitor);
// Makes one step one unit of the monitor, if there is one.
void StartFilterSteps(AblaufUeberwachung* monitor);

// Non-empty planes of one size, no two sharing pixels.
bool UsablePlanes(std::initializer_list<CI2Matrix*> planes);
// Smooths in into out with the box mean (box) or the Gauss cascade of the
// radius. Throws the box filter's codes: 8 sizes (or shared pixels), 7 a
// radius below 1 or a window that does not fit the plane, 2 no memory; the
// Gauss cascade, which refuses with nothing written, ends the run with the
// same codes rather than leave a stale plane.
void SmoothPlane(bool box, int radius, CI2Matrix* in, CI2Matrix* out);
// Leaves the run with a pass's non-zero code.
void CheckStep(int code);
// Copies the last row and column of an odd-sized mosaic, which no 2 x 2
// phase holds, from in to out, so that a phase-wise filter leaves no output
// pixel unwritten.
void PassUnpairedEdges(const CI2Matrix* in, CI2Matrix* out);

}  // namespace darkroom
