#include "BildAlgorithmenInterface1.h"
#include "BildArithmetik.h"
#include "CTimeTable.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

Plane Row(std::vector<int> values)
{
    Plane p(1, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        p.at(0, static_cast<int>(i)) = static_cast<unsigned short>(values[i]);
    return p;
}

using TwoImages = std::function<int(CI2Matrix*, CI2Matrix*)>;

struct PairCase
{
    std::string name;
    TwoImages run;
    std::vector<int> a;
    std::vector<int> b;
    int result;
    std::vector<int> expectedB;
};

}  // namespace

TEST(Arithmetic, TwoImageFunctionsFollowTheirWrapAndClampRules)
{
    const std::vector<PairCase> cases = {
        {"sum clamped to max", [](CI2Matrix* a, CI2Matrix* b) { return BildSumme(16383, a, b); }, {10000, 1}, {9000, 2}, 0, {16383, 3}},
        {"sum wrapped", [](CI2Matrix* a, CI2Matrix* b) { return BildSumme(a, b); }, {65535, 3}, {2, 4}, 0, {1, 7}},
        {"sum shifted", [](CI2Matrix* a, CI2Matrix* b) { return BildSummeShift(1, a, b); }, {3}, {4}, 0, {3}},
        {"sum with offset wrapped", [](CI2Matrix* a, CI2Matrix* b) { return BildSummeVerschoben(-10, a, b); }, {3, 100}, {4, 0}, 0, {65533, 90}},
        {"absolute difference", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzAbsolut(a, b); }, {5, 9}, {9, 5}, 0, {4, 4}},
        {"relative difference", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzRelativ(a, b); }, {150, 50, 7}, {100, 100, 0}, 0, {50, 50, 700}},
        {"positive difference", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzPlus(a, b); }, {5, 9}, {9, 5}, 0, {0, 4}},
        {"positive difference limited", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzPlus2(a, b, 3); }, {5, 9}, {9, 5}, 0, {0, 3}},
        {"difference with offset", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzVerschoben(100, a, b); }, {5, 9, 65535}, {200, 5, 0}, 0, {0, 104, 65535}},
        {"product limited", [](CI2Matrix* a, CI2Matrix* b) { return BildProdukt(65535, a, b); }, {65535}, {65535}, 0, {65535}},
        {"product wrapped", [](CI2Matrix* a, CI2Matrix* b) { return BildProdukt(a, b); }, {300}, {300}, 0, {24464}},
        {"product shifted", [](CI2Matrix* a, CI2Matrix* b) { return BildProduktShift(4, a, b); }, {300}, {300}, 0, {5625}},
        {"negative product shift counts as 0", [](CI2Matrix* a, CI2Matrix* b) { return BildProduktShift(-3, a, b); }, {300}, {300}, 0, {24464}},
        {"product shifted past its bits", [](CI2Matrix* a, CI2Matrix* b) { return BildProduktShift(40, a, b); }, {65535}, {65535}, 0, {0}},
        {"normalised product", [](CI2Matrix* a, CI2Matrix* b) { return BildProduktNormierung(-3, a, b); }, {300}, {10}, 0, {64536}},
        {"quotient", [](CI2Matrix* a, CI2Matrix* b) { return BildQuotient(10, a, b); }, {7, 7}, {2, 0}, 1, {35, 70}},
        {"offset quotient", [](CI2Matrix* a, CI2Matrix* b) { return BildQuotient(1000, 100, a, b); }, {300, 50, 300, 100}, {200, 80, 50, 300}, 1, {2000, 2500, 0, 0}},
        {"replace where zero", [](CI2Matrix* a, CI2Matrix* b) { return BildReplace(a, b); }, {1, 2}, {0, 5}, 0, {1, 5}},
        {"pure weighted sum", [](CI2Matrix* a, CI2Matrix* b) { return BildSummeGewichtetPur(1, 3, a, b); }, {100}, {0}, 0, {25}},
        {"self-weighted sum", [](CI2Matrix* a, CI2Matrix* b) { return BildSummeGewichtet(1000, a, b); }, {200}, {500}, 1, {440}},
        {"unsharp mask limited", [](CI2Matrix* a, CI2Matrix* b) { return BildUnsharpMask(a, b, 16383, 100, 1, 3); }, {1000}, {900}, 0, {1100}},
        {"unsharp mask", [](CI2Matrix* a, CI2Matrix* b) { return BildUnsharpMask(a, b, 16383, 200, 1, 3); }, {1000}, {900}, 0, {1150}},
        {"dead-zone mask", [](CI2Matrix* a, CI2Matrix* b) { return BildUnsharpMask2(a, b, 16383, 30, 100, 1, 2); }, {1000, 920}, {900, 900}, 0, {1040, 900}},
        // Argument errors leave B as it was.
        {"sum maximum below 2", [](CI2Matrix* a, CI2Matrix* b) { return BildSumme(1, a, b); }, {1}, {2}, -1, {2}},
        {"negative sum shift", [](CI2Matrix* a, CI2Matrix* b) { return BildSummeShift(-1, a, b); }, {1}, {2}, -1, {2}},
        {"sum shift above 31", [](CI2Matrix* a, CI2Matrix* b) { return BildSummeShift(32, a, b); }, {1}, {2}, -2, {2}},
        {"product normalised by 0", [](CI2Matrix* a, CI2Matrix* b) { return BildProduktNormierung(0, a, b); }, {1}, {2}, 1, {2}},
        {"pure weights summing to 0", [](CI2Matrix* a, CI2Matrix* b) { return BildSummeGewichtetPur(2, -2, a, b); }, {1}, {2}, 1, {2}},
        {"weight sum of 0", [](CI2Matrix* a, CI2Matrix* b) { return BildSummeGewichtet(0, a, b); }, {1}, {2}, 1, {2}},
        {"mask shift out of range", [](CI2Matrix* a, CI2Matrix* b) { return BildUnsharpMask(a, b, 100, 1, 32, 1); }, {1}, {2}, -1, {2}},
    };
    for (const PairCase& c : cases) {
        Plane a = Row(c.a);
        Plane b = Row(c.b);
        EXPECT_EQ(c.run(a.view(), b.view()), c.result) << c.name;
        EXPECT_EQ(b.row(0), c.expectedB) << c.name;
        EXPECT_EQ(a.row(0), c.a) << c.name;
    }
}

