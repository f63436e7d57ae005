// The recursive low-pass blends against the straightforward 64-bit loop they
// replaced, for every class and operation, on seeded planes over several
// steps (so the per-pixel weights evolve), at every instruction-set level and
// with tables that take the 32-bit loop and tables that do not.
#include "CpuDispatch.h"
#include "Kernels/LowPassKernels.h"
#include "RekursiverTiefpass.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

using darkroom_test::Plane;

namespace {

using Index = LowPassBlend::Index;
using Weight = LowPassBlend::Weight;
using Target = LowPassBlend::Target;

struct Rules
{
    Index index;
    Weight weight;
    bool twoPasses;
};

// The blend as the replaced loop computed it, pixel by pixel in 64 bits.
void ReferenceBlend(const RekursiverTiefpassmDW000::Tables& t, const Rules& rules, bool singleShift, Target target,
                    long long strength, unsigned short* T, unsigned short* R, unsigned short* I, long long n)
{
    const long long a = std::clamp<long long>(strength, -65535, 65535);
    const long long w = 1LL << t.weightBits;
    const long long full = 1LL << (t.weightBits + t.shift);
    const auto share = [&](long long weight, int j, long long d, bool damped) {
        long long k;
        if (damped) {
            const long long index = std::min<long long>(t.factor[j] * d, t.g);
            k = t.g / 2 + weight * (t.g - t.damping[index]);
        } else {
            k = weight * (t.g - t.factor[j] * d);
        }
        return singleShift ? k : k >> t.shift;
    };
    const auto mix = [&](long long k, long long x, long long y) {
        if (singleShift)
            return (k * x + (full - k) * y) >> (t.weightBits + t.shift);
        return std::clamp<long long>((k * x + (w - k) * y) >> t.weightBits, 0, t.max);
    };
    for (long long i = 0; i < n; ++i) {
        const long long x = std::min<long long>(R[i], t.max);
        const long long y = std::min<long long>(I[i], t.max);
        const long long jj = rules.index == Index::Reference ? x : (rules.index == Index::Image ? y : (x + y) >> 1);
        const int j = static_cast<int>(std::clamp<long long>(jj, 0, t.max));
        const long long d = std::llabs(x - y);
        const bool perPixel = rules.weight != Weight::Strength;
        if (d >= t.threshold[j]) {
            if (perPixel)
                T[i] = t.weights[0];
            if (target != Target::Image)
                R[i] = static_cast<unsigned short>(y);
            continue;
        }
        const long long k = share(perPixel ? T[i] : a, j, d, rules.weight == Weight::Damped);
        long long v = mix(k, x, y);
        if (rules.twoPasses) {
            const int j2 = static_cast<int>(std::clamp<long long>((v + y) >> 1, 0, t.max));
            const long long d2 = std::llabs(v - y);
            if (d2 < t.threshold[j2])
                v = mix(share(a, j2, d2, false), v, y);
        }
        if (perPixel) {
            const long long entry = singleShift ? k >> t.shift : k;
            T[i] = t.weights[std::clamp<long long>(entry, 0, w - 1)];
        }
        if (target != Target::Reference)
            I[i] = static_cast<unsigned short>(v);
        if (target != Target::Image)
            R[i] = static_cast<unsigned short>(v);
    }
}

struct Parameters
{
    bool second;  // Init2 in place of Init
    int p[5];
};

// One operation of one class: (filter, strength, T, R, I).
using Operation = std::function<int(RekursiverTiefpassmDW005&, int, CI2Matrix*, CI2Matrix*, CI2Matrix*)>;

struct Case
{
    std::string name;
    Rules rules;
    bool singleShift;
    Target target;
    Operation run;
};

std::vector<Case> Cases()
{
    using F = RekursiverTiefpassmDW005;
    const Rules c0{Index::Reference, Weight::Strength, false}, c1{Index::Image, Weight::Strength, false},
        c2{Index::Mean, Weight::Strength, false}, c3{Index::Mean, Weight::Strength, true},
        c4{Index::Mean, Weight::PerPixel, false}, c5{Index::Mean, Weight::Damped, false};
    return {
        {"000 Filterung", c0, true, Target::Image, [](F& f, int a, CI2Matrix*, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW000::Filterung(a, r, i); }},
        {"000 Filterung2", c0, false, Target::Image, [](F& f, int a, CI2Matrix*, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW000::Filterung2(a, r, i); }},
        {"001 Filterung2_1", c1, false, Target::Reference, [](F& f, int a, CI2Matrix*, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW001::Filterung2_1(a, r, i); }},
        {"001 Filterung2_2", c1, false, Target::Both, [](F& f, int a, CI2Matrix*, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW001::Filterung2_2(a, r, i); }},
        {"002 Filterung2", c2, false, Target::Image, [](F& f, int a, CI2Matrix*, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW002::Filterung2(a, r, i); }},
        {"002 Filterung2_1", c2, false, Target::Reference, [](F& f, int a, CI2Matrix*, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW002::Filterung2_1(a, r, i); }},
        {"003 Filterung2_2", c3, false, Target::Both, [](F& f, int a, CI2Matrix*, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW003::Filterung2_2(a, r, i); }},
        {"003 Filterung", c3, true, Target::Image, [](F& f, int a, CI2Matrix*, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW003::Filterung(a, r, i); }},
        {"004 Filterung2", c4, false, Target::Image, [](F& f, int, CI2Matrix* t, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW004::Filterung2(t, r, i); }},
        {"004 Filterung2_2", c4, false, Target::Both, [](F& f, int, CI2Matrix* t, CI2Matrix* r, CI2Matrix* i) { return f.RekursiverTiefpassmDW004::Filterung2_2(t, r, i); }},
        {"005 Filterung2_1", c5, false, Target::Reference, [](F& f, int, CI2Matrix* t, CI2Matrix* r, CI2Matrix* i) { return f.Filterung2_1(t, r, i); }},
        {"005 Filterung2", c5, false, Target::Image, [](F& f, int, CI2Matrix* t, CI2Matrix* r, CI2Matrix* i) { return f.Filterung2(t, r, i); }},
        {"005 Filterung", c5, true, Target::Image, [](F& f, int, CI2Matrix* t, CI2Matrix* r, CI2Matrix* i) { return f.Filterung(t, r, i); }},
    };
}

class LowPassEquivalence : public ::testing::Test
{
protected:
    void TearDown() override { SetCpuLevelForTesting(initial_); }
    const CpuLevel initial_ = ActiveCpuLevel();
};

}  // namespace

