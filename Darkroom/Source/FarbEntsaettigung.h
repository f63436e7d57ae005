// Colour desaturation of three 16-bit planes in place inside an area:
// pixels whose colour is weak against the noise level are made greyer
// through desaturation curves (tables that map a colour deviation to a
// smaller one), clearly coloured pixels keep their colour.
//
// Parameters in the order the interpolation interface hands them from block
// 12001: noise levels d0, d1, d2 (red, green, blue), knee position d3, curve
// end d4 (in noise levels), knee value d7 (fraction of the knee), slopes d5
// (at 0) and d6 (at the knee). 007 and 008 take one noise level sigma and a
// grey limit L in place of M and d0 ... d2.
//
// The area is clipped to the red plane as the colour differences clip it.
// Results: 0; -1 with nothing written for a missing area, planes of
// different sizes, or a curve that does not fit its table (a knee outside
// 0 ... end, an end beyond M (001 ... 005) or beyond 65535, a negative end
// or L).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Red - green and blue - green each toward 0 along their own curve.
DARKROOM_EXPORT int FarbEntsaettigung001(CBereich* area, int max, double d0, double d1, double d2, double d3,
                                         double d4, double d7, double d5, double d6, CI2Matrix* red,
                                         CI2Matrix* green, CI2Matrix* blue);
// As 001, only where both differences lie below their curves' ends.
DARKROOM_EXPORT int FarbEntsaettigung002(CBereich* area, int max, double d0, double d1, double d2, double d3,
                                         double d4, double d7, double d5, double d6, CI2Matrix* red,
                                         CI2Matrix* green, CI2Matrix* blue);
// The largest deviation from the grey mean along one curve (truncated
// values), all three channels scaled toward the mean; only where both
// differences to green lie below their limits.
DARKROOM_EXPORT int FarbEntsaettigung003(CBereich* area, int max, double d0, double d1, double d2, double d3,
                                         double d4, double d7, double d5, double d6, CI2Matrix* red,
                                         CI2Matrix* green, CI2Matrix* blue);
// As 003 with the curve's values rounded.
DARKROOM_EXPORT int FarbEntsaettigung004(CBereich* area, int max, double d0, double d1, double d2, double d3,
                                         double d4, double d7, double d5, double d6, CI2Matrix* red,
                                         CI2Matrix* green, CI2Matrix* blue);
// As 004 on dark pixels, weakened in proportion to the brightest channel.
DARKROOM_EXPORT int FarbEntsaettigung005(CBereich* area, int max, double d0, double d1, double d2, double d3,
                                         double d4, double d7, double d5, double d6, CI2Matrix* red,
                                         CI2Matrix* green, CI2Matrix* blue);
// One curve per channel; the channel desaturated least decides.
DARKROOM_EXPORT int FarbEntsaettigung006(CBereich* area, int max, double d0, double d1, double d2, double d3,
                                         double d4, double d7, double d5, double d6, CI2Matrix* red,
                                         CI2Matrix* green, CI2Matrix* blue);
// The curve of one noise level on pixels whose brightest channel is below L.
DARKROOM_EXPORT int FarbEntsaettigung007(CBereich* area, int limit, double sigma, double d3, double d4, double d7,
                                         double d5, double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
// As 007, faded out along a brightness curve toward L.
DARKROOM_EXPORT int FarbEntsaettigung008(CBereich* area, int limit, double sigma, double d3, double d4, double d7,
                                         double d5, double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
// (max(r, g, b) - o) / (channel - o) for each channel; 1 for a channel
// equal to the offset, which has no excess to lift.
DARKROOM_EXPORT int BerechneKanalFaktoren(double r, double g, double b, double o, double& fr, double& fg,
                                          double& fb);
