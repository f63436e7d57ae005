#include "CpuDispatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace {

// Restores the level the process started with when a test ends.
class CpuDispatch : public ::testing::Test
{
protected:
    void TearDown() override { SetCpuLevelForTesting(initial_); }

    const CpuLevel initial_ = ActiveCpuLevel();
};

int Baseline()
{
    return 1;
}

int Wider()
{
    return 3;
}

}  // namespace

TEST_F(CpuDispatch, EnvironmentForcesTheBaseline)
{
    const char* forced = std::getenv("TARVIK_CPU_LEVEL");
    if (forced == nullptr || std::string_view(forced) != "baseline")
        GTEST_SKIP() << "runs in the CTest entries that set TARVIK_CPU_LEVEL=baseline";
    EXPECT_EQ(initial_, CpuLevel::Baseline);
}

TEST_F(CpuDispatch, KernelForCpuFollowsTheChosenLevel)
{
    SetCpuLevelForTesting(CpuLevel::Baseline);
    EXPECT_EQ(ActiveCpuLevel(), CpuLevel::Baseline);
    EXPECT_EQ(KernelForCpu(&Baseline, &Wider)(), 1);

    // The wider level is taken only where the processor has it.
    SetCpuLevelForTesting(CpuLevel::X86_64_V3);
    const int expected = ActiveCpuLevel() == CpuLevel::X86_64_V3 ? 3 : 1;
    EXPECT_EQ(KernelForCpu(&Baseline, &Wider)(), expected);
}
