// Green gradients of a whole Bayer mosaic and the green interpolation guided
// by them.
//
// The walk: rows 1 ... R - 2; the red offset puts the first green of row 1
// in column 1 (offsets 1 and 2) or column 2 (any other value), alternating
// from row to row. Each green p and the pixel x = p + 1 to its right give one
// output each; the first and last rows, column 0 (and 1 where the first
// green is in column 2) and the columns after the last pair are 0. With an
// odd column count the last pair of a row ends before the last column, so
// every neighbour lies in the row.
//
// Results: 0 ok, 1 empty mosaic (no rows, no columns, no pixels, or a single
// row), 2 output (or gradient plane) of another size or without pixels, 3
// output of the interpolation of another size or without pixels. Outputs
// must not share pixels with the inputs (refused with their code).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// At p: |ur - p| + |ul - p|; at x: |W - E| + |N - S|.
DARKROOM_EXPORT int BayermatrixGruengradient_00(int redOffset, CI2Matrix* mosaic, CI2Matrix* output);
// At p: |(ul + dl - ur - dr) >> 1| + |(ul + ur - dl - dr) >> 1|; at x as 00.
DARKROOM_EXPORT int BayermatrixGruengradient_01(int redOffset, CI2Matrix* mosaic, CI2Matrix* output);
// At p: ((sum of the four diagonal differences) x 724) >> 10; at x as 00.
DARKROOM_EXPORT int BayermatrixGruengradient_02(int redOffset, CI2Matrix* mosaic, CI2Matrix* output);
// At p: (sum of the four diagonal differences) >> 2; at x: (|N - W| + |E - S|
// + |E - N| + |S - W|) >> 2.
DARKROOM_EXPORT int BayermatrixGruengradient_03(int redOffset, CI2Matrix* mosaic, CI2Matrix* output);
// The 03 gradients split by diagonal: main diagonal, mean, other diagonal.
DARKROOM_EXPORT int BayermatrixGruengradient_03(int redOffset, CI2Matrix* mosaic, C3I2Matrizen* output);
// Greens of the mosaic where it has them, elsewhere the four green neighbours
// weighted by how close their gradient is to the pixel's own.
DARKROOM_EXPORT int BayermatrixGrueninterpolation_01(int redOffset, CI2Matrix* mosaic, CI2Matrix* gradient,
                                                     CI2Matrix* output);
