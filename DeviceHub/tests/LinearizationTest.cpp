// The linearisation lookup tables built from the camera's factors.
#include "HCLinearization.h"
#include "HCShadingKernels.h"

#include "HCShadingTestSteps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr unsigned int kDepth = 12;
constexpr std::uint32_t kCount = 1u << kDepth;

std::vector<std::uint16_t> Build(const std::vector<double>& factors, double gain)
{
    std::vector<std::uint16_t> tables(4 * kCount, 0xBEEF);
    EXPECT_EQ(HCLinearization::Prepare(tables.data(), factors.data(), kDepth, gain, nullptr), HCLinearization::kDone);
    return tables;
}

TEST(Linearization, FactorsOfOneGiveTheIdentityWhateverTheGain)
{
    const std::vector<double> ones(4 * kCount, 1.0);
    for (const double gain : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(gain);
        const std::vector<std::uint16_t> tables = Build(ones, gain);
        for (std::uint32_t i = 0; i < tables.size(); ++i)
            ASSERT_EQ(tables[i], i % kCount);
    }
    // Depth 16: the last value is 65535, which the tables must still hold.
    constexpr std::uint32_t kCount16 = 1u << 16;
    const std::vector<double> ones16(4 * kCount16, 1.0);
    std::vector<std::uint16_t> tables16(4 * kCount16, 0);
    ASSERT_EQ(HCLinearization::Prepare(tables16.data(), ones16.data(), 16, 1.0, nullptr), HCLinearization::kDone);
    for (std::uint32_t i = 0; i < tables16.size(); ++i)
        ASSERT_EQ(tables16[i], i % kCount16);
    EXPECT_EQ(HCLinearization::EffectiveGain(0.0), 1.0);
    EXPECT_EQ(HCLinearization::EffectiveGain(1.25), 1.25);
}

TEST(Linearization, FactorIsReadAtTheValueBeforeTheGainAndInterpolated)
{
    // Colour position c has factor 1 + c / 100 + v / 10000 at entry v.
    std::vector<double> factors(4 * kCount);
    for (std::uint32_t c = 0; c < 4; ++c)
        for (std::uint32_t v = 0; v < kCount; ++v)
            factors[c * kCount + v] = 1.0 + c / 100.0 + v / 10000.0;
    factors[4 * kCount - 1] = 0.5; // the last factor of position 3

    struct Case {
        const char* name;
        double gain;
        std::uint32_t colour, value;
        std::uint16_t expected;
    };
    const Case cases[] = {
        // 1000 / 2 = 500: factor 1.05 -> 1050.
        {"gain 2 reads entry 500", 2.0, 0, 1000, 1050},
        // 1001 / 2 = 500.5: factor 1.05005 -> 1051.10 -> 1051.
        {"between entries", 2.0, 0, 1001, 1051},
        {"colour position 2", 1.0, 2, 100, 103},
        {"above max-value holds max-value", 1.0, 1, 4000, 4095},
        // A gain below 1 reaches past the table: the last factor holds.
        {"gain below 1 clamps the index", 0.5, 3, 4000, 2000},
        {"gain below 1 at the last value", 0.25, 3, 4095, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Build(factors, c.gain)[c.colour * kCount + c.value], c.expected);
    }
}

TEST(Linearization, NegativeFactorsGiveZero)
{
    std::vector<double> factors(4 * kCount, -1.0);
    const std::vector<std::uint16_t> tables = Build(factors, 1.0);
    EXPECT_EQ(tables[0], 0);
    EXPECT_EQ(tables[4 * kCount - 1], 0);
}


TEST(Linearization, StepsPerRunAndStopLeavesTheRestAsItWas)
{
    const std::vector<double> ones(4 * kCount, 1.0);
    std::vector<std::uint16_t> tables(4 * kCount, 0xBEEF);
    StopAtStep never(1u << 30);
    EXPECT_EQ(HCLinearization::Prepare(tables.data(), ones.data(), kDepth, 1.0, &never), HCLinearization::kDone);
    EXPECT_EQ(never.Taken(), HCLinearization::StepCount(kDepth));

    std::fill(tables.begin(), tables.end(), 0xBEEF);
    StopAtStep stop(3);
    EXPECT_EQ(HCLinearization::Prepare(tables.data(), ones.data(), kDepth, 1.0, &stop), HCLinearization::kStopped);
    EXPECT_EQ(tables[3 * HCLinearization::kRun - 1], 3 * HCLinearization::kRun - 1);
    EXPECT_EQ(tables[3 * HCLinearization::kRun], 0xBEEF);
}

} // namespace
