#include "CCNormierung.h"
#include "ColourCharts.h"
#include "KalibriereKoeffModell.h"
#include "KalibriereKoeffModellxYy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace colour_test;

namespace {

using Method = KalibriereKoeffModell000::Method;
using RangeFit = int (KalibriereKoeffModell000::*)(Sensor_RGBVektor*, CIE_XYZVektor*, CIE_XYZ*, int, int, DMatrix*,
                                                   CIE_LabVektor*);
using MaskFit = int (KalibriereKoeffModell000::*)(Sensor_RGBVektor*, CIE_XYZVektor*, CIE_XYZ*, IVektor*, DMatrix*,
                                                  CIE_LabVektor*);

struct MethodCase
{
    const char* name;
    RangeFit range;
    MaskFit mask;
};

const MethodCase kMethods[] = {
    {"SU", &KalibriereKoeffModell000::KalibriereKoeffModell_SU, &KalibriereKoeffModell000::KalibriereKoeffModell_SU},
    {"SG", &KalibriereKoeffModell000::KalibriereKoeffModell_SG, &KalibriereKoeffModell000::KalibriereKoeffModell_SG},
    {"SGG", &KalibriereKoeffModell000::KalibriereKoeffModell_SGG,
     &KalibriereKoeffModell000::KalibriereKoeffModell_SGG},
    {"K", &KalibriereKoeffModell000::KalibriereKoeffModell_K, &KalibriereKoeffModell000::KalibriereKoeffModell_K},
};

// A 60-patch chart for term set 3 with positive coefficients of up to 40, so
// that the references lie in the range of a white of about 100.
struct ModelChart
{
    ModelChart() : set(), chart(set, 60, 21u, 1.0, 40.0) {}
    RGBErweiterung003 set;
    SyntheticChart chart;
};

double LargestLab(CIE_LabVektor& lab, int skip = -1)
{
    double d = 0.0;
    for (int k = 0; k < lab.Count; ++k)
        if (k != skip)
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::fabs(lab.GetElement(k)->Values[c]));
    return d;
}

} // namespace

TEST(CoefficientModels, ModelNumbersNameTermSetAndMethod)
{
    struct Case
    {
        int number;
        int termSet;
        Method method;
    };
    const Case cases[] = {{0, 2, Method::Uniform},     {1, 2, Method::Sensitivity},  {5, 3, Method::Coupled},
                          {34, 13, Method::Sensitivity}, {54, 14, Method::Uniform},  {59, 15, Method::Coupled},
                          {60, 2, Method::SensitivityTwice}, {71, 13, Method::SensitivityTwice},
                          {78, 15, Method::SensitivityTwice}, {36, 2, Method::Uniform}, {76, 2, Method::Uniform},
                          {-1, 2, Method::Uniform},    {79, 2, Method::Uniform}};
    for (const Case& c : cases) {
        const CalibrationModelChoice choice = CalibrationModelFor(c.number);
        EXPECT_EQ(choice.termSet, c.termSet) << c.number;
        EXPECT_TRUE(choice.method == c.method) << c.number;
    }
    for (int set = 2; set <= 15; ++set)
        EXPECT_EQ(CreateCoefficientModel(set)->extension->length, CreateTermSet(set)->length);
}

TEST(CoefficientModels, EveryMethodFitsAnExactChartBack)
{
    ModelChart m;
    auto model = CreateCoefficientModel(3);
    model->whiteIndex = 7;
    for (const MethodCase& method : kMethods) {
        DMatrix matrix(1, 1);
        CIE_LabVektor lab(0);
        CIE_XYZ white;
        ASSERT_EQ(((*model).*method.range)(&m.chart.rgb, &m.chart.ref, &white, 3, 3, &matrix, &lab), 1);
        ASSERT_EQ(matrix.Rows, 3);
        ASSERT_EQ(matrix.Columns, 6);
        EXPECT_LT(LargestDifference(matrix, m.chart.matrix), 1e-4) << method.name;
        EXPECT_EQ(lab.Count, 60);
        EXPECT_LT(LargestLab(lab), 1e-3) << method.name;
        EXPECT_NEAR(white.Y, m.chart.ref.GetElement(7)->Values[1], 1e-4) << method.name;
    }
}

TEST(CoefficientModels, ExcludedPatchesLeaveTheFitButKeepTheirDifference)
{
    for (const MethodCase& method : kMethods) {
        ModelChart m;
        auto model = CreateCoefficientModel(3);
        m.chart.ref.GetElement(12)->Values[0] += 30.0;
        DMatrix byRange(3, 6);
        DMatrix byMask(3, 6);
        CIE_LabVektor labRange(0);
        CIE_LabVektor labMask(0);
        CIE_XYZ whiteRange;
        CIE_XYZ whiteMask;
        ASSERT_EQ(((*model).*method.range)(&m.chart.rgb, &m.chart.ref, &whiteRange, 12, 13, &byRange, &labRange), 1);
        IVektor mask(60);
        std::fill_n(mask.Elements, 60, 0);
        mask.Elements[12] = 1;
        ASSERT_EQ(((*model).*method.mask)(&m.chart.rgb, &m.chart.ref, &whiteMask, &mask, &byMask, &labMask), 1);
        EXPECT_LT(LargestDifference(byRange, m.chart.matrix), 1e-4) << method.name;
        EXPECT_LT(LargestDifference(byMask, byRange), 1e-9) << method.name;
        EXPECT_GT(std::fabs(labRange.GetElement(12)->Values[1]), 1.0) << method.name;
        EXPECT_LT(LargestLab(labRange, 12), 1e-3) << method.name;
        EXPECT_NEAR(whiteMask.X, whiteRange.X, 1e-9);
    }
}

