// Per-pixel loops of the two-image arithmetic over runs of n pixels, built
// once per instruction-set level (CpuDispatch.h). Each loop reads a[i] and
// b[i] before it writes out[i], so out may be a or b itself.
#pragma once

#include "CpuDispatch.h"

struct ArithmeticKernels
{
    // out = min(a + b, max) for max in 0 ... 65535.
    void (*addClamped)(const unsigned short* a, const unsigned short* b, unsigned short* out, long long n, int max);
    // out = |a - b|.
    void (*absoluteDifference)(const unsigned short* a, const unsigned short* b, unsigned short* out, long long n);
    // p = max(trunc(p * f), 0), wrapped, the product in single precision and
    // limited to the int range as TruncateToInt does (NaN gives 0).
    void (*scale)(unsigned short* p, long long n, float f);
    // out = (wa a + wb b) / (wa + wb) truncated, wrapped; only for
    // |wa| + |wb| <= kExactFloatWeights and wa + wb != 0.
    void (*weightedSum)(const unsigned short* a, const unsigned short* b, unsigned short* out, long long n, int wa,
                        int wb);
};

// Largest |wa| + |wb| for which the weighted sum's numerator stays below 2^24:
// there a single-precision quotient truncates to the exact integer quotient
// (its rounding error is below half a unit in the last place of the
// quotient, less than the distance 1 / |wa + wb| to the next integer).
constexpr int kExactFloatWeights = 256;

namespace cpu_baseline {
extern const ArithmeticKernels arithmeticKernels;
}
namespace cpu_v3 {
extern const ArithmeticKernels arithmeticKernels;
}

inline const ArithmeticKernels& Arithmetic()
{
    return *KernelForCpu(&cpu_baseline::arithmeticKernels, &cpu_v3::arithmeticKernels);
}
