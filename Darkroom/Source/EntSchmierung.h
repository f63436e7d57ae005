// De-smear of a raw frame in place: while the rows are read out, every pixel
// gathers a share of the signal of the pixels above it in its column; the
// share is the line read-out time T_l over the exposure time T_e (for binned
// readouts the line summation time T_s and the binning factor n enter too).
// The correction runs column by column from the first row down.
//
// Times in microseconds; M is the max grey. Results: 0; -1 with the plane
// unchanged for a missing plane, a time that is not finite, or parameters
// that make a divisor of the form zero (T_e = 0 in the running-sum and
// recursive forms, T_e = T_l in KodakEntSchmierung000, h = T_e + (n - 1)
// T_s / 2 = 0 in BinningEntSchmierung000, T_l + (n - 1) T_s = 0 or R + m = 0
// in the binned column-mean forms). T_l = 0 means no smear.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Every row loses T_l / T_e times the sum of the corrected rows above it
// (double precision).
DARKROOM_EXPORT int EntSchmierung000(CI2Matrix* plane, double te, double tl, int max);
// The same result from the previous row alone (double precision).
DARKROOM_EXPORT int EntSchmierung001(CI2Matrix* plane, double te, double tl, int max);
// The running sum in single precision.
DARKROOM_EXPORT int EntSchmierung002(CI2Matrix* plane, double te, double tl, int max);
// The recursive form in single precision.
DARKROOM_EXPORT int EntSchmierung003(CI2Matrix* plane, double te, double tl, int max);
// The recursive form in fixed point (10 fraction bits in the coefficient, 4
// in the carried value), the result floored.
DARKROOM_EXPORT int EntSchmierung004(CI2Matrix* plane, double te, double tl, int max);
// The single-precision recursive form; a saturated pixel (at or above M) is
// extrapolated from the corrected pixels two and four rows above.
DARKROOM_EXPORT int EntSchmierung005(CI2Matrix* plane, double te, double tl, int max);
// Column-mean form: every pixel scaled by T_e / (T_e - T_l) less a share of
// its column's sum.
DARKROOM_EXPORT int KodakEntSchmierung000(CI2Matrix* plane, double te, double tl, int max);
// Running sum with binning: the signal scaled to the exposure and the smear
// of n summed lines removed.
DARKROOM_EXPORT int BinningEntSchmierung000(CI2Matrix* plane, double te, double tl, double ts, int n, int max);
// Column-mean form for binned frames (the Kodak binned form is the same).
DARKROOM_EXPORT int BinningEntSchmierung001(CI2Matrix* plane, double te, double tl, double ts, int n, int max);
DARKROOM_EXPORT int KodakBinningEntSchmierung000(CI2Matrix* plane, double te, double tl, double ts, int n, int max);
