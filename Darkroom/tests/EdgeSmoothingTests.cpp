#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "KantenGlaettung000.h"
#include "NoiseScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using darkroom_test::ColumnMean;
using darkroom_test::Deviation;
using darkroom_test::NoisyStep;
using darkroom_test::Plane;

namespace {

constexpr int M = 16383;

struct Smoother
{
    const char* name;
    int id;
    std::function<std::unique_ptr<KantenGlaettung000>()> make;
    int steps;
};

const std::vector<Smoother>& Smoothers()
{
    static const std::vector<Smoother> smoothers = {
        {"000", 11006, [] { return std::make_unique<KantenGlaettung000>(); }, 8},
        {"001", 11007, [] { return std::make_unique<KantenGlaettung001>(); }, 8},
        {"002", 11008, [] { return std::make_unique<KantenGlaettung002>(); }, 8},
        {"003", 11009, [] { return std::make_unique<KantenGlaettung003>(); }, 6},
        {"004", 11010, [] { return std::make_unique<KantenGlaettung004>(); }, 6},
        {"005", 11011, [] { return std::make_unique<KantenGlaettung005>(); }, 10},
    };
    return smoothers;
}

// One pixel of each plane through a rule.
int Rule(KantenGlaettung000& k, int x, int g, int xs, int gs)
{
    Plane px(1, 1, x), pg(1, 1, g), pxs(1, 1, xs), pgs(1, 1, gs);
    EXPECT_EQ(k.Glaettung0(px.view(), pg.view(), pxs.view(), pgs.view()), 0);
    return pxs.at(0, 0);
}

}  // namespace

TEST(EdgeSmoothing, PerPixelRules)
{
    KantenGlaettung000 blend;
    EXPECT_EQ(Rule(blend, 900, 2000, 900, 1990), 900);     // difference smooth, green detail: the copy
    EXPECT_EQ(Rule(blend, 900, 2000, 1000, 2000), 900);    // no green detail: the raw difference
    EXPECT_EQ(Rule(blend, 900, 2030, 1000, 2000), 923);    // (30 * 1000 + 100 * 900) / 130, truncated
    EXPECT_EQ(Rule(blend, 900, 2000, 900, 2000), 900);     // a + b = 0

    KantenGlaettung001 shrink;
    EXPECT_EQ(Rule(shrink, M, 2010, 0, 2000), M);           // M stays
    EXPECT_EQ(Rule(shrink, M + 11, 2010, 0, 2000), M + 5);  // 11 * 11 / 21
    EXPECT_EQ(Rule(shrink, M - 11, 2010, 0, 2000), M - 5);  // truncated toward zero
    EXPECT_EQ(Rule(shrink, M + 1, 2001, 0, 2000), M);       // neutral at detail 1 ends at M

    KantenGlaettung002 both;  // blend to 923 first, then M - trunc(c * c / (c + 30)) with c = M - 923
    EXPECT_EQ(Rule(both, 900, 2030, 1000, 2000), 953);

    KantenGlaettung004 detail;
    EXPECT_EQ(Rule(detail, 0, 1991, 5, 2000), 0);       // 5 - 9 clamped
    EXPECT_EQ(Rule(detail, 0, 2100, M - 50, 2000), M);  // clamped to M
    EXPECT_EQ(Rule(detail, 0, 2100, 700, 2000), 800);

    KantenGlaettung003 gradient;
    Plane x({{M + 11, M}}), d({{10, 0}}), result(1, 2);
    EXPECT_EQ(gradient.Glaettung1(x.view(), d.view(), result.view()), 0);
    EXPECT_EQ(result.row(0), (std::vector<int>{M + 5, M}));

    KantenGlaettung005 gradients;
    Plane xv({{900, 900}}), xs({{1000, 1000}}), dx({{100, 0}}), dg({{30, 0}});
    EXPECT_EQ(gradients.Glaettung2(xv.view(), xs.view(), dx.view(), dg.view()), 0);
    EXPECT_EQ(xs.row(0), (std::vector<int>{923, 900}));

    // Planes that differ in size are refused with nothing written.
    Plane small(1, 2, 7);
    EXPECT_EQ(blend.Glaettung0(Plane(2, 2).view(), Plane(2, 2).view(), small.view(), Plane(2, 2).view()), -1);
    EXPECT_EQ(small.row(0), (std::vector<int>{7, 7}));
}

