// Histograms of image windows for the colour-chart search. A histogram has a
// minimum, a maximum and a bin width w: B = (max - min) / w + 2 bins take part
// in the statistics (bin 0 below min, bin k the values min + (k - 1) w ...
// min + k w - 1) and bin B collects the values above max. Arrays hold at
// least B + 1 entries; binValues[k] = min + w (k - 1).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Counts a window of a Bayer mosaic by colour: rows rowStart ... rowEnd - 1,
// columns colStart ... colEnd - 1, red on the row and column parity that
// bits 1 and 0 of phase give. B, or 0 with nothing written for an empty
// image, a window not wholly inside it, too short arrays or a width below 1.
DARKROOM_EXPORT int Bild2ByteBayerHistogramm2(CI2Matrix* image, int rowStart, int rowEnd, int colStart, int colEnd,
                                              int binCount, int* binValues, int* histR, int* histG, int* histB,
                                              int min, int max, int w, int phase);
// The same for every pixel of the window of one plane.
DARKROOM_EXPORT int Bild2ByteHistogramm2(CI2Matrix* plane, int rowStart, int rowEnd, int colStart, int colEnd,
                                         int binCount, int* binValues, int* hist, int min, int max, int w);
// Mean and population deviation over bins 0 ... n - 1 (both 0 without
// counts). 1.
DARKROOM_EXPORT int HistogrammAuswertung2(int n, int* binValues, int* hist, double& mean, double& deviation);
// The narrowest window of bins [lo, hi] that holds the fraction of the counts
// between the lowest occupied bin among the first 30 and the highest occupied
// among the last 30 (both left out); the leftmost of equally narrow windows.
// 1.
DARKROOM_EXPORT int HistogrammBereich2(int n, int* hist, double fraction, int& lo, int& hi);
// out[k] = a[k] + b[k] + c[k] (+ d[k]) for k < n. 1.
DARKROOM_EXPORT int HistogrammAdd2(int n, int* a, int* b, int* c, int* out);
DARKROOM_EXPORT int HistogrammAdd2(int n, int* a, int* b, int* c, int* d, int* out);
