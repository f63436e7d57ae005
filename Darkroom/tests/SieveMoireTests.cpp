// The fuzzy classification and the sieve moire filters: memberships and
// class codes, the sieve pattern taken out of green (and the colours pulled
// after it) while a flat part of the same image stays as it was, and aborts
// and refusals.
#include "BayerRegions.h"
#include "CFuzzySet2.h"
#include "HalmoInterpolationsInterface1.h"
#include "RGBMoireFilter.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using darkroom_test::Plane;
using darkroom_test::RegionOf;

TEST(FuzzyClassification, MembershipsFollowTheRampsAndStayInsideTheTable)
{
    CFuzzySet2 ramps(16384, 200, 400);
    for (const auto& [x, expected] : std::vector<std::pair<long long, int>>{
             {-16384, 0}, {-300, 64}, {0, 128}, {199, 128}, {200, 128}, {201, 128}, {399, 255}, {400, 256},
             {16383, 256}, {-70000, 0}, {70000, 256}})
        EXPECT_EQ(ramps(x), expected) << x;
    CFuzzySet2 step(16384);
    step.Init(300, 300, 0, 128, 256);
    EXPECT_EQ(step(-301), 0);
    EXPECT_EQ(step(-300), 128);
    EXPECT_EQ(step(299), 128);
    EXPECT_EQ(step(300), 256);
}

TEST(FuzzyClassification, CombinedClassesCarryMultipliedWeights)
{
    CIPPxlKls k;
    k.InitKlassifizierung(64);
    k.AddKlassifizierung(200);
    ASSERT_EQ(k.Count, 4);
    EXPECT_EQ(std::vector<int>(k.Klasse, k.Klasse + 4), (std::vector<int>{1, 5, 2, 6}));
    EXPECT_EQ(std::vector<int>(k.Gewicht, k.Gewicht + 4), (std::vector<int>{28, 28, 36, 36}));
    k.InitKlassifizierung(128);
    k.AddKlassifizierung(128);
    ASSERT_EQ(k.Count, 1);
    EXPECT_EQ(k.Klasse[0], 5);
    EXPECT_EQ(k.Gewicht[0], 128);
    k.InitKlassifizierung(0);
    k.AddKlassifizierung(256);
    ASSERT_EQ(k.Count, 1);
    EXPECT_EQ(k.Klasse[0], 2);
    EXPECT_EQ(k.Gewicht[0], 128);
    // Memberships past the classes take the nearest; splits never overflow.
    k.InitKlassifizierung(300);
    EXPECT_EQ(k.Klasse[0], 2);
    k.InitKlassifizierung(1);
    for (int i = 0; i < 6; ++i)
        k.AddKlassifizierung(100);
    EXPECT_LE(k.Count, CIPPxlKls::kMaxEntries);
    k.InitKlassifizierung(64);
    k.AddKlassifizierung(200);
    std::vector<RtgTabZeile> rows(16);
    EXPECT_EQ(k.KrlNotwendig(rows.data()), 0);
    rows[6].Set(0, 3, 0, 1);
    EXPECT_EQ(k.KrlNotwendig(rows.data()), 1);
    EXPECT_EQ(k.GetKlsOrdnung(rows.data()), 3 * 36);
}

namespace {

constexpr int kSize = 64;
constexpr int kBase = 2000;
constexpr int kAmplitude = 1000;

struct Scene
{
    Plane r{kSize, kSize}, g{kSize, kSize}, b{kSize, kSize};
};

// Left half: green forms the sieve (greens of red rows above, of blue rows
// below the colour sites) under a red and blue that do not follow it; right
// half: flat.
Scene SieveScene()
{
    Scene s;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool sieve = x < kSize / 2;
            const bool colourSite = (y % 2) == (x % 2);
            int g = kBase;
            if (sieve && !colourSite)
                g += (y % 2 == 0) ? kAmplitude : -kAmplitude;
            s.g.at(y, x) = static_cast<unsigned short>(g);
            s.r.at(y, x) = static_cast<unsigned short>(sieve ? 1500 + 40 * (x % 5) : 1800);
            s.b.at(y, x) = static_cast<unsigned short>(sieve ? 2600 - 30 * (y % 3) : 2300);
        }
    return s;
}

