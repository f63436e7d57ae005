// Colour differences and sums of three planes (red, green, blue) in place,
// inside an area: red and blue become differences to green (or to the grey
// mean) and back. k is the maximum grey value, h = (k + 1) / 2.
//
// The area is clipped to the red plane: a negative first row or column is
// raised to 0 while the count of rows (columns) is still taken from the
// unclipped area, then cut at the plane's end. Each pixel reads all three old
// values before it writes. Integer arithmetic, / truncating; results keep
// their low 16 bits unless a limit is named. "Limit" is min(max(x, 0), k).
//
// Results: 1 done (FarbKontraste, FarbKontrastInversion: 0), -1 with nothing
// written for a missing area or planes of different sizes.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// R - G + k + 1 and B - G + k + 1; the inverse limited, or only raised to 0.
DARKROOM_EXPORT int FarbDifferenzenPur(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
DARKROOM_EXPORT int FarbSummenPurMitGrenze(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
DARKROOM_EXPORT int FarbSummenPur(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
// h + (R - G) / 2 and h + (B - G) / 2; the inverse G + 2 (R - h) limited, or
// only raised to 0.
DARKROOM_EXPORT int FarbDifferenzen(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
DARKROOM_EXPORT int FarbSummenMitGrenze(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
DARKROOM_EXPORT int FarbSummen(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
// R := h + (R - G) / 2, G := h + (R - B) / 2, B := h + (B - G) / 2.
DARKROOM_EXPORT int FarbDifferenzen3(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
// With m = (R + G + B) / 3: each plane := h + (plane - m) / 2.
DARKROOM_EXPORT int FarbDifferenzen4(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
// Each plane := |plane - m|; k is not read.
DARKROOM_EXPORT int FarbDifferenzen4abs(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
// R := (R - B) / 2 + 8192, B := (R + B) >> 1 (green not read).
DARKROOM_EXPORT int FarbDifferenzen2(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
DARKROOM_EXPORT int RotBlauDifferenzUndSumme(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
// R := max(B + (R - 8192), 0), B := max(B - (R - 8192), 0).
DARKROOM_EXPORT int RotBlauDifferenzUndSummeInvers(CBereich* area, CI2Matrix* red, CI2Matrix* green,
                                                   CI2Matrix* blue);
// R := (R - B) / 2 + 8192 over the area; then, inside the area's outer ring,
// B := the smaller of the horizontal and vertical activity of the new R.
DARKROOM_EXPORT int FarbDifferenzen1(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
// R := q(G, R), G := q(R, B), B := q(G, B) with q(x, y) = 0 for y = 0, else
// min(trunc(x / y / 0.01), 16383).
DARKROOM_EXPORT int FarbQuotienten(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
// R := 16384 R / (R + G), B := 16384 B / (B + G), 8192 for a zero sum.
DARKROOM_EXPORT int FarbKontraste(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
// The value whose contrast against G is R (B): G R / (16384 - R); G for
// 8192, 0 for 16384.
DARKROOM_EXPORT int FarbKontrastInversion(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
// Damps the contrast of R and B against G by the weight plane M: the larger
// max(k, 1) M against R + G + B, the closer R and B come to G (at most
// 16383). A pixel whose R + G (B + G) is 0 keeps its red (blue).
DARKROOM_EXPORT int FarbEntsaettigung(int k, CBereich* area, CI2Matrix* weights, CI2Matrix* red, CI2Matrix* green,
                                      CI2Matrix* blue);
