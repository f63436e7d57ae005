// The fast kernels against the straightforward loops they replaced: seeded
// planes of odd sizes, every instruction-set level, results equal to the bit.
#include "BVAlgorithmen0.h"
#include "BildArithmetik.h"
#include "CpuDispatch.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using darkroom_test::Plane;

namespace {

struct Size
{
    int rows;
    int columns;
};

const std::vector<Size> oddSizes = {{1, 1}, {1, 37}, {3, 5}, {17, 33}, {61, 127}, {101, 257}};
const std::vector<CpuLevel> levels = {CpuLevel::Baseline, CpuLevel::X86_64_V3};

// Operates on two planes in place (the second, or both, receive results).
using TwoPlanes = std::function<void(Plane& a, Plane& b)>;

struct TwoPlaneCase
{
    std::string name;
    int maxValue;  // pixels are drawn from 0 ... maxValue
    TwoPlanes fast;
    TwoPlanes reference;
};

// b = f(a, b) pixel by pixel, the way the replaced loops ran.
template <typename F>
TwoPlanes PixelByPixel(F f)
{
    return [f](Plane& a, Plane& b) {
        for (std::size_t i = 0; i < b.pixels().size(); ++i)
            b.pixels()[i] = f(a.pixels()[i], b.pixels()[i]);
    };
}

class KernelEquivalence : public ::testing::Test
{
protected:
    void TearDown() override { SetCpuLevelForTesting(initial_); }

    void ExpectSame(const TwoPlaneCase& c)
    {
        unsigned seed = 1;
        for (const CpuLevel level : levels) {
            SetCpuLevelForTesting(level);
            for (const Size& size : oddSizes) {
                Plane a(size.rows, size.columns);
                Plane b(size.rows, size.columns);
                a.randomise(seed++, c.maxValue);
                b.randomise(seed++, c.maxValue);
                Plane expectedA(a);
                Plane expectedB(b);
                c.reference(expectedA, expectedB);
                c.fast(a, b);
                const std::string where = c.name + " at " + std::to_string(size.rows) + "x" +
                                          std::to_string(size.columns) + " level " +
                                          std::to_string(static_cast<int>(ActiveCpuLevel()));
                EXPECT_EQ(a.pixels(), expectedA.pixels()) << where;
                EXPECT_EQ(b.pixels(), expectedB.pixels()) << where;
            }
        }
    }

    const CpuLevel initial_ = ActiveCpuLevel();
};

}  // namespace

TEST_F(KernelEquivalence, TwoImageArithmeticMatchesTheReplacedLoops)
{
    const std::vector<TwoPlaneCase> cases = {
        {"saturating sum", 65535, [](Plane& a, Plane& b) { BildSumme(40000, a.view(), b.view()); },
         PixelByPixel([](int a, int b) { return static_cast<unsigned short>(std::min(a + b, 40000)); })},
        {"saturating sum at 16 bits", 65535, [](Plane& a, Plane& b) { BildSumme(100000, a.view(), b.view()); },
         PixelByPixel([](int a, int b) { return static_cast<unsigned short>(std::min(a + b, 65535)); })},
        {"absolute difference", 65535, [](Plane& a, Plane& b) { BildDifferenzAbsolut(a.view(), b.view()); },
         PixelByPixel([](int a, int b) { return static_cast<unsigned short>(std::abs(a - b)); })},
    };
    for (const TwoPlaneCase& c : cases)
        ExpectSame(c);
}

TEST_F(KernelEquivalence, AbsoluteDifferenceIntoAThirdPlane)
{
    for (const CpuLevel level : levels) {
        SetCpuLevelForTesting(level);
        Plane a(61, 127), b(61, 127), target(61, 127);
        a.randomise(7, 65535);
        b.randomise(8, 65535);
        ASSERT_EQ(BildDifferenzBetrag(a.view(), b.view(), target.view()), 0);
        for (std::size_t i = 0; i < a.pixels().size(); ++i)
            ASSERT_EQ(target.pixels()[i], std::abs(a.pixels()[i] - b.pixels()[i])) << i;
    }
}
