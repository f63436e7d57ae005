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
    // The fast Gauss smoothing's binomial cascade of radius r down every
    // column of a rows x columns plane (rows >= 2r), whole rows at a time.
    // in and out may be the same plane. levels holds 2 (2r + 1) x columns ints.
    void (*gaussColumns)(const unsigned short* in, unsigned short* out, int rows, int columns, int r, int* levels);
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
