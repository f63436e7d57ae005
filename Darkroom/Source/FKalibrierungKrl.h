// Coupled fit of the three rows of a coefficient matrix that minimises the
// colour difference in L*a*b*, linearised at each reference patch: L* moves
// with Y, a* with X and Y, b* with Y and Z, so one system of 3m unknowns is
// solved. A missing argument gives -1 with nothing written.
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"
#include "RGBErweiterung.h"

// The whole fit into coeff (3 x m). 1; coeff untouched when it has another
// shape or the sizes disagree; -4 and coeff untouched when the system cannot
// be inverted at all.
DARKROOM_EXPORT int CCKoeffizientenMatrix_Krl(CIE_XYZVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white,
                                              DMatrix* coeff);
// out[i] = a[i] b[i] for i below a's length; -1 when b or out is shorter.
DARKROOM_EXPORT int CCWichtungsVektor_Krl(DVektor* a, DVektor* b, DVektor* out);
// out[i][j] = sum_k w[k] e_k[i] e_k[j]. -1 out not square, -2 its size is not
// m, -3 w shorter than the patch count; else 1.
DARKROOM_EXPORT int CCStatistikTeilMatrixKrl(RGBErweiterungVektor* terms, DVektor* w, DMatrix* out);
// out[i] = sum_k (X_k wXX[k] + Y_k wXY[k]) e_k[i], and the Y and Z forms.
// -1 patch counts differ or out's length is not m, -3 a weight vector
// shorter than the patch count; else 1.
DARKROOM_EXPORT int CCStatistikVektor_XKrl(CIE_XYZVektor* ref, RGBErweiterungVektor* terms, DVektor* wXX,
                                           DVektor* wXY, DVektor* out);
DARKROOM_EXPORT int CCStatistikVektor_YKrl(CIE_XYZVektor* ref, RGBErweiterungVektor* terms, DVektor* wXY,
                                           DVektor* wYY, DVektor* wYZ, DVektor* out);
DARKROOM_EXPORT int CCStatistikVektor_ZKrl(CIE_XYZVektor* ref, RGBErweiterungVektor* terms, DVektor* wYZ,
                                           DVektor* wZZ, DVektor* out);
// out := the 3m x 3m block matrix ((XX, XY, 0), (XY, YY, YZ), (0, YZ, ZZ)).
// -1 when XX is not square or another block has not XX's size (out untouched).
DARKROOM_EXPORT int CCMatrixZusammenbau_Krl(DMatrix* XX, DMatrix* XY, DMatrix* YY, DMatrix* YZ, DMatrix* ZZ,
                                            DMatrix* out);
// out := vX, vY, vZ one after another (3n values, n = length of vX); -1 when
// vY or vZ is shorter than vX.
DARKROOM_EXPORT int CCVektorZusammenbau_Krl(DVektor* vX, DVektor* vY, DVektor* vZ, DVektor* out);
// coeff := v in row-major order. -1 v's length is not rows x columns, -2 coeff
// has not 3 rows.
DARKROOM_EXPORT int CCVektorMatrixTransformation_Krl(DVektor* v, DMatrix* coeff);
