// The loops of the binomial (Gauss) cascades, per instruction-set level
// (CpuDispatch.h): one level of pair averages over a run of lanes, and the
// widening and narrowing of 16-bit samples around it.
#pragma once

#include "CpuDispatch.h"

struct CascadeKernels
{
    // out[i] = (a[i] + b[i]) >> 1 for i below n.
    void (*pairMeans)(const int* a, const int* b, int* out, long long n);
    // out[i] = x[i].
    void (*widen)(const unsigned short* x, int* out, long long n);
    // out[i] = the low 16 bits of x[i].
    void (*narrow)(const int* x, unsigned short* out, long long n);
    // The fast Gauss smoothing's binomial cascade of radius r along one row
    // of n >= 2r 16-bit samples x into out (not x): output m is the
    // (2s + 1)-tap cascade of truncating pair means centred on m, s =
    // min(r, m, n - 1 - m). a and b are scratch rows of n samples.
    void (*gaussRow)(const unsigned short* x, int n, int r, unsigned short* out, unsigned short* a, unsigned short* b);
    // One row of the fast Gauss smoothing's binomial cascade of radius r
    // down every column of a rows x columns plane (rows >= 2r): row t of the
    // input enters (t = 0, 1, ... in turn) and the output rows of out it
    // completes are written, all of them up to row t at most. The caller
    // can so produce each input row just before it enters (the row pass
    // stays in cache), and out may be the plane the input rows come from.
    // levels holds 2 (2r + 1) x columns samples and is kept between the rows.
    void (*gaussColumnRow)(const unsigned short* row, unsigned short* out, int t, int rows, int columns, int r,
                           unsigned short* levels);
};

// Radii up to which the fast Gauss smoothing streams its columns; the level
// rows of larger ones would not stay in cache.
constexpr int kLargestStreamedGaussRadius = 16;

namespace cpu_baseline {
extern const CascadeKernels cascadeKernels;
}
namespace cpu_v3 {
extern const CascadeKernels cascadeKernels;
}

inline const CascadeKernels& Cascade()
{
    return *KernelForCpu(&cpu_baseline::cascadeKernels, &cpu_v3::cascadeKernels);
}
