// Pixel arithmetic of 16-bit planes: two-image sums, differences, products,
// quotients and blends, point operations on one or three planes, fills and
// extrema, unsharp masks, internal differences and curvatures, a row rotation
// and a few operations on plain typed buffers.
//
// Two-image functions read A and write B (B is read first where the formula
// uses it) unless stated otherwise; all images must have the same rows and
// columns. "Wrapped" stores the low 16 bits of the exact result; "clamped"
// limits it to the range given. >> rounds toward minus infinity, / truncates
// toward zero. Every function refuses an image that is missing or has no
// pixel buffer with -1 and writes nothing, also those whose result is
// otherwise always 0 or 1.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// ---- two images ----

// B = min(A + B, max). 0; -1 when max < 2 or the sizes differ.
DARKROOM_EXPORT int BildSumme(int max, CI2Matrix* A, CI2Matrix* B);
// B = A + B, wrapped. 0; -1 sizes.
DARKROOM_EXPORT int BildSumme(CI2Matrix* A, CI2Matrix* B);
// B = (A + B) >> s. 0; -1 when s < 0 or the sizes differ; -2 when s > 31.
DARKROOM_EXPORT int BildSummeShift(int s, CI2Matrix* A, CI2Matrix* B);
// B = A + B + off, wrapped. 0; -1 sizes.
DARKROOM_EXPORT int BildSummeVerschoben(int off, CI2Matrix* A, CI2Matrix* B);
// B = |A - B|. 0; -1 sizes.
DARKROOM_EXPORT int BildDifferenzAbsolut(CI2Matrix* A, CI2Matrix* B);
// B = |((A - B) * 100) / max(B, 1)|, wrapped. 0; -1 sizes.
DARKROOM_EXPORT int BildDifferenzRelativ(CI2Matrix* A, CI2Matrix* B);
// B = max(A - B, 0). 0; -1 sizes.
DARKROOM_EXPORT int BildDifferenzPlusNull(CI2Matrix* A, CI2Matrix* B);
DARKROOM_EXPORT int BildDifferenzPlus(CI2Matrix* A, CI2Matrix* B);
// A = max(A - B, 0); B unchanged. 0; -1 sizes.
DARKROOM_EXPORT int BildDifferenzPlusNull_1(CI2Matrix* A, CI2Matrix* B);
DARKROOM_EXPORT int BildDifferenzAbsolut1(CI2Matrix* A, CI2Matrix* B);
// B = clamp(A - B, 0, max). 0; -1 sizes.
DARKROOM_EXPORT int BildDifferenzPlus2(CI2Matrix* A, CI2Matrix* B, int max);
// B = clamp(A - B + off, 0, 65535). 0; -1 sizes.
DARKROOM_EXPORT int BildDifferenzVerschoben(int off, CI2Matrix* A, CI2Matrix* B);
// B = min(A * B, max) (at most 65535). 0; -1 sizes.
DARKROOM_EXPORT int BildProdukt(int max, CI2Matrix* A, CI2Matrix* B);
// B = A * B, wrapped. 0; -1 sizes.
DARKROOM_EXPORT int BildProdukt(CI2Matrix* A, CI2Matrix* B);
// B = (A * B) >> s, wrapped; a negative s counts as 0. 0; -1 sizes.
DARKROOM_EXPORT int BildProduktShift(int s, CI2Matrix* A, CI2Matrix* B);
// B = (A * B) / n, wrapped. 0; -1 sizes; 1 and nothing written for n = 0.
DARKROOM_EXPORT int BildProduktNormierung(int n, CI2Matrix* A, CI2Matrix* B);
// B = (k * A) / max(B, 1), wrapped. 1; -1 sizes.
DARKROOM_EXPORT int BildQuotient(int k, CI2Matrix* A, CI2Matrix* B);
// O = (k * A) / max(B, 1), wrapped. 1; -1 when A and B differ; -2 when O
// differs from A.
DARKROOM_EXPORT int BildQuotient(int k, CI2Matrix* A, CI2Matrix* B, CI2Matrix* O);
// With n = A - off and d = B - off: B = (k * |n|) / |d| where n and d are
// both positive or both negative, else 0; wrapped. 1; -1 sizes.
DARKROOM_EXPORT int BildQuotient(int k, int off, CI2Matrix* A, CI2Matrix* B);
// Where B = 0, B = A. 0; -1 sizes.
DARKROOM_EXPORT int BildReplace(CI2Matrix* A, CI2Matrix* B);
// O = (G * A + (W - G) * B) / W, wrapped: G holds each pixel's weight of A.
// 1, also when the sizes differ or W = 0 (then nothing is written).
DARKROOM_EXPORT int BildSummeGewichtet(int W, CI2Matrix* A, CI2Matrix* B, CI2Matrix* G, CI2Matrix* O);
// The same into B.
DARKROOM_EXPORT int BildSummeGewichtet(int W, CI2Matrix* A, CI2Matrix* B, CI2Matrix* G);
// The same into B with A as its own weight.
DARKROOM_EXPORT int BildSummeGewichtet(int W, CI2Matrix* A, CI2Matrix* B);
// B = (a * A + b * B) / (a + b), wrapped. 0; -1 sizes; 1 and nothing written
// when a + b = 0.
DARKROOM_EXPORT int BildSummeGewichtetPur(int a, int b, CI2Matrix* A, CI2Matrix* B);

