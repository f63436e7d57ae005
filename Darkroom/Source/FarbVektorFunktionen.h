// Functions on colour vectors: conversions between the vector kinds, range
// and mask filters, the proportionality marking of RGB vectors, Lab
// sensitivities, the XYZ-to-display-RGB matrix, and the integer chromaticity
// normalisation of three 16-bit planes.
//
// Results: 1 done (RGBVektorKorrelation: a count), -1 refused with nothing
// written (a missing argument, planes of different sizes, a divisor of 0).
// The conversions append to their output, which the caller passes empty.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

DARKROOM_EXPORT int ConvertCIEXYZToCIExYy(CIE_XYZVektor* in, CIE_xYyVektor* out);
DARKROOM_EXPORT int ConvertCIExYyToCIEXYZ(CIE_xYyVektor* in, CIE_XYZVektor* out);
DARKROOM_EXPORT int ConvertCIEXYZToCIExIy(CIE_XYZVektor* in, CIE_xIyVektor* out);
// (x I, y I, (1 - x - y) I) of every (x, I, y).
DARKROOM_EXPORT int ConvertCIExIyToCIEXYZ(CIE_xIyVektor* in, CIE_XYZVektor* out);

// out becomes the elements of in outside the index range first ... end - 1.
DARKROOM_EXPORT int RGBBereichsAusblendung(FarbTripelVektor* in, FarbTripelVektor* out, int first, int end);
// out becomes the elements i < min(count, mask length) with mask[i] = 0.
DARKROOM_EXPORT int RGBBereichsAusblendung(FarbTripelVektor* in, FarbTripelVektor* out, IVektor* mask);

// flags[i] = -1 for an element whose R + G + B lies below trunc(3 level);
// flags[k] = i + 1 when element k lies within 2 % of element i scaled to its
// sum (greedy, a marked element never represents others). Returns the number
// of unmarked elements, -1 for missing arguments.
DARKROOM_EXPORT int RGBVektorKorrelation(FarbTripelVektor* v, double level, IVektor* flags);

// out[i] = the named Lab component at XYZ + 1 minus at XYZ - 1 in the stepped
// component (not halved), against the white.
DARKROOM_EXPORT int CreateCIE_LabAbleitung_LY(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out);
DARKROOM_EXPORT int CreateCIE_LabAbleitung_aX(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out);
DARKROOM_EXPORT int CreateCIE_LabAbleitung_aY(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out);
DARKROOM_EXPORT int CreateCIE_LabAbleitung_bY(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out);
DARKROOM_EXPORT int CreateCIE_LabAbleitung_bZ(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out);

// The 3 x 3 matrix (out, row-major) from XYZ to the linear RGB of a display
// with the primaries r, g, b: the white maps to (1, 1, 1), each primary to
// its own channel only. -1 for an out of another shape or a system without
// inverse.
DARKROOM_EXPORT int TM_EBU_von_XYZ_nach_RGB(CIE_XYZ* r, CIE_XYZ* g, CIE_XYZ* b, CIE_XYZ* white, DMatrix* out);
// The same with the white scaled to X = whiteX and level in place of 1.
DARKROOM_EXPORT int TM_EBU_von_XYZ_nach_RGB(CIE_XYZ* r, CIE_XYZ* g, CIE_XYZ* b, CIE_XYZ* white, double whiteX,
                                            double level, DMatrix* out);

// Per pixel with S = R + G + B: R := k R / S, B := k B / S (both 0 for S =
// 0), G unchanged; results kept to 16 bits.
DARKROOM_EXPORT int Farb_Ton1(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
// The inverse of Farb_Ton1 from the normalised red and blue and the green,
// red and blue clamped to 0 ... k. -1 also for k < 1.
DARKROOM_EXPORT int Farb_Ton1Invers(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k);