TEST(Arithmetic, SizeMismatchesAndMissingImagesWriteNothing)
{
    const std::vector<std::pair<std::string, std::pair<TwoImages, int>>> cases = {
        {"sum", {[](CI2Matrix* a, CI2Matrix* b) { return BildSumme(a, b); }, -1}},
        {"difference", {[](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzPlusNull_1(a, b); }, -1}},
        {"quotient", {[](CI2Matrix* a, CI2Matrix* b) { return BildQuotient(1, a, b); }, -1}},
        {"weighted sum", {[](CI2Matrix* a, CI2Matrix* b) { return BildSummeGewichtet(10, a, b); }, 1}},
        {"mask with table", {[](CI2Matrix* a, CI2Matrix* b) { return BildUnsharpMask3(a, b, 100, 1, 1, 1, 1, 1); }, -1}},
        {"internal difference", {[](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzInternWaagerecht(0, 1, a, b); }, -1}},
    };
    for (const auto& c : cases) {
        Plane a(2, 3, 7);
        Plane b(3, 2, 9);
        EXPECT_EQ(c.second.first(a.view(), b.view()), c.second.second) << c.first;
        EXPECT_EQ(b.pixels(), std::vector<unsigned short>(6, 9)) << c.first;
        EXPECT_EQ(a.pixels(), std::vector<unsigned short>(6, 7)) << c.first;
        EXPECT_EQ(c.second.first(nullptr, b.view()), -1) << c.first;
    }
    CI2Matrix noPixels;
    noPixels.Init(2, 2, nullptr);
    EXPECT_EQ(GrauwertPlus(1, &noPixels), -1);
    EXPECT_EQ(BildWert(1, &noPixels), -1);
    EXPECT_EQ(BildSummeGewichtet(10, &noPixels, &noPixels), -1);
}