// Mean |green - right neighbour| over rows and columns [from, to).
double SieveAmplitude(const Plane& g, int from, int to)
{
    double sum = 0;
    int n = 0;
    for (int y = from; y < to; ++y)
        for (int x = from; x < to - 1; ++x, ++n)
            sum += std::abs(g.at(y, x) - g.at(y, x + 1));
    return sum / n;
}

}  // namespace

TEST(SieveMoire, SievePatternIsTakenOutOfGreenAndAFlatPartStaysAsItWas)
{
    for (int id : {4003, 4004, 4006, 4007, 4008}) {
        auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
        Scene in = SieveScene();
        Scene out;
        CBereich_Offset region = RegionOf(0, 0, kSize - 1, kSize - 1, 0);
        ASSERT_EQ(interface->SiebMoireFilter(id, &region, in.r.view(), in.g.view(), in.b.view(), out.r.view(),
                                             out.g.view(), out.b.view()),
                  0)
            << id;
        const double before = SieveAmplitude(in.g, 8, kSize / 2 - 8);
        const double after = SieveAmplitude(out.g, 8, kSize / 2 - 8);
        EXPECT_LT(after, 0.25 * before) << id << ": " << before << " -> " << after;
        // Green of the flat part is never touched. The first form passes its
        // re-estimation on from every re-estimated pixel to its neighbours,
        // so its colours there may differ by the estimate's truncation.
        const int tolerance = id == 4003 ? 1 : 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = kSize / 2 + 8; x < kSize; ++x) {
                ASSERT_EQ(out.g.at(y, x), in.g.at(y, x)) << id;
                ASSERT_LE(std::abs(out.r.at(y, x) - in.r.at(y, x)), tolerance) << id << " " << y << "," << x;
                ASSERT_LE(std::abs(out.b.at(y, x) - in.b.at(y, x)), tolerance) << id << " " << y << "," << x;
            }
    }
}

TEST(SieveMoire, FlatGreenLeavesEveryPlaneAsItIs)
{
    for (int id : {4003, 4004, 4006, 4007, 4008}) {
        auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
        Scene in;
        in.r.randomise(1, 16383);
        in.b.randomise(2, 16383);
        std::fill(in.g.pixels().begin(), in.g.pixels().end(), 5000);
        Scene out;
        CBereich_Offset region = RegionOf(2, 3, kSize - 3, kSize - 1, 1);
        Plane r(kSize - 4, kSize - 3), g(kSize - 4, kSize - 3), b(kSize - 4, kSize - 3);
        ASSERT_EQ(interface->SiebMoireFilter(id, &region, in.r.view(), in.g.view(), in.b.view(), r.view(), g.view(),
                                             b.view()),
                  0);
        for (int y = 0; y < r.rows(); ++y)
            for (int x = 0; x < r.columns(); ++x) {
                ASSERT_EQ(r.at(y, x), in.r.at(y + 2, x + 3)) << id;
                ASSERT_EQ(g.at(y, x), 5000) << id;
                ASSERT_EQ(b.at(y, x), in.b.at(y + 2, x + 3)) << id;
            }
    }
}

TEST(SieveMoire, PullsColoursToGreenAtAFullStrengthSite)
{
    Scene in = SieveScene();
    Scene out;
    // Output of a region that starts one pixel in: indexes move with it.
    CBereich_Offset region = RegionOf(1, 1, kSize - 2, kSize - 2, 3);
    RGBMoireFilter002 filter(16383);
    Plane r(kSize - 2, kSize - 2), g(kSize - 2, kSize - 2), b(kSize - 2, kSize - 2);
    ASSERT_EQ(filter.Korrektur(&region, in.r.view(), in.g.view(), in.b.view(), r.view(), g.view(), b.view()), 0);
    // A red site in the middle of the sieve: pulled all the way to green,
    // then re-estimated from its neighbours' colour-to-green relation, so
    // it lies nearer green than before.
    const int y = 20, x = 12;
    EXPECT_LT(std::abs(r.at(y - 1, x - 1) - kBase), std::abs(in.r.at(y, x) - kBase));
    EXPECT_LT(std::abs(b.at(y - 1, x - 1) - kBase), std::abs(in.b.at(y, x) - kBase));
}

