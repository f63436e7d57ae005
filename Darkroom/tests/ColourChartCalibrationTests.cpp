#include "BildHistogramm1.h"
#include "ColorCheckerFunktionen.h"
#include "ColourReferenceChart.h"
#include "DMatrizen001.h"
#include "HalmoFarbmanagementInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using darkroom_test::Plane;
using namespace colour_test;

namespace {

std::vector<double> ValuesOf(const DMatrix& m)
{
    return std::vector<double>(m.Elements, m.Elements + m.Rows * m.Columns);
}

// Colour of a Bayer site with red on even rows and odd columns (phase 1).
int SiteColour(int r, int c)
{
    if (r % 2 == 0 && c % 2 == 1)
        return 0;
    if (r % 2 == 1 && c % 2 == 0)
        return 2;
    return 1;
}

void ExpectMatrixNear(const DMatrix& got, const std::vector<double>& want, int columns, double tolerance)
{
    ASSERT_EQ(got.Rows, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < columns; ++j)
            EXPECT_NEAR(got.Elements[i * got.Columns + j], j < 3 ? want[3 * i + j] : 0.0, tolerance) << i << "," << j;
}

}  // namespace

// Cells of 12 x 12 pixels from (4, 4) by 12: every window is the middle
// third (4 x 4 pixels); half of each colour's samples lie d above, half d
// below the patch's value, so means are exact and deviations d.
TEST(ChartSearch, CellGridOnBayerChartGivesExactMeans)
{
    constexpr int kCell = 12, kOrigin = 4, kD = 5;
    Plane mosaic(kOrigin + 12 * kCell + 4, kOrigin + 20 * kCell + 4);
    auto base = [](int patch, int colour) {
        return colour == 0 ? 100 + 10 * patch : colour == 1 ? 3000 + 7 * patch : 9000 + 13 * patch;
    };
    for (int r = kOrigin; r < kOrigin + 12 * kCell; ++r)
        for (int c = kOrigin; c < kOrigin + 20 * kCell; ++c) {
            const int patch = (c - kOrigin) / kCell * 12 + (r - kOrigin) / kCell;
            mosaic.at(r, c) = static_cast<unsigned short>(base(patch, SiteColour(r, c)) + (r % 4 < 2 ? kD : -kD));
        }
    ColorCheckerTafelsuche_Prm p;
    p.firstRowTop = kOrigin;
    p.firstRowBottom = kOrigin + kCell;
    p.secondRowTop = kOrigin + kCell;
    p.rowCount = 12;
    p.firstColumnLeft = kOrigin;
    p.firstColumnRight = kOrigin + kCell;
    p.secondColumnLeft = kOrigin + kCell;
    p.columnCount = 20;
    p.bayerPhase = 1;
    FarbTripelVektor means(300), deviations(300);
    means.AddFarbTripel(1, 2, 3);
    IVektor empty(0);
    EXPECT_EQ(ColorCheckerTafelsuche(&p, mosaic.view(), &means, &deviations, &empty), 1);
    ASSERT_EQ(means.Count, 240);
    ASSERT_EQ(deviations.Count, 240);
    ASSERT_EQ(empty.Count, 240);
    for (int k = 0; k < 240; ++k) {
        for (int colour = 0; colour < 3; ++colour) {
            EXPECT_EQ(means.GetElement(k)->Values[colour], base(k, colour)) << k;
            EXPECT_NEAR(deviations.GetElement(k)->Values[colour], kD, 1e-9) << k;
        }
        EXPECT_EQ(empty.Elements[k], 0);
    }
}