// Through the interface under their ids: a flat field stays as it is; on a
// noisy step with colour noise every smoother lowers the noise of the
// colour differences, keeps green as it was and keeps the step.
TEST(EdgeSmoothing, EverySmootherLowersColourNoiseAndKeepsEdges)
{
    constexpr int kRows = 48, kColumns = 64, kEdge = 32, kStep = 4000;
    for (const Smoother& s : Smoothers()) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(M));
        auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);

        Plane fr(kRows, kColumns, 3100), fg(kRows, kColumns, 3000), fb(kRows, kColumns, 2900);
        Plane o1(kRows, kColumns), o2(kRows, kColumns), o3(kRows, kColumns);
        ASSERT_EQ(hi.SchaerfeFilter(s.id, fr.view(), fg.view(), fb.view(), o1.view(), o2.view(), o3.view()), 0);
        EXPECT_EQ(o1.pixels(), std::vector<unsigned short>(kRows * kColumns, 3100));
        EXPECT_EQ(o2.pixels(), std::vector<unsigned short>(kRows * kColumns, 3000));
        EXPECT_EQ(o3.pixels(), std::vector<unsigned short>(kRows * kColumns, 2900));

        // Each plane: the same step, noise of its own.
        Plane r = NoisyStep(kRows, kColumns, 2000, kStep, kEdge, 40.0, 1);
        Plane g = NoisyStep(kRows, kColumns, 2000, kStep, kEdge, 40.0, 2);
        Plane b = NoisyStep(kRows, kColumns, 2000, kStep, kEdge, 40.0, 3);
        const Plane r0(r), g0(g);
        Plane outR(kRows, kColumns), outG(kRows, kColumns), outB(kRows, kColumns);
        ASSERT_EQ(hi.SchaerfeFilter(s.id, r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);
        EXPECT_EQ(outG.pixels(), g0.pixels());
        const auto difference = [&](const Plane& red) {
            Plane d(kRows, kColumns);
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kColumns; ++x)
                    d.at(y, x) = static_cast<unsigned short>(red.at(y, x) - g0.at(y, x) + 1000);
            return d;
        };
        const Plane before = difference(r0), after = difference(outR);
        EXPECT_LT(Deviation(after, 4, 44, 4, 28), 0.85 * Deviation(before, 4, 44, 4, 28));
        EXPECT_LT(Deviation(after, 4, 44, 36, 60), 0.85 * Deviation(before, 4, 44, 36, 60));
        EXPECT_GT(ColumnMean(outR, kEdge + 1, 4, 44) - ColumnMean(outR, kEdge - 2, 4, 44), 0.95 * kStep);
    }
}

TEST(EdgeSmoothing, RecordsItsStepsAndReportsItsTotal)
{
    for (const Smoother& s : Smoothers()) {
        SCOPED_TRACE(s.name);
        Plane r(12, 12, 500), g(12, 12, 400), b(12, 12, 300), o1(12, 12), o2(12, 12), o3(12, 12);
        auto smoother = s.make();
        CTimeTable table;
        table.AddEintrag(0, "earlier");
        smoother->SetZeitTabelle(&table);
        ASSERT_EQ(smoother->Glaettung(r.view(), g.view(), b.view(), o1.view(), o2.view(), o3.view()), 0);
        EXPECT_EQ(table.Count, s.steps + 1);
        EXPECT_EQ(std::string(table.Labels[0]).rfind("Start Schaerfung", 0), 0u);
        EXPECT_EQ(smoother->GetMaxSendCount(nullptr, nullptr), s.steps);
    }
    // The smoothing label names the filter the type selects.
    for (int type : {0, 2}) {
        Plane r(12, 12, 500), g(12, 12, 400), b(12, 12, 300), o1(12, 12), o2(12, 12), o3(12, 12);
        KantenGlaettung000 smoother;
        std::vector<int> ints(14, 0);
        ints[0] = 1;
        ints[7] = type;
        smoother.SetParameter(ints.data(), nullptr);
        CTimeTable table;
        smoother.SetZeitTabelle(&table);
        ASSERT_EQ(smoother.Glaettung(r.view(), g.view(), b.view(), o1.view(), o2.view(), o3.view()), 0);
        EXPECT_EQ(std::string(table.Labels[2]),
                  type == 0 ? "KastenMittelung FilterLen = 1  : 12 12 0 0 " : "GaussMittelung FilterLen = 1  : 12 12 0 0 ");
    }
}

TEST(EdgeSmoothing, RefusesPlanesThatDoNotFitAndPassesOnStepCodes)
{
    Plane a(8, 8, 1), b(8, 8, 1), c(8, 8, 1), small(8, 7, 5), d(8, 8, 5), e(8, 8, 5);
    KantenGlaettung000 smoother;
    EXPECT_EQ(smoother.Glaettung(a.view(), b.view(), c.view(), small.view(), d.view(), e.view()), 8);
    EXPECT_EQ(smoother.Glaettung(a.view(), b.view(), c.view(), a.view(), d.view(), e.view()), 8);
    EXPECT_EQ(small.pixels(), std::vector<unsigned short>(56, 5));
    // A box of 2 L + 1 wider than the plane minus 2.
    std::vector<int> ints(14, 0);
    ints[0] = 3;
    ints[7] = 0;
    smoother.SetParameter(ints.data(), nullptr);
    Plane f(8, 8);
    EXPECT_EQ(smoother.Glaettung(a.view(), b.view(), c.view(), d.view(), e.view(), f.view()), 7);
}

// The gradient leaves the first and last row of its plane unwritten; the
// result must not depend on what the output planes held before.
TEST(EdgeSmoothing, GradientSmoothersDoNotReadStaleRows)
{
    for (int id : {11009, 11011}) {
        std::vector<std::vector<unsigned short>> results;
        for (unsigned short fill : {0, 40000}) {
            Plane r = NoisyStep(10, 12, 1000, 2000, 6, 30.0, 5);
            Plane g = NoisyStep(10, 12, 1000, 2000, 6, 30.0, 6);
            Plane b = NoisyStep(10, 12, 1000, 2000, 6, 30.0, 7);
            Plane o1(10, 12, fill), o2(10, 12, fill), o3(10, 12, fill);
            std::unique_ptr<KantenGlaettung000> smoother;
            if (id == 11009)
                smoother = std::make_unique<KantenGlaettung003>();
            else
                smoother = std::make_unique<KantenGlaettung005>();
            ASSERT_EQ(smoother->Glaettung(r.view(), g.view(), b.view(), o1.view(), o2.view(), o3.view()), 0);
            results.push_back(o1.pixels());
            results.back().insert(results.back().end(), o3.pixels().begin(), o3.pixels().end());
        }
        EXPECT_EQ(results[0], results[1]) << id;
    }
}
