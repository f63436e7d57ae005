// The fast kernels against the straightforward loops they replaced: seeded
// planes of odd sizes, every instruction-set level, results equal to the bit.
#include "AKastenFilter000.h"
#include "BVAlgorithmen0.h"
#include "BildArithmetik.h"
#include "CpuDispatch.h"
#include "Kernels/ExactDivision.h"
#include "SchnelleMittelung.h"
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

namespace {

// A box radius and the plane it runs over.
struct BoxCase
{
    int r;
    int rows;
    int columns;
};

// Runs line over every row of in, then over every column of that result,
// as the replaced two-pass filters did.
template <class Line>
void RowsThenColumns(const Plane& in, Plane& out, const Line& line)
{
    Plane temporary(in);
    for (int y = 0; y < in.rows(); ++y) {
        std::vector<long long> x(in.columns());
        for (int c = 0; c < in.columns(); ++c)
            x[c] = in.at(y, c);
        const auto o = line(x);
        for (int c = 0; c < in.columns(); ++c)
            temporary.at(y, c) = static_cast<unsigned short>(o[c]);
    }
    for (int c = 0; c < in.columns(); ++c) {
        std::vector<long long> x(in.rows());
        for (int y = 0; y < in.rows(); ++y)
            x[y] = temporary.at(y, c);
        const auto o = line(x);
        for (int y = 0; y < in.rows(); ++y)
            out.at(y, c) = static_cast<unsigned short>(o[y]);
    }
}

// The box mean as the replaced code ran it: every row's running-sum mean
// (first and last r samples copied) into a temporary plane, then the same
// down every column of it.
void TwoPassBoxMean(int r, const Plane& in, Plane& out)
{
    const auto line = [r](const std::vector<long long>& x) {
        const int n = static_cast<int>(x.size());
        const long long w = 2LL * r + 1;
        std::vector<long long> o(x);
        long long s = 0;
        for (int t = 0; t < w; ++t)
            s += x[t];
        o[r] = s / w;
        for (int k = static_cast<int>(w); k < n; ++k) {
            s += x[k] - x[k - w];
            o[k - r] = s / w;
        }
        return o;
    };
    RowsThenColumns(in, out, line);
}

// filter(r, in, out) into a separate plane and in place (where every input
// row must be read before its output row is written) against expected.
void ExpectApartAndInPlace(int (*filter)(int, CI2Matrix*, CI2Matrix*), const BoxCase& c, Plane& in,
                           const Plane& expected)
{
    const std::string where =
        "r " + std::to_string(c.r) + " at " + std::to_string(c.rows) + "x" + std::to_string(c.columns);
    Plane out(c.rows, c.columns);
    ASSERT_EQ(filter(c.r, in.view(), out.view()), 0) << where;
    EXPECT_EQ(out.pixels(), expected.pixels()) << where;
    Plane same(in);
    ASSERT_EQ(filter(c.r, same.view(), same.view()), 0) << where;
    EXPECT_EQ(same.pixels(), expected.pixels()) << where << " in place";
}

// The same for each case on seeded 16-bit planes at every level, the
// expected planes from reference(r, in, expected).
void ExpectEveryLevelAndCase(int (*filter)(int, CI2Matrix*, CI2Matrix*),
                             void (*reference)(int, const Plane&, Plane&), const std::vector<BoxCase>& cases)
{
    unsigned seed = 70;
    for (const CpuLevel level : levels) {
        SetCpuLevelForTesting(level);
        for (const BoxCase& c : cases) {
            Plane in(c.rows, c.columns);
            in.randomise(seed++, 65535);
            Plane expected(c.rows, c.columns);
            reference(c.r, in, expected);
            ExpectApartAndInPlace(filter, c, in, expected);
        }
    }
}

}  // namespace

TEST_F(KernelEquivalence, BoxMeanMatchesTheTwoPassRunningSums)
{
    // Radii up to 127 take the streaming loop, larger ones the two passes.
    const std::vector<BoxCase> cases = {{1, 3, 3},     {1, 17, 33},  {2, 5, 61},   {5, 61, 127},
                                        {5, 11, 11},   {50, 101, 257}, {127, 300, 255}, {128, 257, 300}};
    unsigned seed = 40;
    for (const CpuLevel level : levels) {
        SetCpuLevelForTesting(level);
        for (const BoxCase& c : cases) {
            for (const int maxValue : {65535, 4095}) {
                Plane in(c.rows, c.columns);
                in.randomise(seed++, maxValue);
                Plane expected(c.rows, c.columns);
                TwoPassBoxMean(c.r, in, expected);
                ExpectApartAndInPlace(SchnelleKastenMittelung, c, in, expected);
            }
        }
    }
}

namespace {

// The Bayer box mean as the replaced code ran it: each colour sequence of
// every row, then of every column of that result, mirrored at both ends.
void TwoPassBayerBoxMean(int r, const Plane& in, Plane& out)
{
    const auto mirror = [](int j, int n) { return j < 0 ? -j : (j >= n ? 2 * (n - 1) - j : j); };
    const auto line = [&](const std::vector<long long>& x) {
        const int n = static_cast<int>(x.size());
        std::vector<long long> o(x.size());
        for (int m = 0; m < n; ++m) {
            long long s = 0;
            for (int d = -r; d <= r; ++d)
                s += x[mirror(m + d, n)];
            o[m] = s / (2 * r + 1);
        }
        return o;
    };
    const auto phases = [&](std::vector<long long> all) {
        for (int phase = 0; phase < 2; ++phase) {
            std::vector<long long> x;
            for (std::size_t k = phase; k < all.size(); k += 2)
                x.push_back(all[k]);
            const auto o = line(x);
            for (std::size_t k = 0; k < o.size(); ++k)
                all[phase + 2 * k] = o[k];
        }
        return all;
    };
    RowsThenColumns(in, out, phases);
}

}  // namespace