// ---- one plane in place ----

// For 1 <= n <= 31: P = P << n, wrapped; other n change nothing. 1.
DARKROOM_EXPORT int GrauwertShiftPlus(int n, CI2Matrix* P);
// For 1 <= n <= 31: P = min(P << n, max). 1.
DARKROOM_EXPORT int GrauwertShiftPlus(int n, int max, CI2Matrix* P);
// For 1 <= n <= 31: P = P >> n. 1.
DARKROOM_EXPORT int GrauwertShiftMinus(int n, CI2Matrix* P);
// P = max(P + a, 0), wrapped. 1.
DARKROOM_EXPORT int GrauwertPlus(int a, CI2Matrix* P);
// P = clamp(P + a, 0, max). 1.
DARKROOM_EXPORT int GrauwertPlus(int a, int max, CI2Matrix* P);
// P = max(trunc(P * f), 0), wrapped; the product in single precision. 1.
DARKROOM_EXPORT int GrauwertMal(float f, CI2Matrix* P);
// A max below 1 is replaced by the largest pixel; P = max(max - P, 0). 1.
DARKROOM_EXPORT int GrauwertKomplement(int max, CI2Matrix* P);
// P = min(P, max), a negative max counting as 0. 0.
DARKROOM_EXPORT int BildBegrenzung(int max, CI2Matrix* P);
// P = (a << s) / P, or a << s where P = 0; wrapped. 0; -1 when s lies
// outside 0 ... 31.
DARKROOM_EXPORT int BildInversion(CI2Matrix* P, int a, int s);
// The same with the numerator c[2 * (row % 2) + column % 2] << s; a last odd
// row is left unchanged. 0; -1 for s outside 0 ... 31 or no c.
DARKROOM_EXPORT int BayerInversion(CI2Matrix* P, int* c, int s);
// Rotates every row k places to the right (a negative k to the left):
// new(j) = old((j - k) mod C). 1.
DARKROOM_EXPORT int ZeilenRotation0(int k, CI2Matrix* P);

// ---- three planes in place ----

// P = max(P + a, 0), wrapped, on each plane. 1.
DARKROOM_EXPORT int GrauwertPlus(int a, C3I2Matrizen* T);
DARKROOM_EXPORT int GrauwertPlus2(int a, C3I2Matrizen* T);
// P = clamp(P + a, 0, max) on each plane. 1.
DARKROOM_EXPORT int GrauwertPlus(int a, int max, C3I2Matrizen* T);

// ---- fills and statistics ----

// Every pixel = max(v, 0), wrapped. 0.
DARKROOM_EXPORT int BildWert(int v, CI2Matrix* P);
// Every byte = clamp(v, 0, 255). 0.
DARKROOM_EXPORT int BildWert(int v, CI1Matrix* P);
// Pixel k in memory order = k % period (period at least 1). 0.
DARKROOM_EXPORT int BildSaegezahn(int period, CI2Matrix* P);
// e(0) = 0, e(k + 1) = (e(k) + step) % period; pixel k = e(k), wrapped. 0.
DARKROOM_EXPORT int BildSaegezahn(int period, int step, CI2Matrix* P);
// Largest and smallest pixel. 0; -1 for an empty plane (results untouched).
DARKROOM_EXPORT int BildMaximum(CI2Matrix* P, int& max);
DARKROOM_EXPORT int BildMinimum(CI2Matrix* P, int& min);
DARKROOM_EXPORT int BildExtrema(CI2Matrix* P, int& min, int& max);

