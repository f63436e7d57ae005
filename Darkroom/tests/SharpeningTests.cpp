#include "AblaufUeberwachung.h"
#include "CTimeTable.h"
#include "DaempfungsLut000.h"
#include "HalmoInterpolationsInterface1.h"
#include "SchaerfeFilter000.h"
#include "TestImages.h"
#include "WurzelLuts000.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::Plane;

namespace {

constexpr int M = 16383;

// Block 11001 with the interface's defaults, then the given changes.
std::vector<int> SharpeningBlock(std::initializer_list<std::pair<int, int>> changes = {})
{
    std::vector<int> ints = {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 256, 256, 6, 6};
    for (const auto& c : changes)
        ints[c.first] = c.second;
    return ints;
}

// The combined step alone: the "smoothed green" is whatever the test put
// into the green output beforehand.
template <typename Base>
class GivenSmoothing : public Base
{
protected:
    void Smoothing() override {}
};

struct Pixel
{
    int g, m, x;
};

// Runs the filter on one row of pixels with red and blue both given as the
// colour difference x (red = x + g - M - 1 before the differences).
template <typename Filter>
void RunRow(Filter& filter, const std::vector<Pixel>& pixels, Plane& outR, Plane& outG, Plane& outB)
{
    const int n = static_cast<int>(pixels.size());
    Plane r(1, n), g(1, n), b(1, n);
    for (int i = 0; i < n; ++i) {
        g.at(0, i) = static_cast<unsigned short>(pixels[i].g);
        r.at(0, i) = static_cast<unsigned short>(pixels[i].x + pixels[i].g - M - 1);
        b.at(0, i) = r.at(0, i);
        outG.at(0, i) = static_cast<unsigned short>(pixels[i].m);
    }
    ASSERT_EQ(filter.Schaerfung(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);
}

// The straightforward per-pixel rule in 64 bits, for comparison.
void Reference(const Plane& g, const Plane& m, const Plane& x, int S, int s, int E, int e, Plane& v, Plane& xOut)
{
    for (std::size_t i = 0; i < g.pixels().size(); ++i) {
        const long long d = static_cast<long long>(g.pixels()[i]) - m.pixels()[i];
        v.pixels()[i] = static_cast<unsigned short>(std::clamp(g.pixels()[i] + ((d * S) >> s), 0LL, 1LL * M));
        const long long a = (d * E < 0 ? -d * E : d * E) >> e;
        const long long c = x.pixels()[i];
        xOut.pixels()[i] = static_cast<unsigned short>(c > M ? std::max(c - a, 1LL * M) : std::min(c + a, 1LL * M));
    }
}

std::vector<std::string> Labels(const CTimeTable& table)
{
    std::vector<std::string> labels;
    for (int i = 0; i < table.Count; ++i)
        labels.emplace_back(table.Labels[i]);
    return labels;
}

}  // namespace

TEST(SharpeningFilter, DetailSharpensGreenAndPullsDifferencesTowardMax)
{
    struct Case
    {
        const char* name;
        Pixel in;
        int green;   // sharpened green
        int colour;  // red after the colour sums (green + difference - M - 1)
    };
    // Defaults: S = 1, s = 1, E = 1, e = 1.
    const Case cases[] = {
        {"detail +8: green + 4, a = 4", {1000, 992, M + 1 + 100}, 1004, 1004 + 96},
        {"detail -7 shifts to -4, a = 3", {1000, 1007, M + 1 - 100}, 996, 996 - 97},
        {"neutral difference ends one below green", {1000, 992, M + 1}, 1004, 1003},
        {"a = 10 stops at M from above", {1000, 980, M + 3}, 1010, 1009},
        {"a = 2 from below", {1000, 996, M - 5}, 1002, 1002 - 3 - 1},
        {"flat green leaves colour alone", {1000, 1000, M + 1 + 37}, 1000, 1037},
        {"green clamps at 0", {10, 2000, M + 1}, 0, 0},
    };
    std::vector<Pixel> row;
    for (const Case& c : cases)
        row.push_back(c.in);
    const int n = static_cast<int>(row.size());
    Plane outR(1, n), outG(1, n), outB(1, n);
    GivenSmoothing<SchaerfeFilter000> filter;
    std::vector<int> ints = SharpeningBlock();
    filter.SetParameter(ints.data(), nullptr);
    RunRow(filter, row, outR, outG, outB);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(outG.at(0, i), cases[i].green) << cases[i].name;
        EXPECT_EQ(outR.at(0, i), cases[i].colour) << cases[i].name;
        EXPECT_EQ(outB.at(0, i), cases[i].colour) << cases[i].name;
    }

