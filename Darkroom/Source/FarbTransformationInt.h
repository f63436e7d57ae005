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
// The mO forms subtract an offset from every sample first (a sample below it
// enters negative); the mOmG forms do both.
//
// n1 x n2 is the number of pixels of each plane (callers pass columns, then
// rows). All three inputs of a pixel are read before any output is written.
// Returns 0; -1 with nothing written for a null pointer, a negative size, a
// negative limit, an offset beyond +-65535 or a ceiling C above 65535 (the
// outputs are 16-bit; 255 in the 8-bit forms).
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
DARKROOM_EXPORT int FarbTransformationInt_3x3mO(int offset, int maxGrey, double* m, int n1, int n2,
                                                unsigned short* plane0, unsigned short* plane1,
                                                unsigned short* plane2);
DARKROOM_EXPORT int FarbTransformationInt_3x3mOmG(int offset, int* limits, double* m, int n1, int n2,
                                                  unsigned short* plane0, unsigned short* plane1,
                                                  unsigned short* plane2);
DARKROOM_EXPORT int FarbTransformationIntLut_3x3mO(int offset, int maxGrey, double* m, int n1, int n2,
                                                   unsigned short* plane0, unsigned short* plane1,
                                                   unsigned short* plane2, unsigned short* lut);
DARKROOM_EXPORT int FarbTransformationIntLut_3x3mOmG(int offset, int* limits, double* m, int n1, int n2,
                                                     unsigned short* plane0, unsigned short* plane1,
                                                     unsigned short* plane2, unsigned short* lut);

// One interleaved 8-bit buffer (first, second, third channel per pixel): n1 x
// n2 pixels, but n1 x n2 bytes (a third as many pixels) in the Lut forms.
DARKROOM_EXPORT int FarbTransformationInt_3x3(int maxGrey, double* m, int n1, int n2, unsigned char* rgb);
DARKROOM_EXPORT int FarbTransformationInt_3x3mO(int offset, int maxGrey, double* m, int n1, int n2,
                                                unsigned char* rgb);
DARKROOM_EXPORT int FarbTransformationInt_3x3mG(int* limits, double* m, int n1, int n2, unsigned char* rgb);
DARKROOM_EXPORT int FarbTransformationInt_3x3mOmG(int offset, int* limits, double* m, int n1, int n2,
                                                  unsigned char* rgb);
DARKROOM_EXPORT int FarbTransformationIntLut_3x3(int maxGrey, double* m, int n1, int n2, unsigned char* rgb,
                                                 unsigned char* lut);
DARKROOM_EXPORT int FarbTransformationIntLut_3x3mO(int offset, int maxGrey, double* m, int n1, int n2,
                                                   unsigned char* rgb, unsigned char* lut);
DARKROOM_EXPORT int FarbTransformationIntLut_3x3mG(int* limits, double* m, int n1, int n2, unsigned char* rgb,
                                                   unsigned char* lut);
DARKROOM_EXPORT int FarbTransformationIntLut_3x3mOmG(int offset, int* limits, double* m, int n1, int n2,
                                                     unsigned char* rgb, unsigned char* lut);

// Two matrices, C = maxGrey: the first where the conditioned x0 < x1 (RG),
// x2 < x1 (BG) or x0 < x2 (RB), the second otherwise (ties included).
DARKROOM_EXPORT int FarbTransformationIntRG_3x3(int maxGrey, double* first, double* second, int n1, int n2,
                                                unsigned short* plane0, unsigned short* plane1,
                                                unsigned short* plane2);
DARKROOM_EXPORT int FarbTransformationIntBG_3x3(int maxGrey, double* first, double* second, int n1, int n2,
                                                unsigned short* plane0, unsigned short* plane1,
                                                unsigned short* plane2);
DARKROOM_EXPORT int FarbTransformationIntRB_3x3(int maxGrey, double* first, double* second, int n1, int n2,
                                                unsigned short* plane0, unsigned short* plane1,
                                                unsigned short* plane2);
