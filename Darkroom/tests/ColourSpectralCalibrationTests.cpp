#include "HalmoFarbmanagementInterface1.h"
#include "SpektrenKalibrierung001.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

std::unique_ptr<HalmoFarbmanagementInterface1> NewInterface(int maxGrey = 16383)
{
    return std::unique_ptr<HalmoFarbmanagementInterface1>(
        static_cast<HalmoFarbmanagementInterface1*>(CreateHalmoFarbmanagementInterface(maxGrey)));
}

void SetFlatLight(HalmoFarbmanagementInterface1& f, int first, int last, int step, double level = 1.0)
{
    DVektor light(0);
    light.Create((last - first) / step + 1, level);
    f.SetLichtSpektrum(&light, first, last, step);
}

void ExpectIdentity(const DMatrix& a, double tolerance)
{
    ASSERT_EQ(a.Rows * 10 + a.Columns, 33);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a.Elements[i], i % 4 == 0 ? 1.0 : 0.0, tolerance) << i;
}

// A camera whose sensitivities are a mix of the observer's functions:
// rgb(lambda) = S xyz(lambda), so every patch's RGB is S times its XYZ.
const double kMix[9] = {0.7, 0.4, 0.0, 0.2, 0.9, 0.1, 0.0, 0.1, 0.9};

void SetMixedSensor(HalmoFarbmanagementInterface1& f)
{
    CIE_XYZVektor xyz(0);
    int first = 0, last = 0, step = 0;
    f.GetXYZSpektrum(&xyz, first, last, step);
    Sensor_RGBVektor rgb(0);
    for (int i = 0; i < xyz.Count; ++i) {
        const double* v = xyz.GetElement(i)->Values;
        rgb.AddRGB(kMix[0] * v[0] + kMix[1] * v[1] + kMix[2] * v[2], kMix[3] * v[0] + kMix[4] * v[1] + kMix[5] * v[2],
                   kMix[6] * v[0] + kMix[7] * v[1] + kMix[8] * v[2]);
    }
    f.SetRGBSpektrum(&rgb, first, last, step);
}

// Chart spectra: row 0 the wavelengths (tenths of nm), then one row of
// reflectances x 10000 per patch, smooth random bands with a fixed seed;
// patch 0 is a flat 90 % white.
darkroom_test::Plane ChartSpectra(int patches, int first, int step, int columns, unsigned seed)
{
    darkroom_test::Plane p(patches + 1, columns);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> centre(first, first + step * (columns - 1));
    std::uniform_real_distribution<double> width(20, 120), level(0.05, 0.9);
    for (int k = 0; k < columns; ++k)
        p.at(0, k) = static_cast<unsigned short>(10 * (first + k * step));
    for (int row = 1; row <= patches; ++row) {
        const double c = centre(random), w = width(random), a = level(random), base = level(random) * 0.1;
        for (int k = 0; k < columns; ++k) {
            const double lambda = first + k * step;
            const double r = row == 1 ? 0.9 : base + a * std::exp(-0.5 * std::pow((lambda - c) / w, 2));
            p.at(row, k) = static_cast<unsigned short>(std::lround(std::min(r, 1.0) * 10000));
        }
    }
    return p;
}

}  // namespace

