// Discrete wavelet transform as a pyramid: a sequence is split into
// approximation and detail halves level after level down to two
// approximation values, and rebuilt. The transform of N = 2^l samples is laid
// out as [a | d2 | d3 | ... | dl]: two approximation values, the details of
// the coarsest level, and so on up to the finest details in the upper half.
// DWT00 leaves one level of splitting and merging to its filters: DWT01
// (Daubechies, four taps, periodic at the ends) and DWT02 (Haar).
//
// With level L the work arrays hold 2^(L-1) values: the forward transform
// takes lengths 4 ... 2^L, the inverse 4 ... 2^(L-1). Results: 0, or -1 with
// nothing written for a missing array or a length outside those limits. A
// forward length that is not a power of two is extended to one by mirroring
// the samples about their end, and the first n coefficients are put out; the
// inverse takes powers of two only.
#pragma once

#include "DarkroomExport.h"

#include <vector>

class DARKROOM_EXPORT DWT00
{
public:
    // The level is limited to 2 ... 15.
    explicit DWT00(int level);
    virtual ~DWT00();
    DWT00(const DWT00&) = delete;
    DWT00& operator=(const DWT00&) = delete;

    // n samples into n coefficients; the arrays may overlap.
    virtual int Transformation(int n, double* samples, double* coefficients);
    // n coefficients into n samples (n a power of two); the arrays may be one.
    virtual int ITransformation(int n, double* coefficients, double* samples);
    // The full decomposition and reconstruction of 2^level values.
    virtual int TransformationP(int level, double* samples, double* coefficients);
    // One level: n samples into n / 2 approximation and n / 2 detail values.
    virtual int TransformationP0(int n, double* samples, double* approximation, double* details) = 0;
    virtual int ITransformationP(int level, double* coefficients, double* samples);
    // One level back: n / 2 approximation and n / 2 detail values into n
    // samples; the output may be the approximation array.
    virtual int ITransformationP0(int n, double* approximation, double* details, double* samples) = 0;
    // out[2i] = approximation[i], out[2i + 1] = details[i] for i < m.
    virtual int LHVermischung(int m, double* approximation, double* details, double* out);

    int Level() const { return level_; }

protected:
    std::vector<double> a_;  // work array A, 2^(L-1) values
    std::vector<double> b_;  // work array B
    int level_;

private:
    std::vector<double> staged_;        // samples extended to a power of two
    std::vector<double> coefficients_;  // their coefficients
};

class DARKROOM_EXPORT DWT01 : public DWT00
{
public:
    explicit DWT01(int level);
    int TransformationP0(int n, double* samples, double* approximation, double* details) override;
    int ITransformationP0(int n, double* approximation, double* details, double* samples) override;

private:
    double split_[4];
    double splitDetail_[4];
    double mergeEven_[4];
    double mergeOdd_[4];
};

class DARKROOM_EXPORT DWT02 : public DWT00
{
public:
    explicit DWT02(int level);
    int TransformationP0(int n, double* samples, double* approximation, double* details) override;
    int ITransformationP0(int n, double* approximation, double* details, double* samples) override;
};
