#include "ColourCharts.h"
#include "DMatrizen001.h"
#include "HalmoFarbmanagementInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const CIE_XYZ kD50(0.9642, 1.0, 0.8249);

struct Matrix : DMatrix
{
    Matrix(int rows, int columns, std::vector<double> v) : DMatrix(rows, columns)
    {
        std::copy(v.begin(), v.end(), Elements);
    }
    explicit Matrix(std::vector<double> v) : Matrix(3, 3, std::move(v)) {}
};

std::vector<double> ValuesOf(const DMatrix& m)
{
    return std::vector<double>(m.Elements, m.Elements + m.Rows * m.Columns);
}

std::unique_ptr<HalmoFarbmanagementInterface1> NewInterface(int maxGrey = 16383)
{
    return std::unique_ptr<HalmoFarbmanagementInterface1>(
        static_cast<HalmoFarbmanagementInterface1*>(CreateHalmoFarbmanagementInterface(maxGrey)));
}

void ExpectXYZ(const CIE_XYZ& got, const CIE_XYZ& want, double tolerance = 1e-12)
{
    EXPECT_NEAR(got.X, want.X, tolerance);
    EXPECT_NEAR(got.Y, want.Y, tolerance);
    EXPECT_NEAR(got.Z, want.Z, tolerance);
}

CIE_XYZ Convert(HalmoFarbmanagementInterface1& f, double r, double g, double b)
{
    CIE_XYZ out;
    EXPECT_EQ(f.TransformationXYZ(r, g, b, out.X, out.Y, out.Z), 0);
    return out;
}

const std::vector<double> kCamera = {0.62, 0.25, 0.09, 0.28, 0.81, -0.09, 0.02, -0.11, 0.93};
const std::vector<double> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace

TEST(ColourManagement, NewObjectDefaults)
{
    auto f = NewInterface(8192);
    int major = 0, minor = 0, build = 0;
    EXPECT_EQ(f->GetVersion(major, minor, build), 0);
    EXPECT_EQ((std::vector<int>{major, minor, build}), (std::vector<int>{1, 9, 25}));
    EXPECT_EQ(f->GetLastError(), 0);
    EXPECT_EQ(f->GetMaxGw(), 8192);

    CIE_XYZVektor reference(0);
    int type = 0, white = 0;
    EXPECT_EQ(f->GetColorCheckerXYZVektor(&reference, type, white), 0);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(white, 113);
    IVektor exclude(0);
    f->GetCalibrationExcludeRange(&exclude);
    ASSERT_EQ(exclude.Count, 240);
    for (int i = 0; i < 240; ++i)
        EXPECT_EQ(exclude.Elements[i], i >= 216 && i < 228 ? 1 : 0) << i;

    // Derived matrices are the identity until a setter runs; no
    // transformation is bound yet.
    DMatrix w(1, 1), q(1, 1);
    CIE_XYZ s;
    Sensor_RGB rgb;
    f->GetTransformationsMatrizen(&w, &q, &s, &rgb);
    EXPECT_EQ(ValuesOf(w), kIdentity);
    EXPECT_EQ(ValuesOf(q), kIdentity);
    double x = 0, y = 0, z = 0;
    EXPECT_NE(f->TransformationXYZ(1, 1, 1, x, y, z), 0);
}