// Identical sensor and observer spectra: the normalised matrix is about the
// identity and every Lab difference about 0.
TEST(SpectralCalibration, IdenticalSpectraGiveTheIdentity)
{
    auto f = NewInterface();
    SetFlatLight(*f, 300, 790, 10);
    CIE_LabVektor lab(0);
    EXPECT_EQ(f->SpektrenKalibrierung(3, &lab), -1);
    EXPECT_EQ(f->SpektrenKalibrierung(2, &lab), 0);
    DMatrix a(1, 1);
    EXPECT_EQ(f->GetSpektrenTransformationsMatrix(&a), 0);
    ExpectIdentity(a, 1e-6);
    ASSERT_EQ(lab.Count, 50);
    for (int i = 0; i < 50; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lab.GetElement(i)->Values[c], 0.0, 1e-3) << i;
    EXPECT_EQ(f->modelNumber, 0);
    EXPECT_EQ(f->model->extension->length, 3);

    // On another light grid, area-normalised: M still takes the mean RGB to
    // the mean XYZ, and the bound transformation takes the RGB white there.
    auto g = NewInterface();
    SetFlatLight(*g, 380, 780, 5);
    EXPECT_EQ(g->SpektrenKalibrierung(0, &lab), 0);
    EXPECT_EQ(lab.Count, 81);
    CIE_XYZ s;
    Sensor_RGB w;
    g->GetSensorWhite(&s, &w);
    CIE_XYZVektor xyz(0);
    g->XYZSpektrumMalLichtSpektrum(&xyz);
    double meanY = 0;
    for (int i = 0; i < xyz.Count; ++i)
        meanY += xyz.GetElement(i)->Values[1] / xyz.Count;
    EXPECT_NEAR(s.Y, meanY, 1e-9 * meanY);

    // The fit itself on identical vectors.
    SpektrenKalibrierung001 fit;
    Sensor_RGBVektor rgb(0);
    CIE_XYZVektor same(0);
    for (int i = 0; i < 30; ++i) {
        const double x = std::sin(0.2 * i) + 1.5, y = std::cos(0.3 * i) + 1.2, z = 0.05 * i + 0.1;
        rgb.AddRGB(x, y, z);
        same.AddXYZ(x, y, z);
    }
    DMatrix m(3, 3);
    Sensor_RGB rgbWhite;
    CIE_XYZ xyzWhite;
    EXPECT_EQ(fit.Kalibrierung(&rgb, &same, &rgbWhite, &xyzWhite, &m, nullptr), 0);
    ExpectIdentity(fit.A, 1e-6);
    ExpectIdentity(m, 1e-6);
}

