#include "LookUpTabellen.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <vector>

using darkroom_test::Plane;

namespace {

std::vector<unsigned short> Table(int entries, unsigned short fill = 7)
{
    return std::vector<unsigned short>(static_cast<std::size_t>(entries), fill);
}

}  // namespace

TEST(LookUpTables, GammaAndSRGBEntriesAtTheirBreakPoints)
{
    auto t = Table(65536);
    ASSERT_EQ(CreateGammaLut(65535, t.data(), 2.2), 0);
    EXPECT_EQ(t[1], 424);
    EXPECT_EQ(t[32768], 47824);
    ASSERT_EQ(CreateGammaLut(65535, t.data(), -3), 0);
    EXPECT_EQ(t[1234], 1234);

    ASSERT_EQ(CreatesRGBGammaLut(65535, t.data()), 0);
    EXPECT_EQ(t[1], 13);
    EXPECT_EQ(t[199], 2571);  // linear branch
    EXPECT_EQ(t[200], 2585);  // power branch
    EXPECT_EQ(t[32768], 48192);
    EXPECT_EQ(t[65535], 65535);
    ASSERT_EQ(CreateInversesRGBGammaLut(65535, t.data()), 0);
    EXPECT_EQ(t[1], 0);
    EXPECT_EQ(t[32768], 14028);
    EXPECT_EQ(t[65535], 65535);

    ASSERT_EQ(_CreateLut_sRGB(255, t.data()), 0);
    EXPECT_EQ(std::vector<int>({t[0], t[1], t[2], t[128], t[255]}), (std::vector<int>{0, 13, 22, 188, 255}));
    ASSERT_EQ(CreateInversesRGBGammaLut(255, t.data()), 0);
    EXPECT_EQ(std::vector<int>({t[0], t[1], t[10], t[11], t[128], t[255]}),
              (std::vector<int>{0, 0, 1, 1, 55, 255}));
}

TEST(LookUpTables, GammaFamilyRefusesBadMaxima)
{
    auto t = Table(4);
    for (auto build : {+[](int n, unsigned short* p) { return CreatesRGBGammaLut(n, p); },
                       +[](int n, unsigned short* p) { return CreateInversesRGBGammaLut(n, p); },
                       +[](int n, unsigned short* p) { return CreateGammaLut(n, p, 2.0); },
                       +[](int n, unsigned short* p) { return CreateInverseGammaLut(n, p, 2.0); },
                       +[](int n, unsigned short* p) { return CreateErweiterteGammaLut(n, 2.0, 10, 5, p); }}) {
        EXPECT_EQ(build(-1, t.data()), 1);
        EXPECT_EQ(build(65536, t.data()), 2);
        EXPECT_EQ(t, Table(4));
    }
    EXPECT_EQ(CreateGammaLut(0, t.data(), 2.0), 0);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 7);
    EXPECT_EQ(CreateGammaLut(10, nullptr, 2.0), -1);
}

TEST(LookUpTables, ShapeBuilders)
{
    auto t = Table(1001);
    ASSERT_EQ(CreateExpLut(1000, t.data()), 0);
    EXPECT_EQ(std::vector<int>({t[0], t[1], t[500], t[1000]}), (std::vector<int>{1, 1, 32, 1000}));
    ASSERT_EQ(CreateLnLut(1000, t.data()), 0);
    EXPECT_EQ(std::vector<int>({t[0], t[1], t[2], t[500], t[1000]}), (std::vector<int>{0, 0, 100, 900, 1000}));
    ASSERT_EQ(CreatePowLut(100, t.data(), 2.0), 0);
    EXPECT_EQ(t[50], 25);
    EXPECT_EQ(t[100], 100);
    ASSERT_EQ(CreateGaussLut(100, t.data(), 1000, 10), 0);
    EXPECT_EQ(t[0], 1000);
    EXPECT_EQ(t[10], 607);
    ASSERT_EQ(CreateLineareGestauchteLut(100, 20, 70, t.data()), 0);
    EXPECT_EQ(std::vector<int>({t[19], t[20], t[45], t[69], t[70], t[100]}),
              (std::vector<int>{0, 0, 50, 98, 100, 100}));
    ASSERT_EQ(CreateDoppeltLineareGestauchteLut(50, 10, 20, 100, 80, 90, t.data()), 0);
    EXPECT_EQ(std::vector<int>({t[9], t[15], t[20], t[79], t[85], t[90]}),
              (std::vector<int>{0, 25, 50, 50, 75, 100}));
    ASSERT_EQ(CreateErweiterteGammaLut(100, 2.0, 20, 10, t.data()), 0);
    EXPECT_EQ(std::vector<int>({t[5], t[10], t[55], t[100]}), (std::vector<int>{10, 20, 40, 100}));

    // Divisors of 0 are refused.
    EXPECT_EQ(CreateLnLut(1, t.data()), -1);
    EXPECT_EQ(CreateExpLut(0, t.data()), -1);
    EXPECT_EQ(CreateGaussLut(10, t.data(), 1, 0), -1);
    EXPECT_EQ(CreateErweiterteGammaLut(100, 2.0, 20, 0, t.data()), -1);
}

