// Spectra of 16-bit images and integer vectors through one FFT01 of level 14
// (lengths 2 ... 16384): magnitude or phase pictures of each row, of the
// whole image (rows, then columns) or of a vector, optionally with the zero
// frequency moved to the centre (MQS), forward-and-back round trips (Test),
// convolution and a Wiener-type deconvolution by a kernel image.
//
// Pictures are projected onto 0 ... S: v becomes trunc((v - lo) S / (hi -
// lo) + 0.5), of which a pixel keeps the low 16 bits (0 where hi = lo). The
// spectra use lo = 0, hi = the largest value and S = 16383 (per row or for
// the whole image, "Voll"); the image round trips, convolution and
// deconvolution keep their own grey scale, S = trunc(hi).
//
// The image and vector operations return 0, or -1 with nothing written when
// the output (and the kernel) differ from the input in size, or a row,
// column or vector length lies outside 2 ... 16384 (and for convolution and
// deconvolution when the kernel's pixels sum to 0). The helpers return 0
// (-1 for a missing array or a negative count).
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FFT01.h"

class DARKROOM_EXPORT BildFFT01
{
public:
    BildFFT01();
    virtual ~BildFFT01();
    BildFFT01(const BildFFT01&) = delete;
    BildFFT01& operator=(const BildFFT01&) = delete;

    // Rows: mean removed, magnitude per row, per image (Voll), phase, and
    // the round trip of each row.
    int ZeilenTransformation(CI2Matrix* in, CI2Matrix* out);
    int ZeilenTransformationVoll(CI2Matrix* in, CI2Matrix* out);
    int ZeilenTransformationPhase(CI2Matrix* in, CI2Matrix* out);
    int ZeilenTransformationPhaseVoll(CI2Matrix* in, CI2Matrix* out);
    int ZeilenTransformationTest(CI2Matrix* in, CI2Matrix* out);
    // Vectors: mean removed; magnitude, phase, halves exchanged (MQS); the
    // round trip stretched to 16383.
    int Transformation(IVektor* in, IVektor* out);
    int TransformationVoll(IVektor* in, IVektor* out);
    int TransformationVollMQS(IVektor* in, IVektor* out);
    int TransformationPhase(IVektor* in, IVektor* out);
    int TransformationPhaseVoll(IVektor* in, IVektor* out);
    int TransformationPhaseVollMQS(IVektor* in, IVektor* out);
    int TransformationTest(IVektor* in, IVektor* out);
    // Images (2-D): mean removed; magnitude, phase, quadrants exchanged.
    int TransformationVoll(CI2Matrix* in, CI2Matrix* out);
    int TransformationVollMQS(CI2Matrix* in, CI2Matrix* out);
    int TransformationPhase(CI2Matrix* in, CI2Matrix* out);
    int TransformationPhaseMQS(CI2Matrix* in, CI2Matrix* out);
    int TransformationTest(CI2Matrix* in, CI2Matrix* out);
    // The image convolved with the kernel image (normalised to its sum; a
    // kernel centred at column w / 2, row h / 2 does not displace), and
    // deconvolved under the four parameters.
    int Faltung(CI2Matrix* image, CI2Matrix* kernel, CI2Matrix* out);
    int Entfaltung(CI2Matrix* image, CI2Matrix* kernel, CI2Matrix* out);
    // BetragsGlaettung = ints[0] != 0, AusgabeModus = ints[1], Reservewert =
    // doubles[0], WienerKonstante = doubles[1].
    int SetParameter(int* ints, double* doubles);

    // Helpers on double arrays (n elements; w columns and h rows row-major).
    int GetMittelwert(int n, unsigned short* p, double& mean);
    int GetMittelwert(int n, int* p, double& mean);
    int MittelwertKorrektur(int n, double mean, unsigned short* p, double* d);
    int MittelwertKorrektur(int n, double mean, int* p, double* d);
    int Betrag01(int n, double* re, double* im, double* d);
    int Betrag02(int n, double* re, double* im);
    // Phase in [0, 2 pi), 0 for (0, 0).
    int Phase01(int n, double* re, double* im, double* d);
    int Phase02(int n, double* re, double* im);
    // min = max = p[0]; later values lower min or else raise max.
    int GetMinMax(int n, double* p, double& min, double& max);
    int Projektion01(int n, double lo, double hi, int scale, double* p, unsigned short* d);
    int Projektion01(int n, double lo, double hi, int scale, double* p, int* d);
    int VorzeichenWechsel(int n, double* p);
    int LenKorrektur(int n, double* p);
    int Normierung(int n, double s, double* re, double* im);
    // dst (w rows of h) = the transpose of src (h rows of w).
    int Spiegelung01(int w, int h, double* src, double* dst);
    // Exchange of halves (quadrants); for odd sizes the last element (row,
    // column) is copied unchanged.
    int QuadrantenVerschiebung(int n, double* src, double* dst);
    int QuadrantenVerschiebung(int w, int h, double* src, double* dst);
    // Running pairwise means along each row, left to right: with the right
    // neighbour (01, the last element stays) or the left one (02).
    int Zeilenglaettung01(int w, int h, double* p);
    int Zeilenglaettung02(int w, int h, double* p);
    int PolarToXYKoordinaten(int n, double* magnitude, double* phase, double* re, double* im);
    // (re, im) = s (re + i im)(hre + i him) with the checkerboard sign s
    // (+1 where row + column is even).
    int ComplexeMultiplikationFaltung(int w, int h, double* re, double* im, double* hre, double* him);
    int ComplexeWienerEntfaltung(int w, int h, double* re, double* im, double* hre, double* him, double k);
    int ComplexeMultiplikation(int n, double* re, double* im, double* hre, double* him);
    int ComplexeDivision(int n, double* re, double* im, double* hre, double* him);
    int ComplexeDivisionEntfaltung(int w, int h, double* re, double* im, double* hre, double* him, double t);
    int ComplexeMultiplikationDivisionTest(int w, int h, double* re, double* im, double* hre, double* him);

    FFT01 Transform;
    bool BetragsGlaettung;
    double Reservewert;
    double WienerKonstante;
    int AusgabeModus;
};
