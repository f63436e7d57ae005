// Outlines drawn into a 16-bit plane by an exclusive-or with a mask, p =
// (p XOR mask) AND 16383, so that drawing a figure twice restores every pixel
// of at most 16383; and grey values measured along a circle.
//
// A circle around (row cr, column cc) through (pr, pc) has the radius rho =
// sqrt(dr^2 + dc^2) and N = trunc(1 + 2 pi rho) samples starting at the angle
// of (pr, pc); sample k lies at column trunc(cc + rho cos t + 0.5) and row
// trunc(cr - rho sin t + 0.5), t = 2 pi k / N + start. Samples outside the
// plane are skipped; a pixel met twice counts twice.
//
// Results: 0, or -1 with nothing written or set for a missing plane.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// The outline of rows r0 ... r1, columns c0 ... c1, the corners first moved
// into the plane; -1 also for a plane of fewer than two rows or columns.
DARKROOM_EXPORT int XORRechteck0(CI2Matrix* plane, int r0, int r1, int c0, int c1, int mask);
// The circle; the arc of its first trunc(1 + arc rho) samples, counter-clockwise.
DARKROOM_EXPORT int XORKreis0(CI2Matrix* plane, int cr, int cc, int pr, int pc, int mask);
DARKROOM_EXPORT int XORKreis1(CI2Matrix* plane, int cr, int cc, int pr, int pc, int mask, double arc);
// The line from (r0, c0) toward (r1, c1), one pixel per step of the longer
// axis, the end point excluded; nothing for equal points.
DARKROOM_EXPORT int XORGerade0(CI2Matrix* plane, int r0, int c0, int r1, int c1, int mask);
// Smallest and largest grey value on the circle; both -1 when no sample lies
// in the plane.
DARKROOM_EXPORT int KreisExtrema0(CI2Matrix* plane, int cr, int cc, int pr, int pc, int& min, int& max);
// trunc(mean x fm) of the samples (-1 without samples) and trunc(sample
// standard deviation x fs) (-1 with fewer than two).
DARKROOM_EXPORT int KreisStatistik0(CI2Matrix* plane, int cr, int cc, int pr, int pc, int& mean, int& sd, double fm,
                                    double fs);