TEST(ColourManagement, ExcludeRangesAndChartVectors)
{
    auto f = NewInterface();
    f->SetCalibrationExcludeRange(5, 3);
    int first = 0, end = 0;
    f->GetCalibrationExcludeRange(first, end);
    EXPECT_EQ(first * 10 + end, 53);
    IVektor exclude(0);
    f->GetCalibrationExcludeRange(&exclude);
    EXPECT_EQ(std::count(exclude.Elements, exclude.Elements + exclude.Count, 1), 0);
    // A range reaching past the vector writes only the flags it holds.
    f->SetCalibrationExcludeRange(238, 400);
    f->GetCalibrationExcludeRange(&exclude);
    EXPECT_EQ(std::count(exclude.Elements, exclude.Elements + exclude.Count, 1), 2);

    IVektor hundred(0);
    hundred.Create(100, 0);
    f->SetCalibrationExcludeRange(&hundred);
    f->GetCalibrationExcludeRange(first, end);
    EXPECT_EQ(first * 1000 + end, 238400);
    f->GetCalibrationExcludeRange(&exclude);
    EXPECT_EQ(exclude.Count, 100);

    CIE_XYZVektor v(0);
    for (int i = 0; i < 140; ++i)
        v.AddXYZ(i, 2 * i, 3 * i);
    EXPECT_EQ(f->SetColorCheckerXYZVektor(&v, 2, 44), 140);
    EXPECT_EQ(f->SetColorChecker240XYZVektor(&v), 140);
    CIE_XYZVektor back(0);
    int type = 0, white = 0;
    EXPECT_EQ(f->GetColorCheckerXYZVektor(&back, type, white), 140);
    EXPECT_EQ(type * 1000 + white, 1113);
    EXPECT_EQ(back.GetElement(139)->Values[2], 417);
    CIE_XYZVektor empty(0);
    EXPECT_EQ(f->GetColorChecker240XYZVektor(&empty), 0);

    CIE_XYZ colour;
    int tag = 0;
    double temperature = 0;
    f->SetCalibrationColor2(const_cast<CIE_XYZ*>(&kD50), 7, 6500.0);
    f->GetCalibrationColor2(&colour, tag, temperature);
    ExpectXYZ(colour, kD50, 0);
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(temperature, 6500.0);
    f->SetCalibrationColor(const_cast<CIE_XYZ*>(&kD50));
    f->GetCalibrationColor2(&colour, tag, temperature);
    EXPECT_EQ(tag, -1);
    EXPECT_NEAR(temperature, 5000.0, 150.0);

    ColorTableSearch_Prm corner;
    ColorCheckerTafelsuche_Prm cells;
    EXPECT_EQ(f->SetCCFarbtafelSuchePrm(&corner), 1);
    EXPECT_EQ(f->SetCC240FarbtafelSuchePrm(&cells), 0);
}

// Every matrix setter refuses a model outside 0 ... 78 with -1 and a matrix
// without 3 rows of the model's term count with -2, and changes nothing.
TEST(ColourManagement, SettersRefuseBadModelsAndShapes)
{
    using Setter = std::function<int(HalmoFarbmanagementInterface1&, int, DMatrix*)>;
    CIE_XYZ xyz(1, 1, 1);
    Sensor_RGB rgb(1, 1, 1);
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"balanced", [&](auto& f, int m, DMatrix* a) { return f.SetTransformationsMatrix(m, a, &xyz, &rgb); }},
        {"xyzk", [](auto& f, int m, DMatrix* a) { return f.SetTransformationsMatrixXYZk(m, a); }},
        {"xyzk1", [&](auto& f, int m, DMatrix* a) { return f.SetTransformationsMatrixXYZk1(m, a, &xyz, &rgb, &xyz); }},
        {"pur", [](auto& f, int m, DMatrix* a) { return f.SetTransformationsMatrixXYZPur(m, a); }},
        {"pur1", [&](auto& f, int m, DMatrix* a) { return f.SetTransformationsMatrixXYZPur1(m, a, &xyz, &rgb); }},
        {"inverse", [](auto& f, int m, DMatrix* a) { return f.SetTransformationsMatrixXYZPurInvers(m, a); }},
    };
    Matrix good(kCamera);
    Matrix wide(3, 4, std::vector<double>(12, 0.5));
    Matrix flat(2, 3, std::vector<double>(6, 0.5));
    struct Case
    {
        int model;
        DMatrix* matrix;
        int code;
    };
    const Case cases[] = {{79, &good, -1}, {-1, &good, -1},  {1, &wide, -2},
                          {1, &flat, -2},  {3, &good, -2},   {1, nullptr, -2}};
    for (const auto& [name, set] : setters)
        for (const Case& c : cases) {
            auto f = NewInterface();
            EXPECT_EQ(set(*f, c.model, c.matrix), c.code) << name << " model " << c.model;
            int model = -5;
            DMatrix m(1, 1);
            f->GetTransformationsMatrix(model, &m, &xyz, &rgb);
            EXPECT_EQ(model, 0) << name;
            EXPECT_EQ(ValuesOf(m), kIdentity) << name;
            f->GetTransformationsMatrixXYZPur(model, &m);
            EXPECT_EQ(ValuesOf(m), kIdentity) << name;
            f->GetTransformationsMatrixXYZPurInvers(model, &m);
            EXPECT_EQ(ValuesOf(m), kIdentity) << name;
        }
    // A model with six terms takes a 3 x 6 matrix.
    auto f = NewInterface();
    Matrix six(3, 6, {1, 0, 0, 0.1, 0, 0, 0, 1, 0, 0, 0.1, 0, 0, 0, 1, 0, 0, 0.1});
    EXPECT_EQ(f->SetTransformationsMatrix(3, &six, &xyz, &rgb), 0);
    EXPECT_EQ(f->SetTransformationsMatrixXYZPur(61, &six), 0);
}

