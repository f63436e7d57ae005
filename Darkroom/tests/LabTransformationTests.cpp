#include "FarbWerte.h"
#include "HalmoLabTransformationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>

using darkroom_test::Plane;

namespace {

// Linear sRGB primaries to XYZ (D65), a realistic camera-like matrix.
constexpr double kSrgbToXyz[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};

struct Lab
{
    std::unique_ptr<HalmoLabTransformationsInterface1> lab = std::make_unique<HalmoLabTransformationsInterface1>();

    // factorL and factorAb as given, white (1, 1, 1) unless stated.
    explicit Lab(double factorL = 1.0, double factorAb = 1.0, double r = 1.0, double g = 1.0, double b = 1.0)
    {
        DMatrix m(3, 3);
        std::copy(kSrgbToXyz, kSrgbToXyz + 9, m.Elements);
        EXPECT_EQ(lab->Init(&m), 0);
        lab->SetFaktor_L(factorL);
        lab->SetFaktor_ab(factorAb);
        EXPECT_EQ(lab->SetWeiss(r, g, b), 0);
    }
};

// CIE L*a*b* of camera RGB by the library's own colour values, as reference.
CIE_Lab Reference(double r, double g, double b, double wr, double wg, double wb)
{
    auto xyz = [](double c0, double c1, double c2) {
        return CIE_XYZ(kSrgbToXyz[0] * c0 + kSrgbToXyz[1] * c1 + kSrgbToXyz[2] * c2,
                       kSrgbToXyz[3] * c0 + kSrgbToXyz[4] * c1 + kSrgbToXyz[5] * c2,
                       kSrgbToXyz[6] * c0 + kSrgbToXyz[7] * c1 + kSrgbToXyz[8] * c2);
    };
    CIE_XYZ white = xyz(wr, wg, wb);
    const CIE_XYZ c = xyz(r, g, b);
    CIE_Lab lab;
    lab.XYZInit(c.X, c.Y, c.Z, &white);
    return lab;
}

}  // namespace

TEST(LabTransformation, DoubleAndFixedPointFollowTheCieFormulasAgainstTheWhite)
{
    // White with a cast: the same colour scaled to the grey maximum is neutral.
    Lab t(2.0, 0.5, 0.8, 1.0, 0.6);
    double L = 0, a = 0, b = 0;
    ASSERT_EQ(t.lab->Transformation(0.8 * 16383, 16383.0, 0.6 * 16383, L, a, b), 0);
    EXPECT_NEAR(L, 200.0, 1e-9);
    EXPECT_NEAR(a, 0.0, 1e-9);
    EXPECT_NEAR(b, 0.0, 1e-9);

    const int colours[][3] = {{4000, 9000, 2000}, {12000, 3000, 800}, {50, 60, 40}, {1500, 1500, 9000}};
    for (const auto& c : colours) {
        const CIE_Lab ref = Reference(c[0], c[1], c[2], 0.8 * 16383, 16383, 0.6 * 16383);
        ASSERT_EQ(t.lab->Transformation(double(c[0]), double(c[1]), double(c[2]), L, a, b), 0);
        EXPECT_NEAR(L, 2.0 * ref.L, 1e-9) << c[0];
        EXPECT_NEAR(a, ref.a, 1e-9) << c[0];
        EXPECT_NEAR(b, 0.4 * ref.b / 0.4, 1e-9) << c[0];
        int Li = 0, ai = 0, bi = 0;
        ASSERT_EQ(t.lab->Transformation(c[0], c[1], c[2], Li, ai, bi), 0);
        EXPECT_NEAR(Li, L, 1.5) << c[0];
        EXPECT_NEAR(ai, a, 1.5) << c[0];
        EXPECT_NEAR(bi, b, 1.5) << c[0];
    }
}

TEST(LabTransformation, PowersOfTwoAndTheReciprocalTable)
{
    HalmoLabTransformationsInterface1 lab;
    for (const auto& [a, n] : {std::pair{16383, 14}, {16384, 14}, {16385, 15}, {1, 1}, {2, 1}, {0, 1}})
        EXPECT_EQ(lab.GetMax2erPotenz(a), n) << a;
    EXPECT_EQ(lab.greyBits, 14);

    Lab t(10.0, 0.4);
    ASSERT_EQ(t.lab->lutLInv.size(), 8000u);
    EXPECT_EQ(t.lab->lutLInv[0], 0);
    EXPECT_EQ(t.lab->lutLInv[1000], 1024);
    EXPECT_EQ(t.lab->lutLInv[3], (1024000 + 1) / 3);
    EXPECT_EQ(t.lab->scaleA, 2000);
    EXPECT_EQ(t.lab->scaleB, 800);
}

