// The per-pixel blend of the recursive low-pass filters in 32-bit integer
// arithmetic, built once per instruction-set level (CpuDispatch.h). The
// filter takes it only where it has shown that every intermediate value of
// the blend fits in 32 bits, so that it equals the 64-bit blend to the bit.
#pragma once

#include "CpuDispatch.h"

struct LowPassBlend
{
    enum class Index { Reference, Image, Mean };        // the grey value that looks up the tables
    enum class Weight { Strength, PerPixel, Damped };   // where the reference's weight comes from
    enum class Target { Image, Reference, Both };       // which images receive the blend

    Index index;
    Weight weight;
    bool twoPasses;
    Target target;
    int max;         // MAX
    int shift;       // s + D
    int g;           // G = 2^shift
    int weightBits;  // p4
    int strength;    // the strength a (Weight::Strength and the second pass)
    const int* threshold;  // MAX + 1 entries
    const int* factor;     // MAX + 1 entries
    const int* weights;    // W entries (per-pixel weights)
    const int* damping;    // G + 1 entries (damped weights)
};

struct LowPassKernels
{
    // Blends n pixels of the reference r and the image i (and the weight
    // pixels t where the weight is per pixel) with the two-shift rounding.
    // The three runs of pixels must not overlap.
    void (*blend)(const LowPassBlend& b, unsigned short* r, unsigned short* i, unsigned short* t, long long n);
};

namespace cpu_baseline {
extern const LowPassKernels lowPassKernels;
}
namespace cpu_v3 {
extern const LowPassKernels lowPassKernels;
}

inline const LowPassKernels& LowPass()
{
    return *KernelForCpu(&cpu_baseline::lowPassKernels, &cpu_v3::lowPassKernels);
}
