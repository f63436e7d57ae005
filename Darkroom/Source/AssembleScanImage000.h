// Assembly of multi-shot scans: the single Bayer shots of a 4-, 16- or
// 36-shot capture are placed into colour planes (red R, row green G1, column
// green G2, blue B; the three-plane forms keep one green G), the unsampled
// plane borders are completed, the shots' levels are balanced per scan phase,
// and the planes are merged, corrected and smoothed into three output planes.
//
// The red offset is 2 * row + column of the red sample in every 2 x 2 cell.
// The row green is the green in red's row, the column green the one in red's
// column. Plane arithmetic is integer arithmetic; results are limited to
// 0 ... max grey where a value is computed.
//
// Every operation returns 0, or -1 with nothing written when its arguments do
// not fit (planes of different sizes, a region outside the planes, a red
// offset outside 0 ... 3, steps that are not even and at least 2, a position
// outside its steps, more than kMaxScanPhases phases). The averaging and
// filters may throw the int 2 when a working buffer cannot be had.
#pragma once

#include "AssembleScanParameter.h"
#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Per-phase tables of the balance hold this many entries.
constexpr int kMaxScanPhases = 40;

// --- Placement of one shot ---------------------------------------------------

// Cell-anchored: red stored into R, both greens added into G, blue stored.
DARKROOM_EXPORT int AssembleScanImage000(int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r,
                                         CI2Matrix* g, CI2Matrix* b);
// Cell-anchored: red stored, row green added into G1, column green into G2,
// blue stored.
DARKROOM_EXPORT int AssembleScanImage000(int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r,
                                         CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b);
// As the four-plane form; also counts, at each shot sample's own position in
// the count plane, the samples at or above the threshold.
DARKROOM_EXPORT int AssembleScanImage000(int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r,
                                         CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, int threshold,
                                         CI2Matrix* counts);
// Red-anchored: red stored, both greens added into G, blue stored.
DARKROOM_EXPORT int AssembleScanImage000(int rotOffset, RGBRotPosition* position, CI2Matrix* shot, CI2Matrix* r,
                                         CI2Matrix* g, CI2Matrix* b);
// Red-anchored: red stored, row green stored into G, blue stored.
DARKROOM_EXPORT int AssembleScanImage001(int rotOffset, RGBRotPosition* position, CI2Matrix* shot, CI2Matrix* r,
                                         CI2Matrix* g, CI2Matrix* b);
// Red-anchored: red stored, column green stored into G, blue stored.
DARKROOM_EXPORT int AssembleScanImage002(int rotOffset, RGBRotPosition* position, CI2Matrix* shot, CI2Matrix* r,
                                         CI2Matrix* g, CI2Matrix* b);

// --- Completion of the borders -------------------------------------------------

// Mirrors every plane at the band its samples fill: 000 at the whole band,
// 001 at the band less half a step at its right and bottom. A plane whose
// samples lie in the second cell row or column starts its band half a step
// in. A red offset outside 0 ... 3 is taken as 0. Only the steps of the
// position are used.
DARKROOM_EXPORT int EvaluateScanBorderMirrow000(int rotOffset, RGBScanPosition* position, CI2Matrix* r,
                                                CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b);
DARKROOM_EXPORT int EvaluateScanBorderMirrow001(int rotOffset, RGBScanPosition* position, CI2Matrix* r,
                                                CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b);
// Completes the last column and then the last row of a three-plane assembly
// from the summed green's ratio to its neighbour.
DARKROOM_EXPORT int ScanAssembleErgaenzung00(int maxGrey, CI2Matrix* c1, CI2Matrix* g, CI2Matrix* c2);

// --- Statistics and balance per scan phase -------------------------------------
// The phase of plane pixel (r, c) is (r mod StepY) * StepX + (c mod StepX).

// Per-phase means of the four planes over the region, counting only pixels
// whose four samples all lie in lower ... upper; 0 for a phase without one.
DARKROOM_EXPORT int EvaluateScanStatistik000(RGBScanPosition* position, CBereich_Offset* region, CI2Matrix* r,
                                             CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, int lower, int upper,
                                             int phases, double* meanR, double* meanG1, double* meanG2,
                                             double* meanB);
// Gain of every plane and phase: (largest mean - black) / (mean - black), or
// 1 where the mean is at or below black.
DARKROOM_EXPORT int EvaluateScanBalance000(int phases, int black, double* meanR, double* meanG1, double* meanG2,
                                           double* meanB, double* gainR, double* gainG1, double* gainG2,
                                           double* gainB);
