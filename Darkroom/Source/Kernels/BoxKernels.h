// The box mean of the fast smoothing (SchnelleKastenMittelung) as one
// streaming pass per instruction-set level (CpuDispatch.h).
#pragma once

#include "CpuDispatch.h"

struct BoxKernels
{
    // Box mean of (2r + 1) x (2r + 1) of a rows x columns plane: each row's
    // running-sum mean (its first and last r samples copied) into a ring of
    // 2r + 2 rows, and down the columns the running-sum mean of those rows
    // (the first and last r rows copied). in and out may be the same plane:
    // an input row is read before its output row is written. Needs 2r + 1 at
    // most kLargestExactWindow, at least 2r + 1 rows and columns, a ring of
    // (2r + 2) x columns samples and two buffers of `columns` ints.
    void (*boxMean)(const unsigned short* in, unsigned short* out, int rows, int columns, int r,
                    unsigned short* ring, int* rowSums, int* columnSums);
};

namespace cpu_baseline {
extern const BoxKernels boxKernels;
}
namespace cpu_v3 {
extern const BoxKernels boxKernels;
}

inline const BoxKernels& Box()
{
    return *KernelForCpu(&cpu_baseline::boxKernels, &cpu_v3::boxKernels);
}
