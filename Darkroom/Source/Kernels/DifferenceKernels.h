// The colour-difference interpolation of the development demosaic along a
// row of sites, per instruction-set level (CpuDispatch.h).
#pragma once

#include "CpuDispatch.h"

struct DifferenceKernels
{
    // The biased difference (bias 16383) at `count` sites two samples apart
    // from d[0] on, each from its neighbours at +-a and +-b, every neighbour
    // weighted by the green distance of the opposite one and each direction
    // by the green activity of the other; g holds green at the same
    // positions. Quotients truncate toward zero, exactly as integer
    // division does. The neighbours must not be sites of the same call.
    void (*interpolateSites)(unsigned short* d, const unsigned short* g, long long a, long long b,
                             long long count);
};

namespace cpu_baseline {
extern const DifferenceKernels differenceKernels;
}
namespace cpu_v3 {
extern const DifferenceKernels differenceKernels;
}

inline const DifferenceKernels& Difference()
{
    return *KernelForCpu(&cpu_baseline::differenceKernels, &cpu_v3::differenceKernels);
}