TEST(Arithmetic, DifferenceIntoAKeepsB)
{
    Plane a = Row({5, 9});
    Plane b = Row({9, 5});
    EXPECT_EQ(BildDifferenzPlusNull_1(a.view(), b.view()), 0);
    EXPECT_EQ(a.row(0), (std::vector<int>{0, 4}));
    EXPECT_EQ(b.row(0), (std::vector<int>{9, 5}));
}

TEST(Arithmetic, QuotientIntoThirdImageChecksItsSizeSecond)
{
    Plane a = Row({7, 8});
    Plane b = Row({2, 0});
    Plane o = Row({1, 1});
    Plane wrong(2, 1);
    Plane narrow(1, 1);
    EXPECT_EQ(BildQuotient(10, a.view(), b.view(), o.view()), 1);
    EXPECT_EQ(o.row(0), (std::vector<int>{35, 80}));
    EXPECT_EQ(BildQuotient(10, a.view(), narrow.view(), wrong.view()), -1);
    EXPECT_EQ(BildQuotient(10, a.view(), b.view(), wrong.view()), -2);
}

TEST(Arithmetic, WeightImageBlendsEitherImage)
{
    Plane a = Row({1000, 1000, 1000});
    Plane b = Row({0, 0, 0});
    Plane g = Row({64, 256, 0});
    Plane o = Row({1, 1, 1});
    EXPECT_EQ(BildSummeGewichtet(256, a.view(), b.view(), g.view(), o.view()), 1);
    EXPECT_EQ(o.row(0), (std::vector<int>{250, 1000, 0}));
    EXPECT_EQ(BildSummeGewichtet(256, a.view(), b.view(), g.view()), 1);
    EXPECT_EQ(b.row(0), (std::vector<int>{250, 1000, 0}));
}