TEST(SieveMoire, AbortOfACountingFormGivesThree)
{
    auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*interface);
    hi.SiebMoire006.SetCountMsg(reinterpret_cast<void*>(+[](int, int) { return 1; }));
    hi.SiebMoire006.Zaehler.CallbackInterval = 1;
    Scene in = SieveScene();
    Scene out;
    CBereich_Offset region = RegionOf(0, 0, kSize - 1, kSize - 1, 0);
    EXPECT_EQ(hi.SiebMoireFilter(4007, &region, in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                                 out.b.view()),
              3);
    // The next run starts afresh once the callback lets it go on.
    hi.SiebMoire006.SetCountMsg(nullptr);
    EXPECT_EQ(hi.SiebMoireFilter(4007, &region, in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                                 out.b.view()),
              0);
}

TEST(SieveMoire, RefusesPlanesThatDoNotFitTheRegion)
{
    Scene in = SieveScene();
    Plane small(8, 8, 7), r(kSize, kSize, 7), g(kSize, kSize, 7);
    CBereich_Offset region = RegionOf(0, 0, kSize - 1, kSize - 1, 0);
    CBereich_Offset outside = RegionOf(10, 10, kSize + 5, kSize + 5, 0);
    RGBMoireFilter006 filter(16383);
    EXPECT_EQ(filter.Korrektur(&region, in.r.view(), in.g.view(), in.b.view(), r.view(), g.view(), small.view()), -1);
    EXPECT_EQ(filter.Korrektur(&outside, in.r.view(), in.g.view(), in.b.view(), r.view(), g.view(), r.view()), -1);
    EXPECT_EQ(filter.Korrektur(&region, in.r.view(), in.g.view(), in.b.view(), in.r.view(), g.view(), r.view()), -1);
    for (const Plane* p : {&small, &r, &g})
        for (unsigned short v : p->pixels())
            ASSERT_EQ(v, 7);
}

TEST(SieveMoire, SmallPlanesOfEveryShapeRunWithoutTouchingMemoryOutside)
{
    // Both moire families through the interface on planes up to 6 x 6, the
    // region the whole plane.
    auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
    for (int rows = 1; rows <= 6; ++rows)
        for (int columns = 1; columns <= 6; ++columns)
            for (int id : {4003, 4004, 4006, 4007, 4008, 7002, 7003}) {
                Plane r(rows, columns), g(rows, columns), b(rows, columns);
                r.randomise(1, 16383);
                g.randomise(2, 16383);
                b.randomise(3, 16383);
                Plane outR(rows, columns), outG(rows, columns), outB(rows, columns);
                CBereich_Offset region = RegionOf(0, 0, rows - 1, columns - 1, (rows + columns) % 4);
                const int code = id < 7000 ? interface->SiebMoireFilter(id, &region, r.view(), g.view(), b.view(),
                                                                        outR.view(), outG.view(), outB.view())
                                           : interface->BandpassMoireFilter(id, &region, r.view(), g.view(),
                                                                            b.view(), outR.view(), outG.view(),
                                                                            outB.view());
                // The filter-object form refuses boxes wider than the plane.
                EXPECT_TRUE(code == 0 || (id == 7003 && code == 7)) << id << " " << rows << "x" << columns;
                if (code == 0) {
                    EXPECT_EQ(outG.pixels(), g.pixels()) << id << " " << rows << "x" << columns;
                }
            }
}
