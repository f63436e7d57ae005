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
    // Threshold and factor of each table index in one entry (MAX + 1
    // entries): the threshold clamped to 0 ... MAX + 1 in the upper 17 bits,
    // the factor (0 where the threshold is 0) in the lower 15; null where a
    // factor does not fit. One look-up then serves both tables.
    const unsigned* packed;
    // The first index from which all packed entries are equal: indices are
    // clamped to it, so only the entries up to it are read (often a small
    // part of the table, which then stays in the first-level cache).
    int packedLast;
};

// The packed entry of a threshold clamped to 0 ... MAX + 1 and a factor
// within 0 ... kPackedFactorMask.
constexpr int kPackedFactorBits = 15;
constexpr int kPackedFactorMask = (1 << kPackedFactorBits) - 1;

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
