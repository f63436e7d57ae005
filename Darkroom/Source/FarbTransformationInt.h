// Fixed-point 3x3 colour transformations of three 16-bit planes, in place.
//
// The matrix is nine doubles, row-major: output channel i is
// m[3i] x0 + m[3i+1] x1 + m[3i+2] x2. Each element is taken times 1024,
// truncated toward zero. The sum is clamped to [0, C x 1024] and shifted right
// by 10 bits; the plain forms store that value, the Lut forms store
// lut[value] (the table holds C + 1 entries). An input sample v enters as
// min(v, maxGrey) with C = maxGrey; the mG forms take min(v, limits[c]) per
// channel and C = the largest of the three limits.
//
// n1 x n2 is the number of pixels of each plane (callers pass columns, then
// rows). All three inputs of a pixel are read before any output is written.
// Returns 0; -1 with nothing written for a null pointer, a negative size, a
// negative limit or a ceiling C above 65535 (the outputs are 16-bit).
#pragma once

#include "DarkroomExport.h"

DARKROOM_EXPORT int FarbTransformationInt_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                              unsigned short* plane1, unsigned short* plane2);
DARKROOM_EXPORT int FarbTransformationInt_3x3mG(int* limits, double* m, int n1, int n2, unsigned short* plane0,
                                                unsigned short* plane1, unsigned short* plane2);
DARKROOM_EXPORT int FarbTransformationIntLut_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                                 unsigned short* plane1, unsigned short* plane2, unsigned short* lut);
DARKROOM_EXPORT int FarbTransformationIntLut_3x3mG(int* limits, double* m, int n1, int n2, unsigned short* plane0,
                                                   unsigned short* plane1, unsigned short* plane2,
                                                   unsigned short* lut);