// The camera-matrix operation: the RGB white maps to its largest channel
// times the working calibration colour.
TEST(ColourManagement, BalancedMatrixMapsTheWhiteToTheCalibrationColour)
{
    struct Case
    {
        Sensor_RGB white;
        std::vector<double> matrix;
    };
    const Case cases[] = {{{1, 1, 1}, kIdentity}, {{0.5, 1.0, 0.25}, kIdentity}, {{0.8, 0.9, 0.4}, kCamera}};
    for (const Case& c : cases) {
        auto f = NewInterface();
        Matrix m(c.matrix);
        Sensor_RGB w = c.white;
        EXPECT_EQ(f->SetTransformationsMatrix(1, &m, nullptr, &w), 0);
        const double most = std::max({w.R, w.G, w.B});
        ExpectXYZ(Convert(*f, w.R, w.G, w.B), CIE_XYZ(most * kD50.X, most * kD50.Y, most * kD50.Z));
        CIE_XYZ xyz, ratio;
        Sensor_RGB rgb;
        int model = 0;
        DMatrix back(1, 1);
        f->GetTransformationsMatrix1(model, &back, &xyz, &rgb, &ratio);
        EXPECT_EQ(model, 1);
        EXPECT_EQ(ValuesOf(back), c.matrix);
        ExpectXYZ(xyz, kD50, 0);
        // Ratio c / s with s the white through M.
        double sx = 0, sy = 0, sz = 0;
        for (int k = 0; k < 3; ++k) {
            const double channel = k == 0 ? w.R : k == 1 ? w.G : w.B;
            sx += c.matrix[k] * channel;
            sy += c.matrix[3 + k] * channel;
            sz += c.matrix[6 + k] * channel;
        }
        ExpectXYZ(ratio, CIE_XYZ(kD50.X / sx, kD50.Y / sy, kD50.Z / sz));
    }
    // White balance diag(c / s) for the identity and the unit white.
    auto f = NewInterface();
    Matrix id(kIdentity);
    Sensor_RGB one(1, 1, 1);
    f->SetTransformationsMatrix(1, &id, nullptr, &one);
    DMatrix w(1, 1), q(1, 1);
    CIE_XYZ s;
    Sensor_RGB rgb;
    f->GetTransformationsMatrizen(&w, &q, &s, &rgb);
    EXPECT_EQ(ValuesOf(w), (std::vector<double>{0.9642, 0, 0, 0, 1.0, 0, 0, 0, 0.8249}));
    ExpectXYZ(s, CIE_XYZ(1, 1, 1), 0);
}