TEST(Arithmetic, PointOperations)
{
    struct Case
    {
        std::string name;
        std::function<int(CI2Matrix*)> run;
        std::vector<int> in;
        int result;
        std::vector<int> out;
    };
    const std::vector<Case> cases = {
        {"shift left wrapped", [](CI2Matrix* p) { return GrauwertShiftPlus(4, p); }, {5000}, 1, {14464}},
        {"shift left by 0 does nothing", [](CI2Matrix* p) { return GrauwertShiftPlus(0, p); }, {5000}, 1, {5000}},
        {"shift left by 32 does nothing", [](CI2Matrix* p) { return GrauwertShiftPlus(32, p); }, {5000}, 1, {5000}},
        {"shift left limited", [](CI2Matrix* p) { return GrauwertShiftPlus(31, 16383, p); }, {1, 0}, 1, {16383, 0}},
        {"shift right", [](CI2Matrix* p) { return GrauwertShiftMinus(2, p); }, {13}, 1, {3}},
        {"plus wrapped, not below 0", [](CI2Matrix* p) { return GrauwertPlus(-100, p); }, {50, 65535}, 1, {0, 65435}},
        {"plus past 65535 wraps", [](CI2Matrix* p) { return GrauwertPlus(10, p); }, {65530}, 1, {4}},
        {"plus clamped", [](CI2Matrix* p) { return GrauwertPlus(100, 1000, p); }, {950, 0}, 1, {1000, 100}},
        {"times truncated", [](CI2Matrix* p) { return GrauwertMal(1.5f, p); }, {3, 50000}, 1, {4, 9464}},
        {"times negative gives 0", [](CI2Matrix* p) { return GrauwertMal(-2.0f, p); }, {3}, 1, {0}},
        {"complement of the image maximum", [](CI2Matrix* p) { return GrauwertKomplement(0, p); }, {900, 100, 0}, 1, {0, 800, 900}},
        {"complement of a given max", [](CI2Matrix* p) { return GrauwertKomplement(500, p); }, {900, 100}, 1, {0, 400}},
        {"limit", [](CI2Matrix* p) { return BildBegrenzung(100, p); }, {900, 50}, 0, {100, 50}},
        {"negative limit", [](CI2Matrix* p) { return BildBegrenzung(-5, p); }, {900}, 0, {0}},
        {"inversion", [](CI2Matrix* p) { return BildInversion(p, 1, 16); }, {2, 1, 0}, 0, {32768, 0, 0}},
        {"inversion shift out of range", [](CI2Matrix* p) { return BildInversion(p, 1, 32); }, {2}, -1, {2}},
        {"rotation", [](CI2Matrix* p) { return ZeilenRotation0(1, p); }, {1, 2, 3, 4}, 1, {4, 1, 2, 3}},
        {"rotation modulo the width", [](CI2Matrix* p) { return ZeilenRotation0(5, p); }, {1, 2, 3, 4}, 1, {4, 1, 2, 3}},
        {"rotation by the width", [](CI2Matrix* p) { return ZeilenRotation0(4, p); }, {1, 2, 3, 4}, 1, {1, 2, 3, 4}},
        {"negative rotation turns left", [](CI2Matrix* p) { return ZeilenRotation0(-1, p); }, {1, 2, 3, 4}, 1, {2, 3, 4, 1}},
        {"fill", [](CI2Matrix* p) { return BildWert(70000, p); }, {1, 2}, 0, {4464, 4464}},
        {"fill not below 0", [](CI2Matrix* p) { return BildWert(-7, p); }, {1}, 0, {0}},
        {"sawtooth with step", [](CI2Matrix* p) { return BildSaegezahn(5, 2, p); }, {9, 9, 9, 9, 9, 9, 9, 9}, 0, {0, 2, 4, 1, 3, 0, 2, 4}},
        {"sawtooth with period 0", [](CI2Matrix* p) { return BildSaegezahn(0, p); }, {9, 9}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        Plane p = Row(c.in);
        EXPECT_EQ(c.run(p.view()), c.result) << c.name;
        EXPECT_EQ(p.row(0), c.out) << c.name;
    }
}

TEST(Arithmetic, SawtoothRunsOnAcrossRows)
{
    Plane p(2, 4, 9);
    EXPECT_EQ(BildSaegezahn(3, p.view()), 0);
    EXPECT_EQ(p.row(0), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(p.row(1), (std::vector<int>{1, 2, 0, 1}));
}

TEST(Arithmetic, BayerInversionUsesOneNumeratorPerCellPosition)
{
    Plane p(5, 4, 4096);
    int c[4] = {1, 2, 3, 4};
    EXPECT_EQ(BayerInversion(p.view(), c, 12), 0);
    EXPECT_EQ(p.row(0), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(p.row(1), (std::vector<int>{3, 4, 3, 4}));
    EXPECT_EQ(p.row(2), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(p.row(4), (std::vector<int>{4096, 4096, 4096, 4096}));
    EXPECT_EQ(BayerInversion(p.view(), nullptr, 12), -1);
}

TEST(Arithmetic, ExtremaOfAPlaneAndOfNone)
{
    Plane p = Row({5, 1, 9, 3});
    int min = -5;
    int max = -5;
    EXPECT_EQ(BildExtrema(p.view(), min, max), 0);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 9);
    Plane empty(0, 4);
    min = max = -5;
    EXPECT_EQ(BildMaximum(empty.view(), max), -1);
    EXPECT_EQ(BildMinimum(empty.view(), min), -1);
    EXPECT_EQ(BildExtrema(empty.view(), min, max), -1);
    EXPECT_EQ(min, -5);
    EXPECT_EQ(max, -5);
    EXPECT_EQ(GrauwertKomplement(0, empty.view()), 1);
}

TEST(Arithmetic, ThreePlanesTakeTheOnePlaneRules)
{
    ColourImage image(1, 2, 100);
    image.green().at(0, 1) = 65535;
    EXPECT_EQ(GrauwertPlus(-150, image.view()), 1);
    EXPECT_EQ(image.red().row(0), (std::vector<int>{0, 0}));
    EXPECT_EQ(image.green().row(0), (std::vector<int>{0, 65385}));
    EXPECT_EQ(GrauwertPlus2(10, image.view()), 1);
    EXPECT_EQ(image.blue().row(0), (std::vector<int>{10, 10}));
    EXPECT_EQ(GrauwertPlus(20, 25, image.view()), 1);
    EXPECT_EQ(image.green().row(0), (std::vector<int>{25, 25}));
}

TEST(Arithmetic, MaskTableFollowsTheSquareRootOfTheSmoothedValue)
{
    // T(100) = 42 at the quantised value (400 + 2) >> 2 = 100: threshold
    // (4 * 42) >> 2 = 42, so a detail of 50 shrinks to 8.
    Plane a = Row({450, 401, 16383});
    Plane b = Row({400, 400, 16383});
    EXPECT_EQ(BildUnsharpMask3(a.view(), b.view(), 16383, 2, 4, 1000, 0, 0), 0);
    EXPECT_EQ(b.row(0), (std::vector<int>{408, 400, 16383}));
    // A smoothed value above max takes the last entry of the table.
    Plane high = Row({65535});
    Plane smooth = Row({65000});
    EXPECT_EQ(BildUnsharpMask3(high.view(), smooth.view(), 100, 0, 1, 1000, 0, 0), 0);
    EXPECT_EQ(smooth.row(0), (std::vector<int>{100}));
}

TEST(Arithmetic, InternalDifferencesAndCurvatures)
{
    struct Case
    {
        std::string name;
        std::function<int(CI2Matrix*, CI2Matrix*)> run;
        int result;
        std::vector<int> out;
    };
    const std::vector<Case> row = {
        {"difference right", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzInternWaagerecht(100, 1, a, b); }, 0, {104, 93, 100}},
        {"difference left", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzInternWaagerecht(100, -1, a, b); }, 0, {100, 96, 107}},
        {"difference across the width", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzInternWaagerecht(100, 3, a, b); }, 0, {100, 100, 100}},
        {"difference past the width", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzInternWaagerecht(100, 4, a, b); }, -1, {7, 7, 7}},
        {"offset wrapped at the border", [](CI2Matrix* a, CI2Matrix* b) { return BildDifferenzInternWaagerecht(-1, 2, a, b); }, 0, {0, 65535, 65535}},
        {"curvature", [](CI2Matrix* a, CI2Matrix* b) { return BildKruemmungInternWaagerecht(1000, 1, a, b); }, 0, {1000, 1006, 1000}},
        {"curvature of -k", [](CI2Matrix* a, CI2Matrix* b) { return BildKruemmungInternWaagerecht(1000, -1, a, b); }, 0, {1000, 1006, 1000}},
        {"curvature too wide", [](CI2Matrix* a, CI2Matrix* b) { return BildKruemmungInternWaagerecht(1000, 2, a, b); }, -1, {7, 7, 7}},
    };
    for (const Case& c : row) {
        Plane a = Row({5, 9, 2});
        Plane b = Row({7, 7, 7});
        EXPECT_EQ(c.run(a.view(), b.view()), c.result) << c.name;
        EXPECT_EQ(b.row(0), c.out) << c.name;
    }
    Plane curve = Row({10, 20, 40});
    Plane out(1, 3);
    EXPECT_EQ(BildKruemmungInternWaagerecht(1000, 1, curve.view(), out.view()), 0);
    EXPECT_EQ(out.row(0), (std::vector<int>{1000, 995, 1000}));

    // The vertical forms give the horizontal results of the transposed image.
    Plane column({{5}, {9}, {2}});
    Plane down(3, 1);
    EXPECT_EQ(BildDifferenzInternSenkrecht(100, -1, column.view(), down.view()), 0);
    EXPECT_EQ(down.pixels(), (std::vector<unsigned short>{100, 96, 107}));
    EXPECT_EQ(BildKruemmungInternSenkrecht(1000, 1, column.view(), down.view()), 0);
    EXPECT_EQ(down.pixels(), (std::vector<unsigned short>{1000, 1006, 1000}));
    EXPECT_EQ(BildDifferenzInternSenkrecht(100, 4, column.view(), down.view()), -1);
    EXPECT_EQ(BildKruemmungInternSenkrecht(0, 0, column.view(), column.view()), -1);
}

