// Contrast filters that find blinking pixels on a Bayer image: a pixel that
// differs strongly, and in the same direction, from all eight of its
// same-colour neighbours (two rows and/or two columns away) gets a nonzero
// contrast value; every other pixel of the contrast image is 0.
#pragma once

#include "DarkroomExport.h"

class CBlemishPixel2;
class CI2Matrix;

// Contrast against a neighbour N with offset K: 1024 |P - N| / (K + min(P, N)).
// A centre is detected when every neighbour's contrast exceeds `threshold`
// and lies on the side of the left neighbour; it gets the smallest of the
// eight contrasts, at most 65535. Centres are rows 2..rows-3, columns
// 4..columns-3. Returns 1, or -1 with nothing written when the threshold or
// offset is below 1, or the contrast image is not a separate plane of the
// image's size.
DARKROOM_EXPORT int BlinkerFilter3BM(int threshold, int offset, CI2Matrix* image, CI2Matrix* contrast);

// The tolerant form: a neighbour fails when its contrast is below the
// threshold or it lies on the other side than the left neighbour; a centre
// is dropped once failureLimit neighbours have failed (a limit of 0 or less
// detects nothing). A detected centre gets the smallest of all eight
// contrasts plus 1, at most 65535. Results as for BlinkerFilter3BM.
DARKROOM_EXPORT int BlinkerFilter4BM(int threshold, int offset, int failureLimit, CI2Matrix* image,
                                     CI2Matrix* contrast);

// Four-shot step filter on an assembled colour plane: for every pair of rows
// r, r + 1 the column sums V(k) and their steps D(k) = V(k) - V(k-1) are
// formed; where a jump, a nearly flat middle step and an opposite jump
// follow each other (a two-column block brighter or darker than its row
// neighbours), `weight` is added at (r, k - 2) of the mark image, which is
// not cleared. The threshold is ((V(k) + V(k-1)) >> shift) + stepFactor
// |middle|; only the low 5 bits of the shift count. Returns 0, or -1 when
// the mark image is not a separate plane of the image's size.
DARKROOM_EXPORT int BlinkerFilter4Shot(int weight, int stepFactor, int shift, CI2Matrix* image, CI2Matrix* marks);

// result = image - black (0 where black is larger); then every pixel whose
// unsubtracted value reaches the threshold is repaired in the result by the
// point corrector, in row-major order. Returns 0, or -1 when black or result
// is not a plane of the image's size or the result shares pixels with an
// input (the unsubtracted values must stay readable).
DARKROOM_EXPORT int SchwarzabzugMitBlinkerkorrektur(int threshold, CI2Matrix* image, CI2Matrix* black,
                                                    CI2Matrix* result);

// The list's points become one point (row + rowOffset, column +
// columnOffset) for every pixel of the mark image above the threshold, row
// by row; its other kinds and its sensor size stay. Returns 0 (-1 for a
// missing list or image).
DARKROOM_EXPORT int ExtractBlinkerPixel(int threshold, CI2Matrix* marks, CBlemishPixel2* list, int columnOffset,
                                        int rowOffset);