TEST(ColourManagement, BalancedSettersKeepTheirMatrices)
{
    auto f = NewInterface();
    Matrix k(kCamera);
    EXPECT_EQ(f->SetTransformationsMatrixXYZk(1, &k), 1);
    DMatrix w(1, 1), q(1, 1), back(1, 1);
    CIE_XYZ xyz;
    Sensor_RGB rgb;
    f->GetTransformationsMatrizen(&w, &q, &xyz, &rgb);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(w.Elements[i], kIdentity[i], 1e-15);
    int model = 0;
    f->GetTransformationsMatrix(model, &back, &xyz, &rgb);
    ExpectXYZ(xyz, CIE_XYZ(0.96, 1.0, 0.84));  // the row sums of K
    f->GetTransformationsMatrixXYZk(model, &back);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(back.Elements[i], kCamera[i], 1e-15);

    // Balanced matrix from K and a sensor white: K comes back.
    auto g = NewInterface();
    CIE_XYZ s(0.9, 1.1, 0.7);
    Sensor_RGB white(0.7, 1.0, 0.6);
    EXPECT_EQ(g->SetTransformationsMatrixXYZk1(1, &k, &s, &white, nullptr), 0);
    CIE_XYZ ratio;
    g->GetTransformationsMatrixXYZk1(model, &back, &xyz, &rgb, &ratio);
    ExpectXYZ(xyz, s, 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(back.Elements[i], kCamera[i], 1e-6);
    g->GetTransformationsMatrixXYZk(model, &back);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(back.Elements[i], kCamera[i], 1e-6);

    // A matrix whose white balance cannot be inverted is refused.
    Matrix broken({std::nan(""), 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(g->SetTransformationsMatrixXYZk1(1, &broken, &s, &white, nullptr), -2);
    g->GetTransformationsMatrixXYZk(model, &back);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(back.Elements[i], kCamera[i], 1e-6);

    // The unbalanced and inverse matrices stand alone.
    auto h = NewInterface();
    EXPECT_EQ(h->SetTransformationsMatrixXYZPur(1, &k), 0);
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(h->TransformationXYZPur(1, 0, 0, x, y, z), 0);
    EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{0.62, 0.28, 0.02}));
    h->GetTransformationsMatrix(model, &back, &xyz, &rgb);
    EXPECT_EQ(ValuesOf(back), kIdentity);
    EXPECT_NE(h->TransformationXYZ(1, 0, 0, x, y, z), 0);
}

TEST(ColourManagement, WhiteBalanceMatrixRefusals)
{
    auto f = NewInterface();
    CIE_XYZ from(0.5, 1.0, 2.0), to(1.0, 1.0, 1.0), zeroY(0.5, 0.0, 2.0);
    Matrix m({9, 9, 9, 9, 9, 9, 9, 9, 9});
    Matrix wide(3, 4, std::vector<double>(12, 9));
    EXPECT_EQ(f->UpdateWeissabgleichMatrix(&from, &to, 1.0, 2.0, &wide), -1);
    EXPECT_EQ(f->UpdateWeissabgleichMatrix(&from, &to, 0.0, 2.0, &m), -1);
    EXPECT_EQ(f->UpdateWeissabgleichMatrix(&zeroY, &to, 1.0, 2.0, &m), -1);
    EXPECT_EQ(ValuesOf(m), std::vector<double>(9, 9));
    EXPECT_EQ(f->UpdateWeissabgleichMatrix(&from, &to, 1.0, 2.0, &m), 0);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{4, 0, 0, 0, 2, 0, 0, 0, 1}));
}

