// Bayer colour planes, companding, white balance and checkerboard filters on
// 16-bit mosaics and planes.
//
// Red offset (phase) 0 ... 3: the red pixel of every 2 x 2 cell at row
// offset / 2 and column offset % 2 (0: R G / G B, 1: G R / B G, 2: G B / R G,
// 3: B G / G R); blue diagonally opposite, the other two green.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Square-root companding of grey values 0 ... maxGrey into 0 ... 2^bits - 1
// (bits 1 ... 16), its inverse (bits 1 ... 31) and the round trip; pixels
// above maxGrey take the table's last entry. 0, or -1 and nothing written for
// a maximum below 0 or bits out of range.
DARKROOM_EXPORT int Wurzelung00(CI2Matrix* image, int maxGrey, int bits);
DARKROOM_EXPORT int EntWurzelung00(CI2Matrix* image, int maxGrey, int bits);
DARKROOM_EXPORT int WurzelReduktion00(CI2Matrix* image, int maxGrey, int bits);

// White balance of a mosaic in place: pixel v becomes black + k (v - black)
// with k = (largest colour value) / (its colour's value), clamped to
// 0 ... maxGrey. 00 in single precision, 01 with 10-bit fixed-point factors.
// -1 and nothing written when a colour value is <= 0 (or not finite) or
// maxGrey is outside 0 ... 65535.
DARKROOM_EXPORT int WeissAbgleich00(CI2Matrix* mosaic, int maxGrey, double* colours, int redOffset, int black);
DARKROOM_EXPORT int WeissAbgleich01(CI2Matrix* mosaic, int maxGrey, double* colours, int redOffset, int black);
// The same on three planes of one size.
DARKROOM_EXPORT int WeissAbgleich00(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int maxGrey, double* colours,
                                    int black);

// Checkerboard smoothing: with a = phase % 2, (y, x) is a board position when
// y + x + a is even. Board positions are smoothed with their diagonal
// neighbours, gaps filled from their four direct neighbours. 0, or 1 without
// writing when the sizes differ, the images share pixels or the image has
// fewer than 2 columns. 01 is the same operation.
DARKROOM_EXPORT int SchachbrettFilter00(CI2Matrix* source, CI2Matrix* destination, int phase);
DARKROOM_EXPORT int SchachbrettFilter01(CI2Matrix* source, CI2Matrix* destination, int phase);
// In place: the sites diagonally opposite the offset's sites take the mean of
// their diagonal neighbours. 0, or -1 for an offset outside 0 ... 3.
DARKROOM_EXPORT int SchachbrettFilter02(CI2Matrix* mosaic, int redOffset);
// D = |A - B| where y + x + phase % 2 is even, else offset + A - B kept to 16
// bits. 0, or 1 when B or D differs from A in size.
DARKROOM_EXPORT int SchachbrettDifferenz00(CI2Matrix* a, CI2Matrix* b, CI2Matrix* d, int phase, int offset);
// 3 x 3 sharpening 2c - ((l + r + u + d + 4c) >> 3), clamped to 0 ... maxGrey;
// the border rows and columns are copies. 0, or 1 when the sizes differ or
// the images share pixels.
DARKROOM_EXPORT int GaussSchaerfung00(CI2Matrix* source, CI2Matrix* destination, int maxGrey);

// Half-size R, G, B planes: one sample per 2 x 2 cell (the green pixel in the
// red row), red and blue from its neighbours, guided by a full-size green
// image where one is given. -1 on a size error: a green image of another
// size, an output smaller than the sampled rows and columns, a mosaic under
// 2 x 2, an offset outside 0 ... 3 or (8-bit forms) a shift outside 0 ... 31.
DARKROOM_EXPORT int ExtractRGBAusBayermatrix(int redOffset, CI2Matrix* mosaic, CI2Matrix* green, C3I2Matrizen* planes);
DARKROOM_EXPORT int ExtractRGBAusBayermatrix3(int redOffset, CI2Matrix* mosaic, CI2Matrix* green, C3I2Matrizen* planes);
DARKROOM_EXPORT int ExtractRGBAusBayermatrix(int redOffset, CI2Matrix* mosaic, C3I2Matrizen* planes);
DARKROOM_EXPORT int ExtractRGBAusBayermatrix(int redOffset, CI2Matrix* mosaic, CI2Matrix* green, C3I1Matrix* rgb,
                                             int shift);
DARKROOM_EXPORT int ExtractRGBAusBayermatrix(int redOffset, CI2Matrix* mosaic, C3I1Matrix* rgb, int shift);
// Quarter-size R, G, B planes from 4 x 4 blocks, as many as the planes hold.
// 0, or -1 for an offset outside 0 ... 3 or unusable images.
DARKROOM_EXPORT int ExtractRGBAusBayermatrix2(int redOffset, CI2Matrix* mosaic, C3I2Matrizen* planes);
