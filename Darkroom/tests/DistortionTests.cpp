// Lens-distortion correction: the remap tables of the camera model, the
// nearest and bilinear remaps against an independent remap, the size and
// table checks, and the interface operations driven by block 19001.
#include "CKameraVerzeichnungskorrektur000.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

struct Model
{
    double fx = 1, cx = 0, fy = 1, cy = 0;
    int type = 1;
    std::vector<double> coefficients = std::vector<double>(5, 0.0);

    std::vector<double> Matrix() const { return {fx, 0, cx, 0, fy, cy, 0, 0, 1}; }
};

void Build(CKameraVerzeichnungskorrektur000& corrector, const Model& m, int width, int height)
{
    std::vector<double> matrix = m.Matrix();
    std::vector<double> coefficients = m.coefficients;
    ASSERT_EQ(corrector.Set(matrix.data(), m.type, coefficients.data(), width, height), 0);
    ASSERT_EQ(corrector.BerechneKMatrizen(), 0);
}

// A smooth picture, different in each plane.
void FillSmooth(ColourImage& image)
{
    Plane* planes[3] = {&image.red(), &image.green(), &image.blue()};
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < planes[p]->rows(); ++r)
            for (int c = 0; c < planes[p]->columns(); ++c)
                planes[p]->at(r, c) = static_cast<unsigned short>(
                    std::lround(3000 + 300 * std::sin(c / (5.0 + p)) + 250 * std::cos(r / (7.0 - p)) + 3 * c));
}

std::vector<unsigned short> Pixels(ColourImage& image)
{
    std::vector<unsigned short> all = image.red().pixels();
    all.insert(all.end(), image.green().pixels().begin(), image.green().pixels().end());
    all.insert(all.end(), image.blue().pixels().begin(), image.blue().pixels().end());
    return all;
}

// The model's source position of output pixel (i, j), evaluated here with
// the model's own (r^2 + x^2) and (r^2 + y^2) tangential terms.
void SourceOf(const Model& m, int i, int j, double& xs, double& ys)
{
    const std::vector<double>& k = m.coefficients;
    const double x = (i - m.cx) / m.fx;
    const double y = (j - m.cy) / m.fy;
    const double r2 = x * x + y * y;
    const double radial = 1 + k[0] * r2 + k[1] * r2 * r2 + k[2] * r2 * r2 * r2;
    xs = m.fx * (x * radial + 2 * k[3] * x * y + k[4] * (r2 + x * x)) + m.cx;
    ys = m.fy * (y * radial + k[3] * (r2 + y * y) + 2 * k[4] * x * y) + m.cy;
}

// Bilinear sampling in doubles with the position held inside the plane.
double Sample(const Plane& p, double xs, double ys)
{
    xs = std::clamp(xs, 0.0, p.columns() - 1.0);
    ys = std::clamp(ys, 0.0, p.rows() - 1.0);
    const int x = static_cast<int>(xs);
    const int y = static_cast<int>(ys);
    const int x1 = std::min(x + 1, p.columns() - 1);
    const int y1 = std::min(y + 1, p.rows() - 1);
    const double fx = xs - x;
    const double fy = ys - y;
    return (1 - fx) * (1 - fy) * p.at(y, x) + fx * (1 - fy) * p.at(y, x1) + (1 - fx) * fy * p.at(y1, x) +
           fx * fy * p.at(y1, x1);
}

}  // namespace

TEST(Distortion, IdentityModelReturnsTheImageUnchanged)
{
    constexpr int rows = 24, columns = 32;
    ColourImage in(rows, columns);
    in.red().randomise(1, 65535);
    in.green().randomise(2, 65535);
    in.blue().randomise(3, 16383);
    CKameraVerzeichnungskorrektur000 corrector;
    Build(corrector, Model{}, columns, rows);
    ColourImage nearest(rows, columns), bilinear(rows, columns), smoothed(rows, columns);
    ASSERT_EQ(corrector.Korrektur(in.view(), nearest.view()), 0);
    ASSERT_EQ(corrector.KorrekturMD(in.view(), bilinear.view()), 0);
    EXPECT_EQ(Pixels(nearest), Pixels(in));
    EXPECT_EQ(Pixels(bilinear), Pixels(in));
    Plane single(rows, columns);
    ASSERT_EQ(corrector.Korrektur(in.red().view(), single.view()), 0);
    EXPECT_EQ(single.pixels(), in.red().pixels());
}