// Red counts from the red parity at or before the window's start; a pixel
// above 16383 counts nowhere; a window reaching the image's end counts nothing.
TEST(ChartSearch, BayerHistogramWindows)
{
    Plane image = darkroom_test::Numbered(8, 8);
    std::vector<int> values(16386), r(16386), g(16386), b(16386);
    auto total = [](const std::vector<int>& h, int n) {
        long long s = 0;
        for (int k = 0; k < n; ++k)
            s += h[k];
        return s;
    };
    double mean = 0, deviation = 0;

    // Phase 0, odd start: red rows 0, 2, 4 and columns 0, 2, 4.
    int n = Bild2ByteBayerHistogramm2(image.view(), 1, 5, 1, 5, 16386, values.data(), r.data(), g.data(), b.data(),
                                      0, 16383, 1, 0);
    ASSERT_EQ(n, 16385);
    EXPECT_EQ(total(r, n), 9);
    HistogrammAuswertung2(n, values.data(), r.data(), mean, deviation);
    EXPECT_EQ(mean, 202.0);

    // Phase 3, even start: the window's first row and column are not counted.
    image.at(5, 5) = 20000;
    n = Bild2ByteBayerHistogramm2(image.view(), 2, 6, 2, 6, 16386, values.data(), r.data(), g.data(), b.data(), 0,
                                  16383, 1, 3);
    EXPECT_EQ(total(r, n), 3);  // (3, 3), (3, 5), (5, 3); (5, 5) is above the maximum
    EXPECT_EQ(r[16385], 1);
    EXPECT_EQ(total(b, n), 1);
    EXPECT_EQ(b[405], 1);  // value 404 at (4, 4)
    EXPECT_EQ(total(g, n), 4);
    for (int k = 0; k < n; ++k) {
        if (r[k] + g[k] + b[k] > 0) {
            EXPECT_TRUE((k - 1) / 100 != 2 && (k - 1) % 100 != 2) << k - 1;
        }
    }

    EXPECT_EQ(Bild2ByteBayerHistogramm2(image.view(), 4, 8, 0, 4, 16386, values.data(), r.data(), g.data(),
                                        b.data(), 0, 16383, 1, 0),
              0);
    EXPECT_EQ(Bild2ByteBayerHistogramm2(image.view(), 0, 4, 0, 4, 16385, values.data(), r.data(), g.data(),
                                        b.data(), 0, 16383, 1, 0),
              0);

    ColorCheckerTafelsuche_Prm p;
    p.firstColumnLeft = 30;
    p.firstColumnRight = 10;
    p.secondColumnLeft = 20;
    p.firstRowTop = 3;
    p.firstRowBottom = 2;
    p.secondRowTop = 1;
    ColorCheckerTafelsuchePrmOrdnung(&p);
    EXPECT_EQ((std::vector<int>{p.firstColumnLeft, p.firstColumnRight, p.secondColumnLeft, p.firstRowTop,
                                p.firstRowBottom, p.secondRowTop}),
              (std::vector<int>{10, 20, 30, 1, 2, 3}));
}

namespace {

// The 24-patch chart as 4 lines of 6 patches of 20 x 20 pixels, each the
// chart's RGB scaled to 14 bits, on three planes and as a phase-1 mosaic.
struct RenderedChart
{
    static constexpr int kSize = 20;
    static constexpr double kScale = 12000.0;

    explicit RenderedChart(Chart& chart) : red(4 * kSize, 6 * kSize), green(red), blue(red), mosaic(red)
    {
        for (int r = 0; r < red.rows(); ++r)
            for (int c = 0; c < red.columns(); ++c) {
                const double* v = chart.rgb.GetElement(r / kSize * 6 + c / kSize)->Values;
                unsigned short rgb[3];
                for (int k = 0; k < 3; ++k)
                    rgb[k] = static_cast<unsigned short>(std::lround(v[k] * kScale));
                red.at(r, c) = rgb[0];
                green.at(r, c) = rgb[1];
                blue.at(r, c) = rgb[2];
                mosaic.at(r, c) = rgb[SiteColour(r, c)];
            }
        corners.firstLineStartRow = corners.firstLineEndRow = kSize / 2;
        corners.lastLineStartRow = corners.lastLineEndRow = 3 * kSize + kSize / 2;
        corners.firstLineStartColumn = corners.lastLineStartColumn = kSize / 2;
        corners.firstLineEndColumn = corners.lastLineEndColumn = 5 * kSize + kSize / 2;
        corners.lineCount = 4;
        corners.patchesPerLine = 6;
        corners.halfHeight = corners.halfWidth = 6;
        corners.bayerPhase = 1;
    }

