// Run-time choice of the instruction set the hot kernels run with.
//
// Each kernel source in Source/Kernels/ is compiled twice: once for the
// baseline x86-64 set (namespace cpu_baseline) and once for x86-64-v3, that
// is AVX2, FMA and BMI2 (namespace cpu_v3). Both copies compute the same bits
// (no floating-point contraction in either); the caller takes the copy that
// ActiveCpuLevel() names, so one binary serves every x86-64 processor.
#pragma once

#include "DarkroomExport.h"

enum class CpuLevel { Baseline, X86_64_V3 };

// The level the kernels run at: x86-64-v3 when the processor has AVX2, FMA
// and BMI2, else the baseline; TARVIK_CPU_LEVEL=baseline in the environment
// forces the baseline. Detected once.
DARKROOM_EXPORT CpuLevel ActiveCpuLevel();

// Replaces the level from now on, so that tests run both copies of a kernel
// in one process. A level the processor lacks falls back to the baseline.
DARKROOM_EXPORT void SetCpuLevelForTesting(CpuLevel level);

// The one of two copies of a kernel that the active level runs.
template <typename Kernel>
Kernel KernelForCpu(Kernel baseline, Kernel v3)
{
    return ActiveCpuLevel() == CpuLevel::X86_64_V3 ? v3 : baseline;
}