TEST(LookUpTables, CombinationsInversionAndComposition)
{
    std::vector<unsigned short> a{0, 10, 20, 30, 40};
    const std::vector<unsigned short> b{4, 3, 2, 1, 0};
    auto c = a;
    ASSERT_EQ(CombineTwoLuts(4, c.data(), const_cast<unsigned short*>(b.data()), 2.0f), 0);
    EXPECT_EQ(c, b);
    c = a;
    CombineTwoLuts(4, c.data(), const_cast<unsigned short*>(b.data()), 0.0f);
    EXPECT_EQ(c, a);
    // Half way, then bounded by the limit table: limit[i] < i raises, else lowers.
    std::vector<unsigned short> lower{0, 0, 0, 0, 0}, limit{9, 0, 1, 2, 3};
    std::vector<unsigned short> half{0, 0, 0, 0, 0};
    CombineTwoLutsMitGrenzen(4, half.data(), limit.data(), 0.5f);
    EXPECT_EQ(half, (std::vector<unsigned short>{4, 0, 1, 2, 3}));

    std::vector<unsigned short> table{0, 0, 2, 2, 4}, identity{0, 1, 2, 3, 4}, inverse(5);
    ASSERT_EQ(CreateInverseLutMitReferenz(4, table.data(), identity.data(), inverse.data()), 0);
    EXPECT_EQ(inverse, (std::vector<unsigned short>{0, 2, 2, 4, 4}));
    std::vector<unsigned short> low{1, 1, 1, 1, 1};
    CreateInverseLutMitReferenz(4, low.data(), identity.data(), inverse.data());
    EXPECT_EQ(inverse, (std::vector<unsigned short>{0, 0, 4, 4, 4}));

    // out[i] = c[a[b[i]]], every index limited to n.
    std::vector<unsigned short> ia{1, 2, 3, 4, 0}, ib{4, 3, 2, 1, 60000}, ic{10, 11, 12, 13, 14}, out(5);
    ASSERT_EQ(CreateVertauschungsLut(4, ia.data(), ib.data(), ic.data(), out.data()), 0);
    EXPECT_EQ(out, (std::vector<unsigned short>{10, 14, 13, 12, 10}));

    std::vector<unsigned short> ramp{0, 100, 200}, rescaled(5);
    ASSERT_EQ(RescaleLut(2, ramp.data(), 4, rescaled.data()), 0);
    EXPECT_EQ(rescaled, (std::vector<unsigned short>{0, 100, 200, 300, 400}));
    EXPECT_EQ(RescaleLut(0, ramp.data(), 4, rescaled.data()), -1);
}

TEST(LookUpTables, PlaneApplicationClampsTheIndex)
{
    Plane p{{0, 3, 1000}};
    const std::vector<unsigned short> table{10, 11, 12, 13};
    ASSERT_EQ(LookUpTransformation(1, 3, p.view()->Pixels, 3, const_cast<unsigned short*>(table.data())), 0);
    EXPECT_EQ(p.row(0), (std::vector<int>{10, 13, 13}));
    Plane q{{1}}, r{{2}}, s{{9}};
    ASSERT_EQ(LookUpTransformation(1, 1, q.view()->Pixels, r.view()->Pixels, s.view()->Pixels, 3,
                                   const_cast<unsigned short*>(table.data())),
              0);
    EXPECT_EQ(q.at(0, 0) + r.at(0, 0) + s.at(0, 0), 11 + 12 + 13);
    EXPECT_EQ(LookUpTransformation(1, 3, p.view()->Pixels, -1, const_cast<unsigned short*>(table.data())), -1);
}

