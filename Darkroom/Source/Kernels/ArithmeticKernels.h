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
};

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