TEST(LabTransformation, RefusalsLeaveEverythingAsItWas)
{
    HalmoLabTransformationsInterface1 lab;
    DMatrix wide(3, 4);
    EXPECT_EQ(lab.Init(&wide), 1);
    EXPECT_EQ(lab.Init(nullptr), 1);

    // Nothing converts before a white has built the tables.
    double L = -7, a = -7, b = -7;
    EXPECT_EQ(lab.Transformation(1.0, 1.0, 1.0, L, a, b), -1);
    EXPECT_EQ(L, -7);
    Plane r(2, 2, 100), g(2, 2, 100), bl(2, 2, 100), hist(4, 4, 9);
    EXPECT_EQ(lab.Transformation(r.view(), g.view(), bl.view()), -1);
    EXPECT_EQ(lab.Berechne_abHistogrammL2(r.view(), g.view(), bl.view(), hist.view()), -1);
    EXPECT_EQ(r.at(0, 0), 100);
    EXPECT_EQ(hist.at(0, 0), 9);
    double wr = 0, wg = 0, wb = 0;
    EXPECT_EQ(lab.GetWeiss(wr, wg, wb), -1);

    // A white without a positive channel keeps the previous white and tables.
    Lab t;
    const auto tables = t.lab->lutF;
    EXPECT_EQ(t.lab->SetWeiss(0.0, -1.0, 0.0), -1);
    EXPECT_EQ(t.lab->GetWeiss(wr, wg, wb), 0);
    EXPECT_EQ(wr, 1.0);
    EXPECT_EQ(t.lab->lutF, tables);

    // Resolutions that would shift by a negative count are refused.
    t.lab->SetXYZAufloesung(30);
    EXPECT_EQ(t.lab->SetWeiss(1, 1, 1), -1);

    // Planes of different sizes, and a histogram over an input plane.
    Lab u;
    Plane small(1, 2, 100);
    EXPECT_EQ(u.lab->Transformationd(r.view(), small.view(), bl.view()), -1);
    EXPECT_EQ(u.lab->Berechne_abHistogrammL2(r.view(), g.view(), bl.view(), g.view()), -1);
    EXPECT_EQ(g.at(1, 1), 100);
}

TEST(LabTransformation, PlanesCarryOffsetChromaClampedAndClippedLightness)
{
    // Pixels: mid grey; a strong green (a* far below -50); a saturated red
    // channel; a dark blue.
    const int pixels[][3] = {{4000, 4000, 4000}, {500, 9000, 500}, {16383, 3000, 3000}, {300, 300, 3000}};
    Plane r(1, 4), g(1, 4), b(1, 4);
    for (int i = 0; i < 4; ++i) {
        r.at(0, i) = static_cast<unsigned short>(pixels[i][0]);
        g.at(0, i) = static_cast<unsigned short>(pixels[i][1]);
        b.at(0, i) = static_cast<unsigned short>(pixels[i][2]);
    }
    Plane rd(r), gd(g), bd(b);
    Lab t;
    EXPECT_EQ(t.lab->Transformation(r.view(), g.view(), b.view()), 1);
    EXPECT_EQ(t.lab->Transformationd(rd.view(), gd.view(), bd.view()), 0);

    for (int i = 0; i < 4; ++i) {
        double L = 0, a = 0, bb = 0;
        t.lab->Transformation(double(pixels[i][0]), double(pixels[i][1]), double(pixels[i][2]), L, a, bb);
        if (i == 2)
            L = 200.0;
        auto stored = [](double v) { return v < 0 ? 0 : v > 400 ? 400 : int(v); };
        EXPECT_EQ(rd.at(0, i), stored(a + 50)) << i;
        EXPECT_EQ(gd.at(0, i), stored(L)) << i;
        EXPECT_EQ(bd.at(0, i), stored(bb + 50)) << i;
        EXPECT_NEAR(r.at(0, i), rd.at(0, i), 2) << i;
        EXPECT_NEAR(g.at(0, i), gd.at(0, i), 2) << i;
        EXPECT_NEAR(b.at(0, i), bd.at(0, i), 2) << i;
    }
    EXPECT_EQ(r.at(0, 1), 0);  // a* < -50
    EXPECT_EQ(g.at(0, 2), 200);
    EXPECT_NEAR(r.at(0, 0), 50, 1);
}

