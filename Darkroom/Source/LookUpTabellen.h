// Look-up tables: a table for the maximum grey value n is a caller's array
// of n + 1 unsigned 16-bit entries, entry v the output for input v.
// Builders, combinations, the application of a table to planes, and the
// gamma and sRGB curves as tables, on three planes and on three values.
//
// Computed entries are truncated toward zero (a "rounded" entry has 0.5 added
// first) and kept to their low 16 bits; a double outside the int range is
// limited to it first and NaN gives 0.
//
// Results: the builders, combinations and appliers return 0, or -1 with
// nothing written for a missing table, a negative maximum or a divisor of 0.
// The gamma and sRGB tables return 0 done, 1 for n < 0, 2 for n > 65535
// (nothing written), -1 for a missing table; the plane and value forms return
// 1 done (and 1 for n < 0), 2 for n > 65535, -1 for missing or mismatched
// planes.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Every pixel p becomes table[min(p, n)].
DARKROOM_EXPORT int LookUpTransformation(int rows, int columns, unsigned short* plane, int n, unsigned short* table);
DARKROOM_EXPORT int LookUpTransformation(int rows, int columns, unsigned short* plane1, unsigned short* plane2,
                                         unsigned short* plane3, int n, unsigned short* table);

// entry i = i.
DARKROOM_EXPORT int CreateLineareLut(int n, unsigned short* table);
// 0 below lo, (i - lo) n / (hi - lo) from lo to hi, n from hi (integers).
DARKROOM_EXPORT int CreateLineareGestauchteLut(int n, int lo, int hi, unsigned short* table);
// Two ramps: 0 ... m over lo1 ... hi1, m ... n over lo2 ... hi2, entries 0 ... n.
DARKROOM_EXPORT int CreateDoppeltLineareGestauchteLut(int m, int lo1, int hi1, int n, int lo2, int hi2,
                                                      unsigned short* table);
// n (i / n)^p, truncated (n = 0: the single entry 0).
DARKROOM_EXPORT int CreatePowLut(int n, unsigned short* table, double p);
// exp(i ln(n) / n), rounded; n >= 1.
DARKROOM_EXPORT int CreateExpLut(int n, unsigned short* table);
// (n / ln(n)) ln(i), rounded, entry 0 is 0; n >= 2.
DARKROOM_EXPORT int CreateLnLut(int n, unsigned short* table);
// amplitude exp(-i^2 / (2 sigma^2)), rounded; sigma != 0.
DARKROOM_EXPORT int CreateGaussLut(int n, unsigned short* table, double amplitude, double sigma);
// Two curve segments meeting at the knee: entries 0 ... knee - 1 run from 0 to
// knee with slopes s0 and s1, entries knee ... n from knee to n with slopes s1
// and s2. CreateBezierLut draws them with CreateKubischeBezierKurve000,
// CreateBezierLut2 with CreateKubischeBezierKurve001, CreateBezierPolygonLut
// with their tangent polygons. 0; -1 and nothing written for no table, n < 0
// or a knee outside 0 ... n.
DARKROOM_EXPORT int CreateBezierLut(int n, int knee, float s0, float s1, float s2, unsigned short* table);
DARKROOM_EXPORT int CreateBezierLut2(int n, int knee, float s0, float s1, float s2, unsigned short* table);
DARKROOM_EXPORT int CreateBezierPolygonLut(int n, int knee, float s0, float s1, float s2, unsigned short* table);
// (level / knee) i up to the knee, level + (n - level) ((i - knee) / (n -
// knee))^p above it, rounded. 0, 1 (n < 0), 2 (n > 65535), -1 (no table, knee < 1).
DARKROOM_EXPORT int CreateErweiterteGammaLut(int n, double p, int level, int knee, unsigned short* table);

// table[i] += t (other[i] - table[i]) in single precision, t limited to
// -1 ... 1 (NaN taken as 0), truncated.
DARKROOM_EXPORT int CombineTwoLuts(int n, unsigned short* table, unsigned short* other, float t);
// The same toward limit, then bounded by limit on the far side of the
// diagonal: where limit[i] < i raised to limit[i], elsewhere lowered to it.
DARKROOM_EXPORT int CombineTwoLutsMitGrenzen(int n, unsigned short* table, unsigned short* limit, float t);
// target (n + 1 entries) samples source (m + 1 entries) linearly, both
// scaled from maximum m to maximum n, rounded; m, n >= 1.
DARKROOM_EXPORT int RescaleLut(int m, unsigned short* source, int n, unsigned short* target);
// out (zeroed first) [i] = c[a[b[i]]], every index limited to n.
DARKROOM_EXPORT int CreateVertauschungsLut(int n, unsigned short* a, unsigned short* b, unsigned short* c,
                                           unsigned short* out);
// out (zeroed first) [i] = the smallest j < n with table[j] >= reference[i],
// or n when there is none.
DARKROOM_EXPORT int CreateInverseLutMitReferenz(int n, unsigned short* table, unsigned short* reference,
                                                unsigned short* out);

// Gamma n x^(1/g) and its inverse n x^g (g = gamma when above 0, else 1),
// sRGB encoding and decoding, x = i / n, rounded. The inverse gamma table
// must have 65536 entries: all are set to 0 before entries 0 ... n are built.
DARKROOM_EXPORT int CreateGammaLut(int n, unsigned short* table, double gamma);
DARKROOM_EXPORT int CreateInverseGammaLut(int n, unsigned short* table, double gamma);
DARKROOM_EXPORT int CreatesRGBGammaLut(int n, unsigned short* table);
DARKROOM_EXPORT int _CreateLut_sRGB(int n, unsigned short* table);
DARKROOM_EXPORT int CreateInversesRGBGammaLut(int n, unsigned short* table);

// The curves applied to three planes of one size through a table. The gamma
// and forward sRGB forms use a 65536-entry table that is 0 beyond n; the
// inverse sRGB forms a table of n + 1 entries, a pixel above n reading entry
// n. The forms without 2 look pixel 0 up as 1.
DARKROOM_EXPORT int _GammaKorrektur(double gamma, int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
DARKROOM_EXPORT int _GammaKorrekturInvers(double gamma, int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
DARKROOM_EXPORT int _GammaKorrektur_sRGB(int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
DARKROOM_EXPORT int _GammaKorrektur_sRGB2(int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
DARKROOM_EXPORT int _GammaKorrekturInvers_sRGB(int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
DARKROOM_EXPORT int _GammaKorrekturInvers_sRGB2(int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);

// The curves on three values: each v > 0 becomes n f(v / n) (0 for n = 0),
// unrounded; values <= 0 stay. 0 done, 1 (n < 0), 2 (n > 65535).
DARKROOM_EXPORT int _GammaKorrektur(double gamma, int n, double& red, double& green, double& blue);
DARKROOM_EXPORT int _GammaKorrekturInvers(double gamma, int n, double& red, double& green, double& blue);
DARKROOM_EXPORT int _GammaKorrektur_sRGB(int n, double& red, double& green, double& blue);
DARKROOM_EXPORT int _GammaKorrekturInvers_sRGB(int n, double& red, double& green, double& blue);
