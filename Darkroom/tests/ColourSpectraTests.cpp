#include "HalmoFarbmanagementInterface1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<HalmoFarbmanagementInterface1> NewInterface(int maxGrey = 16383)
{
    return std::unique_ptr<HalmoFarbmanagementInterface1>(
        static_cast<HalmoFarbmanagementInterface1*>(CreateHalmoFarbmanagementInterface(maxGrey)));
}

std::vector<double> Triple(FarbTripelVektor& v, int i)
{
    const double* t = v.GetElement(i)->Values;
    return {t[0], t[1], t[2]};
}

std::vector<double> Samples(DVektor& v)
{
    return std::vector<double>(v.Elements, v.Elements + v.Count);
}

void SetFlatLight(HalmoFarbmanagementInterface1& f, int first, int last, int step, double value)
{
    DVektor light(0);
    light.Create((last - first) / step + 1, value);
    f.SetLichtSpektrum(&light, first, last, step);
}

}  // namespace

TEST(ColourSpectra, ValuesInterpolateAndClampToTheSamples)
{
    auto f = NewInterface();
    CIE_XYZVektor table(0);
    int first = 0, last = 0, step = 0;
    EXPECT_EQ(f->GetXYZSpektrum(&table, first, last, step), 50);
    EXPECT_EQ((std::vector<int>{first, last, step}), (std::vector<int>{300, 790, 10}));
    double x = 0, y = 0, z = 0;
    f->GetXYZSpektrumWert(555, x, y, z);
    EXPECT_DOUBLE_EQ(y, (Triple(table, 25)[1] + Triple(table, 26)[1]) / 2);
    f->GetXYZSpektrumWert(800, x, y, z);
    EXPECT_EQ((std::vector<double>{x, y, z}), Triple(table, 49));
    f->GetXYZSpektrumWert(200, x, y, z);
    EXPECT_EQ((std::vector<double>{x, y, z}), Triple(table, 0));

    // A range that claims more samples than are held answers the last one.
    Sensor_RGBVektor three(0);
    three.AddRGB(1, 2, 3);
    three.AddRGB(4, 5, 6);
    three.AddRGB(7, 8, 9);
    EXPECT_EQ(f->SetRGBSpektrum(&three, 300, 790, 10), 3);
    f->GetRGBSpektrumWert(315, x, y, z);
    EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{5.5, 6.5, 7.5}));
    f->GetRGBSpektrumWert(700, x, y, z);
    EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{7, 8, 9}));

    // Products are taken on the light's samples.
    SetFlatLight(*f, 380, 780, 5, 2.0);
    CIE_XYZVektor product(0);
    EXPECT_EQ(f->XYZSpektrumMalLichtSpektrum(&product), 81);
    ASSERT_EQ(product.Count, 81);
    EXPECT_DOUBLE_EQ(Triple(product, 1)[0], Triple(table, 8)[0] + Triple(table, 9)[0]);
    DVektor filter(0);
    filter.Create(2, 0.5);
    f->SetFilterSpektrum(&filter, 300, 310, 10);
    Sensor_RGBVektor rgb(0);
    EXPECT_EQ(f->RGBSpektrumMalFilterSpektrumMalLichtSpektrum(&rgb), 81);
    EXPECT_EQ(Triple(rgb, 80), (std::vector<double>{7, 8, 9}));
}

