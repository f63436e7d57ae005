// The highframe flows as the interpolation interface runs them alone: no
// flow with border before a public operation has set the mode's geometry,
// and a failed border stripe not hidden by the stripes after it.
#include "BayerMatrix.h"
#include "BayerRegions.h"
#include "CTimeTable.h"
#include "DevelopmentChainHelpers.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::Plane;
using darkroom_test::RegionOf;
using darkroom_test::chains::Labels;

namespace {

constexpr int kBorderModeBlock = 3001;

struct Highframe
{
    Highframe() : interface(CreateHalmoInterpolationsInterface(16383)) {}
    HalmoInterpolationsInterface1& hi() { return static_cast<HalmoInterpolationsInterface1&>(*interface); }
    void SetBorderMode(int mode)
    {
        int ints[1] = {mode};
        ASSERT_EQ(interface->SetParameter(kBorderModeBlock, ints, nullptr), 0);
    }
    std::unique_ptr<HalmoInterpolationsInterface> interface;
};

bool Untouched(const Plane& p, unsigned short fill)
{
    return std::all_of(p.pixels().begin(), p.pixels().end(), [&](unsigned short v) { return v == fill; });
}

}  // namespace

TEST(HighframeFlows, FlowsWithBorderWaitForAModeGeometry)
{
    Highframe h;
    auto& hi = h.hi();
    Plane raw(64, 256, 1000);
    CBereich_Offset region = RegionOf(8, 32, 55, 223, 0);
    Plane r(48, 48, 3), g(48, 48, 3), b(48, 48, 3);
    EXPECT_EQ(hi.HighframeInterpolation1MitRand(3004, &region, raw.view(), r.view(), g.view(), b.view()), -1);
    EXPECT_EQ(hi.HighframeInterpolation1Rand(0, 3004, &region, raw.view(), r.view(), g.view(), b.view()), -1);
    EXPECT_EQ(hi.HighframeInterpolation2MitRand(3009, &region, raw.view(), r.view(), g.view(), b.view()), -1);
    EXPECT_EQ(hi.HighframeInterpolation2Rand(1, 3009, &region, raw.view(), r.view(), g.view(), b.view()), -1);
    EXPECT_EQ(hi.HighframeInterpolationGrau2MitRand(3009, &region, raw.view(), g.view()), -1);
    EXPECT_EQ(hi.HighframeInterpolationGrau2Rand(2, 3009, &region, raw.view(), g.view()), -1);
    EXPECT_TRUE(Untouched(r, 3) && Untouched(g, 3) && Untouched(b, 3));

    // Once a mode operation has run, its geometry serves the flow alone.
    ASSERT_EQ(hi.HighframeInterpolation1_ICX285AQ_4s(3004, &region, raw.view(), r.view(), g.view(), b.view()), 0);
    std::fill(g.pixels().begin(), g.pixels().end(), 3);
    EXPECT_EQ(hi.HighframeInterpolation1MitRand(3004, &region, raw.view(), r.view(), g.view(), b.view()), 0);
    EXPECT_TRUE(Untouched(g, 1000));
}

TEST(HighframeFlows, AFailedStripeIsNotHiddenByTheStripesAfterIt)
{
    // Planes four rows short of the region: the left and right stripes
    // reach below them and are clipped, the top stripe, computed last,
    // fits.
    Highframe h;
    h.SetBorderMode(2 | 4 | 8);
    auto& hi = h.hi();
    Plane raw(64, 256, 1000);
    CBereich_Offset region = RegionOf(8, 32, 55, 223, 0);
    Plane r(44, 48), g(44, 48), b(44, 48);
    EXPECT_EQ(hi.HighframeInterpolation1_ICX285AQ_4s(3004, &region, raw.view(), r.view(), g.view(), b.view()), 8);
    const std::vector<std::string> steps = Labels(hi.GetZeittabelleS(3004));
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "2 Randcopy - Fehler"), 2);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "4 Oberer Rand"), steps.end());
}

TEST(HighframeFlows, BorderModeChoosesZerosStripesOrMirroring)
{
    struct Case
    {
        int mode;
        bool grey;
        int corner;  // pixel (0, 0) of the plane afterwards, prefilled with 5
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {0, false, 0, {"0 Start", "1 Kernbereich"}},
        {6, false, 1000, {"0 Start", "1 Kernbereich", "2 Linker Rand", "3 Rechter Rand", "4 Randspiegelung"}},
        {8, false, 1000, {"0 Start", "1 Kernbereich", "2 Oberer Rand", "3 Randspiegelung"}},
        // The grey flow fills nothing with mode 0 (the core keeps what it
        // wrote) and computes all four stripes for any other mode.
        {0, true, 1000, {"0 Start", "1 Kernbereich"}},
        {6, true, 1000,
         {"0 Start", "1 Kernbereich", "2 Linker Rand", "3 Rechter Rand", "4 Oberer Rand", "5 Unterer Rand"}},
    };
    for (const Case& c : cases) {
        const std::string what = (c.grey ? "grey, mode " : "1, mode ") + std::to_string(c.mode);
        Highframe h;
        h.SetBorderMode(c.mode);
        auto& hi = h.hi();
        Plane raw(64, 256, 1000);
        CBereich_Offset region = RegionOf(8, 32, 55, 223, 0);
        const int rows = c.grey ? 96 : 48;
        const int columns = c.grey ? 96 : 48;
        Plane r(rows, columns, 5), g(rows, columns, 5), b(rows, columns, 5);
        const int result =
            c.grey ? hi.HighframeInterpolationGrau2_ICX285AQ_4s(3009, &region, raw.view(), g.view())
                   : hi.HighframeInterpolation1_ICX285AQ_4s(3004, &region, raw.view(), r.view(), g.view(), b.view());
        ASSERT_EQ(result, 0) << what;
        EXPECT_EQ(g.at(0, 0), c.corner) << what;
        EXPECT_EQ(g.at(rows - 1, columns - 1), c.corner) << what;
        EXPECT_EQ(g.at(rows / 2, columns / 2), 1000) << what;
        EXPECT_EQ(Labels(hi.GetZeittabelleS(3004)), c.steps) << what;
    }
}
