// Spectral calibration: the 3 x 3 matrix M from sensor RGB to XYZ fitted
// between the sensor's spectral sensitivities and the observer's
// colour-matching functions. Both are normalised to unit sums per channel;
// each row of the normalised matrix A is the least-squares combination of the
// three normalised sensor channels that best matches one normalised
// colour-matching function under the condition that its coefficients sum to
// 1, so a flat spectrum keeps its white. M = diag(S_X, S_Y, S_Z) A
// diag(1 / S_R, 1 / S_G, 1 / S_B) with S the sums.
//
// Results: 0 (LabDifferenz 1); -1 with nothing written for a missing
// argument, empty spectra, a channel whose sum is 0 or not finite, or
// constraint equations that cannot be inverted.
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

class DARKROOM_EXPORT SpektrenKalibrierung001
{
public:
    SpektrenKalibrierung001();
    SpektrenKalibrierung001(const SpektrenKalibrierung001&) = delete;
    SpektrenKalibrierung001& operator=(const SpektrenKalibrierung001&) = delete;

    // Fits M; rgbWhite := mean RGB, xyzWhite := M mean RGB; lab (when given)
    // gets per XYZ sample the Lab difference reference minus fit against the
    // mean XYZ.
    int Kalibrierung(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, Sensor_RGB* rgbWhite, CIE_XYZ* xyzWhite, DMatrix* M,
                     CIE_LabVektor* lab);
    // Normalised spectra, mean and (RGB) sample count.
    int SpektrenNormierungRGB(Sensor_RGBVektor* rgb);
    int SpektrenNormierungXYZ(CIE_XYZVektor* xyz);
    // result[a][b] := sum over samples of u_i[a] v_i[b]; -1 for counts that differ.
    int SpektrenProduktSumme(FarbTripelVektor* u, FarbTripelVektor* v, DMatrix* result);
    // Rows 0 and 1 of P minus row 2, and (1, 1, 1).
    int CreateInversionsmatrix(DMatrix* P, DMatrix* C);
    // (Q[a][0] - Q[a][2], Q[a][1] - Q[a][2], 1).
    int CreateXYZRGBVektor(int a, DMatrix* Q, DVektor* out);
    int KombiniereAMatrix();
    // M := diag(mean XYZ n) A diag(1 / (mean RGB n)) and back, n the sample
    // count; -1 for a mean RGB (or XYZ) component of 0.
    int AMatrixToMMatrix(DMatrix* A, DMatrix* M);
    int MMatrixToAMatrix(DMatrix* A, DMatrix* M);
    int TransformiereRGBtoXYZ(Sensor_RGB* rgb, CIE_XYZ* xyz, DMatrix* M);
    int LabDifferenz(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, DMatrix* M, CIE_LabVektor* out);
    // The balanced matrix M from A, and A from M, with the whites of the
    // spectra (Set writes them, Get reads them).
    int SetSpektrenTransformationsMatrix(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, Sensor_RGB* rgbWhite,
                                         CIE_XYZ* xyzWhite, DMatrix* A, DMatrix* M);
    int GetSpektrenTransformationsMatrix(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, Sensor_RGB* rgbWhite,
                                         CIE_XYZ* xyzWhite, DMatrix* A, DMatrix* M);

    int sampleCount;
    Sensor_RGBVektor normalisedRgb;
    CIE_XYZVektor normalisedXyz;
    Sensor_RGB meanRgb;
    CIE_XYZ meanXyz;
    DMatrix P;
    DMatrix Q;
    DMatrix C;
    DMatrix inverseC;
    DVektor rightSides[3];
    DVektor solutions[3];
    DMatrix A;

private:
    int Rescale(DMatrix* source, DMatrix* target, bool toM);
};

// A band-pass pseudo-chart of a spectrum of N triples and half width w (at
// least 1): entry 0 the white, (1 + 1 / N) times the sum of all triples;
// entry k = 1 ... N - 2w the sum of the 2w + 1 triples around k + w - 1.
// Returns N - 2w + 1; -1 with the chart emptied when that leaves no band.
DARKROOM_EXPORT int CreateFarbtafelAusSpektrum(FarbTripelVektor* spectrum, FarbTripelVektor* chart, int halfWidth);
