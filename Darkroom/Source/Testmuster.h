// Synthetic test patterns in 16-bit planes: noise, sine gratings, rings, a
// Gaussian spot, a Siemens star, a colour wheel and checkerboards.
//
// Geometric patterns use a y axis pointing up: pixel (i, j) seen from the
// centre (cx, cy) has x = j - cx, y = -(i - cy), angle atan2(y, x) and
// distance sqrt(x^2 + y^2). Values are computed in double precision and
// stored truncated toward zero, kept to their low 16 bits, unless a limit is
// named. Results: 0 (the noise: the last number drawn), -1 with nothing
// written for a missing or broken plane and the arguments named below.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Uniform noise of the given mean and standard deviation (each at least 1),
// negative values raised to 0. Each call draws from its own generator seeded
// with the seed, so a seed always gives the same plane; numbers are uniform
// over 0 ... 2147483647. Returns the last number drawn (the seed for an empty
// plane).
DARKROOM_EXPORT int BildRauschen(int seed, int mean, int sigma, CI2Matrix* plane);
// Approximately Gaussian noise: the sum of twelve uniform numbers per pixel.
DARKROOM_EXPORT int BildRauschenGauss(int seed, int mean, int sigma, CI2Matrix* plane);
// (hi + lo) / 2 + (hi - lo) / 2 sin(j wx + i wy) with nx periods across the
// width and ny down the height (a count of 0: constant along that axis).
DARKROOM_EXPORT int BildSinus(int nx, int ny, int lo, int hi, CI2Matrix* plane);
// Cosine rings around (C / 2, R / 2) with n periods across the width, hi at
// the centre; 1 without drawing for a negative n.
DARKROOM_EXPORT int BildRadiusSinus(int n, int lo, int hi, CI2Matrix* plane);
// amp exp(-d^2 / (2 sigma^2)) around column x0, row y0; -1 for sigma 0.
DARKROOM_EXPORT int BildGauss(int x0, int y0, int sigma, int amp, CI2Matrix* plane);
DARKROOM_EXPORT int BildGauss2(double x0, double y0, double sigma, double amp, CI2Matrix* plane);
// Siemens star of spokes periods between lo and hi around (cx, cy) (negative:
// the image centre), a quadrant disk inside rInner (0: the radius where one
// period is one pixel; below -1: where it is -rInner pixels); pixels at or
// beyond rOuter (0: the farthest corner; negative: the nearest border) are
// not written.
DARKROOM_EXPORT int BildSiemenssternWueller(CI2Matrix* plane, double rInner, double rOuter, double lo, double hi,
                                            int spokes, double phase, int cx, int cy);
// Colour wheel of the three planes around (cx, cy) (negative: the centre),
// values 0 ... max; -1 also for a negative max.
DARKROOM_EXPORT int BildFarbkreis(C3I2Matrizen* planes, int max, int cx, int cy);
// Checkerboard of w x h cells, va in the top-left cell; -1 for w or h below 1.
DARKROOM_EXPORT int BildSchachbrett(int w, int h, int va, int vb, CI2Matrix* plane);
// The checkerboard with cell (bx, by) (negative taken as 0) filled with mark;
// a cell beyond the image leaves the plain board.
DARKROOM_EXPORT int BildSchachbrettCode(int w, int h, int bx, int by, int va, int vb, int mark, CI2Matrix* plane);
// As BildSchachbrettCode, the rows of every fifth band of cells starting with
// (va + mark) / 2 instead of va.
DARKROOM_EXPORT int BildSchachbrettCode2(int w, int h, int bx, int by, int va, int vb, int mark, CI2Matrix* plane);
