// Floating-point and table-driven 3x3 colour transformations of three 16-bit
// planes, in place: output i = m[3i] x0 + m[3i+1] x1 + m[3i+2] x2 with every
// input capped at maxGrey, added left to right, truncated toward zero and
// clamped to [0, maxGrey]. Float converts the matrix to single precision and
// sums in it; Double sums in double; Einfach sums three products looked up in
// per-element tables.
//
// Returns 0; -1 with nothing written for a null pointer, a negative size or
// maxGrey, and (Einfach) a maxGrey of 65526 or more.
#pragma once

#include "DarkroomExport.h"

DARKROOM_EXPORT int FarbTransformationFloat_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                                unsigned short* plane1, unsigned short* plane2);
DARKROOM_EXPORT int FarbTransformationDouble_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                                 unsigned short* plane1, unsigned short* plane2);
DARKROOM_EXPORT int FarbTransformationEinfach_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                                  unsigned short* plane1, unsigned short* plane2);