TEST(Arithmetic, TypedBuffers)
{
    unsigned short u[3] = {1, 40000, 65535};
    short s[3] = {};
    int i[3] = {};
    EXPECT_EQ((BildConvertT<unsigned short, short>(1, 3, u, s)), 0);
    EXPECT_EQ(s[1], static_cast<short>(40000 - 65536));
    EXPECT_EQ((BildConvertT<unsigned short, int>(3, 1, u, i)), 0);
    EXPECT_EQ(i[2], 65535);
    EXPECT_EQ((BildConvertT<short, int>(1, 3, s, i)), 0);
    EXPECT_EQ(i[2], -1);
    int p[2] = {65536, 3};
    int q[2] = {65536, -4};
    EXPECT_EQ(BildProduktT<int>(1, 2, p, q), 0);
    EXPECT_EQ(q[0], 0);
    EXPECT_EQ(q[1], -12);
    short a[2] = {-32768, 5};
    short b[2] = {1, 7};
    EXPECT_EQ(BildDifferenzT<short>(2, 1, a, b), 0);
    EXPECT_EQ(b[0], 32767);
    EXPECT_EQ(b[1], -2);
    short r[2] = {-7, 9};
    EXPECT_EQ(BildReduktionT<short>(1, 2, static_cast<short>(0), r), 1);
    EXPECT_EQ(r[0], -7);
    EXPECT_EQ(BildReduktionT<short>(1, 2, static_cast<short>(2), r), 0);
    EXPECT_EQ(r[0], -3);
    EXPECT_EQ(r[1], 4);
    EXPECT_EQ(BildReduktionT<short>(-1, 2, static_cast<short>(2), r), -1);
    EXPECT_EQ(BildProduktT<int>(1, 1, nullptr, q), -1);
}

