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
    // Input row t (t = 0, 1, ... in turn) of the fast Gauss smoothing of
    // radius r of a rows x columns plane (rows, columns >= 2r): the row x is
    // smoothed with the binomial cascade of truncating pair means along the
    // row (output m the (2s + 1)-tap cascade centred on m, s = min(r, m,
    // n - 1 - m)), enters the same cascade down every column, and the output
    // rows of out it completes are written, all of them up to row t at most.
    // out may be the plane x comes from. next is the input row that follows
    // (null after the last), fetched ahead. levels holds 2 (2r + 1) x
    // columns samples and is kept between the rows; scratch holds
    // GaussScratchSamples(columns, r) samples.
    void (*gaussRowAndColumns)(const unsigned short* x, const unsigned short* next, unsigned short* out, int t,
                               int rows, int columns, int r, unsigned short* levels, unsigned short* scratch);
};

// Radii up to which the fast Gauss smoothing streams its columns; the level
// rows of larger ones would not stay in cache.
constexpr int kLargestStreamedGaussRadius = 16;

// Scratch samples the fast Gauss smoothing's row step needs (at least what
// a chunk of columns and a copy of one row take).
constexpr long long GaussScratchSamples(int columns, int r)
{
    return 4LL * columns + 8LL * r;
}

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