TEST(LabTransformation, HistogramKeepsTheBrightestLightnessPerNormalisedChromaCell)
{
    // The white balance's setting: cells hold 10 L*, chroma 4 a* 100 / L*
    // around (500, 500).
    Lab t(10.0, 0.4);
    t.lab->SetGwMax(971 * 16);
    t.lab->SetWeiss(1, 1, 1);
    // Two greys of different brightness land in the neutral cell, the
    // brighter wins; the same tint at two brightnesses lands in one cell;
    // a pixel at the clip level is counted and left out.
    const int pixels[][3] = {
        {2000, 2000, 2000}, {6000, 6000, 6000}, {3000, 2000, 1500}, {6000, 4000, 3000}, {971 * 16, 100, 100}};
    Plane r(1, 5), g(1, 5), b(1, 5), hist(1000, 1000, 77);
    for (int i = 0; i < 5; ++i) {
        r.at(0, i) = static_cast<unsigned short>(pixels[i][0]);
        g.at(0, i) = static_cast<unsigned short>(pixels[i][1]);
        b.at(0, i) = static_cast<unsigned short>(pixels[i][2]);
    }
    EXPECT_EQ(t.lab->Berechne_abHistogrammL2(r.view(), g.view(), b.view(), hist.view()), 1);

    // Every unclipped pixel in its cell by the fixed-point steps, the
    // brightest kept.
    Plane expected(1000, 1000);
    int cells[4][3] = {};
    for (int i = 0; i < 4; ++i) {
        int L = 0, a = 0, bb = 0;
        t.lab->Transformation(pixels[i][0], pixels[i][1], pixels[i][2], L, a, bb);
        const int col = 500 + int((static_cast<long long>(t.lab->lutLInv[L]) * a) >> 10);
        const int row = 500 + int((static_cast<long long>(t.lab->lutLInv[L]) * bb) >> 10);
        cells[i][0] = row;
        cells[i][1] = col;
        cells[i][2] = L;
        expected.at(row, col) = static_cast<unsigned short>(std::max<int>(expected.at(row, col), L));
    }
    EXPECT_EQ(hist.pixels(), expected.pixels());
    // Greys sit on the neutral point, the brighter one is kept; the warm
    // tint lies towards +a* and +b* at both brightnesses.
    for (int i : {0, 1}) {
        EXPECT_NEAR(cells[i][0], 500, 3) << i;
        EXPECT_NEAR(cells[i][1], 500, 3) << i;
    }
    EXPECT_EQ(hist.at(cells[1][0], cells[1][1]), cells[1][2]);
    EXPECT_GT(cells[1][2], cells[0][2]);
    for (int i : {2, 3}) {
        EXPECT_GT(cells[i][0], 550) << i;
        EXPECT_GT(cells[i][1], 530) << i;
    }
}

TEST(LabTransformation, ExtremeSettingsStayWithinTheirTablesAndPlanes)
{
    struct Case
    {
        double factorL, factorAb;
        int tmBits, xyzBits, gwMax;
        double white[3];
    };
    const Case cases[] = {
        {1.0, 1.0, 10, 14, 16383, {1, 1, 1}},        {10.0, 0.4, 24, 20, 65535, {0.01, 1, 0.5}},
        {0.001, 1000.0, 0, 0, 1, {1e-9, 0, 0}},      {2000.0, -3.0, 24, 1, 70000, {5, 1e6, 2}},
        {-1.0, 1.0, 10, 14, 16383, {1, 1, 1}},
    };
    darkroom_test::Plane r(64, 64), g(64, 64), b(64, 64);
    for (const auto& c : cases) {
        Lab t;
        t.lab->SetFaktor_L(c.factorL);
        t.lab->SetFaktor_ab(c.factorAb);
        t.lab->SetTMAufloesung(c.tmBits);
        t.lab->SetXYZAufloesung(c.xyzBits);
        t.lab->SetGwMax(c.gwMax);
        if (t.lab->SetWeiss(c.white[0], c.white[1], c.white[2]) != 0)
            continue;
        r.randomise(1, 65535);
        g.randomise(2, 65535);
        b.randomise(3, 65535);
        Plane hist(200, 300);
        EXPECT_GE(t.lab->Berechne_abHistogrammL2(r.view(), g.view(), b.view(), hist.view()), 0);
        const int limit = std::max(0, std::min(65535, int(400 * c.factorL)));
        EXPECT_GE(t.lab->Transformation(r.view(), g.view(), b.view()), 0);
        for (auto* p : {&r, &g, &b})
            for (unsigned short v : p->pixels())
                ASSERT_LE(v, limit) << c.factorL;
        int L = 0, a = 0, bb = 0;
        for (int v : {-2147483647 - 1, -1, 0, 65535, 2147483647})
            EXPECT_EQ(t.lab->Transformation(v, v, v / -2, L, a, bb), 0);
    }
}