TEST(ColourManagement, MonitorMatricesAndPlanes)
{
    auto f = NewInterface(16383);
    CIE_XYZ monitorWhite(0.9505, 1.0, 1.0891);
    // With the calibration colour at the monitor white, D is the identity and
    // Q = P maps the monitor white to (1, 1, 1).
    f->SetCalibrationColor2(&monitorWhite, 0, 6500.0);
    Matrix m(kCamera);
    Sensor_RGB white(0.8, 0.9, 0.4);
    f->SetTransformationsMatrix(1, &m, nullptr, &white);
    DMatrix w(1, 1), q(1, 1), s(1, 1);
    CIE_XYZ xyz;
    Sensor_RGB rgb;
    f->GetTransformationsMatrizen(&w, &q, &xyz, &rgb);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(q.Elements[3 * row] * 0.9505 + q.Elements[3 * row + 1] + q.Elements[3 * row + 2] * 1.0891, 1.0,
                    1e-4);
    // S maps the RGB white to (m, m, m).
    f->GetTransformationsMatrixSensorMonitor(&s);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(s.Elements[3 * row] * 0.8 + s.Elements[3 * row + 1] * 0.9 + s.Elements[3 * row + 2] * 0.4, 0.9,
                    1e-4);

    // The planes go through S in fixed point, clamped to the max grey.
    darkroom_test::Plane r(4, 5), g(4, 5), b(4, 5);
    r.randomise(1, 12000);
    g.randomise(2, 12000);
    b.randomise(3, 12000);
    const darkroom_test::Plane r0(r), g0(g), b0(b);
    EXPECT_EQ(f->Transformation(r.view(), g.view(), b.view()), 0);
    for (int k = 0; k < 20; ++k) {
        const double in[3] = {double(r0.pixels()[k]), double(g0.pixels()[k]), double(b0.pixels()[k])};
        const unsigned short out[3] = {r.pixels()[k], g.pixels()[k], b.pixels()[k]};
        for (int row = 0; row < 3; ++row) {
            double v = 0;
            for (int c = 0; c < 3; ++c)
                v += s.Elements[3 * row + c] * in[c];
            // Coefficients are truncated to 1/1024.
            EXPECT_NEAR(out[row], std::clamp(v, 0.0, 16383.0), (in[0] + in[1] + in[2]) / 1024.0 + 1.0) << k;
        }
    }
}

// The shading picture searches the chart with the stored cell grid and
// sizes the statistics for the chart type.
TEST(ColourManagement, ShadingPictureFollowsTheChartType)
{
    for (const auto& [type, patches] : {std::pair<int, int>{2, 140}, {1, 240}, {5, 240}}) {
        auto f = NewInterface();
        CIE_XYZVektor reference(0);
        f->SetColorCheckerXYZVektor(&reference, type, 0);
        darkroom_test::Plane image(16, 16), r(12, 20), g(12, 20), b(12, 20);
        EXPECT_EQ(f->ShowShadingMatrix(image.view(), r.view(), g.view(), b.view()), 0);
        EXPECT_EQ(f->patchStatistics.Capacity, patches) << type;
    }
}

TEST(ColourManagement, ModelObjectFollowsTheModelNumber)
{
    auto f = NewInterface();
    const std::pair<int, int> cases[] = {{60, 3}, {61, 6}, {77, 6}, {45, 3}, {12, 20}, {0, 3}};
    for (const auto& [number, terms] : cases) {
        EXPECT_EQ(f->UpdateKKM(number), number);
        EXPECT_EQ(f->model->extension->length, terms) << number;
    }
    KalibriereKoeffModell000* before = f->model.get();
    EXPECT_EQ(f->UpdateKKM(79), -1);
    EXPECT_EQ(f->UpdateKKM(-1), -1);
    EXPECT_EQ(f->model.get(), before);
    EXPECT_EQ(f->modelNumber, 0);
}