TEST(SpectralCalibration, NormalisedMatrixSetAndGet)
{
    auto f = NewInterface();
    SetMixedSensor(*f);
    DMatrix a(3, 3), back(1, 1);
    const double values[9] = {0.8, 0.3, -0.1, 0.1, 0.7, 0.2, 0.0, -0.2, 1.2};
    std::copy(values, values + 9, a.Elements);
    EXPECT_EQ(f->SetSpektrenTransformationsMatrix(&a), 0);
    EXPECT_EQ(f->GetSpektrenTransformationsMatrix(&back), 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(back.Elements[i], values[i], 1e-12);
    DMatrix wide(3, 4);
    EXPECT_EQ(f->SetSpektrenTransformationsMatrix(&wide), -2);
}

TEST(SpectralCalibration, BandPassPseudoChart)
{
    FarbTripelVektor spectrum(0);
    for (int i = 0; i < 50; ++i)
        spectrum.AddFarbTripel(i, 1, 0);
    FarbTripelVektor chart(0);
    EXPECT_EQ(CreateFarbtafelAusSpektrum(&spectrum, &chart, 20), 11);
    ASSERT_EQ(chart.Count, 11);
    EXPECT_DOUBLE_EQ(chart.GetElement(0)->Values[1], 50 * (1 + 1.0 / 50));
    EXPECT_EQ(chart.GetElement(1)->Values[0], 40 * 41 / 2);           // samples 0 ... 40
    EXPECT_EQ(chart.GetElement(10)->Values[0], (9 + 49) * 41 / 2);    // samples 9 ... 49
    EXPECT_EQ(CreateFarbtafelAusSpektrum(&spectrum, &chart, 0), 49);  // half width 1
    EXPECT_EQ(chart.GetElement(1)->Values[0], 0 + 1 + 2);
    EXPECT_EQ(CreateFarbtafelAusSpektrum(&spectrum, &chart, 25), -1);
    EXPECT_EQ(chart.Count, 0);

    // Calibration on the pseudo-chart needs an exclude flag per pseudo-patch.
    auto f = NewInterface();
    CIE_LabVektor lab(0);
    EXPECT_EQ(f->SpektrenKalibrierung(1, &lab), -1);
    IVektor none(0);
    none.Create(11, 0);
    f->SetCalibrationExcludeRange(&none);
    EXPECT_EQ(f->SpektrenKalibrierung(1, &lab), 0);
    EXPECT_EQ(lab.Count, 11);
}

// A chart simulated from reflectance spectra through a sensor that mixes the
// observer's functions calibrates to the inverse of the mix.
TEST(SpectralCalibration, ChartFromReflectancesRecoversTheSensor)
{
    auto f = NewInterface();
    SetMixedSensor(*f);
    SetFlatLight(*f, 380, 780, 10);
    DVektor filter(0);
    filter.Create(1, 1.0);
    f->SetFilterSpektrum(&filter, 0, 0, 1);
    darkroom_test::Plane spectra = ChartSpectra(24, 380, 10, 41, 5);
    f->SetFarbtafelSpektrum(spectra.view(), 3, 0);
    CIE_LabVektor lab(0);
    EXPECT_EQ(f->FarbtafelSpektrenKalibrierung(79, &lab, nullptr), -1);
    ASSERT_EQ(f->FarbtafelSpektrenKalibrierung(1, &lab, nullptr), 0);
    EXPECT_EQ(lab.Count, 24);
    int model = 0;
    DMatrix n(1, 1);
    f->GetTransformationsMatrixXYZPur(model, &n);
    EXPECT_EQ(model, 1);
    // N S is a multiple of the identity (the patches were scaled to the max grey).
    double ns[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            ns[3 * i + j] = 0;
            for (int k = 0; k < 3; ++k)
                ns[3 * i + j] += n.Elements[3 * i + k] * kMix[3 * k + j];
        }
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(ns[i] / ns[0], i % 4 == 0 ? 1.0 : 0.0, 1e-6) << i;
    // The white patch is the chart spectra's white-patch number.
    int type = 0, white = -1;
    CIE_XYZVektor reference(0);
    f->GetColorCheckerXYZVektor(&reference, type, white);
    EXPECT_EQ(white, 0);
    EXPECT_EQ(reference.Count, 24);
}

TEST(SpectralCalibration, SensorSpectraFromAMeasuredChart)
{
    auto f = NewInterface();
    // Eight samples from 380 nm by 5.
    Sensor_RGBVektor sensor(0);
    for (int k = 0; k < 8; ++k)
        sensor.AddRGB(1.0 + 0.1 * k, 2.0 - 0.2 * k, 0.5 + 0.05 * k * k);
    f->SetRGBSpektrum(&sensor, 380, 415, 5);
    // A bright light keeps the equations well above the regularisation.
    SetFlatLight(*f, 380, 415, 5, 100.0);
    // Reflectances that differ from sample to sample, so that the patches
    // are far from proportional to each other.
    darkroom_test::Plane spectra = ChartSpectra(40, 380, 5, 8, 11);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> reflectance(500, 9000);
    for (int row = 2; row <= 40; ++row)
        for (int k = 0; k < 8; ++k)
            spectra.at(row, k) = static_cast<unsigned short>(reflectance(random));
    f->SetFarbtafelSpektrum(spectra.view(), 3, 0);
    f->BerechneColorCheckerRGBVektorAusSpektren(1);
    Sensor_RGBVektor measured(0);
    f->GetColorCheckerRGBVektor(&measured);

    // Rows and patches must match.
    darkroom_test::Plane short_(spectra);
    CI2Matrix fewerRows;
    fewerRows.Init(40, 8, short_.view()->Pixels);
    f->SetFarbtafelSpektrum(&fewerRows, 3, 0);
    EXPECT_EQ(f->BerechneRGBSpektrenAusFarbtafel(), -1);
    // Too few usable patches: all but eight patches dark.
    darkroom_test::Plane dark(spectra);
    for (int row = 9; row <= 40; ++row)
        for (int k = 0; k < 8; ++k)
            dark.at(row, k) = 0;
    f->SetFarbtafelSpektrum(dark.view(), 3, 0);
    EXPECT_EQ(f->BerechneRGBSpektrenAusFarbtafel(), -2);
    Sensor_RGBVektor kept(0);
    int first = 0, last = 0, step = 0;
    f->GetRGBSpektrum(&kept, first, last, step);
    EXPECT_EQ(kept.GetElement(7)->Values[2], sensor.GetElement(7)->Values[2]);

    // The measured chart gives back the sensor's shape (scaled by the light
    // and by the normalisation to the max grey; the regularisation pulls a
    // little).
    f->SetFarbtafelSpektrum(spectra.view(), 3, 0);
    ASSERT_EQ(f->BerechneRGBSpektrenAusFarbtafel(), 0);
    Sensor_RGBVektor rebuilt(0);
    f->GetRGBSpektrum(&rebuilt, first, last, step);
    EXPECT_EQ((std::vector<int>{first, last, step}), (std::vector<int>{380, 415, 5}));
    ASSERT_EQ(rebuilt.Count, 8);
    for (int c = 0; c < 3; ++c) {
        const double scale = rebuilt.GetElement(0)->Values[c] / sensor.GetElement(0)->Values[c];
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(rebuilt.GetElement(k)->Values[c] / scale, sensor.GetElement(k)->Values[c],
                        0.03 * sensor.GetElement(k)->Values[c])
                << c << " " << k;
    }
}
