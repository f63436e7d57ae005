// Linear algebra on DMatrix and DVektor, and byte-order conversion.
//
// Results: 1 done; a negative value names the first size test that failed, in
// the order each function lists; nothing is written after a failed test.
// Positions given to the cut-out and insertion functions must not be
// negative (refused with -1).
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"

// part(i, j) = source(firstRow + i, firstColumn + j); -1 when part does not fit.
DARKROOM_EXPORT int MatrixAusschnitt(DMatrix* source, DMatrix* part, int firstRow, int firstColumn);
// target(firstRow + i, firstColumn + j) = part(i, j); -1 when part does not fit.
DARKROOM_EXPORT int MatrixEinbau(DMatrix* target, DMatrix* part, int firstRow, int firstColumn);
// vector[k] = matrix(row, firstColumn + k), and back.
DARKROOM_EXPORT int ZeilenAusschnitt(DMatrix* matrix, DVektor* vector, int row, int firstColumn);
DARKROOM_EXPORT int ZeilenEinbau(DMatrix* matrix, DVektor* vector, int row, int firstColumn);
// vector[k] = matrix(firstRow + k, column), and back.
DARKROOM_EXPORT int SpaltenAusschnitt(DMatrix* matrix, DVektor* vector, int firstRow, int column);
DARKROOM_EXPORT int SpaltenEinbau(DMatrix* matrix, DVektor* vector, int firstRow, int column);

// Sum of the squares of all elements (no square root).
DARKROOM_EXPORT double MNorm(DMatrix* a);
// Largest absolute element, from 0; a NaN never replaces the running maximum.
DARKROOM_EXPORT double MNorm1(DMatrix* a);

// result[k] = a[k] * factor; a and result hold the same number of elements
// (-1); result may be a.
DARKROOM_EXPORT int MatrixMultiplikation(DMatrix* a, double factor, DMatrix* result);
// result = a * b: -1 a columns != b rows, -2 a rows != result rows, -3 b
// columns != result columns; result must be another matrix than a and b (-1).
DARKROOM_EXPORT int MatrixMultiplikation(DMatrix* a, DMatrix* b, DMatrix* result);
// y = a * x: -1 a columns != x count (or y is x), -2 a rows != y count.
DARKROOM_EXPORT int MatrixVektorMultiplikation(DMatrix* a, DVektor* x, DVektor* y);
// Element-wise sum and difference; -1 unless all three hold as many elements.
DARKROOM_EXPORT int MatrixAddition(DMatrix* a, DMatrix* b, DMatrix* result);
DARKROOM_EXPORT int MatrixSubtraktion(DMatrix* a, DMatrix* b, DMatrix* result);
DARKROOM_EXPORT int VektorAddition(DVektor* a, DVektor* b, DVektor* result);
// result(j, i) = a(i, j): -1 a columns != result rows (or result is a), -2 a
// rows != result columns.
DARKROOM_EXPORT int MatrixTransponierung(DMatrix* a, DMatrix* result);
// matrix becomes the n x n identity.
DARKROOM_EXPORT int EinheitsMatrix(DMatrix* matrix, int n);

// Newton-Schulz inverse of a scaled copy of a. -1 a not square, -2 inverse
// columns != n, -3 inverse rows != n. When the scale (the Frobenius norm
// times 1.1) is 0 or not finite, or the result is not finite, inverse becomes
// the zero matrix and the result is -4. Otherwise 1 with the last iterate,
// converged or not.
DARKROOM_EXPORT int MInvers(DMatrix* a, DMatrix* inverse, double eps, int iterationLimit);

// Byte order, in place; -1 for a null pointer.
DARKROOM_EXPORT int EndianConvertierungShort(unsigned short* value);
DARKROOM_EXPORT int EndianConvertierungShortVektor(int count, unsigned short* values);
// Turns the first four bytes of the 8-byte value; bytes 4 to 7 stay.
DARKROOM_EXPORT int EndianConvertierungLong(long* value);
DARKROOM_EXPORT int EndianConvertierungFloat(float* value);
DARKROOM_EXPORT int EndianConvertierungDouble(double* value);