// The same for red, the mean of both greens, and blue.
DARKROOM_EXPORT int EvaluateScanBalance001(int phases, int black, double* meanR, double* meanG1, double* meanG2,
                                           double* meanB, double* gainR, double* gainG, double* gainB);
// Scales the four whole planes in place around black with 13-bit fixed-point
// gains.
DARKROOM_EXPORT int ScanBalance002(RGBScanPosition* position, int black, int maxGrey, int phases, double* gainR,
                                   double* gainG1, double* gainG2, double* gainB, CI2Matrix* r, CI2Matrix* g1,
                                   CI2Matrix* g2, CI2Matrix* b);
// Scales the region of the four planes and writes red, the mean of the
// scaled greens and blue row by row into three output planes.
DARKROOM_EXPORT int ScanBalance000(RGBScanPosition* position, CBereich_Offset* region, int black, int maxGrey,
                                   int phases, double* gainR, double* gainG1, double* gainG2, double* gainB,
                                   CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR,
                                   CI2Matrix* outG, CI2Matrix* outB);
// As ScanBalance000 with the greens averaged before one green gain.
DARKROOM_EXPORT int ScanBalance001(RGBScanPosition* position, CBereich_Offset* region, int black, int maxGrey,
                                   int phases, double* gainR, double* gainG, double* gainB, CI2Matrix* r,
                                   CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG,
                                   CI2Matrix* outB);

// --- Green and colour averaging --------------------------------------------------
// Full planes have the assembled size; region-sized planes hold the region
// alone.

// Merges G1 and G2 (full) over the region, each green weighted by the other's
// deviation from its Gauss-smoothed neighbourhood, into W; M receives the
// plain mean (both region-sized).
DARKROOM_EXPORT int ScanMittelungGruen000(CBereich* region, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* w, CI2Matrix* m);
// Merges O into T (both full) in place, weighted by their curvatures.
DARKROOM_EXPORT int ScanMittelungGruen001(CBereich* region, CI2Matrix* t, CI2Matrix* o);
// Corrects the colour C (full) toward green plus the local colour difference
// along the direction of least colour curvature, into out (region-sized),
// with a frame of two samples copied.
DARKROOM_EXPORT int ScanMittelungFarbe000(CBereich* region, int maxGrey, CI2Matrix* c, CI2Matrix* green,
                                          CI2Matrix* out);
// As 000, weighted by the difference of colour and green curvature.
DARKROOM_EXPORT int ScanMittelungFarbe001(CBereich* region, int maxGrey, CI2Matrix* c, CI2Matrix* green,
                                          CI2Matrix* out);
// As 000, correcting only where the green curvature shifted left by
// thresholdShift (0 ... 31) lies below the colour curvature.
DARKROOM_EXPORT int ScanMittelungFarbe002(CBereich* region, int maxGrey, int thresholdShift, CI2Matrix* c,
                                          CI2Matrix* green, CI2Matrix* out);
// As 002 with a full-size green, correcting C in place in raster order.
DARKROOM_EXPORT int ScanMittelungFarbe003(CBereich* region, int maxGrey, int thresholdShift, CI2Matrix* c,
                                          CI2Matrix* green);

// --- Filters and output ------------------------------------------------------------
// Output planes have the region's size.

// Green mean into G2 (whole planes); the region of R, G2 and B copied out.
DARKROOM_EXPORT int ScanOut000(CBereich* region, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b,
                               CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB);
// Green mean into G2; the region of R, G2 and B smoothed out.
DARKROOM_EXPORT int ScanFilter000(CBereich* region, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b,
                                  CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB);
// Merged green, colour correction 000 (001 for ScanFilter002), smoothing.
DARKROOM_EXPORT int ScanFilter001(CBereich* region, int maxGrey, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                                  CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB);
DARKROOM_EXPORT int ScanFilter002(CBereich* region, int maxGrey, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                                  CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB);
// Merged green, colour correction 002, smoothing.
DARKROOM_EXPORT int ScanFilter003(CBereich* region, int maxGrey, int thresholdShift, CI2Matrix* r, CI2Matrix* g1,
                                  CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB);
// As 003 with the diagonal-gated smoothing of shift filterShift.
DARKROOM_EXPORT int ScanFilter004(CBereich* region, int maxGrey, int thresholdShift, int filterShift, CI2Matrix* r,
                                  CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG,
                                  CI2Matrix* outB);
// In place: the result lies in R, G1 and B; G2 is left with the corrected,
// unsmoothed blue.
DARKROOM_EXPORT int ScanFilter004(CBereich* region, int maxGrey, int thresholdShift, int filterShift, CI2Matrix* r,
                                  CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b);