TEST_F(LowPassEquivalence, EveryBlendMatchesTheReplacedLoop)
{
    // Defaults and a coarser set take the 32-bit loop with threshold and
    // factor packed into one table; factors above 2^15 take it unpacked (and
    // a damping table so large that the weight pixels must be bounded);
    // 16-bit grey values with 10 weight bits, and a strength of 30000,
    // exceed it and run in 64 bits.
    const std::vector<Parameters> parameters = {{false, {14, 10, 1, 10, 8}},
                                                {true, {12, 4, 1, 6, 6}},
                                                {true, {12, 12, 16, 16, 6}},
                                                {false, {16, 14, 1, 10, 10}}};
    const std::vector<int> strengths = {128, -40, 30000};
    for (const CpuLevel level : {CpuLevel::Baseline, CpuLevel::X86_64_V3}) {
        SetCpuLevelForTesting(level);
        unsigned seed = 100;
        for (const Parameters& p : parameters) {
            for (const Case& c : Cases()) {
                for (const int strength : strengths) {
                    RekursiverTiefpassmDW005 filter;
                    ASSERT_EQ(p.second ? filter.Init2(p.p[0], p.p[1], p.p[2], p.p[3], p.p[4])
                                       : filter.Init(p.p[0], p.p[1], p.p[2], p.p[3], p.p[4]),
                              0);
                    const int max = (1 << p.p[0]) - 1;
                    Plane r(37, 61), i(37, 61), t(37, 61);
                    ASSERT_EQ(filter.InitTPBild(t.view()), 0);
                    ASSERT_EQ(filter.InitLutD(), 0);
                    // Weight pixels anywhere in their range, not only the table's.
                    if (strength < 0)
                        t.randomise(seed++, 65535);
                    r.randomise(seed++, std::min(max + 200, 65535));
                    Plane expectedR(r), expectedI(i), expectedT(t);
                    std::mt19937 generator(seed++);
                    std::uniform_int_distribution<int> noise(-max / 16, max / 16);
                    const auto table = filter.GetTables();
                    const std::string where = c.name + " strength " + std::to_string(strength) + " bits " +
                                              std::to_string(p.p[0]) + " level " +
                                              std::to_string(static_cast<int>(ActiveCpuLevel()));
                    for (int step = 0; step < 4; ++step) {
                        // Each new image lies near the reference, a few pixels far off.
                        for (std::size_t k = 0; k < i.pixels().size(); ++k) {
                            const int near = std::clamp(r.pixels()[k] + noise(generator), 0, 65535);
                            i.pixels()[k] = static_cast<unsigned short>(k % 13 == 0 ? (near * 7) % 65536 : near);
                        }
                        expectedI.pixels() = i.pixels();
                        ASSERT_EQ(c.run(filter, strength, t.view(), r.view(), i.view()), 0) << where;
                        ReferenceBlend(table, c.rules, c.singleShift, c.target, strength, expectedT.pixels().data(),
                                       expectedR.pixels().data(), expectedI.pixels().data(),
                                       static_cast<long long>(r.pixels().size()));
                        ASSERT_EQ(r.pixels(), expectedR.pixels()) << where << " step " << step;
                        ASSERT_EQ(i.pixels(), expectedI.pixels()) << where << " step " << step;
                        ASSERT_EQ(t.pixels(), expectedT.pixels()) << where << " step " << step;
                    }
                }
            }
        }
    }
}

TEST_F(LowPassEquivalence, SharedPlanesKeepThePixelByPixelOrder)
{
    // Reference and image as one plane: the blend reads each pixel before
    // it writes it, as the replaced loop did.
    RekursiverTiefpassmDW002 filter;
    Plane p(9, 33);
    p.randomise(5, 16383);
    Plane expected(p);
    ASSERT_EQ(filter.Filterung2_2(100, p.view(), p.view()), 0);
    ReferenceBlend(filter.GetTables(), {Index::Mean, Weight::Strength, false}, false, Target::Both, 100, nullptr,
                   expected.pixels().data(), expected.pixels().data(), static_cast<long long>(p.pixels().size()));
    EXPECT_EQ(p.pixels(), expected.pixels());
}