    Plane red, green, blue, mosaic;
    ColorTableSearch_Prm corners;
};

}  // namespace

TEST(ChartSearch, CornerGridOnPlanesAndMosaic)
{
    Chart chart;
    RenderedChart image(chart);
    FarbTripelVektor means(0), deviations(0);
    EXPECT_EQ(ColorTableSearch(&image.corners, image.red.view(), image.green.view(), image.blue.view(), &means,
                               &deviations),
              1);
    ASSERT_EQ(means.Count, 24);
    FarbTripelVektor mosaicMeans(0);
    ColorTableSearch(&image.corners, image.mosaic.view(), &mosaicMeans, &deviations);
    ASSERT_EQ(mosaicMeans.Count, 24);
    for (int k = 0; k < 24; ++k)
        for (int c = 0; c < 3; ++c) {
            const double want = std::lround(chart.rgb.GetElement(k)->Values[c] * RenderedChart::kScale);
            EXPECT_EQ(means.GetElement(k)->Values[c], want) << k;
            EXPECT_EQ(mosaicMeans.GetElement(k)->Values[c], want) << k;
        }
}

// Measured patches made from the reference chart through a known camera:
// every fit recovers the camera's inverse (unbalanced) and its white-balanced
// form, and the inverse fit the camera itself.
TEST(ChartCalibration, RecoversTheCameraMatrix)
{
    Chart chart;
    std::vector<double> sensitivity = kSensitivity;
    for (int number : {0, 1, 2, 60, 55}) {
        auto f = NewInterface();
        chart.Load(*f);
        CIE_LabVektor lab1(0), lab2(0);
        ASSERT_EQ(f->Kalibrierung(number, &chart.rgb, &lab1, &lab2), 0) << number;
        EXPECT_EQ(lab1.Count, 24);
        EXPECT_EQ(lab2.Count, 24);
        for (int k = 0; k < 24; ++k)
            EXPECT_NEAR(lab2.GetElement(k)->Values[0], 0.0, 1e-4) << number;

        int model = 0;
        DMatrix m(1, 1);
        CIE_XYZ xyz;
        Sensor_RGB rgb;
        f->GetTransformationsMatrix(model, &m, &xyz, &rgb);
        EXPECT_EQ(model, number);
        const int columns = number == 55 ? 6 : 3;
        EXPECT_EQ(m.Columns, columns);
        ExpectMatrixNear(m, chart.Balanced(), columns, 1e-5);
        EXPECT_EQ(std::vector<double>({rgb.R, rgb.G, rgb.B}), std::vector<double>({1, 1, 1}));
        f->GetTransformationsMatrixXYZPur(model, &m);
        ExpectMatrixNear(m, ValuesOf(chart.camera), columns, 1e-5);
        f->GetTransformationsMatrixXYZPurInvers(model, &m);
        ExpectMatrixNear(m, sensitivity, columns, 1e-5);

        // The balanced white is the calibration colour; the chart white goes
        // to it through the sensor-to-XYZ transformation.
        CIE_XYZ s, balancedWhite;
        f->GetSensorWhite(&s, &rgb, &balancedWhite);
        EXPECT_NEAR(balancedWhite.X, kD50.X, 1e-12);
        EXPECT_NEAR(balancedWhite.Z, kD50.Z, 1e-12);
        f->TransformationXYZ(1, 1, 1, xyz.X, xyz.Y, xyz.Z);
        EXPECT_NEAR(xyz.X, kD50.X, 1e-5);
        EXPECT_NEAR(xyz.Y, kD50.Y, 1e-5);
        EXPECT_NEAR(xyz.Z, kD50.Z, 1e-5);
    }
}

