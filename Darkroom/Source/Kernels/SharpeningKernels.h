// Per-pixel step of the sharpening filters over runs of n pixels, built once
// per instruction-set level (CpuDispatch.h).
#pragma once

#include "CpuDispatch.h"

struct SharpeningKernels
{
    // With d = g - m: m := clamp(g + ((d S) >> s), 0, max); a = |d E| >> e;
    // each colour difference x of r and b moves by a toward max without
    // passing it, into rOut and bOut. m holds the smoothed green on entry.
    // Only for |S|, |E| <= kSharpeningFactorLimit and shifts of 0 ... 31,
    // where every product fits 32 bits.
    void (*sharpenDesaturate)(const unsigned short* g, unsigned short* m, const unsigned short* r,
                              const unsigned short* b, unsigned short* rOut, unsigned short* bOut, long long n,
                              int gain, int gainShift, int desaturation, int desaturationShift, int max);
};

// 65535 x 32767 plus a 16-bit value stays below 2^31.
constexpr int kSharpeningFactorLimit = 32767;

namespace cpu_baseline {
extern const SharpeningKernels sharpeningKernels;
}
namespace cpu_v3 {
extern const SharpeningKernels sharpeningKernels;
}

inline const SharpeningKernels& Sharpening()
{
    return *KernelForCpu(&cpu_baseline::sharpeningKernels, &cpu_v3::sharpeningKernels);
}
