#include "CTimeTable.h"
#include "FarbTransformationInt.h"
#include "HalmoFarbtransformationsInterface1.h"
#include "ProzessPrmListe.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::ColourImage;

namespace {

// A 3 x 3 matrix of the given values.
struct Matrix3 : DMatrix
{
    Matrix3(std::vector<double> v) : DMatrix(3, 3) { std::copy(v.begin(), v.end(), Elements); }
};

std::vector<double> ValuesOf(const DMatrix& m)
{
    return std::vector<double>(m.Elements, m.Elements + m.Rows * m.Columns);
}

std::string Label(HalmoFarbtransformationsInterface1& f)
{
    CTimeTable* t = f.GetZeittabelle();
    return t->Count >= 2 ? std::string(t->Labels[1]) : std::string();
}

const std::vector<double> kP = {0.9, 0.2, -0.1, 0.1, 0.8, 0.1, 0.0, -0.2, 1.2};
const std::vector<double> kM = {1.1, 0, 0, 0, 1, 0, 0, 0, 0.9};

} // namespace

TEST(ColourTransformInterface, NewObjectBlocksAndNames)
{
    std::unique_ptr<HalmoFarbtransformationsInterface> base(CreateHalmoFarbtransformationsInterface(16383));
    auto& f = static_cast<HalmoFarbtransformationsInterface1&>(*base);
    int major = 0, minor = 0, revision = -1;
    f.GetVersion(major, minor, revision);
    EXPECT_EQ(major * 100 + minor * 10 + revision, 120);
    int ints[4] = {};
    double doubles[9] = {};
    EXPECT_EQ(f.GetParameter(1000, ints, doubles), 0);
    EXPECT_EQ((std::vector<int>{ints[0], ints[1], ints[2]}), (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(std::vector<double>(doubles, doubles + 9), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    char name[256];
    f.GetParameterName(2000, name);
    EXPECT_STREQ(name, "ID_PCS_PRM");
    f.GetParameterName(42, name);
    EXPECT_STREQ(name, "ID_UNBEKANNT_PRM");
    char own[] = "mine";
    f.SetParameterName(1000, own);
    f.GetParameterName(1000, name);
    EXPECT_STREQ(name, "mine");
    f.SetParameterName(1000, nullptr);
    f.GetParameterName(1000, name);
    EXPECT_STREQ(name, "ID_MONITOR_PRM");
    // A path that was never set transforms nothing.
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(f.Transformation(1, 2, 3, x, y, z, 0), -1);
}

TEST(ColourTransformInterface, PcsBlockMultipliesTheMonitorOnceWhenSet)
{
    HalmoFarbtransformationsInterface1 f;
    int ints[4] = {3, 3, 1, 0};
    std::vector<double> p = kP;
    EXPECT_EQ(f.SetParameter(2000, ints, p.data()), 0);
    DMatrix got(1, 1);
    f.GetMatrix(&got);
    EXPECT_EQ(ValuesOf(got), kP);
    int model = 0;
    f.GetMatrixMonitor(model, &got);
    EXPECT_EQ(model, 1);

    // The monitor set afterwards changes nothing already applied.
    std::vector<double> m = kM;
    f.SetParameter(1000, ints, m.data());
    f.GetMatrix(&got);
    EXPECT_EQ(ValuesOf(got), kP);

    // Filed and read back in id order, the monitor comes first: M x P.
    std::unique_ptr<ProzessPrmListe> list = std::make_unique<ProzessPrmListe2>();
    EXPECT_EQ(f.WriteParameterToProzessPrm(list.get(), 7), 0);
    HalmoFarbtransformationsInterface1 g;
    EXPECT_EQ(g.ReadParameterFromProzessPrm(list.get(), 7), 0);
    g.GetMatrix(&got);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(got.Elements[3 * i + j], kM[4 * i] * kP[3 * i + j], 1e-12);
    g.GetMatrix_PCS(model, &got);
    EXPECT_EQ(ValuesOf(got), kP);

    // Blocks of another shape are refused and change nothing.
    int bad[4] = {3, 4, 1, 0};
    EXPECT_EQ(f.SetParameter(2000, bad, p.data()), -1);
    int wide[4] = {21, 3, 1, 0};
    EXPECT_EQ(f.SetParameter(6000, wide, p.data()), -1);
    EXPECT_EQ(f.SetParameter(2000, nullptr, p.data()), -1);
    f.GetMatrix_PCS(model, &got);
    EXPECT_EQ(ValuesOf(got), kP);
}

TEST(ColourTransformInterface, PairBlocksHarmoniseAndFileOnce)
{
    HalmoFarbtransformationsInterface1 f;
    Matrix3 a({1.0, 0.2, 0.4, 0.1, 0.9, 0.6, 0.0, 0.3, 1.2});
    Matrix3 b({0.8, 0.1, 0.0, 0.3, 0.7, 0.2, 0.2, 0.1, 0.8});
    EXPECT_EQ(f.InitRG_PCS(1, &a, &b, 1), 0);
    DMatrix first(1, 1), second(1, 1);
    f.GetMatrixRG(&first, &second);
    for (int row = 0; row < 3; ++row) {
        const int i = 3 * row + 2;  // blue, the channel RG does not compare
        EXPECT_NEAR(first.Elements[i], (a.Elements[i] + b.Elements[i]) / 2, 1e-12);
        EXPECT_EQ(first.Elements[i], second.Elements[i]);
        double sumA = 0, sumFirst = 0, sumB = 0, sumSecond = 0;
        for (int c = 0; c < 3; ++c) {
            sumA += a.Elements[3 * row + c];
            sumFirst += first.Elements[3 * row + c];
            sumB += b.Elements[3 * row + c];
            sumSecond += second.Elements[3 * row + c];
        }
        EXPECT_NEAR(sumFirst, sumA, 1e-12);
        EXPECT_NEAR(sumSecond, sumB, 1e-12);
    }
    int model = 0;
    DMatrix sa(1, 1), sb(1, 1);
    f.GetMatrixRG_PCS(model, &sa, &sb);
    EXPECT_EQ(ValuesOf(sa), ValuesOf(a));
    EXPECT_EQ(ValuesOf(sb), ValuesOf(b));

    // Equal red and green: the single colour takes the first matrix.
    double x = 0, y = 0, z = 0, x1 = 0, y1 = 0, z1 = 0;
    f.TransformationRG(10, 10, 5, x, y, z, 0);
    EXPECT_NEAR(x, first.Elements[0] * 10 + first.Elements[1] * 10 + first.Elements[2] * 5, 1e-12);
    f.TransformationRG(11, 10, 5, x1, y1, z1, 0);
    EXPECT_NEAR(x1, second.Elements[0] * 11 + second.Elements[1] * 10 + second.Elements[2] * 5, 1e-12);

    std::unique_ptr<ProzessPrmListe> list = std::make_unique<ProzessPrmListe2>();
    f.WriteParameterToProzessPrm(3000, 4, list.get());
    f.WriteParameterToProzessPrm(3000, 4, list.get());
    int numbers[10] = {};
    int count = 0;
    f.GetParameterNummernFromProzessPrm(3000, 10, count, numbers, list.get());
    EXPECT_EQ(count, 1);
    EXPECT_EQ(numbers[0], 4);

    // Two 3 x 9 pairs: the unknown id reports the largest block, 2 x 27.
    DMatrix wideA(3, 9), wideB(3, 9);
    std::fill_n(wideA.Elements, 27, 0.1);
    std::fill_n(wideB.Elements, 27, 0.2);
    f.InitRG_PCS(6, &wideA, &wideB, 0);
    int ints = 0, doubles = 0;
    f.GetParameterLen(12345, ints, doubles);
    EXPECT_EQ(ints, 4);
    EXPECT_EQ(doubles, 54);

    // The 20-term set needs 120 doubles, more than a record carries: refused.
    DMatrix widestA(3, 20), widestB(3, 20);
    std::fill_n(widestA.Elements, 60, 0.0);
    std::fill_n(widestB.Elements, 60, 0.0);
    f.InitBG_PCS(12, &widestA, &widestB, 0);
    const int before = list->Anzahl;
    EXPECT_EQ(f.WriteParameterToProzessPrm(4000, 4, list.get()), -1);
    EXPECT_EQ(list->Anzahl, before);
    EXPECT_EQ(f.ReadParameterFromProzessPrm(4000, 4, list.get()), -1);

    // A record that claims a 20-column pair holds too few values for it.
    const int key[3] = {1, 5000, 9};
    const int claims[4] = {20, 3, 12, 0};
    std::vector<double> values(100, 0.5);
    ProzessPrm forged;
    forged.Init(3, key, 4, claims, 100, values.data(), "forged");
    list->Add(forged);
    EXPECT_EQ(f.ReadParameterFromProzessPrm(5000, 9, list.get()), -1);
    int rbModel = 0;
    f.GetMatrixRB_PCS(rbModel, &sa, &sb);
    EXPECT_EQ(sa.Columns, 3);
}

TEST(ColourTransformInterface, PlanePathsAndLabels)
{
    struct Case
    {
        int model;
        int type;
        const char* label;
    };
    const Case cases[] = {{1, 0, "FarbTransformationInt_3x3"},   {1, 1, "FarbTransformationEinfach_3x3"},
                          {1, 2, "FarbTransformationDouble_3x3"}, {1, 3, "FarbTransformationFloat_3x3"},
                          {1, 7, "Transformation00"},             {60, 0, "Transformation00"}};
    for (const Case& c : cases) {
        HalmoFarbtransformationsInterface1 f;
        Matrix3 p(kP);
        f.Init(c.model, &p);
        ColourImage image(6, 5);
        image.red().randomise(1, 4000);
        image.green().randomise(2, 4000);
        image.blue().randomise(3, 4000);
        ColourImage reference(6, 5);
        reference.red().pixels() = image.red().pixels();
        reference.green().pixels() = image.green().pixels();
        reference.blue().pixels() = image.blue().pixels();
        ASSERT_EQ(f.Transformation(image.red().view(), image.green().view(), image.blue().view(), 4095, c.type), 0);
        EXPECT_EQ(Label(f), c.label) << c.model << " " << c.type;
        if (c.type == 0 && c.model == 1) {
            std::vector<double> m = kP;
            FarbTransformationInt_3x3(4095, m.data(), 5, 6, reference.red().pixels().data(),
                                      reference.green().pixels().data(), reference.blue().pixels().data());
            EXPECT_EQ(image.green().pixels(), reference.green().pixels());
        } else if (c.model == 60) {
            // The double path: truncated and clamped single-colour results.
            for (int k = 0; k < 30; ++k) {
                double x = 0, y = 0, z = 0;
                f.Transformation(reference.red().pixels()[k], reference.green().pixels()[k],
                                 reference.blue().pixels()[k], x, y, z, 0);
                EXPECT_EQ(image.blue().pixels()[k], std::clamp(static_cast<int>(z), 0, 4095)) << k;
            }
        }
    }
}

TEST(ColourTransformInterface, WhiteFormsScaleColumnsAndLimitInputs)
{
    HalmoFarbtransformationsInterface1 f;
    Matrix3 identity({1, 0, 0, 0, 1, 0, 0, 0, 1});
    f.Init(1, &identity);
    double white[3] = {2, 1, 1};
    // W = diag(1, 2, 2) and limits (16383, 8191, 8191).
    unsigned short r = 1000, g = 1000, b = 9000;
    darkroom_test::Plane p0(1, 1, r), p1(1, 1, g), p2(1, 1, b);
    EXPECT_EQ(f.Transformation(p0.view(), p1.view(), p2.view(), 16383, white, 4), 0);
    EXPECT_EQ(Label(f), "FarbTransformationInt_3x3mG");
    EXPECT_EQ(p0.pixels()[0], 1000);
    EXPECT_EQ(p1.pixels()[0], 2000);
    EXPECT_EQ(p2.pixels()[0], 16382);  // 8191 x 2

    // A non-linear model changes no sample and leaves only "Start".
    RGBErweiterung003 set;
    DMatrix six(3, 6);
    std::fill_n(six.Elements, 18, 0.5);
    f.Init(3, &six);
    EXPECT_EQ(f.TransformationO(p0.view(), p1.view(), p2.view(), 16383, white, 10, 1), 0);
    EXPECT_EQ(f.GetZeittabelle()->Count, 1);
    EXPECT_EQ(p1.pixels()[0], 2000);
}

TEST(ColourTransformInterface, ColourTemperatureThereAndBack)
{
    HalmoFarbtransformationsInterface1 f;
    // Camera RGB is XYZ itself, both ways.
    Matrix3 identity({1, 0, 0, 0, 1, 0, 0, 0, 1});
    f.Init_XYZ(0, &identity);
    f.Init_XYZI(0, &identity);
    double T = 0, tint = 0;
    EXPECT_EQ(f.TransformationRGBFarbtemperatur(0.95047, 1.0, 1.08883, T, tint, 0), 0);
    EXPECT_NEAR(T, 6502, 2);
    double r = 0, g = 0, b = 0;
    EXPECT_EQ(f.TransformationRGBFarbtemperaturInvers(r, g, b, 5000, 0, 0), 0);
    EXPECT_NEAR(std::max({r, g, b}), 1.0, 1e-12);
    EXPECT_EQ(f.TransformationRGBFarbtemperatur(r, g, b, T, tint, 0), 0);
    EXPECT_NEAR(T, 5000, 1);
    EXPECT_NEAR(tint, 0, 0.05);
}
