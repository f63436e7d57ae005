// Shading correction of colour-chart measurements. For one colour component
// the reference and the measured values are laid out as grids of the chart's
// rows and columns (patch k at row k mod rows, column k div rows); in each
// grid the support patches on the border and in the centre keep their values
// and every other patch is filled by linear interpolation from them. The
// ratio reference / measured of the filled grids, normalised to 1 at the
// chart centre, is the correction factor of each patch.
//
// Charts: 240 patches on 12 rows x 20 columns (centre: the four patches
// (5, 9) ... (6, 10)) and 140 patches on 10 rows x 14 columns (centre (4, 4)).
//
// Results: 1 done, -1 refused with nothing written (a missing argument, a
// size test, a knot or cell outside the grid, two equal knots, a divisor of 0).
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

// The line through the knots a and b evaluated on a run of count cells (the
// knots keep their values where the run passes them; beyond a knot the line
// is extrapolated). Along a row: cells (row, first column + k), knots are
// columns. Along a column: cells (first row + k, column), knots are rows.
// Along a diagonal down to the right (LORU) or down to the left (ROLU)
// through (first row, first column): the cell of row r is (r, first column
// +- (r - first row)), knots are rows.
DARKROOM_EXPORT int SpaltenInterpolation(DMatrix* grid, int row, int firstColumn, int a, int b, int count);
DARKROOM_EXPORT int ZeilenInterpolation(DMatrix* grid, int firstRow, int column, int a, int b, int count);
DARKROOM_EXPORT int DiagonaleLORUInterpolation(DMatrix* grid, int firstRow, int firstColumn, int a, int b,
                                               int count);
DARKROOM_EXPORT int DiagonaleROLUInterpolation(DMatrix* grid, int firstRow, int firstColumn, int a, int b,
                                               int count);
// Entries first ... first + count - 1 of a vector, knots a and b.
DARKROOM_EXPORT int VektorInterpolation(DVektor* vector, int first, int a, int b, int count);

// Border lines with knots every third entry: 0 ... 3c and 3c + 3 with entry
// 3c + 4 extrapolated (0); 1 ... 3c + 4 with entry 0 extrapolated (1); 0 ...
// 3c (2); 0 ... 3c and 3c + 4 (3). -1 when the vector is too short.
DARKROOM_EXPORT int RandVektorInterpolation0(DVektor* vector, int c);
DARKROOM_EXPORT int RandVektorInterpolation1(DVektor* vector, int c);
DARKROOM_EXPORT int RandVektorInterpolation2(DVektor* vector, int c);
DARKROOM_EXPORT int RandVektorInterpolation3(DVektor* vector, int c);

// grid(i, j) = component of triple i + rows j: the 240 form needs a grid of
// at least 12 x 20 and a triple for every cell; the general form exactly
// rows x columns triples.
DARKROOM_EXPORT int CC240VektorZuNormmatrix(FarbTripelVektor* triples, int component, DMatrix* grid);
DARKROOM_EXPORT int CCVektorZuNormmatrix(FarbTripelVektor* triples, int component, DMatrix* grid);
// vector[i + rows j] = grid(i, j), with the same tests.
DARKROOM_EXPORT int CC240NormmatrixZuNormVektor(DMatrix* grid, DVektor* vector);
DARKROOM_EXPORT int CCNormmatrixZuNormVektor(DMatrix* grid, DVektor* vector);
// Component of triple i times factors[i]: the first 240 (both need at least
// 240), or all when the counts are equal.
DARKROOM_EXPORT int CC240Normierung0(FarbTripelVektor* triples, DVektor* factors, int component);
DARKROOM_EXPORT int CCNormierung0(FarbTripelVektor* triples, DVektor* factors, int component);

// The measured grid becomes the factor grid: reference / measured x c, with c
// the measured centre over the reference centre (the 240 and 140 forms) or
// y / x. A measured value of 0 gives the factor 1 (the patch stays as it
// is); a centre of 0 (or x = 0) is refused.
DARKROOM_EXPORT int CC240NormMatrixXyzRgb0(DMatrix* reference, DMatrix* measured);
DARKROOM_EXPORT int CC140NormMatrixXyzRgb0(DMatrix* reference, DMatrix* measured);
DARKROOM_EXPORT int CC240NormMatrixXyzRgb1(DMatrix* reference, DMatrix* measured, double x, double y);
// Pixel k of an image of the grid's size = the low 16 bits of trunc(grid[k]
// scale / grid(reference row, reference column)).
DARKROOM_EXPORT int CCNormmatrixZuBildMatrix(int scale, int referenceRow, int referenceColumn, DMatrix* grid,
                                             CI2Matrix* image);

// Fill a 12 x 20 (10 x 14) grid from its support patches.
DARKROOM_EXPORT int CC240NormMatrixBelegung0(DMatrix* grid);
DARKROOM_EXPORT int CC140NormMatrixBelegung0(DMatrix* grid);
// Fills the interior of a block whose four border lines hold values, ring by
// ring from the outside in.
DARKROOM_EXPORT int CCNormQuadrantInterpolation(DMatrix* block);
// The same for a 6 x 10 block by columns.
DARKROOM_EXPORT int CC240NormQuadrantInterpolation(DMatrix* block);

// Correct the measured triples in place, component by component, by the
// factors of the chart; -1 and the triples unchanged when any step refuses.
DARKROOM_EXPORT int CC240Kalibrierung2(FarbTripelVektor* reference, FarbTripelVektor* measured);
DARKROOM_EXPORT int CC140Kalibrierung2(FarbTripelVektor* reference, FarbTripelVektor* measured);
// Write the factor grid of each component into a plane of the chart's size,
// scaled so that the patch (6, 10) (240) or (4, 4) (140) reads 10000; -1 and
// nothing written when any step refuses.
DARKROOM_EXPORT int CC240ShadingMatrix(FarbTripelVektor* reference, FarbTripelVektor* measured, CI2Matrix* plane0,
                                       CI2Matrix* plane1, CI2Matrix* plane2);
DARKROOM_EXPORT int CC140ShadingMatrix(FarbTripelVektor* reference, FarbTripelVektor* measured, CI2Matrix* plane0,
                                       CI2Matrix* plane1, CI2Matrix* plane2);