// The colour profile's road: gains to temperature and tint through the
// unbalanced matrix, and back through the inverse matrix.
TEST(ColourManagement, TemperatureAndTintRoundTripThroughProfileMatrices)
{
    Matrix toXyz(kCamera);
    DMatrix toRgb(3, 3);
    ASSERT_EQ(MInvers(&toXyz, &toRgb, 1e-12, 1000), 1);
    const Sensor_RGB gains[] = {{2.1, 1.0, 1.6}, {1.7, 1.0, 2.4}, {2.6, 1.0, 1.2}};
    for (const Sensor_RGB& gain : gains) {
        auto f = NewInterface(16383);
        ASSERT_EQ(f->SetTransformationsMatrixXYZPur(1, &toXyz), 0);
        CIE_XYZ white;
        ASSERT_EQ(f->TransformationXYZPur(1 / gain.R, 1 / gain.G, 1 / gain.B, white.X, white.Y, white.Z), 0);
        double T = 0, tint = 0;
        ASSERT_EQ(f->GetPlanckTemperatur(&white, T, tint), 0);
        EXPECT_GT(T, 2000);
        EXPECT_LT(T, 20000);

        auto g = NewInterface(16383);
        ASSERT_EQ(g->SetTransformationsMatrixXYZPurInvers(1, &toRgb), 0);
        CIE_XYZ back;
        ASSERT_EQ(g->SetPlanckTemperatur(&back, T, tint), 0);
        EXPECT_NEAR(back.X + back.Y + back.Z, 1.0, 1e-12);
        Sensor_RGB rgb;
        ASSERT_EQ(g->TransformationXYZPurInvers(back.X, back.Y, back.Z, rgb.R, rgb.G, rgb.B), 0);
        // The same gains up to a common factor.
        EXPECT_NEAR(rgb.G / rgb.R, gain.R / gain.G, 2e-3 * gain.R);
        EXPECT_NEAR(rgb.G / rgb.B, gain.B / gain.G, 2e-3 * gain.B);
    }
}

