// Wavelet pictures of 16-bit images: the coefficients of each row or of the
// whole image (rows, then columns) after a magnitude function, projected onto
// 0 ... 16383 (per row, or once for the image), and forward-and-back round
// trips that keep the image's own grey scale. The transform is a DWT01
// (Daubechies) or DWT02 (Haar) of level 14.
//
// Lengths: rows and columns 4 ... 16384 for the pictures, powers of two from
// 4 to 8192 for the round trips. The image operations return 0, or -1 with
// nothing written for an output of another size or a length outside those
// limits.
#pragma once

#include "BayerMatrix.h"
#include "DWT00.h"
#include "DarkroomExport.h"

#include <memory>

class DARKROOM_EXPORT BildDWT01
{
public:
    // A DWT01 and the absolute value.
    BildDWT01();
    virtual ~BildDWT01();
    BildDWT01(const BildDWT01&) = delete;
    BildDWT01& operator=(const BildDWT01&) = delete;

    int ZeilenTransformation(CI2Matrix* in, CI2Matrix* out);
    int ZeilenTransformationVoll(CI2Matrix* in, CI2Matrix* out);
    int ZeilenTransformationTest(CI2Matrix* in, CI2Matrix* out);
    int TransformationVoll(CI2Matrix* in, CI2Matrix* out);
    int TransformationTest(CI2Matrix* in, CI2Matrix* out);

    // 0 DWT01, 1 DWT02, any other number 0. The current number changes
    // nothing; a new one replaces the transform object. Returns 0.
    int SetWaveletAlgorithmus(int number);
    // 0 Betrag01, 1 Betrag02, 2 Betrag03, any other number 0. Returns 0.
    int SetBetragsFunktion(int number);
    // SetWaveletAlgorithmus(ints[0]), SetBetragsFunktion(ints[1]). Returns 0
    // (-1 without ints).
    int SetParameter(int* ints, double* doubles);
    int GetParameter(int* ints, double* doubles);

    // Absolute value; positive part; size of the negative part.
    int Betrag01(int n, double* p);
    int Betrag02(int n, double* p);
    int Betrag03(int n, double* p);

    int GetMittelwert(int n, unsigned short* p, double& mean);
    int MittelwertKorrektur(int n, double mean, unsigned short* p, double* d);
    int GetMinMax(int n, double* p, double& min, double& max);
    int Spiegelung01(int w, int h, double* src, double* dst);
    int Projektion01(int n, double lo, double hi, int scale, double* p, unsigned short* d);

    // The transform object (never null).
    DWT00* Transform() const { return transform_.get(); }

    int WaveletAlgorithmus;
    int BetragsFunktion;

private:
    // The magnitude function that BetragsFunktion selects.
    int ApplyMagnitude(int n, double* p);

    std::unique_ptr<DWT00> transform_;
};