TEST(LookUpTables, GammaOnPlanesAndValues)
{
    Plane red{{0, 1000}}, green{{0, 0}}, blue{{0, 0}};
    ASSERT_EQ(_GammaKorrektur(2.2, 65535, red.view(), green.view(), blue.view()), 1);
    EXPECT_EQ(red.at(0, 0), 424);
    Plane r2{{0, 1000}};
    ASSERT_EQ(_GammaKorrektur_sRGB(65535, r2.view(), green.view(), blue.view()), 1);
    EXPECT_EQ(r2.at(0, 0), 13);
    Plane r3{{0, 1000}}, g3{{0, 0}}, b3{{0, 0}};
    ASSERT_EQ(_GammaKorrektur_sRGB2(65535, r3.view(), g3.view(), b3.view()), 1);
    EXPECT_EQ(r3.at(0, 0), 0);
    ASSERT_EQ(_GammaKorrektur_sRGB2(255, r3.view(), g3.view(), b3.view()), 1);
    EXPECT_EQ(r3.at(0, 1), 0);  // above n: the 65536-entry table is 0 there
    Plane r4{{0, 1000}};
    ASSERT_EQ(_GammaKorrekturInvers_sRGB2(255, r4.view(), g3.view(), b3.view()), 1);
    EXPECT_EQ(r4.at(0, 1), 255);  // above n: the last entry
    Plane small(1, 1);
    EXPECT_EQ(_GammaKorrektur(2.2, 255, red.view(), small.view(), blue.view()), -1);
    EXPECT_EQ(_GammaKorrekturInvers(2.2, -1, red.view(), green.view(), blue.view()), 1);
    EXPECT_EQ(_GammaKorrekturInvers(2.2, 70000, red.view(), green.view(), blue.view()), 2);

    double r = 25, g = 49, b = 0;
    ASSERT_EQ(_GammaKorrektur(2.0, 100, r, g, b), 0);
    EXPECT_DOUBLE_EQ(r, 50.0);
    EXPECT_DOUBLE_EQ(g, 70.0);
    EXPECT_EQ(b, 0.0);
    ASSERT_EQ(_GammaKorrekturInvers(2.0, 100, r, g, b), 0);
    EXPECT_NEAR(r, 25.0, 1e-12);
    double v = 0.5, w = -1, x = 1;
    ASSERT_EQ(_GammaKorrektur_sRGB(1, v, w, x), 0);
    ASSERT_EQ(_GammaKorrekturInvers_sRGB(1, v, w, x), 0);
    EXPECT_NEAR(v, 0.5, 1e-6);
    EXPECT_EQ(w, -1.0);
    EXPECT_EQ(_GammaKorrektur_sRGB(-1, v, w, x), 1);
}

TEST(LookUpTables, TwoSegmentCurvesMeetAtTheKnee)
{
    using Builder = int (*)(int, int, float, float, float, unsigned short*);
    for (Builder build : {Builder(&CreateBezierLut), Builder(&CreateBezierLut2), Builder(&CreateBezierPolygonLut)}) {
        auto t = Table(101);
        ASSERT_EQ(build(100, 40, 1.0f, 1.0f, 1.0f, t.data()), 0);
        EXPECT_EQ(t[0], 0);
        EXPECT_EQ(t[39], 40);  // the first segment ends at the knee's value
        EXPECT_EQ(t[40], 40);  // and the second starts there
        EXPECT_EQ(t[100], 100);
        for (int i = 1; i <= 100; ++i)
            EXPECT_GE(t[i] + 1, t[i - 1]) << i;  // rising, give or take a rounding step
        auto refused = Table(101);
        EXPECT_EQ(build(100, 101, 1.0f, 1.0f, 1.0f, refused.data()), -1);
        EXPECT_EQ(build(100, -1, 1.0f, 1.0f, 1.0f, refused.data()), -1);
        EXPECT_EQ(build(100, 40, 1.0f, 1.0f, 1.0f, nullptr), -1);
        EXPECT_EQ(refused, Table(101));
    }
}
