#include "BildHistogramm1.h"
#include "ColorCheckerFunktionen001.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using darkroom_test::Plane;

TEST(ChartHistograms, StatisticsRangeAndSums)
{
    std::vector<int> values(10), hist(10, 0);
    for (int k = 0; k < 10; ++k)
        values[k] = 100 + k;
    hist[4] = 9;
    double mean = 0, deviation = 1;
    HistogrammAuswertung2(10, values.data(), hist.data(), mean, deviation);
    EXPECT_EQ(mean, 104.0);
    EXPECT_EQ(deviation, 0.0);

    // Clipped values in the end bins are left out; the narrowest window of
    // 90 % of the rest is the cluster.
    std::vector<int> h(100, 0);
    h[0] = 5;
    h[99] = 7;
    for (int k = 40; k <= 44; ++k)
        h[k] = 10;
    h[10] = 1;
    h[80] = 1;
    int lo = 0, hi = 0;
    EXPECT_EQ(HistogrammBereich2(100, h.data(), 0.9, lo, hi), 1);
    EXPECT_EQ(lo * 100 + hi, 4044);
    EXPECT_EQ(h[0] * 100 + h[99], 507);
    EXPECT_EQ(HistogrammBereich2(100, h.data(), 0.3, lo, hi), 1);
    EXPECT_EQ(lo * 100 + hi, 4041);

    std::vector<int> out(3);
    int a[3] = {1, 2, 3}, b[3] = {10, 20, 30}, c[3] = {100, 200, 300}, d[3] = {1000, 2000, 3000};
    HistogrammAdd2(3, a, b, c, out.data());
    EXPECT_EQ(out, (std::vector<int>{111, 222, 333}));
    HistogrammAdd2(3, a, b, c, d, out.data());
    EXPECT_EQ(out, (std::vector<int>{1111, 2222, 3333}));
}

TEST(ChartTools, PatchMasks)
{
    Sensor_RGBVektor v(0);
    v.AddRGB(0.5, 0.5, 0.5);  // grey
    v.AddRGB(1.0, 0.2, 0.1);  // red
    v.AddRGB(0.1, 0.3, 0.9);  // blue
    v.AddRGB(0.0, 0.0, 0.0);  // black
    ColorCheckerFunktionen001 tools;
    IVektor mask(0);
    mask.Create(4, 7);
    auto entries = [&] { return std::vector<int>(mask.Elements, mask.Elements + mask.Count); };
    EXPECT_EQ(tools.AVVektorSaettigung(&v, &mask, 0.0, 0.5), 0);
    EXPECT_EQ(entries(), (std::vector<int>{0, 1, 1, 0}));
    tools.AVVektorRot(&v, &mask, 0.5);
    EXPECT_EQ(entries(), (std::vector<int>{1, 0, 1, 1}));
    tools.AVVektorBlau(&v, &mask, 0.5);
    EXPECT_EQ(entries(), (std::vector<int>{1, 1, 0, 1}));
    tools.AVVektorBlauGEGruen(&v, &mask);
    EXPECT_EQ(entries(), (std::vector<int>{0, 1, 0, 0}));
    tools.AVVektorGruenGEBlau(&v, &mask);
    EXPECT_EQ(entries(), (std::vector<int>{0, 0, 1, 0}));
    Sensor_RGB normal(1, -1, 0);
    tools.AVVektorEbeneMinus(&v, &mask, &normal, 0.1);
    EXPECT_EQ(entries(), (std::vector<int>{0, 0, 1, 0}));
    IVektor shorter(0);
    shorter.Create(3, 7);
    EXPECT_EQ(tools.AVVektorSaettigung(&v, &shorter, 0.0, 0.5), -1);
    EXPECT_EQ(shorter.Elements[0], 7);

    // Infrared correction of red, by block and by factor, and duplicates.
    tools.RGBVektorIRKorrektur(&v, 2, 1, 0.5);
    EXPECT_EQ(v.GetElement(2)->Values[0], 0.05);
    EXPECT_EQ(v.GetElement(1)->Values[0], 1.0);
    DVektor factors(0);
    factors.Create(4, 2.0);
    factors.Elements[1] = 0.0;
    EXPECT_EQ(tools.RGBVektorIRKorrektur(&v, &factors), 0);
    EXPECT_EQ(v.GetElement(0)->Values[0], 1.0);
    EXPECT_EQ(v.GetElement(1)->Values[0], 1.0);
    CIE_XYZVektor xyz(0);
    for (int i = 0; i < 4; ++i)
        xyz.AddXYZ(i, i, i);
    EXPECT_EQ(tools.XYZRGBVektorIRKorrektur(&xyz, &v, 1, 9, 3.0), 0);
    EXPECT_EQ(xyz.Count, 7);
    EXPECT_EQ(v.Count, 7);
    EXPECT_EQ(xyz.GetElement(6)->Values[0], 3.0);
    EXPECT_EQ(v.GetElement(4)->Values[0], 3.0);
}

