// The fast kernels against the straightforward loops they replaced: seeded
// planes of odd sizes, every instruction-set level, results equal to the bit.
#include "BVAlgorithmen0.h"
#include "BildArithmetik.h"
#include "CpuDispatch.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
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

TEST_F(KernelEquivalence, WeightedSumMatchesTheIntegerQuotientForAllWeights)
{
    struct Weights
    {
        int a;
        int b;
    };
    // Small weights take the single-precision loop, large ones the 64-bit one.
    const std::vector<Weights> weights = {{3, 1}, {1, 3}, {1, 1}, {-1, 3}, {3, -1}, {200, 56}, {255, 1},
                                          {-128, 127}, {1, -2}, {300, 1}, {70000, -3}, {-2147483647, 2147483647 - 5}};
    std::vector<TwoPlaneCase> cases;
    for (const Weights w : weights) {
        cases.push_back({"weighted sum " + std::to_string(w.a) + ":" + std::to_string(w.b), 65535,
                         [w](Plane& a, Plane& b) { BildSummeGewichtetPur(w.a, w.b, a.view(), b.view()); },
                         PixelByPixel([w](long long a, long long b) {
                             const long long v = (w.a * a + w.b * b) / (static_cast<long long>(w.a) + w.b);
                             return static_cast<unsigned short>(static_cast<unsigned long long>(v) & 0xffffu);
                         })});
    }
    for (const TwoPlaneCase& c : cases)
        ExpectSame(c);
}

// The single-precision weighted sum relies on this: for |n| < 2^24 and
// 1 <= |d| <= 256, n / d truncated equals the float quotient truncated. The
// quotients closest to an integer from below and above (n = k d -+ 1) are
// the ones a rounding could carry across it; the largest n carry the largest
// rounding errors, so those are all checked, with the small ones.
TEST(KernelArithmetic, SinglePrecisionQuotientTruncatesExactlyBelowTwoToTheTwentyFour)
{
    const long long limit = 1LL << 24;
    for (int d = 1; d <= 256; ++d) {
        const long long top = (limit - 2) / d;
        for (long long k = 0; k <= top; k = k + 1 == 2048 && top > 4096 ? top - 2048 : k + 1) {
            for (const long long n : {k * d - 1, k * d, k * d + 1}) {
                if (n >= limit)
                    continue;
                for (const int sign : {1, -1}) {
                    const long long sn = sign * n;
                    for (const int sd : {d, -d}) {
                        const int fromFloat = static_cast<int>(static_cast<float>(sn) / static_cast<float>(sd));
                        ASSERT_EQ(fromFloat, sn / sd) << sn << " / " << sd;
                    }
                }
            }
        }
    }
}

// Every 16-bit pixel times a set of factors against the double-precision
// rule the scaling had: truncation limited to the int range, then max(., 0)
// and the low 16 bits.
TEST_F(KernelEquivalence, ScaleMatchesTheDoubleRuleOverThe16BitDomain)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> factors = {0.75f, 1.0f, 65536.0f / 65535.0f, std::nextafter(65536.0f / 65535.0f, 0.0f), 0.0f, -0.0f, -0.5f, 1.5f, 0.333333f, 2.999f, 1e-7f, 40000.5f,
                                        32768.0f, 32767.998f, 1e9f, -1e9f, inf, -inf, std::nanf("")};
    Plane all(256, 256);
    for (std::size_t i = 0; i < all.pixels().size(); ++i)
        all.pixels()[i] = static_cast<unsigned short>(i);
    for (const CpuLevel level : levels) {
        SetCpuLevelForTesting(level);
        for (const float f : factors) {
            Plane p(all);
            ASSERT_EQ(GrauwertMal(f, p.view()), 1);
            for (std::size_t i = 0; i < p.pixels().size(); ++i) {
                const double q = static_cast<double>(static_cast<float>(i) * f);
                long long v = 0;
                if (q >= 2147483647.0)
                    v = 2147483647;
                else if (q > 0.0)
                    v = static_cast<int>(q);
                ASSERT_EQ(p.pixels()[i], static_cast<unsigned short>(v & 0xffff)) << "pixel " << i << " times " << f;
            }
        }
    }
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
