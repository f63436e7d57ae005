// Tools that prepare chart data for a calibration: synthetic chart spectra
// (Gaussian bands, Gaussian edges, straight lines) in a chart-spectrum plane
// (row 0 the wavelengths in tenths of a nanometre, row p the reflectance of
// patch p - 1 x 10000), the infrared correction of measured red, and patch
// masks by colour criteria.
//
// Block b of n patches occupies rows n b + 1 ... n b + n, which must exist,
// with n >= 2; patch i of a block has the amplitude a0 + i (a1 - a0) / (n - 1).
// Stored reflectances are kept to 0 ... 10000.
//
// Results: 0 done; 1 for spectra of the wrong shape (a block outside the
// plane, n < 2); -1 and nothing written for a vector or mask of another
// length than the patches.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

class DARKROOM_EXPORT ColorCheckerFunktionen001
{
public:
    ColorCheckerFunktionen001();
    virtual ~ColorCheckerFunktionen001();

    // dst := src's rows, every further row a copy of src's last row; 1 when
    // dst has fewer rows or other columns.
    int InitSpektrum(CI2Matrix* src, CI2Matrix* dst);
    // Row `from` over row `to`; 1 unless both lie inside m.
    int CopySpektrum(CI2Matrix* m, int from, int to);
    // Row 0 of src into dst; 1 when the columns differ.
    int InitSpektrumFrequenzen(CI2Matrix* src, CI2Matrix* dst);
    // Bands a_i exp(-((lambda - centre) / sigma)^2 / 2): written, added, subtracted.
    int InsertGaussSpalte(CI2Matrix* m, int n, int block, double a0, double a1, double centre, double sigma);
    int InsertGaussSpaltePlus(CI2Matrix* m, int n, int block, double a0, double a1, double centre, double sigma);
    int InsertGaussSpalteMinus(CI2Matrix* m, int n, int block, double a0, double a1, double centre, double sigma);
    // Edges: the running integral of the band, ending at the amplitude.
    int InsertGaussIntegralSpalte(CI2Matrix* m, int n, int block, double a0, double a1, double centre,
                                  double sigma);
    int InsertGaussIntegralSpaltePlus(CI2Matrix* m, int n, int block, double a0, double a1, double centre,
                                      double sigma);
    int InsertGaussIntegralSpalteMinus(CI2Matrix* m, int n, int block, double a0, double a1, double centre,
                                       double sigma);
    // Straight lines of the given rise over the spectrum, ending (rise > 0)
    // or starting at the amplitude.
    int InsertGeradeSpalte(CI2Matrix* m, int n, int block, double a0, double a1, double rise);
    int InsertGeradeSpaltePlus(CI2Matrix* m, int n, int block, double a0, double a1, double rise);
    int InsertGeradeSpalteMinus(CI2Matrix* m, int n, int block, double a0, double a1, double rise);
    // Red of patches n block ... n block + n - 1 (those that exist) times factor.
    int RGBVektorIRKorrektur(Sensor_RGBVektor* v, int n, int block, double factor);
    // Red of patch i times factors[i] where that is positive.
    int RGBVektorIRKorrektur(Sensor_RGBVektor* v, DVektor* factors);
    // Appends for i = from ... to - 1 (patches both vectors hold) a copy of
    // xyz[i] and (factor R, G, B) of rgb[i].
    int XYZRGBVektorIRKorrektur(CIE_XYZVektor* xyz, Sensor_RGBVektor* rgb, int from, int to, double factor);
    // mask[i] = 0 when the channel's lead (channel - min) / max reaches limit, else 1.
    int AVVektorRot(Sensor_RGBVektor* v, IVektor* mask, double limit);
    int AVVektorGruen(Sensor_RGBVektor* v, IVektor* mask, double limit);
    int AVVektorBlau(Sensor_RGBVektor* v, IVektor* mask, double limit);
    // mask[i] = 1 when G > B (BlauGEGruen), when G < B (GruenGEBlau).
    int AVVektorBlauGEGruen(Sensor_RGBVektor* v, IVektor* mask);
    int AVVektorGruenGEBlau(Sensor_RGBVektor* v, IVektor* mask);
    // mask[i] = 0 when lo <= saturation <= hi, else 1.
    int AVVektorSaettigung(Sensor_RGBVektor* v, IVektor* mask, double lo, double hi);
    // mask[i] = 1 when R nR + G nG + B nB of patch i lies above limit (Plus)
    // or below -limit (Minus), else 0. 0; -1 and nothing written for a
    // missing argument or a mask whose length differs from the patch count.
    int AVVektorEbenePlus(Sensor_RGBVektor* v, IVektor* mask, Sensor_RGB* normal, double limit);
    int AVVektorEbeneMinus(Sensor_RGBVektor* v, IVektor* mask, Sensor_RGB* normal, double limit);
};
