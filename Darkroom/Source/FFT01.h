// Radix-2 discrete Fourier transform with precomputed twiddle tables:
// X[k] = sum over j of x[j] exp(+2 pi i j k / M), unscaled in both directions.
// Lengths that are not a power of two are extended to one by mirroring the
// samples about their end. The object owns all its working memory, so a
// transform allocates nothing; one object serves one call at a time.
//
// Results: 0, or -1 with nothing written for a missing array or a length
// outside what the working arrays hold (2 ... 2^maximum level).
#pragma once

#include "DarkroomExport.h"
#include "Kernels/FourierKernels.h"

#include <vector>

class DARKROOM_EXPORT FFT01
{
public:
    // Tables and working arrays for lengths up to 2^maxLevel; the level is
    // limited to 1 ... 15.
    explicit FFT01(int maxLevel);
    virtual ~FFT01();
    FFT01(const FFT01&) = delete;
    FFT01& operator=(const FFT01&) = delete;

    // The complex transform of 2^level samples (level 1 ... maximum). The
    // outputs may be the inputs (the same arrays, not a partial overlap).
    int TransformationP(int level, double* realIn, double* imagIn, double* realOut, double* imagOut);
    // n real samples, extended to N, the smallest power of two not below n
    // (x0 ... x(n-1) x(n-1) x(n-2) ...); the first n of the N bins.
    int Transformation(int n, double* samples, double* realOut, double* imagOut);
    // n complex samples extended the same way; each part of the N-point
    // result mapped onto n outputs by LenAnpassung. The outputs may be the
    // inputs.
    int Transformation(int n, double* realIn, double* imagIn, double* realOut, double* imagOut);
    // n integer samples extended to 2^(significant bits of n), always longer
    // than n; the first n bins.
    int Transformation(int n, int* samples, double* realOut, double* imagOut);
    // out[i] = result[(i (n - 1) + N / 2) / (N - 1)] for n outputs of an
    // N-point result; a copy when N = n.
    int LenAnpassung(int N, int n, double* result, double* out);

    int MaxLevel() const { return level_; }

    // kFourierLanes sequences of 2^level complex values (level 1 ... maximum)
    // transformed together in place: element j of sequence b is stored at
    // [Reversed(level, j) * kFourierLanes + b], and the result comes out in
    // natural order, each sequence identical to the bit to TransformationP's.
    // Returns 0, or -1 with nothing written for a level out of range or a
    // missing array.
    int TransformationLanes(int level, double* re, double* im);
    // The level of the smallest power of two not below n (n >= 1).
    static int PaddedLevel(long long n);
    // The bit reversal of the level low bits of j (j < 2^level).
    unsigned Reversed(int level, unsigned j) const { return reversal_[j] >> (level_ - level); }

private:
    // Stages the extended samples and transforms them into result_; false
    // when the length does not fit.
    bool TransformStaged(int n, int N);
    // The real samples staged in stageReal_: the first n of the N bins.
    int TransformReal(int n, int N, double* realOut, double* imagOut);

    int level_;
    std::vector<double> sine_;
    std::vector<double> cosine_;
    std::vector<unsigned> reversal_;  // bit reversal of level_ bits
    std::vector<double> stageReal_;
    std::vector<double> stageImag_;
    std::vector<double> resultReal_;
    std::vector<double> resultImag_;
};
