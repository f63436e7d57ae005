// Row kernels of the 3 x 3 and 5 x 5 medians, built once per
// instruction-set level (CpuDispatch.h).
#pragma once

#include "CpuDispatch.h"

struct MedianKernels
{
    // out[r ... columns - r - 1] := the median of the (2r + 1) x (2r + 1)
    // window around each of those columns of the 2r + 1 source rows (rows[r]
    // the centre row), for radius r = 1 or 2; the other outputs are left
    // alone. out must not be one of the rows.
    void (*medianRow)(int radius, const unsigned short* const* rows, unsigned short* out, int columns);
};

namespace cpu_baseline {
extern const MedianKernels medianKernels;
}
namespace cpu_v3 {
extern const MedianKernels medianKernels;
}

inline const MedianKernels& MedianKernelsForCpu()
{
    return *KernelForCpu(&cpu_baseline::medianKernels, &cpu_v3::medianKernels);
}