TEST(CoefficientModels, RangeBeyondTheChartExcludesOnlyInTheCoupledFit)
{
    // Patches 50 ... 59 are wrong; the range 50 ... 69 reaches past the chart.
    ModelChart m;
    for (int k = 50; k < 60; ++k)
        m.chart.ref.GetElement(k)->Values[2] *= 1.5;
    auto model = CreateCoefficientModel(3);
    DMatrix weighted(3, 6);
    DMatrix coupled(3, 6);
    CIE_LabVektor lab(0);
    CIE_XYZ white;
    model->KalibriereKoeffModell_SU(&m.chart.rgb, &m.chart.ref, &white, 50, 70, &weighted, &lab);
    model->KalibriereKoeffModell_K(&m.chart.rgb, &m.chart.ref, &white, 50, 70, &coupled, &lab);
    EXPECT_GT(LargestDifference(weighted, m.chart.matrix), 0.1);
    EXPECT_LT(LargestDifference(coupled, m.chart.matrix), 1e-4);
}

TEST(CoefficientModels, RefusedFitsWriteNothing)
{
    ModelChart m;
    auto model = CreateCoefficientModel(3);
    DMatrix matrix(2, 2);
    Fill(matrix, 5.0);
    CIE_LabVektor lab(0);
    lab.AddLab(1, 2, 3);
    CIE_XYZ white(7, 7, 7);
    const auto untouched = [&]() {
        EXPECT_EQ(matrix.Rows, 2);
        EXPECT_EQ(matrix.Elements[3], 5.0);
        EXPECT_EQ(lab.Count, 1);
        EXPECT_EQ(white.X, 7.0);
    };
    for (const MethodCase& method : kMethods) {
        // Every patch excluded: no equations to solve.
        EXPECT_EQ(((*model).*method.range)(&m.chart.rgb, &m.chart.ref, &white, 0, 60, &matrix, &lab), -4)
            << method.name;
        untouched();
        Sensor_RGBVektor fewer(0);
        fewer.AddRGB(1, 1, 1);
        EXPECT_EQ(((*model).*method.range)(&fewer, &m.chart.ref, &white, 3, 3, &matrix, &lab), -1);
        untouched();
    }
}

TEST(CoefficientModels, WhiteIndexBeyondTheChartTakesPatchZero)
{
    ModelChart m;
    auto model = CreateCoefficientModel(3);
    model->whiteIndex = 60;
    DMatrix matrix(3, 6);
    CIE_LabVektor lab(0);
    CIE_XYZ white;
    EXPECT_EQ(model->KalibriereKoeffModell_SU(&m.chart.rgb, &m.chart.ref, &white, 0, 0, &matrix, &lab), 1);
    EXPECT_NEAR(white.Z, m.chart.ref.GetElement(0)->Values[2], 1e-6);
}

TEST(ChromaticityTerms, TermsAndConversionBack)
{
    RGBrgbErweiterung001 one;
    std::vector<double> t(3);
    one.UpdateVektor_rgb(0.2, 0.3, 0.1, t.data());  // S = 0.6 is raised to 1
    EXPECT_EQ(t, (std::vector<double>{0.2, 0.3, 0.1}));
    one.UpdateVektor_rgb(200, 300, 100, t.data());
    EXPECT_DOUBLE_EQ(t[0], 1.0 / 3);
    EXPECT_DOUBLE_EQ(t[1], 0.5);
    RGBrgbErweiterung003 three;
    EXPECT_EQ(three.lengthrgb, 9);
    DVektor shortOut(8);
    EXPECT_EQ(three.UpdateVektor_rgb(1, 1, 1, &shortOut), -1);

    // Rows x, Y, y on one with the colour (0, 0, 2): r = g = 0, b = 1.
    struct Case
    {
        double x;  // coefficient of b in row x
        double y;  // coefficient of b in row y
        double X, Z;
    };
    const Case cases[] = {{0.8, 0.6, 0.8 / 1.4 * 10 / (0.6 / 1.4), 0.0},
                          {0.3, 0.0, 0.0, 0.0},
                          {-0.2, 0.5, 0.0, 0.5 * 10 / 0.5}};
    for (const Case& c : cases) {
        DMatrix m(3, 3);
        Fill(m, 0.0);
        m.Elements[2] = c.x;
        m.Elements[5] = 5.0;  // Y = 5 B = 10
        m.Elements[8] = c.y;
        double X = -1, Y = -1, Z = -1;
        EXPECT_EQ(one.ComputeXYZ(0, 0, 2, &m, X, Y, Z), 1);
        EXPECT_NEAR(X, c.X, 1e-9) << c.x;
        EXPECT_EQ(Y, 10.0);
        EXPECT_NEAR(Z, c.Z, 1e-9) << c.x;
        EXPECT_EQ(one.ComputeXYZ1(0, 0, 2, &m, X, Y, Z), 1);
        EXPECT_NEAR(X + Y + Z, 10.0, 1e-12);
    }
    DMatrix small(2, 3);
    double X = -1, Y = -1, Z = -1;
    EXPECT_EQ(one.ComputeXYZ(1, 1, 1, &small, X, Y, Z), -1);
    EXPECT_EQ(X, -1.0);
}