TEST_F(KernelEquivalence, BayerBoxMeanMatchesTheTwoPassMirroredSums)
{
    // Odd and even sides; radii up to 127 take the streaming loop.
    const std::vector<BoxCase> cases = {{1, 6, 6}, {1, 7, 9}, {2, 21, 33}, {5, 23, 61}, {5, 64, 22},
                                        {20, 83, 101}, {128, 520, 514}};
    ExpectEveryLevelAndCase(SchnelleKastenMittelungBM, TwoPassBayerBoxMean, cases);
}

// The even box mean against the sum of every 2c x 2c window, mirrored with
// the edge pixel repeated, divided once.
TEST_F(KernelEquivalence, EvenBoxMeanMatchesTheWholeWindowSums)
{
    struct BoxCase
    {
        int c;
        int rows;
        int columns;
    };
    // Windows of up to 256 pixels take the streaming loop, larger ones the ring engine.
    const std::vector<BoxCase> cases = {{1, 4, 4}, {1, 9, 13}, {2, 7, 31}, {5, 12, 12}, {5, 61, 127}, {8, 37, 41},
                                        {9, 40, 43}};
    const auto mirror = [](int j, int n) { return j < 0 ? -j - 1 : (j >= n ? 2 * n - 1 - j : j); };
    unsigned seed = 90;
    for (const CpuLevel level : levels) {
        SetCpuLevelForTesting(level);
        for (const BoxCase& b : cases) {
            Plane in(b.rows, b.columns);
            in.randomise(seed++, 65535);
            Plane expected(b.rows, b.columns);
            for (int y = 0; y < b.rows; ++y)
                for (int x = 0; x < b.columns; ++x) {
                    long long s = 0;
                    for (int dy = -(b.c - 1); dy <= b.c; ++dy)
                        for (int dx = -(b.c - 1); dx <= b.c; ++dx)
                            s += in.at(mirror(y + dy, b.rows), mirror(x + dx, b.columns));
                    expected.at(y, x) = static_cast<unsigned short>(s / (4LL * b.c * b.c));
                }
            const std::string where =
                "c " + std::to_string(b.c) + " at " + std::to_string(b.rows) + "x" + std::to_string(b.columns);
            Plane out(b.rows, b.columns);
            ASSERT_EQ(AKastenFilter000().KastenMittelung(b.c, in.view(), out.view()), 1) << where;
            EXPECT_EQ(out.pixels(), expected.pixels()) << where;
            Plane same(in);
            ASSERT_EQ(AKastenFilter000().KastenMittelung(b.c, same.view(), same.view()), 1) << where;
            EXPECT_EQ(same.pixels(), expected.pixels()) << where << " in place";
        }
    }
}

// The division of the box means: every window sum of 16-bit samples for a
// set of window sizes up to the largest one.
TEST(KernelArithmetic, DivisionByTheWindowIsExactForEverySum)
{
    for (const int w : {3, 11, 21, 101, 255}) {
        const float inverse = 1.0f / static_cast<float>(w);
        for (int s = 0; s <= w * 65535; ++s)
            ASSERT_EQ(DivideExactly(s, inverse, w), s / w) << s << " / " << w;
    }
}

namespace {

// The fast Gauss smoothing as the replaced code ran it: the cascade of
// truncating pair means in wide integers along every row, then down every
// column of that result. Output s < r of a sequence is level 2s at sample
// 2s, output n - 1 - s level 2s at the last sample, the others level 2r at
// sample m + r.
void TwoPassFastGauss(int r, const Plane& in, Plane& out)
{
    const auto line = [r](std::vector<long long> level) {
        const int n = static_cast<int>(level.size());
        std::vector<long long> o(level.size());
        o[0] = level[0];
        o[n - 1] = level[n - 1];
        for (int k = 1; k <= 2 * r; ++k) {
            for (int t = n - 1; t >= k; --t)
                level[t] = (level[t] + level[t - 1]) >> 1;
            if (k == 2 * r) {
                for (int m = r; m < n - r; ++m)
                    o[m] = level[m + r];
            } else if (k % 2 == 0) {
                o[k / 2] = level[k];
                o[n - 1 - k / 2] = level[n - 1];
            }
        }
        return o;
    };
    RowsThenColumns(in, out, line);
}

}  // namespace

TEST_F(KernelEquivalence, FastGaussMatchesTheWideIntegerCascade)
{
    // Rows wider than the chunks of columns a row is cut into (last chunks
    // narrower than the radius that start on an output near the row's end),
    // the smallest planes a radius allows, and the largest streamed radius.
    const std::vector<BoxCase> cases = {{1, 5, 4133}, {2, 4, 4},    {2, 7, 1218},  {3, 9, 2049},
                                        {5, 61, 127}, {5, 23, 1028}, {16, 40, 33}, {16, 33, 300}};
    ExpectEveryLevelAndCase(SchnelleGaussMittelung, TwoPassFastGauss, cases);
}
