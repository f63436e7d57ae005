// Profiles of 16-bit images along rows and columns: cuts, per-row and
// per-column statistics (Bayer variants that keep the four positions of the
// 2 x 2 mosaic cell apart, and plain ones), radial statistics along a ray and
// a circle cut.
//
// Every function returns the number of entries written per array, 0 when it
// refuses: an image without rows, columns or pixels, a missing array, an
// index or range outside the image (for the Bayer functions together with the
// partner row or column they read), a capacity below the entries the call
// would write. Ranges are inclusive.
//
// Bayer position p = 2 x row parity + column parity. The Bayer statistics
// write four pairs (positions, values), one per position p = 0 ... 3 in
// argument order; entry k belongs to the pair of rows (columns) 2k and 2k + 1,
// and the positions array holds the row (column) index the value came from.
// Along the averaged direction they take every second index from first to
// last and its partner.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Cuts along a row: the even columns, the odd columns, both as two arrays,
// their inverse (each value stored as its low 16 bits), and every column.
DARKROOM_EXPORT int BayermatrixZeilenschnitt_0(CI2Matrix* image, int row, int capacity, int* positions, int* values);
DARKROOM_EXPORT int BayermatrixZeilenschnitt_1(CI2Matrix* image, int row, int capacity, int* positions, int* values);
DARKROOM_EXPORT int BayermatrixZeilenschnitt_01(CI2Matrix* image, int row, int capacity, int* even, int* odd);
DARKROOM_EXPORT int BayermatrixZeilenschnittInvers_01(CI2Matrix* image, int row, int capacity, int* even, int* odd);
DARKROOM_EXPORT int BayermatrixZeilenschnitt(CI2Matrix* image, int row, int capacity, int* positions, int* values);
// Cuts along a column: the even rows, the odd rows, every row.
DARKROOM_EXPORT int BayermatrixSpaltenschnitt_0(CI2Matrix* image, int column, int capacity, int* positions,
                                                int* values);
DARKROOM_EXPORT int BayermatrixSpaltenschnitt_1(CI2Matrix* image, int column, int capacity, int* positions,
                                                int* values);
DARKROOM_EXPORT int BayermatrixSpaltenschnitt(CI2Matrix* image, int column, int capacity, int* positions,
                                              int* values);

// Bayer statistics per row pair over the columns first ... last (Zeilen), per
// column pair over the rows first ... last (Spalten): integer mean, 10 x the
// integer part of the sample standard deviation (0 for a single sample),
// maximum, minimum. At most min(capacity, size) rows (columns) are profiled.
DARKROOM_EXPORT int BayermatrixZeilensumme(CI2Matrix* image, int first, int last, int capacity, int* positions0,
                                int* values0, int* positions1, int* values1, int* positions2, int* values2,
                                int* positions3, int* values3);
DARKROOM_EXPORT int BayermatrixSpaltensumme(CI2Matrix* image, int first, int last, int capacity, int* positions0,
                                int* values0, int* positions1, int* values1, int* positions2, int* values2,
                                int* positions3, int* values3);
DARKROOM_EXPORT int BayermatrixZeilenstreuung(CI2Matrix* image, int first, int last, int capacity, int* positions0,
                                int* values0, int* positions1, int* values1, int* positions2, int* values2,
                                int* positions3, int* values3);
DARKROOM_EXPORT int BayermatrixSpaltenstreuung(CI2Matrix* image, int first, int last, int capacity, int* positions0,
                                int* values0, int* positions1, int* values1, int* positions2, int* values2,
                                int* positions3, int* values3);
DARKROOM_EXPORT int BayermatrixZeilenmaxima(CI2Matrix* image, int first, int last, int capacity, int* positions0,
                                int* values0, int* positions1, int* values1, int* positions2, int* values2,
                                int* positions3, int* values3);
DARKROOM_EXPORT int BayermatrixSpaltenmaxima(CI2Matrix* image, int first, int last, int capacity, int* positions0,
                                int* values0, int* positions1, int* values1, int* positions2, int* values2,
                                int* positions3, int* values3);
DARKROOM_EXPORT int BayermatrixZeilenminima(CI2Matrix* image, int first, int last, int capacity, int* positions0,
                                int* values0, int* positions1, int* values1, int* positions2, int* values2,
                                int* positions3, int* values3);