namespace {

// A 240-patch chart whose sensor sees XYZ itself under even light, so the
// lighting correction changes nothing.
struct IdentityChart
{
    IdentityChart() : rgb(0), xyz(0)
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> v(5.0, 90.0);
        for (int k = 0; k < 240; ++k) {
            const double X = v(random), Y = v(random), Z = v(random);
            xyz.AddXYZ(X, Y, Z);
            rgb.AddRGB(X, Y, Z);
        }
    }
    Sensor_RGBVektor rgb;
    CIE_XYZVektor xyz;
};

} // namespace

TEST(ChromaticityModels, SensorThatSeesXYZFitsTheIdentityChromaticities)
{
    KalibriereKoeffModellxYy001 xYy;
    KalibriereKoeffModellxIy001 xIy;
    struct Case
    {
        bool intensity;
        bool sensitivity;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        IdentityChart chart;
        DMatrix matrix(1, 1);
        CIE_LabVektor lab(0);
        CIE_XYZ white;
        int result = 0;
        if (c.intensity)
            result = c.sensitivity ? xIy.KalibriereKoeffModell_SG(&chart.rgb, &chart.xyz, &white, 0, 0, &matrix, &lab)
                                   : xIy.KalibriereKoeffModell_SU(&chart.rgb, &chart.xyz, &white, 0, 0, &matrix, &lab);
        else
            result = c.sensitivity ? xYy.KalibriereKoeffModell_SG(&chart.rgb, &chart.xyz, &white, 0, 0, &matrix, &lab)
                                   : xYy.KalibriereKoeffModell_SU(&chart.rgb, &chart.xyz, &white, 0, 0, &matrix, &lab);
        ASSERT_EQ(result, 1);
        // x = r, y = g; the brightness row is G (xYy) or R + G + B (xIy).
        const double expected[9] = {1, 0, 0, c.intensity ? 1.0 : 0.0, 1, c.intensity ? 1.0 : 0.0, 0, 1, 0};
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(matrix.Elements[i], expected[i], 1e-5) << c.intensity << c.sensitivity << " " << i;
        EXPECT_EQ(lab.Count, 240);
        EXPECT_LT(LargestLab(lab), 1e-3);
        EXPECT_NEAR(white.Z, chart.xyz.GetElement(113)->Values[2], 1e-3);
    }
}

TEST(ChromaticityModels, MeasuredColoursComeBackLightingCorrected)
{
    IdentityChart chart;
    // Light falling off towards the last columns (patch k in column k / 12).
    for (int k = 0; k < 240; ++k)
        for (int c = 0; c < 3; ++c)
            chart.rgb.GetElement(k)->Values[c] *= 1.0 - 0.01 * (k / 12);
    Sensor_RGBVektor expected(chart.rgb);
    ASSERT_EQ(CC240Kalibrierung2(&chart.xyz, &expected), 1);
    KalibriereKoeffModellxYy002 model;
    DMatrix matrix(1, 1);
    CIE_LabVektor lab(0);
    CIE_XYZ white;
    ASSERT_EQ(model.KalibriereKoeffModell_SU(&chart.rgb, &chart.xyz, &white, 0, 0, &matrix, &lab), 1);
    EXPECT_EQ(matrix.Columns, 6);
    for (int k = 0; k < 240; k += 17)
        EXPECT_EQ(chart.rgb.GetElement(k)->Values[1], expected.GetElement(k)->Values[1]) << k;

    // Fewer than 240 patches: the lighting correction refuses, nothing changes.
    Sensor_RGBVektor few(0);
    CIE_XYZVektor fewXYZ(0);
    few.AddRGB(1, 2, 3);
    fewXYZ.AddXYZ(1, 2, 3);
    EXPECT_EQ(model.KalibriereKoeffModell_SU(&few, &fewXYZ, &white, 0, 0, &matrix, &lab), -1);
    EXPECT_EQ(few.GetElement(0)->Values[2], 3.0);
    EXPECT_EQ(matrix.Columns, 6);
}