TEST(ColourSpectra, NormalisationsToTheMaxGrey)
{
    const double G = 16383;
    auto fill = [](HalmoFarbmanagementInterface1& f) {
        f.patches.Count = 0;
        f.patches.AddRGB(1, 2, 4);
        f.patches.AddRGB(2, 2, 2);
        f.patchStatistics.Count = 0;
        f.patchStatistics.AddRGB(1, 1, 1);
        f.patchStatistics.AddRGB(1, 1, 1);
    };
    auto f = NewInterface();
    fill(*f);
    EXPECT_EQ(f->RGBVektorNormierung1(), 0);
    EXPECT_EQ(Triple(f->patches, 0), (std::vector<double>{G / 4, 2 * G / 4, G}));
    EXPECT_DOUBLE_EQ(Triple(f->patchStatistics, 1)[2], std::sqrt(G / 4));
    fill(*f);
    EXPECT_EQ(f->RGBVektorNormierung0(), 0);
    EXPECT_EQ(Triple(f->patches, 1), (std::vector<double>{G, G, 2 * G / 4}));
    EXPECT_DOUBLE_EQ(Triple(f->patchStatistics, 0)[0], std::sqrt(G / 2));

    // The same shape in every channel: equal areas, common peak G.
    Sensor_RGBVektor v(0);
    for (double s : {1.0, 3.0, 2.0})
        v.AddRGB(s, 2 * s, 5 * s);
    EXPECT_EQ(f->RGBVektorNormierung2(&v), 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_DOUBLE_EQ(Triple(v, 1)[c], G);

    // Nothing positive to scale by.
    Sensor_RGBVektor dark(0);
    dark.AddRGB(0, -1, 0);
    EXPECT_EQ(f->RGBVektorNormierung1(&dark), -1);
    EXPECT_EQ(Triple(dark, 0), (std::vector<double>{0, -1, 0}));
    f->patches.Count = 0;
    f->patches.AddRGB(0, 0, 0);
    EXPECT_EQ(f->RGBVektorNormierung0(), -1);
    EXPECT_EQ(f->RGBVektorNormierung1(), -1);

    // Whites: a dark light gives (1/3, 1/3, 1/3).
    SetFlatLight(*f, 300, 790, 10, 0.0);
    Sensor_RGB rgbWhite;
    CIE_XYZ xyzWhite;
    f->BerechneRGBWeissAusSpektren(&rgbWhite);
    f->BerechneXYZWeissAusSpektren(&xyzWhite);
    EXPECT_EQ((std::vector<double>{rgbWhite.R, rgbWhite.G, rgbWhite.B, xyzWhite.X, xyzWhite.Y, xyzWhite.Z}),
              std::vector<double>(6, 1.0 / 3.0));
    SetFlatLight(*f, 300, 790, 10, 1.0);
    f->BerechneXYZWeissAusSpektren(&xyzWhite);
    EXPECT_NEAR(xyzWhite.X, 1.0, 0.01);  // equal energy
    EXPECT_EQ(xyzWhite.Y, 1.0);
}

// A light spectrum from a temperature; a refused temperature or range keeps
// the light spectrum and its range.
TEST(ColourSpectra, LightFromTemperatureKeepsItsRangeWhenRefused)
{
    auto f = NewInterface();
    EXPECT_EQ(f->CreateTageslichtSpektrum(6500, 380, 780, 10), 0);
    DVektor light(0);
    int first = 0, last = 0, step = 0;
    f->GetLichtSpektrum(&light, first, last, step);
    ASSERT_EQ(light.Count, 41);
    const std::vector<double> daylight = Samples(light);
    struct Case
    {
        bool planck;
        double T;
        int first, last, step;
        int code;
    };
    const Case refused[] = {{false, 3000, 400, 700, 5, -1},
                            {false, 30000, 400, 700, 5, -2},
                            {true, 5000, 400, 700, 0, -3}};
    for (const Case& c : refused) {
        EXPECT_EQ(c.planck ? f->CreatePlanckSpektrum(c.T, c.first, c.last, c.step)
                           : f->CreateTageslichtSpektrum(c.T, c.first, c.last, c.step),
                  c.code);
        f->GetLichtSpektrum(&light, first, last, step);
        EXPECT_EQ((std::vector<int>{first, last, step}), (std::vector<int>{380, 780, 10})) << c.T;
        EXPECT_EQ(Samples(light), daylight) << c.T;
    }
    EXPECT_EQ(f->CreatePlanckSpektrum(2856, 400, 700, 5), 0);
    f->GetLichtSpektrum(&light, first, last, step);
    EXPECT_EQ(light.Count, 61);
    EXPECT_GT(light.Elements[60], light.Elements[0]);  // a warm light rises toward red
}

TEST(ColourSpectra, TemperaturesAlongTheLociThereAndBack)
{
    auto f = NewInterface();
    struct Case
    {
        bool planck;
        double T;
        double dy;
    };
    for (const Case& c : {Case{true, 3200, 0.004}, Case{true, 5000, -0.003}, Case{false, 6500, 0.002},
                          Case{false, 9000, -0.001}}) {
        CIE_XYZ white;
        double T = 0, dy = 0;
        if (c.planck) {
            ASSERT_EQ(f->SetPlanckTemperatur2(&white, c.T, c.dy), 0);
            ASSERT_EQ(f->GetPlanckTemperatur2(&white, T, dy), 0);
        } else {
            ASSERT_EQ(f->SetTageslichtTemperatur(&white, c.T, c.dy), 0);
            ASSERT_EQ(f->GetTageslichtTemperatur(&white, T, dy), 0);
        }
        EXPECT_NEAR(white.X + white.Y + white.Z, 1.0, 1e-12);
        EXPECT_NEAR(T, c.T, c.T * 0.01) << c.T;
        EXPECT_NEAR(dy, c.dy, 5e-4) << c.T;

        // On the locus the Lab offsets vanish.
        double a = 1, b = 1;
        if (c.planck) {
            ASSERT_EQ(f->SetPlanckTemperatur(&white, c.T, 0.0, 0.0), 0);
            ASSERT_EQ(f->GetPlanckTemperatur(&white, T, a, b), 0);
        } else {
            ASSERT_EQ(f->SetTageslichtTemperatur(&white, c.T, 0.0, 0.0), 0);
            ASSERT_EQ(f->GetTageslichtTemperatur(&white, T, a, b), 0);
        }
        EXPECT_NEAR(T, c.T, c.T * 0.01) << c.T;
        EXPECT_NEAR(a, 0.0, 0.2) << c.T;
        EXPECT_NEAR(b, 0.0, 0.2) << c.T;
    }

    // y offsets stay inside the chromaticity triangle.
    CIE_XYZ white;
    f->SetPlanckTemperatur2(&white, 5000, 5.0);
    EXPECT_EQ(white.Z, 0.0);
    f->SetPlanckTemperatur2(&white, 5000, -5.0);
    EXPECT_EQ(white.Y, 0.0);
    // Outside the daylight locus: the y form offsets from nothing, the Lab
    // form is refused and writes nothing.
    f->SetTageslichtTemperatur(&white, 3000, 0.4);
    EXPECT_EQ((std::vector<double>{white.X, white.Y, white.Z}), (std::vector<double>{0.0, 0.4, 0.6}));
    EXPECT_EQ(f->SetTageslichtTemperatur(&white, 3000, 1.0, 1.0), -1);
    EXPECT_EQ(white.Y, 0.4);
}