TEST(Arithmetic, InterfaceOperationsReturnZeroAndTimeOnlyTheirTwo)
{
    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    Plane a = Row({1, 2, 3, 4});
    Plane small = Row({1});
    EXPECT_EQ(algorithms->BildSummeMitOffset(1, a.view(), small.view(), 0), 0);
    EXPECT_EQ(algorithms->BildProduktMitNormierung(0, a.view(), a.view(), 0), 0);
    EXPECT_EQ(algorithms->GrauwertInversion(1, 40, a.view(), 0), 0);
    EXPECT_EQ(a.row(0), (std::vector<int>{1, 2, 3, 4}));

    CTimeTable* table = algorithms->GetZeittabelle();
    EXPECT_EQ(algorithms->ZeilenRotation(1, a.view(), 0), 0);
    EXPECT_EQ(a.row(0), (std::vector<int>{4, 1, 2, 3}));
    ASSERT_EQ(table->Count, 2);
    EXPECT_STREQ(table->Labels[1], "ZeilenRotation");
    ColourImage colour(1, 1, 5);
    EXPECT_EQ(algorithms->GrauwertAddition(3, colour.view(), 1), 0);
    EXPECT_EQ(colour.blue().at(0, 0), 8);
    EXPECT_STREQ(table->Labels[1], "GrauwertAddition");
    EXPECT_EQ(algorithms->GrauwertAddition(3, a.view(), 0), 0);
    EXPECT_STREQ(table->Labels[1], "GrauwertAddition");
    EXPECT_EQ(a.row(0), (std::vector<int>{7, 4, 5, 6}));
}

TEST(Arithmetic, OneImageAsBothOperands)
{
    Plane a = Row({3, 40000});
    EXPECT_EQ(BildSumme(a.view(), a.view()), 0);
    EXPECT_EQ(a.row(0), (std::vector<int>{6, 14464}));
    EXPECT_EQ(BildDifferenzAbsolut(a.view(), a.view()), 0);
    EXPECT_EQ(a.row(0), (std::vector<int>{0, 0}));
    Plane q = Row({7, 0});
    Plane o = Row({7, 0});
    EXPECT_EQ(BildQuotient(3, q.view(), o.view(), q.view()), 1);
    EXPECT_EQ(q.row(0), (std::vector<int>{3, 0}));
}