// A chart-spectrum plane of two blocks of three patches over 400 ... 700 nm
// by 10.
TEST(ChartTools, SyntheticSpectra)
{
    Plane m(7, 31);
    for (int k = 0; k < 31; ++k)
        m.at(0, k) = static_cast<unsigned short>(4000 + 100 * k);
    ColorCheckerFunktionen001 tools;

    // Bands peak at the amplitude, which runs from a0 to a1 down the block.
    EXPECT_EQ(tools.InsertGaussSpalte(m.view(), 3, 1, 0.2, 0.6, 550, 30), 0);
    EXPECT_EQ((std::vector<int>{m.at(4, 15), m.at(5, 15), m.at(6, 15)}), (std::vector<int>{2000, 4000, 6000}));
    EXPECT_EQ(m.at(5, 12), int(0.4 * std::exp(-0.5) * 10000));
    EXPECT_EQ(m.row(1), std::vector<int>(31, 0));
    tools.InsertGaussSpaltePlus(m.view(), 3, 1, 0.9, 0.9, 550, 30);
    EXPECT_EQ(m.at(6, 15), 10000);
    tools.InsertGaussSpalteMinus(m.view(), 3, 1, 1.0, 1.0, 550, 30);
    EXPECT_EQ(m.at(4, 15), 0);

    // Edges rise to the amplitude; lines end (rise > 0) or start at it.
    EXPECT_EQ(tools.InsertGaussIntegralSpalte(m.view(), 3, 0, 0.5, 0.5, 550, 30), 0);
    EXPECT_LT(m.at(1, 0), 10);
    EXPECT_NEAR(m.at(1, 30), 5000, 1);
    for (int k = 1; k < 31; ++k)
        EXPECT_GE(m.at(1, k), m.at(1, k - 1));
    EXPECT_EQ(tools.InsertGeradeSpalte(m.view(), 3, 0, 0.8, 0.8, 0.3), 0);
    EXPECT_EQ(m.at(2, 0) * 100000 + m.at(2, 30), 5000 * 100000 + 8000);
    tools.InsertGeradeSpalte(m.view(), 3, 0, 0.8, 0.8, -0.3);
    EXPECT_EQ(m.at(2, 0) * 100000 + m.at(2, 30), 8000 * 100000 + 5000);
    tools.InsertGeradeSpaltePlus(m.view(), 3, 0, 0.5, 0.5, 0.0);
    EXPECT_EQ(m.at(2, 0), 10000);

    // Blocks outside the plane and blocks of one patch are refused.
    EXPECT_EQ(tools.InsertGaussSpalte(m.view(), 3, 2, 0.5, 0.5, 550, 30), 1);
    EXPECT_EQ(tools.InsertGeradeSpalte(m.view(), 1, 0, 0.5, 0.5, 0.1), 1);

    // Copies between chart-spectrum planes.
    Plane bigger(9, 31);
    EXPECT_EQ(tools.InitSpektrum(m.view(), bigger.view()), 0);
    EXPECT_EQ(bigger.row(8), m.row(6));
    EXPECT_EQ(tools.InitSpektrum(bigger.view(), m.view()), 1);
    EXPECT_EQ(tools.CopySpektrum(bigger.view(), 1, 8), 0);
    EXPECT_EQ(bigger.row(8), m.row(1));
    EXPECT_EQ(tools.CopySpektrum(bigger.view(), 1, 9), 1);
    Plane frequencies(2, 31);
    EXPECT_EQ(tools.InitSpektrumFrequenzen(m.view(), frequencies.view()), 0);
    EXPECT_EQ(frequencies.row(0), m.row(0));
}
