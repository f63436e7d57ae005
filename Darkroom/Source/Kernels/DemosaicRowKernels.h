// Steps of the development demosaic along a row of sites two samples apart,
// per instruction-set level (CpuDispatch.h).
#pragma once

#include "CpuDispatch.h"

struct DemosaicRowKernels
{
    // The biased difference (bias 16383) at `count` sites two samples apart
    // from d[0] on, each from its neighbours at +-a and +-b, every neighbour
    // weighted by the green distance of the opposite one and each direction
    // by the green activity of the other; g holds green at the same
    // positions. Quotients truncate toward zero, exactly as integer
    // division does. The neighbours must not be sites of the same call.
    void (*interpolateSites)(unsigned short* d, const unsigned short* g, long long a, long long b,
                             long long count);
    // The green estimate at `count` sites two samples apart from v[0] on:
    // the least-squares curvature fit of the samples at 0, +-stride and
    // +-2 stride (each raised by 128) in single precision, truncated,
    // lowered by 128 and limited to lowest ... highest (highest at least
    // lowest), into out[0], out[2], ...
    void (*curvatureSites)(const unsigned short* v, long long stride, unsigned short* out, long long count,
                           int lowest, int highest);
};

namespace cpu_baseline {
extern const DemosaicRowKernels demosaicRowKernels;
}
namespace cpu_v3 {
extern const DemosaicRowKernels demosaicRowKernels;
}

inline const DemosaicRowKernels& DemosaicRows()
{
    return *KernelForCpu(&cpu_baseline::demosaicRowKernels, &cpu_v3::demosaicRowKernels);
}
