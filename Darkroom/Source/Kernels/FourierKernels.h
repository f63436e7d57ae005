// The butterflies of the radix-2 Fourier transform over several sequences
// at once, built once per instruction-set level (CpuDispatch.h).
#pragma once

#include "CpuDispatch.h"

// Sequences transformed together, one per vector lane.
constexpr int kFourierLanes = 8;

struct FourierKernels
{
    // Transforms kFourierLanes sequences of 2^level complex values in place.
    // Element j of sequence b is stored at [rev(j) * kFourierLanes + b], rev
    // being the bit reversal of level bits; the result is in natural order.
    // cosine[i] and sine[i] hold cos and sin of pi i / 2^(maxLevel - 1). Each
    // lane sees exactly the additions and multiplications of the
    // one-sequence transform, in the same order, so its result is identical
    // to the bit.
    void (*transformLanes)(int level, int maxLevel, const double* cosine, const double* sine, double* re, double* im);
};

namespace cpu_baseline {
extern const FourierKernels fourierKernels;
}
namespace cpu_v3 {
extern const FourierKernels fourierKernels;
}

inline const FourierKernels& FourierKernelsForCpu()
{
    return *KernelForCpu(&cpu_baseline::fourierKernels, &cpu_v3::fourierKernels);
}