namespace {

// A model that sends output pixel (row 0, column 1) to source position
// (sx, sy): there x = 1 and y = 0, so xs = 1 + k1 and ys = p1.
Model SendingColumnOneTo(double sx, double sy)
{
    Model m;
    m.coefficients = {sx - 1, 0, 0, sy, 0};
    return m;
}

}  // namespace

TEST(Distortion, BilinearWeightsOfTheFourNeighbours)
{
    const Plane fixture{{0, 401, 40, 7}, {800, 1200, 9, 11}};
    struct Case
    {
        const char* name;
        double sx, sy;
        int expected;
    };
    const Case cases[] = {
        {"three quarters right, rounded", 0.75, 0, 301},  // 300.75
        {"centre of four", 0.5, 0.5, 600},                // 600.25
        {"quarter right, three quarters down", 0.25, 0.75, 700},
        {"past the last column: the border", 3.6, 0, 7},
        {"left of the image, half down", -2.3, 0.5, 400},
        {"past the last column and row", 3.6, 5, 11},
    };
    for (const Case& c : cases) {
        ColourImage in(2, 4), out(2, 4);
        std::copy(fixture.pixels().begin(), fixture.pixels().end(), in.green().pixels().begin());
        CKameraVerzeichnungskorrektur000 corrector;
        Build(corrector, SendingColumnOneTo(c.sx, c.sy), 4, 2);
        ASSERT_EQ(corrector.KorrekturMD(in.view(), out.view()), 0) << c.name;
        EXPECT_EQ(out.green().at(0, 1), c.expected) << c.name;
    }
    // 10.75 lies at column 10 with fraction 384.
    CKameraVerzeichnungskorrektur000 corrector;
    Build(corrector, SendingColumnOneTo(10.75, 0), 16, 2);
    EXPECT_EQ(corrector.QuellSpalte.Pixels[1], 10);
    EXPECT_EQ(corrector.SpaltenBruch.Pixels[1], 384);
    // The full 16-bit range does not overflow the weighted sum.
    ColourImage bright(2, 4, 65535), out(2, 4);
    Build(corrector, SendingColumnOneTo(0.5, 0.5), 4, 2);
    ASSERT_EQ(corrector.KorrekturMD(bright.view(), out.view()), 0);
    EXPECT_EQ(Pixels(out), Pixels(bright));
}

TEST(Distortion, RadialAndTangentialModelAgreesWithAnIndependentRemap)
{
    constexpr int rows = 48, columns = 64;
    struct Case
    {
        const char* name;
        Model model;
    };
    Model barrel;
    barrel.fx = 20;
    barrel.fy = 22;
    barrel.cx = 31.5;
    barrel.cy = 23.25;
    barrel.coefficients = {-0.04, 0.004, -0.0002, 0.003, -0.002};
    Model pincushion = barrel;
    pincushion.coefficients = {0.05, 0.01, 0.001, -0.004, 0.005};
    const Case cases[] = {{"barrel", barrel}, {"pincushion", pincushion}};
    for (const Case& c : cases) {
        ColourImage in(rows, columns), out(rows, columns), nearest(rows, columns);
        FillSmooth(in);
        CKameraVerzeichnungskorrektur000 corrector;
        Build(corrector, c.model, columns, rows);
        ASSERT_EQ(corrector.KorrekturMD(in.view(), out.view()), 0);
        ASSERT_EQ(corrector.Korrektur(in.view(), nearest.view()), 0);
        int off = 0, moved = 0, nearestOff = 0;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                double xs = 0, ys = 0;
                SourceOf(c.model, i, j, xs, ys);
                moved += std::abs(xs - i) > 0.5 || std::abs(ys - j) > 0.5;
                const int x = std::clamp(static_cast<int>(xs), 0, columns - 1);
                const int y = std::clamp(static_cast<int>(ys), 0, rows - 1);
                nearestOff += nearest.blue().at(j, i) != in.blue().at(y, x);
                for (Plane* p : {&in.red(), &in.green(), &in.blue()}) {
                    const Plane& result = p == &in.red() ? out.red() : p == &in.green() ? out.green() : out.blue();
                    off += std::abs(result.at(j, i) - Sample(*p, xs, ys)) > 1.0;
                }
            }
        EXPECT_GT(moved, rows * columns / 4) << c.name;
        EXPECT_EQ(off, 0) << c.name;
        EXPECT_EQ(nearestOff, 0) << c.name;
    }
}

