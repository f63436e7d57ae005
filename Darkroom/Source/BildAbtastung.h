// Resampling of 16-bit planes: sub-sampling, 2:3 reduction, pixel
// multiplication and doubling. P is the input (R rows, C columns), O the
// output. Every function refuses an output smaller than what it writes, and
// the enlargement and the doublings an output that shares pixels with the
// input (-1); nothing is written on a refusal.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// O(i, j) = P(rowOffset + i * step, columnOffset + j * step) where both
// exist. -1 step < 2 (or a negative offset), -2 an output without rows or
// columns. Pixels not reached keep their values.
DARKROOM_EXPORT int BildUnterAbtastung(int step, int rowOffset, int columnOffset, CI2Matrix* in, CI2Matrix* out);
// Each 3 x 3 input block gives a 2 x 2 output block, each pixel the bilinear
// value a quarter pixel in from its corner. -2 an output without rows or
// columns, -1 when the blocks would not fit the output (an odd side).
DARKROOM_EXPORT int BildUnterAbtastung_2_3(int rowOffset, int columnOffset, CI2Matrix* in, CI2Matrix* out);
// Every step-th pixel from (0, 0), the rest of the output set to 0; -1 when
// the output cannot hold ceil(C / step) x ceil(R / step) samples.
DARKROOM_EXPORT int BildAbtastung(int step, CI2Matrix* in, CI2Matrix* out);
// Every pixel becomes a factor x factor block, the rest of the output 0; -1
// when factor < 1 or the output is smaller than factor R x factor C.
DARKROOM_EXPORT int BildVergroesserung(int factor, CI2Matrix* in, CI2Matrix* out);
// Doubling to 2R x 2C (the output must have exactly that size, -1
// otherwise): the in-between pixels are means of 2 or 4 neighbours, the last
// row and column repeat.
DARKROOM_EXPORT int BildVerdopplung(CI2Matrix* in, CI2Matrix* out);
// As BildVerdopplung, the diagonal in-between pixel the mean of the pixel
// and its lower-right neighbour only.
DARKROOM_EXPORT int BildVerdopplung2(CI2Matrix* in, CI2Matrix* out);
// Bilinear doubling of three planes into interleaved 8-bit red, green, blue:
// each value shifted right by shift (0 ... 31, -1 otherwise), low 8 bits kept.
DARKROOM_EXPORT int BildVerdopplung(C3I2Matrizen* in, C3I1Matrix* out, int shift);
