// Dark-signal and sensitivity (shading) correction of 16-bit sensor images,
// the white-shading factor image from an exposure of a uniform white field,
// and histogram percentiles of a plane or of each position of a 2 x 2 Bayer
// cell (0 even row even column, 1 even row odd column, 2 odd row even
// column, 3 odd row odd column).
//
// Shading factors are fixed-point numbers with `shift` fraction bits (with 14,
// 16384 stands for 1.0). The shading functions walk rows x columns pixels of
// plain buffers and overwrite img; intermediate values are 64-bit, >> rounds
// toward minus infinity, results are clamped to 0 ... max. They return 0, or
// -1 for a missing buffer, a negative count or a shift outside 0 ... 31.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// img = clamp(off + img - black, 0, max).
DARKROOM_EXPORT int BlackShading00(int columns, int rows, unsigned short* img, unsigned short* black, int off,
                                   int max);
// img = clamp(off + ((white (img - off)) >> shift), 0, max).
DARKROOM_EXPORT int WhiteShading00(int columns, int rows, unsigned short* img, unsigned short* white, int shift,
                                   int off, int max);
// img = clamp(off + (((img - black) white) >> shift), 0, max).
DARKROOM_EXPORT int BlackWhiteShading00(int columns, int rows, unsigned short* img, unsigned short* black,
                                        unsigned short* white, int shift, int off, int max);

// The largest grey value g in 0 ... max at or below which at most
// trunc(N percent / 100) of the N pixels lie (pixels above max count as
// max); 0 when there is none, max at 100 per cent. 0; -1 for a missing plane
// or max < 0 (value untouched).
DARKROOM_EXPORT int GetHistogrammProzentwert0(CI2Matrix* P, int max, double percent, int& value);
// The same for each cell position over the whole 2 x 2 cells of the plane (a
// last odd row or column is left out), the count taken over the cells.
// values[0 ... 3]. 0; -1 as above.
DARKROOM_EXPORT int GetBayerHistogrammProzentwerte0(CI2Matrix* P, int max, double percent, int* values);
// As GetBayerHistogrammProzentwerte0, returning the number of visited pixels
// above max (-1 as above).
DARKROOM_EXPORT int GetBayerHistogrammProzentwerte00(CI2Matrix* P, int max, double percent, int* values);

// Writes the white-shading factors of the white-field exposure src into dst:
// with P the percentile of each cell position shifted left by `shift`, a
// pixel v becomes min(P / max(v - black, 1), 65535), truncated. Returns
// 2 n + flag on success, n the pixels above max and flag 1 when a factor was
// clipped at 65535. Refusals, with dst untouched: -2 an odd width or height,
// -3 src and dst of different sizes (also when a side is odd), -1 a missing
// image, max < 0 or a shift outside 0 ... 31.
DARKROOM_EXPORT int CreateWhiteBayerShading00(CI2Matrix* src, CI2Matrix* dst, int shift, int black, int max,
                                              double percent);