// ---- unsharp masks (B holds the smoothed image and receives the result) ----

// d = (gain (a - b)) >> shift limited to -limit ... limit; B = clamp(a + d,
// 0, max). 0; -1 sizes or a shift outside 0 ... 31.
DARKROOM_EXPORT int BildUnsharpMask(CI2Matrix* A, CI2Matrix* B, int max, int limit, int shift, int gain);
// h = a - b shrunk toward 0 by threshold; t = (gain h) >> shift limited to
// -limit ... limit; B = clamp(b + h + t, 0, max). 0; -1 as above.
DARKROOM_EXPORT int BildUnsharpMask2(CI2Matrix* A, CI2Matrix* B, int max, int threshold, int limit, int shift,
                                     int gain);
// As BildUnsharpMask2 with threshold (noise T(i)) >> 2 at the quantised
// smoothed value i = (b + 2^q / 2) >> q, T(0) = T(1) = 1, T(i) =
// trunc(2 + 4 sqrt(i)). 0; -1 as above or q outside 0 ... 31.
DARKROOM_EXPORT int BildUnsharpMask3(CI2Matrix* A, CI2Matrix* B, int max, int q, int noise, int limit, int shift,
                                     int gain);

// ---- internal differences and curvatures (B only written, B apart from A) ----

// B(i, j) = clamp(A(i, j + k) - A(i, j) + off, 0, 65535); off (wrapped)
// where the partner lies outside. 0; -1 sizes, |k| > columns or B sharing
// pixels with A.
DARKROOM_EXPORT int BildDifferenzInternWaagerecht(int off, int k, CI2Matrix* A, CI2Matrix* B);
// The same along the columns; -1 for |k| > rows.
DARKROOM_EXPORT int BildDifferenzInternSenkrecht(int off, int k, CI2Matrix* A, CI2Matrix* B);
// With m = |k|: B(i, j) = clamp(A(i, j) - ((A(i, j - m) + A(i, j + m)) >> 1)
// + off, 0, 65535); off (wrapped) in the first and last m columns. 0; -1
// sizes, 2m > columns or B sharing pixels with A.
DARKROOM_EXPORT int BildKruemmungInternWaagerecht(int off, int k, CI2Matrix* A, CI2Matrix* B);
// The same along the columns; -1 for 2m > rows.
DARKROOM_EXPORT int BildKruemmungInternSenkrecht(int off, int k, CI2Matrix* A, CI2Matrix* B);

// ---- plain typed buffers of n1 * n2 elements; 0, -1 for no buffer or a
// negative count ----

// dst = src converted (unsigned short to short keeps the bits).
template <typename S, typename D>
int BildConvertT(int n1, int n2, S* src, D* dst);
// q = q * p, wrapped to the element width.
template <typename T>
int BildProduktT(int n1, int n2, T* p, T* q);
// q = p - q, wrapped to the element width.
template <typename T>
int BildDifferenzT(int n1, int n2, T* p, T* q);
// p = p / d; 1 and nothing changed for d = 0.
template <typename T>
int BildReduktionT(int n1, int n2, T d, T* p);

extern template DARKROOM_EXPORT int BildConvertT<unsigned short, short>(int, int, unsigned short*, short*);
extern template DARKROOM_EXPORT int BildConvertT<unsigned short, int>(int, int, unsigned short*, int*);
extern template DARKROOM_EXPORT int BildConvertT<short, int>(int, int, short*, int*);
extern template DARKROOM_EXPORT int BildProduktT<int>(int, int, int*, int*);
extern template DARKROOM_EXPORT int BildDifferenzT<short>(int, int, short*, short*);
extern template DARKROOM_EXPORT int BildReduktionT<short>(int, int, short, short*);
