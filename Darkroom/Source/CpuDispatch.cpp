#include "CpuDispatch.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace {

CpuLevel ProcessorLevel()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2"))
        return CpuLevel::X86_64_V3;
#endif
    return CpuLevel::Baseline;
}

CpuLevel DetectedLevel()
{
    const char* forced = std::getenv("TARVIK_CPU_LEVEL");
    if (forced != nullptr && std::string_view(forced) == "baseline")
        return CpuLevel::Baseline;
    return ProcessorLevel();
}

// -1 while no test has chosen a level, else the chosen CpuLevel.
std::atomic<int> chosenLevel{-1};

}  // namespace

CpuLevel ActiveCpuLevel()
{
    const int chosen = chosenLevel.load(std::memory_order_relaxed);
    if (chosen >= 0)
        return static_cast<CpuLevel>(chosen);
    static const CpuLevel detected = DetectedLevel();
    return detected;
}

void SetCpuLevelForTesting(CpuLevel level)
{
    static const CpuLevel processor = ProcessorLevel();
    const CpuLevel usable = processor == CpuLevel::X86_64_V3 ? level : CpuLevel::Baseline;
    chosenLevel.store(static_cast<int>(usable), std::memory_order_relaxed);
}
