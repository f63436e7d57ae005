// Numerical core of the chart calibration: weighted normal equations of a
// 3 x m coefficient fit, per-patch Lab errors of a fitted matrix, error
// weights, white balance of patch vectors, white references and copies.
//
// The fitted value of channel c for patch k is the sum over i of M[c][i] *
// t_k[i]. Output vectors are appended to (callers pass them empty; the Lab
// error functions empty a weight vector first). A missing argument gives -1
// with nothing written.
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"
#include "RGBErweiterung.h"
#include "RGBrgbErweiterung.h"
#include "XYZGewicht.h"

// A[i][j] = sum_k w_k[c] t_k[i] t_k[j]. -1 A not square, -2 A's size is not m,
// -3 fewer weights than patches or c outside 0 ... 2; else 1.
DARKROOM_EXPORT int CCStatistikMatrixMitG(RGBErweiterungVektor* terms, XYZGewichtVektor* weights, int c, DMatrix* A);
// b[i] = sum_k w_k[c] t_k[i] ref_k[c]. -1 patch counts differ or b's length is
// not m, -3 as above; else 1.
DARKROOM_EXPORT int CCStatistikVektorMitG(FarbTripelVektor* ref, RGBErweiterungVektor* terms,
                                          XYZGewichtVektor* weights, int c, DVektor* b);
// M's rows := first, second, third. -1 second differs from first in length,
// -2 third differs, -3 M's columns differ, -4 M has not 3 rows; else 1.
DARKROOM_EXPORT int CCVektorZusammenfassung(DVektor* first, DVektor* second, DVektor* third, DMatrix* M);
// As above, but second may be shorter and is padded with zeros (-1 when it
// is longer).
DARKROOM_EXPORT int CCVektorZusammenfassung1(DVektor* first, DVektor* second, DVektor* third, DMatrix* M);

// Weighted least-squares fit of the three rows of M (3 x m). 1; -1 and M
// untouched when the sizes disagree; -4 and M untouched when a normal matrix
// cannot be inverted at all.
DARKROOM_EXPORT int CCKoeffizientenMatrixMitG(FarbTripelVektor* ref, RGBErweiterungVektor* terms,
                                              XYZGewichtVektor* weights, DMatrix* M);
// As above with row 1 fitted on termsY (mY <= m terms, then zeros) and rows
// 0 and 2 on termsXZ (m terms).
DARKROOM_EXPORT int CCKoeffizientenMatrixMitG(FarbTripelVektor* ref, RGBErweiterungVektor* termsY,
                                              RGBErweiterungVektor* termsXZ, XYZGewichtVektor* weights,
                                              DMatrix* M);

// Per patch the Lab difference reference minus fit, against the white.
DARKROOM_EXPORT int CCLabDifferenz(FarbTripelVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white, DMatrix* M,
                                   CIE_LabVektor* out);
// The same for a chromaticity matrix (rows x, Y, y).
DARKROOM_EXPORT int CCLabDifferenz(FarbTripelVektor* ref, RGBErweiterungVektor* termsY,
                                   RGBErweiterungVektor* termsXZ, CIE_XYZ* white, DMatrix* M, CIE_LabVektor* out);
// Per patch the Lab error each fitted channel alone causes.
DARKROOM_EXPORT int CCLabDifferenzXYZ(FarbTripelVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white,
                                      DMatrix* M, XYZGewichtVektor* out);
// Per patch (dE, dE, dE), and (dE², dE², dE²).
DARKROOM_EXPORT int CCLabDifferenzXYZ1(FarbTripelVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white,
                                       DMatrix* M, XYZGewichtVektor* out);
DARKROOM_EXPORT int CCLabDifferenzXYZ2(FarbTripelVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white,
                                       DMatrix* M, XYZGewichtVektor* out);

// out_k := in_k scaled channel by channel by f. 0.
DARKROOM_EXPORT int CCWeissAbgleich(CIE_XYZVektor* in, CIE_XYZ* f, CIE_XYZVektor* out);
// Gains max / channel of the white (unity unless every channel is > 0). 0.
DARKROOM_EXPORT int CCWeissAbgleich(Sensor_RGBVektor* in, Sensor_RGB* white, Sensor_RGBVektor* out);
DARKROOM_EXPORT int CCWeissAbgleich(Sensor_RGBVektor* in, int index, Sensor_RGBVektor* out);
// Gains 1 / channel of patch index, which becomes (1, 1, 1). 0.
DARKROOM_EXPORT int CCWeissAbgleichNorm(Sensor_RGBVektor* in, int index, Sensor_RGBVektor* out);
DARKROOM_EXPORT int CCBlindCopy(CIE_XYZVektor* in, Sensor_RGBVektor* out);
DARKROOM_EXPORT int CCBlindCopy(Sensor_RGBVektor* in, CIE_XYZVektor* out);

// The chart's white patch (index, or 113 without one); one patch, never a mean.
DARKROOM_EXPORT int CCGetWeiss(int index, CIE_XYZVektor* v, CIE_XYZ* white);
DARKROOM_EXPORT int CCGetWeiss(int index, Sensor_RGBVektor* v, Sensor_RGB* white);
DARKROOM_EXPORT int CCGetWeiss(CIE_XYZVektor* v, CIE_XYZ* white);
DARKROOM_EXPORT int CCGetWeiss(Sensor_RGBVektor* v, Sensor_RGB* white);
// The fitted XYZ of the white patch through M.
DARKROOM_EXPORT int CCGetWeiss(int index, RGBErweiterungVektor* terms, DMatrix* M, CIE_XYZ* white);
DARKROOM_EXPORT int CCGetWeiss(RGBErweiterungVektor* terms, DMatrix* M, CIE_XYZ* white);
DARKROOM_EXPORT int CCGetWeiss(int index, RGBErweiterungVektor* termsY, RGBErweiterungVektor* termsXZ, DMatrix* M,
                               CIE_XYZ* white);
DARKROOM_EXPORT int CCGetWeiss(RGBErweiterungVektor* termsY, RGBErweiterungVektor* termsXZ, DMatrix* M,
                               CIE_XYZ* white);

// Through a chromaticity term object with an xIy matrix (ComputeXYZ1): the
// per-patch Lab differences, and the fitted XYZ of patch index (113).
DARKROOM_EXPORT int CCLabDifferenz(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext,
                                   CIE_XYZ* white, DMatrix* M, CIE_LabVektor* out);
DARKROOM_EXPORT int CCGetWeiss1(int index, Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext, DMatrix* M,
                                CIE_XYZ* out);
DARKROOM_EXPORT int CCGetWeiss1(Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext, DMatrix* M, CIE_XYZ* out);
