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
    // Stages kFourierLanes rows for transformLanes: for x < count,
    // re[position[x] * kFourierLanes + b] = rows[b][x] - mean and the same
    // element of im = 0.
    void (*rowsToLanes)(const unsigned short* const* rows, int count, double mean, const unsigned* position, double* re,
                        double* im);
    // Unstages transformed lanes: rows[b][x] = lanes[x * kFourierLanes + b]
    // for x < count.
    void (*lanesToRows)(const double* lanes, int count, double* const* rows);
    // out[i] = sqrt(re[i]^2 + im[i]^2); out may be re or im.
    void (*magnitude)(long long n, const double* re, const double* im, double* out);
    // min = max = p[0]; each later value lowers min or else raises max (a
    // NaN is passed over unless it comes first). n >= 1.
    void (*extremes)(long long n, const double* p, double& min, double& max);
    // d[i] = the low 16 bits of trunc((p[i] - lo) f + 0.5), the double
    // limited to the int range first (NaN gives 0).
    void (*projectPixels)(long long n, double lo, double f, const double* p, unsigned short* d);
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
