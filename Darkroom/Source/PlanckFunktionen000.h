// Light sources: the spectra of a black-body (Planck) radiator and of CIE
// daylight at a colour temperature, their tristimulus values under a
// colour-matching vector, the chromaticity helpers, and the two bracket
// searches for the temperature of a white along either locus.
//
// A range (first, last, step) holds n = trunc((last - first) / step + 1)
// samples at first + i step. A triple sums over the first n elements of the
// colour-matching vector, or over all of them when it holds fewer. A range
// with a step that is not positive and finite, or with more than a million
// samples, is refused (-3) with nothing written.
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

// Rows of the daylight components S0, S1, S2: 300 ... 830 nm by 5, then a
// zero row.
constexpr int kDaylightRows = 108;
DARKROOM_EXPORT extern const double TL_S0[kDaylightRows];
DARKROOM_EXPORT extern const double TL_S1[kDaylightRows];
DARKROOM_EXPORT extern const double TL_S2[kDaylightRows];

// Unnormalised Planck spectrum. 0.
DARKROOM_EXPORT int PlanckStrahlungsSpektrum(double T, double first, double last, double step, DVektor* out);
DARKROOM_EXPORT int PlanckStrahlungsTripel(double T, double first, double last, double step, FarbTripelVektor* cmf,
                                           FarbTripel* out);
// S0 + M1 S1 + M2 S2 at the daylight locus of T, linearly between the 5 nm
// rows. 0; -1 for T < 4000 and -2 for T > 25000 with nothing written.
DARKROOM_EXPORT int TageslichtStrahlungsSpektrum(double T, double first, double last, double step, DVektor* out);
DARKROOM_EXPORT int TageslichtStrahlungsTripel(double T, double first, double last, double step,
                                               FarbTripelVektor* cmf, FarbTripel* out);

// The temperature of the white by comparing directions in the xy plane
// (lower stop 1024 K along the Planck locus, 4096 K along daylight). 0.
DARKROOM_EXPORT int PlanckStrahlungsTemperatur(double& T, double first, double last, double step,
                                               FarbTripelVektor* cmf, FarbTripel* white);
DARKROOM_EXPORT int TageslichtStrahlungsTemperatur(double& T, double first, double last, double step,
                                                   FarbTripelVektor* cmf, FarbTripel* white);
// The temperature whose chromaticity x equals the white's. 0.
DARKROOM_EXPORT int PlanckStrahlungsTemperatur2(double& T, double first, double last, double step,
                                                FarbTripelVektor* cmf, FarbTripel* white);
DARKROOM_EXPORT int TageslichtStrahlungsTemperatur2(double& T, double first, double last, double step,
                                                    FarbTripelVektor* cmf, FarbTripel* white);

// Cosine of the angle at p between the directions to w and to q in the xy
// plane (the plain dot product when a direction has length 0).
DARKROOM_EXPORT double NormiertesSkalarprodukt2D(FarbTripel* p, FarbTripel* w, FarbTripel* q);
// Chromaticity x (y) with negative components taken as 0; 0 when X (Y) is 0.
DARKROOM_EXPORT double NormiertesXYZ_x(FarbTripel* t);
DARKROOM_EXPORT double NormiertesXYZ_y(FarbTripel* t);
// t becomes its chromaticity (negatives taken as 0; a zero triple stays). 0.
DARKROOM_EXPORT int NormierungXYZ_xyz(FarbTripel* t);
