// Copies, rectangles, borders and Bayer phases of 16-bit images.
//
// Results: 0 success, -1 refused (sizes do not fit, a region or point lies
// outside, source and target overlap, a phase outside 0 ... 3); nothing is
// written on a refusal. Bayer phase p is the pixel at row p / 2 and column
// p % 2 of every 2 x 2 cell.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Whole images. With one shared buffer nothing is done (0).
DARKROOM_EXPORT int SchnelleBildCopy(CI2Matrix* source, CI2Matrix* target);
DARKROOM_EXPORT int SchnelleBildCopy(CI1Matrix* source, CI1Matrix* target);
// Each plane; a plane shared by source and target is skipped.
DARKROOM_EXPORT int SchnelleBildCopy(C3I2Matrizen* source, C3I2Matrizen* target);
// Transposition: target(c, r) = source(r, c).
DARKROOM_EXPORT int BildSpiegelung(CI2Matrix* source, CI2Matrix* target);
// target = |a - b|, all three of a's size.
DARKROOM_EXPORT int BildDifferenzBetrag(CI2Matrix* a, CI2Matrix* b, CI2Matrix* target);
// b = |a - b|.
DARKROOM_EXPORT int BildDifferenzBetrag(CI2Matrix* a, CI2Matrix* b);

// Cut-out: the target-sized rectangle of the source that starts at the
// region's first row and column (its last row and column are not used); -1
// when that rectangle leaves the source.
DARKROOM_EXPORT int BVA_CopyMatrix(CBereich* region, CI2Matrix* source, CI2Matrix* target);
// The region of the source into the target with its top-left pixel at point.
DARKROOM_EXPORT int BVA_CopyMatrix(CBereich* region, CI2Matrix* source, CPunkt* point, CI2Matrix* target);
DARKROOM_EXPORT int BVA_CopyMatrix(CBereich* region, C3I2Matrizen* source, CPunkt* point, C3I2Matrizen* target);
// As BVA_CopyMatrix, writing only source pixels above the threshold.
DARKROOM_EXPORT int BVA_CopyMatrix2(CBereich* region, CI2Matrix* source, CPunkt* point, CI2Matrix* target,
                                    int threshold);
// Three planes: all three samples are written where each is at least its
// threshold; a negative second or third threshold takes the first.
DARKROOM_EXPORT int BVA_CopyMatrix2(CBereich* region, C3I2Matrizen* source, CPunkt* point, C3I2Matrizen* target,
                                    int threshold1, int threshold2, int threshold3);
// target = (target XOR source) AND 0x3FFF over the rectangle; the int is not used.
DARKROOM_EXPORT int BVA_XORMatrix(CBereich* region, CI2Matrix* source, CPunkt* point, CI2Matrix* target, int unused);

// Fills the pixels outside the region by mirroring at its edges, the edge row
// or column repeated once; -1 unless the region contains the image centre.
DARKROOM_EXPORT int BVA_RandSpiegelung(CBereich* region, CI2Matrix* image);
// The same on the sides whose bits are set: 8 top, 16 bottom, 2 left, 4 right.
DARKROOM_EXPORT int BVA_RandSpiegelung(CBereich* region, CI2Matrix* image, int sides);
// Every pixel outside the region of the three planes becomes fill * 257
// (fill limited to 0 ... 255); -1 when the region leaves the first plane or
// the planes differ in size.
DARKROOM_EXPORT int SetMatrixRand(CBereich* region, int fill, CI2Matrix* plane1, CI2Matrix* plane2,
                                  CI2Matrix* plane3);

// plane(i, j) = mosaic(2i + phase / 2, 2j + phase % 2) for i < R / 2,
// j < C / 2; -1 when the plane is smaller than that.
DARKROOM_EXPORT int ExtractFarbeAusBayermatrix(int phase, CI2Matrix* mosaic, CI2Matrix* plane);
// Writes back exactly the cells that ExtractFarbeAusBayermatrix takes, so the
// plane must hold R / 2 x C / 2 pixels (-1 otherwise).
DARKROOM_EXPORT int CopyFarbeInBayermatrix(int phase, CI2Matrix* plane, CI2Matrix* mosaic);
// Scatters the mosaic into three full-size planes, zero where a colour was
// not sampled. Returns 1, or -1 when the four images differ from the red
// plane's size or share buffers.
DARKROOM_EXPORT int CopyBayermatrixToRGB(int redOffset, CI2Matrix* mosaic, CI2Matrix* red, CI2Matrix* green,
                                         CI2Matrix* blue);