    // S = 0 keeps green, E = 0 keeps the differences.
    GivenSmoothing<SchaerfeFilter000> off;
    ints = SharpeningBlock({{1, 0}, {3, 0}});
    off.SetParameter(ints.data(), nullptr);
    Plane oR(1, 1), oG(1, 1), oB(1, 1);
    RunRow(off, {{1000, 900, M + 1 + 50}}, oR, oG, oB);
    EXPECT_EQ(oG.at(0, 0), 1000);
    EXPECT_EQ(oR.at(0, 0), 1050);
}

TEST(SharpeningFilter, LargeFactorsAndShiftsMatchTheWideRule)
{
    struct Case
    {
        int S, s, E, e;
    };
    for (const Case c : {Case{1, 1, 1, 1}, Case{32767, 40, -32767, 3}, Case{-5, 0, 9, 31}, Case{100000, 20, 70000, 45},
                         Case{-2000000000, 62, 3, 0}}) {
        Plane g(9, 31), m(9, 31), x(9, 31);
        g.randomise(1, M);
        m.randomise(2, M);
        x.randomise(3, 2 * M + 1);
        Plane r(g), b(g), outR(9, 31), outG(m), outB(9, 31);
        for (std::size_t i = 0; i < r.pixels().size(); ++i)
            r.pixels()[i] = b.pixels()[i] = static_cast<unsigned short>(x.pixels()[i] + g.pixels()[i] - M - 1);
        GivenSmoothing<SchaerfeFilter000> filter;
        std::vector<int> ints = SharpeningBlock({{1, c.S}, {2, c.s}, {3, c.E}, {4, c.e}});
        filter.SetParameter(ints.data(), nullptr);
        ASSERT_EQ(filter.Schaerfung(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);

        Plane v(9, 31), xOut(9, 31);
        Reference(g, m, x, c.S, std::min(c.s, 63), c.E, std::min(c.e, 63), v, xOut);
        EXPECT_EQ(outG.pixels(), v.pixels()) << c.S << " " << c.s;
        // Red after the sums: green + difference - M - 1, limited.
        for (std::size_t i = 0; i < v.pixels().size(); ++i)
            ASSERT_EQ(outR.pixels()[i], std::clamp(v.pixels()[i] + xOut.pixels()[i] - M - 1, 0, M)) << c.S << " " << i;
    }
}

TEST(SharpeningFilter, StepsFollowTheVariantsSettings)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<SchaerfeFilter000> filter;
        int greenLength, colourLength, steps;
    };
    std::vector<Case> cases;
    cases.push_back({"000", std::make_unique<SchaerfeFilter000>(), 1, 1, 4});
    cases.push_back({"001", std::make_unique<SchaerfeFilter001>(), 1, 1, 4});
    cases.push_back({"002 without pre-smoothing", std::make_unique<SchaerfeFilter002>(), 0, 0, 6});
    cases.push_back({"003 none", std::make_unique<SchaerfeFilter003>(), 0, 0, 4});
    cases.push_back({"003 green", std::make_unique<SchaerfeFilter003>(), 1, 0, 6});
    cases.push_back({"003 colour", std::make_unique<SchaerfeFilter003>(), 0, 2, 7});
    cases.push_back({"003 both", std::make_unique<SchaerfeFilter003>(), 1, 1, 8});
    for (Case& c : cases) {
        Plane r(20, 20), g(20, 20), b(20, 20), outR(20, 20), outG(20, 20), outB(20, 20);
        r.randomise(1, M);
        g.randomise(2, M);
        b.randomise(3, M);
        std::vector<int> ints = SharpeningBlock({{5, c.greenLength}, {6, c.colourLength}});
        c.filter->SetParameter(ints.data(), nullptr);
        AblaufUeberwachung monitor(5);
        CTimeTable table;
        c.filter->SetAblaufUeberwachungUndZeitTabelle(&monitor, &table);
        monitor.UnitsTotal = 100;
        EXPECT_EQ(c.filter->GetMaxSendCount(nullptr, nullptr), c.steps) << c.name;
        ASSERT_EQ(c.filter->Schaerfung(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);
        EXPECT_EQ(table.Count, c.steps + 1) << c.name;
        EXPECT_EQ(monitor.UnitsDone, c.steps) << c.name;
    }

    // 003 with colour pre-smoothing only, in order.
    SchaerfeFilter003 filter;
    std::vector<int> ints = SharpeningBlock({{6, 2}});
    filter.SetParameter(ints.data(), nullptr);
    CTimeTable table;
    filter.SetZeitTabelle(&table);
    Plane r(20, 20), g(20, 20), b(20, 20), outR(20, 20), outG(20, 20), outB(20, 20);
    ASSERT_EQ(filter.Schaerfung(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);
    const std::vector<std::string> expected = {
        "Start Schaerfung : 1 1 0 0 ",
        "FarbDifferenzen = 16383  : 20 20 0 0 ",
        "KastenMittelung FilterLen = 1  : 20 20 0 0 ",
        "KastenMittelung FilterLen = 1  : 20 20 0 0 ",
        "SchnelleBildCopy  : 20 20 0 0 ",
        "KastenMittelung FilterLen = 1  : 20 20 0 0 ",
        "SchaerfungPlusEntsaettigung S 1/2 E 1/2  : 20 20 0 0 ",
        "FarbSummenMitGrenze GwMax= 16383  : 20 20 0 0 ",
    };
    EXPECT_EQ(Labels(table), expected);
}

TEST(SharpeningFilter, ParametersAreClampedAndRead)
{
    SchaerfeFilter005 filter;
    std::vector<int> ints = {0, 3, -2, 4, -1, 2, 3, 0, 1, 0, 40, 300, 5, 7};
    EXPECT_EQ(filter.SetParameter(ints.data(), nullptr), 1);
    std::vector<int> back(14, -99);
    filter.GetParameter(back.data(), nullptr);
    EXPECT_EQ(back, (std::vector<int>{1, 3, 0, 4, 0, 2, 3, 0, 1, 0, 40, 300, 5, 7}));
}

TEST(SharpeningFilter, DampedVariantsRefuseWithoutTheirTablesAndCoreSmallDetail)
{
    Plane r(12, 12), g(12, 12), b(12, 12), outR(12, 12, 5), outG(12, 12, 5), outB(12, 12, 5);
    g.randomise(7, M);
    const Plane g0(g);
    for (auto* filter : std::initializer_list<SchaerfeFilter000*>{new SchaerfeFilter004, new SchaerfeFilter005}) {
        std::unique_ptr<SchaerfeFilter000> owner(filter);
        EXPECT_EQ(filter->Schaerfung(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 7);
        EXPECT_EQ(outG.pixels(), std::vector<unsigned short>(144, 5));
        EXPECT_EQ(g.pixels(), g0.pixels());
    }
    // A table of another length than the filter's N is refused too.
    DaempfungsLut000 lut;
    SchaerfeFilter004 stale;
    std::vector<int> ints = SharpeningBlock({{10, 64}});
    stale.SetParameter(ints.data(), nullptr);
    stale.SetLutDaempfung(&lut);
    lut.CreateLutDaempfung(32);
    EXPECT_EQ(stale.Schaerfung(r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 7);

    // Coring: detail below N is replaced by the table's entry, with its sign.
    GivenSmoothing<SchaerfeFilter004> cored;
    ints = SharpeningBlock({{10, 64}, {2, 0}, {3, 0}});  // gain 1/1, no desaturation
    cored.SetParameter(ints.data(), nullptr);
    cored.SetLutDaempfung(&lut);
    ASSERT_EQ(lut.Size, 64);
    Plane oR(1, 4), oG(1, 4), oB(1, 4);
    RunRow(cored, {{1000, 990, M + 1}, {1000, 1030, M + 1}, {1000, 936, M + 1}, {1000, 900, M + 1}}, oR, oG, oB);
    EXPECT_EQ(oG.at(0, 0), 1000 + lut.Lut[10]);
    EXPECT_EQ(oG.at(0, 1), 1000 - lut.Lut[30]);
    EXPECT_EQ(oG.at(0, 2), 1000 + 64);
    EXPECT_EQ(oG.at(0, 3), 1000 + 100);
    EXPECT_LT(lut.Lut[10], 10);

    // N = 0: no coring, the same as 003.
    DaempfungsLut000 none;
    none.CreateLutDaempfung(0);
    Plane a(16, 16), c(16, 16), d(16, 16);
    a.randomise(1, M);
    c.randomise(2, M);
    d.randomise(3, M);
    Plane a2(a), c2(c), d2(d), o1(16, 16), o2(16, 16), o3(16, 16), p1(16, 16), p2(16, 16), p3(16, 16);
    SchaerfeFilter004 zero;
    SchaerfeFilter003 plain;
    ints = SharpeningBlock({{10, 0}, {5, 1}, {6, 1}});
    zero.SetParameter(ints.data(), nullptr);
    zero.SetLutDaempfung(&none);
    plain.SetParameter(ints.data(), nullptr);
    ASSERT_EQ(zero.Schaerfung(a.view(), c.view(), d.view(), o1.view(), o2.view(), o3.view()), 0);
    ASSERT_EQ(plain.Schaerfung(a2.view(), c2.view(), d2.view(), p1.view(), p2.view(), p3.view()), 0);
    EXPECT_EQ(o1.pixels(), p1.pixels());
    EXPECT_EQ(o2.pixels(), p2.pixels());
    EXPECT_EQ(o3.pixels(), p3.pixels());
}

TEST(SharpeningFilter, LevelledDampingScalesByBrightness)
{
    DaempfungsLut000 lut;
    WurzelLuts000 roots;
    SchaerfeFilter005 filter;
    std::vector<int> ints = SharpeningBlock();
    filter.SetParameter(ints.data(), nullptr);
    filter.SetLutDaempfung(&lut);
    filter.SetLutWurzel(&roots);
    ASSERT_EQ(lut.Size, 256);
    // At the knee both tables are 2^6: n = d, result T[|d|] with d's sign.
    EXPECT_EQ(filter.LutUmwandlung(0, 256), 0);
    EXPECT_EQ(filter.LutUmwandlung(40, 256), lut.Lut[40]);
    EXPECT_EQ(filter.LutUmwandlung(-40, 256), -lut.Lut[40]);
    // A normalised detail of N or more passes unchanged.
    EXPECT_EQ(filter.LutUmwandlung(300, 256), 300);
    // Four times the knee: the detail is halved for the table, the result
    // doubled again; a level beyond M reads the table's last entry.
    EXPECT_EQ(filter.LutUmwandlung(80, 1024), (roots.RootLut[1024] * lut.Lut[40]) >> 6);
    EXPECT_EQ(filter.LutUmwandlung(80, 65535), filter.LutUmwandlung(80, M));
}

TEST(SharpeningFilter, InterfaceRunsTheDefaultFromARegionAndPassesRefusalsOn)
{
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(M));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    Plane r(30, 26), g(30, 26), b(30, 26);
    r.randomise(1, M);
    g.randomise(2, M);
    b.randomise(3, M);
    const Plane r0(r), g0(g), b0(b);
    CBereich_Offset region;
    region.Init2(3, 5, 18, 24, 0);  // 16 columns, 20 rows
    Plane outR(20, 16), outG(20, 16), outB(20, 16);
    ASSERT_EQ(hi.SchaerfeFilter(-1, &region, r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);
    EXPECT_EQ(r.pixels(), r0.pixels());
    const std::vector<std::string> steps = {"Start : 20 16 5 3", "CopyMatrix : 20 16 5 3", "SchaerfeFilter 11013 : 20 16 5 3"};
    EXPECT_EQ(Labels(*hi.SchrittTabelle), steps);
    EXPECT_EQ(hi.HilfsbildRot.Pixels, nullptr);

    // The same as the default filter run by hand on the region.
    Plane cr(20, 16), cg(20, 16), cb(20, 16), er(20, 16), eg(20, 16), eb(20, 16);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 16; ++x) {
            cr.at(y, x) = r0.at(y + 5, x + 3);
            cg.at(y, x) = g0.at(y + 5, x + 3);
            cb.at(y, x) = b0.at(y + 5, x + 3);
        }
    DaempfungsLut000 lut;
    WurzelLuts000 roots;
    SchaerfeFilter005 direct;
    std::vector<int> ints = SharpeningBlock();
    direct.SetParameter(ints.data(), nullptr);
    direct.SetLutDaempfung(&lut);
    direct.SetLutWurzel(&roots);
    ASSERT_EQ(direct.Schaerfung(cr.view(), cg.view(), cb.view(), er.view(), eg.view(), eb.view()), 0);
    EXPECT_EQ(outR.pixels(), er.pixels());
    EXPECT_EQ(outG.pixels(), eg.pixels());
    EXPECT_EQ(outB.pixels(), eb.pixels());

    // In place: the helper planes stay; an edge smoother runs the same way.
    ASSERT_EQ(hi.SchaerfeFilter(11003, r.view(), g.view(), b.view()), 0);
    EXPECT_EQ(hi.HilfsbildRot.Rows, 30);
    EXPECT_EQ(hi.SchaerfeFilter(11008, r.view(), g.view(), b.view()), 0);

    // N = 0 in the block, with the shared table never built: refused, the
    // outputs untouched.
    std::unique_ptr<HalmoInterpolationsInterface> fresh(CreateHalmoInterpolationsInterface(M));
    ints = SharpeningBlock({{10, 0}});
    ASSERT_EQ(fresh->SetParameter(11001, ints.data(), nullptr), 0);
    Plane o(20, 16, 9);
    EXPECT_EQ(fresh->SchaerfeFilter(11012, &region, r.view(), g.view(), b.view(), o.view(), outG.view(), outB.view()), 7);
    EXPECT_EQ(o.pixels(), std::vector<unsigned short>(320, 9));
}