// Every operation on a new object, with small planes: none may fail
// unsafely before anything was set, and none is left unbuilt.
TEST(ColourManagement, EveryOperationRunsOnANewObject)
{
    auto f = NewInterface(16383);
    HalmoFarbmanagementInterface& i = *f;
    darkroom_test::Plane r(24, 24, 100), g(24, 24, 200), b(24, 24, 300), r2(24, 24), g2(24, 24), b2(24, 24);
    darkroom_test::Plane strip(32, 24);
    CI2Matrix spectra;
    DVektor d(0);
    IVektor flags(0);
    DMatrix m(3, 3);
    CIE_XYZ xyz(0.9, 1.0, 0.8), xyz2, xyz3, xyz4;
    Sensor_RGB rgb(1, 1, 1);
    CIE_XYZVektor xyzv(0);
    Sensor_RGBVektor rgbv(0);
    CIE_LabVektor lab(0), lab2(0);
    FarbTripelVektor t1(0), t2(0);
    ColorCheckerTafelsuche_Prm cells;
    ColorTableSearch_Prm corners;
    int n1 = 0, n2 = 0, n3 = 0;
    double v1 = 0, v2 = 0, v3 = 0;
    EinheitsMatrix(&m, 3);
    std::vector<int> results = {
        i.GetVersion(n1, n2, n3), i.GetLastError(), i.SetMaxGw(16383), i.GetMaxGw() - 16383,
        i.GetFarbtafelSpektrum(&spectra, n1), i.SetFarbtafelSpektrum(&spectra, 3),
        i.GetFarbtafelSpektrum(&spectra, n1, n2), i.SetFarbtafelSpektrum(&spectra, 3, 0),
        i.GetLichtSpektrum(&d, n1, n2, n3), i.SetLichtSpektrum(&d, 400, 400, 10), i.GetFilterSpektrum(&d, n1, n2, n3),
        i.SetFilterSpektrum(&d, 400, 400, 10), i.GetXYZSpektrum(&xyzv, n1, n2, n3) - 50,
        i.SetXYZSpektrum(&xyzv, 300, 790, 10) - 50, i.GetRGBSpektrum(&rgbv, n1, n2, n3) - 50,
        i.SetRGBSpektrum(&rgbv, 300, 790, 10) - 50, i.GetXYZLichtSpektrum(&xyzv) - 1,
        i.GetRGBLichtSpektrum(&rgbv, 1) - 1, i.GetRGBFilterLichtSpektrum(&rgbv, 0) - 1,
        i.SetMonitorColor(&xyz, &xyz, &xyz, &xyz), i.GetMonitorColor(&xyz2, &xyz3, &xyz4, &xyz2),
        i.SetCalibrationColor(&xyz), i.GetCalibrationColor(&xyz2), i.SetCalibrationColor2(&xyz, 1, 5000),
        i.GetCalibrationColor2(&xyz2, n1, v1), i.SetCalibrationExcludeRange(0, 0), i.GetCalibrationExcludeRange(n1, n2),
        i.GetCalibrationExcludeRange(&flags), i.SetCalibrationExcludeRange(&flags), i.SetCalibrationAVEbene(&rgb),
        i.GetCalibrationAVEbene(&rgb), i.GetSensorWhite(&xyz2, &rgb), i.GetSensorWhite(&xyz2, &rgb, &xyz3),
        i.SetSensorWhite(&xyz), i.GetColorChecker240XYZVektor(&xyzv), i.SetColorChecker240XYZVektor(&xyzv),
        i.GetColorCheckerXYZVektor(&xyzv, n1, n2), i.SetColorCheckerXYZVektor(&xyzv, 1, 113),
        i.GetColorCheckerRGBVektor(&rgbv), i.SetColorCheckerRGBVektor(&rgbv), i.SetCC240FarbtafelSuchePrm(&cells),
        i.GetCC240FarbtafelSuchePrm(&cells), i.SetCCFarbtafelSuchePrm(&corners) - 1, i.GetCCFarbtafelSuchePrm(&corners),
        i.SetCCFarbtafelSucheFlag(0), i.GetCCFarbtafelSucheFlag(n1),
        i.GetTransformationsMatrix(n1, &m, &xyz2, &rgb), i.GetTransformationsMatrix1(n1, &m, &xyz2, &rgb, &xyz3),
        i.GetTransformationsMatrixXYZk(n1, &m), i.GetTransformationsMatrixXYZk1(n1, &m, &xyz2, &rgb, &xyz3),
        i.GetTransformationsMatrixXYZPur(n1, &m), i.GetTransformationsMatrixXYZPur1(n1, &m, &xyz2, &rgb),
        i.GetTransformationsMatrixXYZPurInvers(n1, &m), i.GetSpektrenTransformationsMatrix(&m),
        i.GetTransformationsMatrizen(&m, &m, &xyz2, &rgb), i.GetTransformationsMatrixSensorMonitor(n1, &m),
        i.GetTransformationsMatrixSensorMonitor(&m), i.GetTransformationsMatrixXYZkMonitor(&m),
        i.CC240FarbtafelSuche(r.view(), &t1, &t2) - 1, i.CCFarbtafelSuche(r.view(), &t1, &t2) - 1,
        i.CCFarbtafelSuche(r.view(), g.view(), b.view(), &t1, &t2) - 1,
        i.KalibrierungsGuete(0, r2.view(), g2.view(), b2.view()),
        i.KalibrierungsGuete(0, 4, r2.view(), g2.view(), b2.view()),
        i.KalibrierungsGuete(0, 4, r2.view(), g2.view(), b2.view(), &lab),
        i.KalibrierungsGueteXYZ(0, 4, r2.view(), g2.view(), b2.view(), &lab),
        i.KalibrierungsGueteB(&rgbv, 4, r2.view(), g2.view(), b2.view(), &lab),
        i.KalibrierungsGueteS1(0, 4, r2.view(), g2.view(), b2.view(), &lab),
        i.KalibrierungsGueteS2(0, 4, r2.view(), g2.view(), b2.view(), &lab),
        i.KalibrierungsGueteSpektren(0, r2.view(), g2.view(), b2.view(), 0),
        i.ShowXYZFarbtafel(4, r2.view(), g2.view(), b2.view()), i.ShowRGBFarbtafel(4, r2.view(), g2.view(), b2.view()),
        i.Transformation(r.view(), g.view(), b.view()), i.TransformationXYZ(1, 1, 1, v1, v2, v3),
        i.CreateTageslichtSpektrum(6500, 380, 780, 10), i.CreatePlanckSpektrum(5000, 380, 780, 10),
        i.GetPlanckTemperatur(&xyz, v1, v2, v3), i.GetTageslichtTemperatur(&xyz, v1, v2, v3),
        i.SetPlanckTemperatur(&xyz2, 5000, 1, 1), i.SetTageslichtTemperatur(&xyz2, 6500, 1, 1),
        i.GetPlanckTemperatur(&xyz, v1, v2), i.GetTageslichtTemperatur(&xyz, v1, v2),
        i.SetPlanckTemperatur(&xyz2, 5000, 0), i.SetTageslichtTemperatur(&xyz2, 6500, 0),
        i.GetPlanckTemperatur2(&xyz, v1, v2), i.SetPlanckTemperatur2(&xyz2, 5000, 0),
        i.Testbild(strip.view(), strip.view(), strip.view(), 1000, 2, 8, 4000),
        i.ShowShadingMatrix(r.view(), r2.view(), g2.view(), b2.view()),
        i.BerechneColorCheckerXYZVektorAusSpektren(), i.BerechneColorCheckerRGBVektorAusSpektren(0),
        i.BerechneRGBWeissAusSpektren(&rgb), i.BerechneXYZWeissAusSpektren(&xyz2),
        i.FarbGuete(r.view(), g.view(), b.view(), r2.view(), g2.view(), b2.view(), &lab),
    };
    for (std::size_t k = 0; k < results.size(); ++k)
        EXPECT_TRUE(results[k] >= -2 && results[k] <= 1) << k << ": " << results[k];  // a code or a count of 0 or 1
    // Operations that change the calibration, last.
    EXPECT_EQ(i.SetTransformationsMatrix(0, &m, &xyz, &rgb), 0);
    EXPECT_EQ(i.SetTransformationsMatrixXYZk(0, &m), 1);
    EXPECT_EQ(i.SetTransformationsMatrixXYZk1(0, &m, &xyz, &rgb, &xyz), 0);
    EXPECT_EQ(i.SetTransformationsMatrixXYZPur(0, &m), 0);
    EXPECT_EQ(i.SetTransformationsMatrixXYZPur1(0, &m, &xyz, &rgb), 0);
    EXPECT_EQ(i.SetTransformationsMatrixXYZPurInvers(0, &m), 0);
    EXPECT_EQ(i.TransformationXYZPur(1, 1, 1, v1, v2, v3), 0);
    EXPECT_EQ(i.TransformationXYZPurInvers(1, 1, 1, v1, v2, v3), 0);
    EXPECT_EQ(i.SetSpektrenTransformationsMatrix(&m), 0);
    EXPECT_NE(i.Kalibrierung(0, &rgbv, &lab, &lab2), 0);
    EXPECT_NE(i.Kalibrierung(0, r.view(), &lab, nullptr), 0);
    EXPECT_NE(i.SpektrenKalibrierung(1, &lab), 0);
    EXPECT_EQ(i.SpektrenKalibrierung(0, &lab), 0);
    EXPECT_NE(i.FarbtafelSpektrenKalibrierung(0, &lab, &lab2), 0);
    EXPECT_NE(i.BerechneRGBSpektrenAusFarbtafel(), 0);
    spectra.Clear();  // the chart spectra came out into a buffer of the plane's own
}
