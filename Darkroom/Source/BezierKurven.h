// Cubic Bezier curves and their tangent polygons written into 16-bit look-up
// tables. Each takes a start value a, an end value b, a start slope c and an
// end slope e (in value per table step) and fills table entries 0 ... n - 1.
#pragma once

#include "DarkroomExport.h"

// The curve through a and b with handles a + c (n - 1) / 3 and
// b - e (n - 1) / 3, evaluated in single precision at i / (n - 1) by de
// Casteljau's scheme and rounded to the nearest integer, clamped to
// 0 ... 65535. 0; -1 and nothing written for n < 2 or no table.
DARKROOM_EXPORT int CreateKubischeBezierKurve001(int a, int b, float c, float e, int n, unsigned short* table);
// The same with n in place of n - 1 for the handles and the parameter
// (i / n), the end value at entry n - 1 and the values truncated. 0; nothing
// written for n < 1.
DARKROOM_EXPORT int CreateKubischeBezierKurve000(int a, int b, float c, float e, int n, unsigned short* table);
// The two tangent lines a + c i and b - (n - 1 - i) e, meeting at the entry
// nearest to their crossing (n - 1 for parallel lines); single precision,
// truncated, stored as their low 16 bits. 0; nothing written for n < 1.
DARKROOM_EXPORT int CreatePolygonKubischerBezierKurve000(int a, int b, float c, float e, int n, unsigned short* table);