// A plane in sensor RGB leaves patches out of this calibration only: a
// spoilt reddish patch no longer bends the fit, and the exclude flags stay.
TEST(ChartCalibration, PlaneLeavesPatchesOutOfOneCalibration)
{
    Chart chart;
    chart.rgb.GetElement(14)->Values[1] *= 1.1;  // the red patch
    for (bool plane : {false, true}) {
        auto f = NewInterface();
        chart.Load(*f);
        Sensor_RGB reddish(1, -1, 0);
        if (plane)
            f->SetCalibrationAVEbene(&reddish);
        CIE_LabVektor lab(0);
        ASSERT_EQ(f->Kalibrierung(0, &chart.rgb, &lab, nullptr), 0);
        EXPECT_EQ(lab.Count, 24);
        int model = 0;
        DMatrix m(1, 1);
        f->GetTransformationsMatrixXYZPur(model, &m);
        double worst = 0;
        for (int i = 0; i < 9; ++i)
            worst = std::max(worst, std::fabs(m.Elements[i] - chart.camera.Elements[i]));
        if (plane)
            EXPECT_LT(worst, 1e-6);
        else
            EXPECT_GT(worst, 1e-3);
        IVektor exclude(0);
        f->GetCalibrationExcludeRange(&exclude);
        EXPECT_EQ(std::count(exclude.Elements, exclude.Elements + exclude.Count, 0), 24);
    }
}

// On measured (noisy) patches the model number chooses the fit: numbers
// outside the table's groups fit like 0, and the inverse fit is always the
// uniform one.
TEST(ChartCalibration, ModelNumbersChooseTheFits)
{
    Chart chart;
    std::mt19937 random(17);
    std::uniform_real_distribution<double> noise(0.97, 1.03);
    for (int k = 0; k < 24; ++k)
        for (double& v : chart.rgb.GetElement(k)->Values)
            v *= noise(random);
    auto calibrate = [&](int number) {
        auto f = NewInterface();
        chart.Load(*f);
        CIE_LabVektor lab1(0), lab2(0);
        EXPECT_EQ(f->Kalibrierung(number, &chart.rgb, &lab1, &lab2), 0) << number;
        int model = 0;
        DMatrix m(1, 1), n(1, 1), i(1, 1);
        CIE_XYZ xyz;
        Sensor_RGB rgb;
        f->GetTransformationsMatrix(model, &m, &xyz, &rgb);
        EXPECT_EQ(model, number);
        f->GetTransformationsMatrixXYZPur(model, &n);
        f->GetTransformationsMatrixXYZPurInvers(model, &i);
        std::vector<double> lab;
        for (int k = 0; k < 24; ++k)
            for (double v : lab2.GetElement(k)->Values)
                lab.push_back(v);
        return std::vector<std::vector<double>>{ValuesOf(m), ValuesOf(n), ValuesOf(i), lab};
    };
    const auto plain = calibrate(0);
    for (int number : {36, 53, 72, 76})
        EXPECT_EQ(calibrate(number), plain) << number;
    for (int number : {1, 2, 60}) {
        const auto other = calibrate(number);
        EXPECT_EQ(other[2], plain[2]) << number;
        EXPECT_NE(other[1], plain[1]) << number;
        EXPECT_NE(other[0], plain[0]) << number;
    }
}

