// Structure planes of one 16-bit plane: gradients, absolute differences along
// rows or columns, the smallest neighbour difference, and curvature measures.
//
// Each takes an input and an output plane of one size and writes only the
// output pixels it names. Functions marked "storage order" walk the plane as
// one run of pixels and take left and right at -1 and +1, up and down at
// -columns and +columns, so at the first and last column the left, right and
// diagonal neighbours come from the adjacent rows. Results keep their low 16
// bits. Returns 0, or -1 with nothing written for planes of different sizes.
//
// Curvature terms along a direction with neighbours a and b: |a + b - 2p| +
// |a - b|; Kh (left, right), Kv (up, down), K1 (up-left, down-right), K2
// (up-right, down-left).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Rows 1 ... R - 2, storage order: |right - left| + |down - up| / 2.
DARKROOM_EXPORT int SchnellerGradient(CI2Matrix* in, CI2Matrix* out);
// Rows and columns 2 ... n - 3: the same at distance 2.
DARKROOM_EXPORT int SchnellerGradient2(CI2Matrix* in, CI2Matrix* out);
// Row 0 and column 0 are 0; (r + 1, c + 1) = |I(r, c) - I(r + 1, c + 1)| +
// |I(r, c + 1) - I(r + 1, c)| / 2.
DARKROOM_EXPORT int SchnellerDiagonalerGradient(CI2Matrix* in, CI2Matrix* out);
// SchnellerGradient on each of three pairs; -1 and nothing written when any
// pair differs in size.
DARKROOM_EXPORT int SchnellerGradient(CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1,
                                      CI2Matrix* out2, CI2Matrix* out3);
// Rows 1 ... R - 2, storage order: the smallest of |L - p|, |R - p|, |U - p|, |D - p|.
DARKROOM_EXPORT int MinimaleNachbarDifferenz(CI2Matrix* in, CI2Matrix* out);
// Rows 1 ... R - 2, storage order: Kh + Kv; the harmonic form 2 Kh Kv / (Kh +
// Kv), 1 where both are 0.
DARKROOM_EXPORT int AchsparallelesKruemmungsMass1(CI2Matrix* in, CI2Matrix* out);
DARKROOM_EXPORT int AchsparallelesKruemmungsMass2(CI2Matrix* in, CI2Matrix* out);
// The same with K1 and K2. The first pixel of row 1 and the last of row R - 2
// have a diagonal neighbour outside the plane and are not written.
DARKROOM_EXPORT int DiagonalesKruemmungsMass1(CI2Matrix* in, CI2Matrix* out);
DARKROOM_EXPORT int DiagonalesKruemmungsMass2(CI2Matrix* in, CI2Matrix* out);
// DiagonalesKruemmungsMass1 on each of three pairs.
DARKROOM_EXPORT int DiagonalesKruemmungsMass1(CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1,
                                              CI2Matrix* out2, CI2Matrix* out3);
// The curvature term along the direction (dx columns, dy rows) at the pixels
// whose two neighbours in that direction lie in the plane. (dx, dy) and
// (-dx, -dy) give the same measure.
DARKROOM_EXPORT int RichtungsKruemmungsMass1(int dx, int dy, CI2Matrix* in, CI2Matrix* out);
// Every pixel: |R - L| in columns 1 ... C - 2, else 0; at distance 2 in
// columns 2 ... C - 3, else 0.
DARKROOM_EXPORT int AbsDifferenzWaagerecht(CI2Matrix* in, CI2Matrix* out);
DARKROOM_EXPORT int AbsDifferenzWaagerecht2(CI2Matrix* in, CI2Matrix* out);
// Every pixel, column by column: |D - U| in rows 1 ... R - 2, else 0; at
// distance 2 in rows 2 ... R - 3, else 0.
DARKROOM_EXPORT int AbsDifferenzSenkrecht(CI2Matrix* in, CI2Matrix* out);
DARKROOM_EXPORT int AbsDifferenzSenkrecht2(CI2Matrix* in, CI2Matrix* out);