DARKROOM_EXPORT int BayermatrixSpaltenminima(CI2Matrix* image, int first, int last, int capacity, int* positions0,
                                int* values0, int* positions1, int* values1, int* positions2, int* values2,
                                int* positions3, int* values3);

// Float mean and deviation per Bayer position: rows first row ... last row
// (at most capacity rows) profiled and averaged over the column range; the
// column form with the roles swapped. The first 2 x capacity bytes of each
// array are cleared first.
DARKROOM_EXPORT int BayermatrixZeilensummeE(CI2Matrix* image, int firstColumn, int lastColumn, int firstRow,
                                            int lastRow, int capacity, int* positions0, float* means0,
                                            float* deviations0, int* positions1, float* means1, float* deviations1,
                                            int* positions2, float* means2, float* deviations2, int* positions3,
                                            float* means3, float* deviations3);
DARKROOM_EXPORT int BayermatrixSpaltensummeE(CI2Matrix* image, int firstColumn, int lastColumn, int firstRow,
                                             int lastRow, int capacity, int* positions0, float* means0,
                                             float* deviations0, int* positions1, float* means1, float* deviations1,
                                             int* positions2, float* means2, float* deviations2, int* positions3,
                                             float* means3, float* deviations3);

// Plain statistics of every row r < n (column), n = min(capacity, size) made
// even, over the columns (rows) first ... last: integer mean, maximum, minimum.
DARKROOM_EXPORT int MatrixZeilensumme(CI2Matrix* image, int first, int last, int capacity, int* positions,
                                      int* values);
DARKROOM_EXPORT int MatrixSpaltensumme(CI2Matrix* image, int first, int last, int capacity, int* positions,
                                       int* values);
DARKROOM_EXPORT int MatrixZeilenmaxima(CI2Matrix* image, int first, int last, int capacity, int* positions,
                                       int* values);
DARKROOM_EXPORT int MatrixSpaltenmaxima(CI2Matrix* image, int first, int last, int capacity, int* positions,
                                        int* values);
DARKROOM_EXPORT int MatrixZeilenminima(CI2Matrix* image, int first, int last, int capacity, int* positions,
                                       int* values);
DARKROOM_EXPORT int MatrixSpaltenminima(CI2Matrix* image, int first, int last, int capacity, int* positions,
                                        int* values);
// Float mean and deviation of the rows first row ... last row (columns), each
// written at its own index; returns last + 1 (the arrays, and the capacity,
// need that many entries).
DARKROOM_EXPORT int MatrixZeilensummeE(CI2Matrix* image, int firstColumn, int lastColumn, int firstRow, int lastRow,
                                       int capacity, int* positions, float* means, float* deviations);
DARKROOM_EXPORT int MatrixSpaltensummeE(CI2Matrix* image, int firstColumn, int lastColumn, int firstRow, int lastRow,
                                        int capacity, int* positions, float* means, float* deviations);

// For each step t = 1 ... N along the ray from the centre to the end point (N
// the larger of the row and column distance), a statistic of the circle
// around the centre through the step point: radii[t - 1] = t. Minimum,
// maximum and mean are -1 for a circle with no sample in the image; the
// contrast (max - min) 1000 / (max + min) is 0 where max + min < 1.
DARKROOM_EXPORT int MatrixRadialeMinima(CI2Matrix* image, int centreRow, int centreColumn, int endRow, int endColumn,
                                        int capacity, int* radii, int* values);
DARKROOM_EXPORT int MatrixRadialeMaxima(CI2Matrix* image, int centreRow, int centreColumn, int endRow, int endColumn,
                                        int capacity, int* radii, int* values);
DARKROOM_EXPORT int MatrixRadialeKontraste(CI2Matrix* image, int centreRow, int centreColumn, int endRow,
                                           int endColumn, int capacity, int* radii, int* values);
DARKROOM_EXPORT int MatrixRadialeMittelwerte(CI2Matrix* image, int centreRow, int centreColumn, int endRow,
                                             int endColumn, int capacity, int* radii, int* values);

// The pixel values met on the circle around the centre through the point,
// from the point counter-clockwise at 2 pi / steps (steps at least 1) over 2
// pi / factor (factor at least 1): angles in thousandths of a radian, values
// -1 outside the image.
DARKROOM_EXPORT int Kreisschnitt(CI2Matrix* image, int centreRow, int centreColumn, int pointRow, int pointColumn,
                                 int capacity, int* angles, int* values, int steps, double factor);
