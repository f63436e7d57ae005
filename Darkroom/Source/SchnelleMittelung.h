// Fast neighbourhood filters of 16-bit planes: binomial (Gauss) and box
// smoothing, erosion and dilation, a blend of two images, gradient
// magnitudes and the row correlation of a matrix. The BM forms treat the
// plane as a Bayer mosaic: even and odd positions of every row and column are
// filtered as separate sequences, so colours never mix.
//
// Input and output have the same size and may be the same plane (a partial
// overlap is refused with -1). Codes are checked in this order: -1 sizes
// (or a missing image), -2 radius or distance out of range, -3 too few
// columns, -4 too few rows; nothing is written on a refusal. A temporary
// image or buffer that cannot be had is reported by throwing the int 2.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"

// Binomial smoothing of radius r (1 ... 1000) along the rows, then along the
// columns: output m of a sequence of n is the (2s + 1)-tap binomial mean
// centred on m with s = min(r, m, n - 1 - m), formed by 2s truncating pair
// averages. Needs at least 2r columns (-3) and rows (-4).
DARKROOM_EXPORT int SchnelleGaussMittelung(int r, CI2Matrix* in, CI2Matrix* out);
// Three planes; always 0.
DARKROOM_EXPORT int SchnelleGaussMittelung(int r, CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1,
                                           CI2Matrix* out2, CI2Matrix* out3);
// Per colour phase; each phase needs 2r samples (-3 for columns, -4 for rows).
DARKROOM_EXPORT int SchnelleGaussMittelungBM(int r, CI2Matrix* in, CI2Matrix* out);
// Along the columns only.
DARKROOM_EXPORT int SchnelleGaussMittelungBMSpalte(int r, CI2Matrix* in, CI2Matrix* out);

// Box mean of (2r + 1) x (2r + 1) from running sums, one truncating division
// per pass; the first and last r samples of every sequence keep the pass's
// input, so the r x r corners are copies. -2 r < 1; -3 fewer than 2r + 1
// columns; -4 fewer than 2r + 1 rows.
DARKROOM_EXPORT int SchnelleKastenMittelung(int r, CI2Matrix* in, CI2Matrix* out);
DARKROOM_EXPORT int SchnelleKastenMittelung(int r, CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1,
                                            CI2Matrix* out2, CI2Matrix* out3);
// Box mean over 2r + 1 samples of one colour, each sequence mirrored about
// its first and last sample; each phase needs 2r + 1 samples (-3, -4).
DARKROOM_EXPORT int SchnelleKastenMittelungBM(int r, CI2Matrix* in, CI2Matrix* out);
// Along the columns only; -4 when rows / 4 - 4 < r.
DARKROOM_EXPORT int SchnelleKastenMittelungBMSpalte(int r, CI2Matrix* in, CI2Matrix* out);

// Window sums of (2r + 1) x (2r + 1): the row pass keeps its sums in 16 bits
// (the first and last r columns copied), the column pass adds 2r + 1 of them;
// the first and last r rows become 0. Erosion writes value where the sum is
// above threshold, dilation where it is at least threshold, 0 elsewhere.
// Codes as SchnelleKastenMittelung.
DARKROOM_EXPORT int SchnelleErosion(int r, int threshold, int value, CI2Matrix* in, CI2Matrix* out);
DARKROOM_EXPORT int SchnelleDilatation(int r, int threshold, int value, CI2Matrix* in, CI2Matrix* out);
DARKROOM_EXPORT int SchnelleErosion(int r, int threshold, int value, CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3,
                                    CI2Matrix* out1, CI2Matrix* out2, CI2Matrix* out3);
DARKROOM_EXPORT int SchnelleDilatation(int r, int threshold, int value, CI2Matrix* in1, CI2Matrix* in2,
                                       CI2Matrix* in3, CI2Matrix* out1, CI2Matrix* out2, CI2Matrix* out3);

// inout = (weightIn in + weightOut inout) / (weightIn + weightOut). 0; 1
// weightIn < 1; 2 weightOut < 1; 3 sizes differ (or an image is missing).
DARKROOM_EXPORT int BildTiefpass(int weightIn, int weightOut, CI2Matrix* in, CI2Matrix* inout);

// Mean absolute difference g of every pixel to its neighbours at distance d
// along the axes that lie inside the image. -2 d < 1; -3 d >= columns or
// fewer than 2d columns; -4 the same for rows.
DARKROOM_EXPORT int ParallelerGradientenBetrag(int d, CI2Matrix* in, CI2Matrix* out);
// ((g * 100) mod 65536) / (p + 1).
DARKROOM_EXPORT int ParallelerGradientenBetragRelativ(int d, CI2Matrix* in, CI2Matrix* out);
// g where p > 99, else (g * 100) / (p + 1) kept to 16 bits.
DARKROOM_EXPORT int ParallelerGradientenBetragRelativ1(int d, CI2Matrix* in, CI2Matrix* out);

// Marks the rows of image that are darker than level (mean grey value; the
// last row is never marked dark) with -1, and the rows whose scaled
// difference to an earlier unmarked row i has a root mean square below level
// with i + 1. marks gets one entry per row. Returns the number of rows left
// unmarked, -1 for a missing image or vector.
DARKROOM_EXPORT int MatrixZeilenKorrelation(CI2Matrix* image, double level, IVektor* marks);