// The whole road from a chart capture: search the mosaic, calibrate.
TEST(ChartCalibration, ImageFormSearchesThenCalibrates)
{
    Chart chart;
    RenderedChart image(chart);
    auto f = NewInterface();
    chart.Load(*f);
    f->SetCCFarbtafelSuchePrm(&image.corners);
    f->SetCCFarbtafelSucheFlag(1);
    CIE_LabVektor lab(0);
    ASSERT_EQ(f->Kalibrierung(0, image.mosaic.view(), &lab, nullptr), 0);
    int model = -1;
    DMatrix m(1, 1);
    f->GetTransformationsMatrixXYZPur(model, &m);
    // Unbalanced matrix of 14-bit patches: the camera scaled by 1 / kScale,
    // up to the rounding of the pixels.
    std::vector<double> scaled = ValuesOf(chart.camera);
    for (double& v : scaled)
        v /= RenderedChart::kScale;
    ExpectMatrixNear(m, scaled, 3, 2e-7);
    EXPECT_EQ(lab.Count, 24);

    // The chart cut after half of its last column: those four patches
    // cannot be measured, which is refused unless they are excluded.
    Plane cut(image.mosaic.rows(), 110);
    for (int r = 0; r < cut.rows(); ++r)
        for (int c = 0; c < cut.columns(); ++c)
            cut.at(r, c) = image.mosaic.at(r, c);
    DMatrix before(1, 1);
    f->GetTransformationsMatrixXYZPur(model, &before);
    EXPECT_EQ(f->Kalibrierung(0, cut.view(), &lab, nullptr), -2);
    f->GetTransformationsMatrixXYZPur(model, &m);
    EXPECT_EQ(ValuesOf(m), ValuesOf(before));
    IVektor lastColumnExcluded(0);
    lastColumnExcluded.Create(24, 0);
    for (int k : {5, 11, 17, 23})
        lastColumnExcluded.Elements[k] = 1;
    f->SetCalibrationExcludeRange(&lastColumnExcluded);
    EXPECT_EQ(f->Kalibrierung(0, cut.view(), &lab, nullptr), 0);
}

// Refusals: -1 for a model number or an exclude vector of another length;
// -2 for a calibration that would store matrices without meaning. Either
// way the matrices, the model object and the Lab vector stay.
TEST(ChartCalibration, RefusalsLeaveTheCalibrationAlone)
{
    struct Case
    {
        const char* name;
        int model;
        std::function<void(HalmoFarbmanagementInterface1&, Chart&)> spoil;
        int code;
    };
    const Case cases[] = {
        {"model 79", 79, [](auto&, auto&) {}, -1},
        {"model -1", -1, [](auto&, auto&) {}, -1},
        {"short exclude vector",
         0,
         [](auto& f, auto&) {
             IVektor v(0);
             v.Create(23, 0);
             f.SetCalibrationExcludeRange(&v);
         },
         -1},
        {"white patch outside", 0, [](auto& f, auto& c) { f.SetColorCheckerXYZVektor(&c.xyz, 3, 24); }, -2},
        {"chart white with X 0",
         0,
         [](auto& f, auto& c) {
             c.xyz.GetElement(kWhitePatch)->Values[0] = 0.0;
             f.SetColorCheckerXYZVektor(&c.xyz, 3, kWhitePatch);
         },
         -2},
        {"black patches",
         0,
         [](auto&, auto& c) {
             for (int k = 0; k < 24; ++k)
                 *c.rgb.GetElement(k) = FarbTripel(0, 0, 0);
         },
         -2},
        {"non-finite reference",
         1,
         [](auto& f, auto& c) {
             c.xyz.GetElement(3)->Values[1] = std::nan("");
             f.SetColorCheckerXYZVektor(&c.xyz, 3, kWhitePatch);
         },
         -2},
    };
    for (const Case& c : cases) {
        Chart chart;
        auto f = NewInterface();
        chart.Load(*f);
        c.spoil(*f, chart);
        KalibriereKoeffModell000* modelObject = f->model.get();
        CIE_LabVektor lab(0);
        lab.AddLab(7, 7, 7);
        EXPECT_EQ(f->Kalibrierung(c.model, &chart.rgb, &lab, nullptr), c.code) << c.name;
        int model = -1;
        DMatrix m(1, 1);
        CIE_XYZ xyz;
        Sensor_RGB rgb;
        f->GetTransformationsMatrix(model, &m, &xyz, &rgb);
        EXPECT_EQ(ValuesOf(m), std::vector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1})) << c.name;
        f->GetTransformationsMatrixXYZPurInvers(model, &m);
        EXPECT_EQ(ValuesOf(m), std::vector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1})) << c.name;
        EXPECT_EQ(f->model.get(), modelObject) << c.name;
        EXPECT_EQ(lab.Count, 1) << c.name;
    }
}