TEST(Distortion, FourCoefficientModelTakesNoThirdRadialTerm)
{
    Model five;
    five.fx = 10;
    five.fy = 10;
    five.cx = 8;
    five.cy = 6;
    five.coefficients = {0.05, -0.01, 0, 0.002, 0.003};
    Model four = five;
    four.type = 2;
    four.coefficients = {0.05, -0.01, 0.002, 0.003, 99.0};  // the fifth is not read
    CKameraVerzeichnungskorrektur000 a, b;
    Build(a, five, 16, 12);
    Build(b, four, 16, 12);
    for (auto table : {&CKameraVerzeichnungskorrektur000::QuellSpalte, &CKameraVerzeichnungskorrektur000::QuellZeile,
                       &CKameraVerzeichnungskorrektur000::SpaltenBruch,
                       &CKameraVerzeichnungskorrektur000::ZeilenBruch})
        EXPECT_TRUE(std::equal((a.*table).Pixels, (a.*table).Pixels + 16 * 12, (b.*table).Pixels));
    double matrix[9] = {}, coefficients[10];
    std::fill(coefficients, coefficients + 10, -1.0);
    int model = 0, width = 0, height = 0;
    b.Get(matrix, model, coefficients, width, height);
    EXPECT_EQ(std::vector<double>(coefficients, coefficients + 10),
              (std::vector<double>{0.05, -0.01, 0.002, 0.003, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(model, 2);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(matrix[5], 6);
}

TEST(Distortion, ModelWithoutFiniteSourcePositionsSamplesTheCorner)
{
    // A focal length of 0 or a coefficient that is not a number gives no
    // finite source position: the position is taken as the first pixel.
    Model zeroFocus;
    zeroFocus.fx = 0;
    Model notANumber;
    notANumber.coefficients[0] = std::nan("");
    for (const Model& m : {zeroFocus, notANumber}) {
        ColourImage in(3, 4), out(3, 4);
        in.red().randomise(4, 1000);
        CKameraVerzeichnungskorrektur000 corrector;
        Build(corrector, m, 4, 3);
        ASSERT_EQ(corrector.KorrekturMD(in.view(), out.view()), 0);
        EXPECT_EQ(out.red().pixels(), std::vector<unsigned short>(12, in.red().at(0, 0)));
    }
}

TEST(Distortion, SmoothedNearestRemapWeighsNeighboursOneTwoOne)
{
    ColourImage in(5, 5), out(5, 5);
    in.red().at(2, 2) = 800;
    in.red().at(0, 0) = 80;
    CKameraVerzeichnungskorrektur000 corrector;
    Build(corrector, Model{}, 5, 5);
    ASSERT_EQ(corrector.Korrektur2(in.view(), out.view()), 0);
    EXPECT_EQ(out.red().at(2, 2), 400);
    EXPECT_EQ(out.red().at(1, 2), 100);
    EXPECT_EQ(out.red().at(2, 3), 100);
    EXPECT_EQ(out.red().at(1, 1), 0);
    // At the corner the missing neighbours count as the pixel itself.
    EXPECT_EQ(out.red().at(0, 0), (6 * 80 + 4) / 8);
}

TEST(Distortion, RefusalsWriteNothing)
{
    CKameraVerzeichnungskorrektur000 corrector;
    Model m;
    std::vector<double> matrix = m.Matrix();
    EXPECT_EQ(corrector.Set(matrix.data(), 1, m.coefficients.data(), -1, 4), -1);
    EXPECT_EQ(corrector.Set(matrix.data(), 1, nullptr, 4, 4), -1);
    ASSERT_EQ(corrector.Set(matrix.data(), 1, m.coefficients.data(), 6, 4), 0);
    ColourImage in(4, 6, 100), out(4, 6, 7), small(3, 6, 7);
    Plane single(4, 6, 7);
    // Before the tables: one plane reports the tables, three planes the size first.
    EXPECT_EQ(corrector.Korrektur(in.red().view(), single.view()), -2);
    EXPECT_EQ(corrector.KorrekturMD(in.view(), out.view()), -2);
    EXPECT_EQ(corrector.Korrektur(in.view(), small.view()), -1);
    ASSERT_EQ(corrector.BerechneKMatrizen(), 0);
    EXPECT_EQ(corrector.KorrekturMD(in.view(), small.view()), -1);
    EXPECT_EQ(corrector.Korrektur2(small.view(), in.view()), -1);
    Plane narrow(4, 5, 7);
    EXPECT_EQ(corrector.Korrektur(in.red().view(), narrow.view()), -1);
    // An output that shares a plane with the input.
    C3I2Matrizen aliased;
    aliased.Init(4, 6, out.red().view()->Pixels, in.blue().view()->Pixels, out.blue().view()->Pixels);
    EXPECT_EQ(corrector.KorrekturMD(in.view(), &aliased), -1);
    EXPECT_EQ(Pixels(out), std::vector<unsigned short>(3 * 24, 7));
    EXPECT_EQ(Pixels(small), std::vector<unsigned short>(3 * 18, 7));
    EXPECT_EQ(single.pixels(), std::vector<unsigned short>(24, 7));
    EXPECT_EQ(narrow.pixels(), std::vector<unsigned short>(20, 7));
    EXPECT_EQ(in.blue().pixels(), std::vector<unsigned short>(24, 100));
}

namespace {

std::unique_ptr<HalmoInterpolationsInterface1> NewInterface()
{
    return std::unique_ptr<HalmoInterpolationsInterface1>(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(16383)));
}

void SetBlock(HalmoInterpolationsInterface1& hi, const Model& m, int width, int height)
{
    int ints[3] = {m.type, width, height};
    std::vector<double> doubles = m.Matrix();
    doubles.resize(20, 0.0);
    std::copy(m.coefficients.begin(), m.coefficients.end(), doubles.begin() + 9);
    ASSERT_EQ(hi.SetParameter(19001, ints, doubles.data()), 0);
}

int Correct(HalmoInterpolationsInterface1& hi, int id, ColourImage& in, ColourImage& out)
{
    return hi.VerzeichnungsKorrektur(id, in.red().view(), in.green().view(), in.blue().view(), out.red().view(),
                                     out.green().view(), out.blue().view());
}

}  // namespace

namespace {

Model Pincushion()
{
    Model m;
    m.fx = m.fy = 8;
    m.cx = 7.5;
    m.cy = 5.5;
    m.coefficients = {0.08, 0.01, 0, 0.004, -0.003};
    return m;
}

}  // namespace

TEST(DistortionInterface, BlockDrivesTheCorrectorAndIdChoosesTheRemap)
{
    constexpr int rows = 12, columns = 16;
    auto hi = NewInterface();
    ColourImage in(rows, columns), out(rows, columns, 7);
    FillSmooth(in);
    // No block yet: the corrector knows no size.
    EXPECT_EQ(Correct(*hi, -1, in, out), -1);
    EXPECT_EQ(Pixels(out), std::vector<unsigned short>(3 * rows * columns, 7));
    const Model m = Pincushion();
    SetBlock(*hi, m, columns, rows);
    CKameraVerzeichnungskorrektur000 corrector;
    Build(corrector, m, columns, rows);
    ColourImage bilinear(rows, columns), nearest(rows, columns);
    corrector.KorrekturMD(in.view(), bilinear.view());
    corrector.Korrektur(in.view(), nearest.view());
    ASSERT_NE(Pixels(bilinear), Pixels(nearest));
    ASSERT_EQ(Correct(*hi, -1, in, out), 0);
    EXPECT_EQ(Pixels(out), Pixels(bilinear));
    ASSERT_EQ(Correct(*hi, 19002, in, out), 0);
    EXPECT_EQ(Pixels(out), Pixels(nearest));
    CTimeTable* steps = hi->SchrittTabelle.get();
    ASSERT_EQ(steps->Count, 2);
    EXPECT_STREQ(steps->Labels[0], "Start : 15 11 0 0");
    EXPECT_STREQ(steps->Labels[1], "Ende : 15 11 0 0");
    EXPECT_FALSE(hi->OperationLaeuft);
    // Planes of another size than the block's are refused and left alone.
    ColourImage wide(rows, columns + 2), wideOut(rows, columns + 2, 7);
    EXPECT_NE(Correct(*hi, -1, wide, wideOut), 0);
    EXPECT_EQ(Pixels(wideOut), std::vector<unsigned short>(3 * rows * (columns + 2), 7));
    // A block of another size stays pending until planes of its size come.
    SetBlock(*hi, m, columns + 2, rows);
    EXPECT_EQ(Correct(*hi, -1, in, out), -1);
    EXPECT_EQ(hi->Verzeichnungskorrektur.Breite, columns);
    EXPECT_EQ(Correct(*hi, -1, wide, wideOut), 0);
    // A block with an impossible size stays pending and refuses.
    SetBlock(*hi, m, -4, rows);
    EXPECT_EQ(Correct(*hi, -1, in, out), -1);
    SetBlock(*hi, Model{}, columns, rows);
    ASSERT_EQ(Correct(*hi, -1, in, out), 0);
    EXPECT_EQ(Pixels(out), Pixels(in));
}

TEST(DistortionInterface, InPlaceFormCorrectsThePlanesThemselves)
{
    constexpr int rows = 12, columns = 16;
    auto hi = NewInterface();
    SetBlock(*hi, Pincushion(), columns, rows);
    ColourImage in(rows, columns), expected(rows, columns);
    FillSmooth(in);
    ASSERT_EQ(Correct(*hi, -1, in, expected), 0);
    ASSERT_NE(Pixels(expected), Pixels(in));
    ASSERT_EQ(hi->VerzeichnungsKorrektur(-1, in.red().view(), in.green().view(), in.blue().view()), 0);
    EXPECT_EQ(Pixels(in), Pixels(expected));
    CTimeTable* steps = hi->SchrittTabelle.get();
    ASSERT_EQ(steps->Count, 4);
    EXPECT_STREQ(steps->Labels[0], "Start : 12 16 0 0");
    EXPECT_STREQ(steps->Labels[1], "CopyMatrix : 12 16 0 0");
    EXPECT_STREQ(steps->Labels[2], "Ende : 15 11 0 0");
    EXPECT_STREQ(steps->Labels[3], "VerzeichnungsKorrektur 19003 : 12 16 0 0");
    Plane odd(rows, columns + 1);
    EXPECT_EQ(hi->VerzeichnungsKorrektur(-1, in.red().view(), odd.view(), in.blue().view()), -1);
}

TEST(DistortionInterface, CallInsideAnotherOperationAddsItsEndAndClearsTheRunningFlag)
{
    constexpr int rows = 12, columns = 16;
    auto hi = NewInterface();
    SetBlock(*hi, Pincushion(), columns, rows);
    ColourImage in(rows, columns), out(rows, columns);
    FillSmooth(in);
    hi->SchrittTabelle->Reset();
    hi->SchrittTabelle->AddEintrag(0, "Outer");
    hi->OperationLaeuft = true;
    ASSERT_EQ(Correct(*hi, 19002, in, out), 0);
    CTimeTable* steps = hi->SchrittTabelle.get();
    ASSERT_EQ(steps->Count, 2);
    EXPECT_STREQ(steps->Labels[0], "Outer");
    EXPECT_STREQ(steps->Labels[1], "Ende : 15 11 0 0");
    EXPECT_EQ(steps->Steps[1], 0);
    EXPECT_FALSE(hi->OperationLaeuft);
}
