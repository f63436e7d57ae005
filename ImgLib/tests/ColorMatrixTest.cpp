#include "DMatrizen000.h"
#include "ImgCameraMatrix.h"
#include "ImgColorMatrix.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>

namespace {

void ExpectNear(const ImgColorMatrix& a, const ImgColorMatrix& b, double tolerance = 1e-12)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a.Elements()[i], b.Elements()[i], tolerance) << "element " << i;
}

void ExpectNear(const ImgColor& a, const ImgColor& b, double tolerance = 1e-12)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

ImgColorMatrix RandomMatrix(std::mt19937& random)
{
    std::uniform_real_distribution<double> u(-2, 2);
    return ImgColorMatrix(u(random), u(random), u(random), u(random), u(random), u(random), u(random), u(random),
                          u(random));
}

} // namespace

TEST(ImgColorMatrix, InverseRefusesOnlyDeterminantsNearZero)
{
    const struct {
        const char* name;
        ImgColorMatrix m;
        bool invertible;
    } cases[] = {
        {"identity", ImgColorMatrix(), true},
        {"mirrored axis", ImgColorMatrix(-1, 1, 1), true},
        {"negative det -2", ImgColorMatrix(-2, 1, 1), true},
        {"det 1e-6", ImgColorMatrix(1e-6, 1, 1), false},
        {"det -1e-6", ImgColorMatrix(-1e-6, 1, 1), false},
        {"det 1.000001e-6", ImgColorMatrix(1.000001e-6, 1, 1), true},
        {"singular", ImgColorMatrix(1, 2, 3, 2, 4, 6, 0, 1, 0), false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.invertible) {
            EXPECT_THROW(Inv(k.m, Det(k.m)), std::domain_error);
            EXPECT_THROW(!k.m, std::domain_error);
            ImgColor x;
            EXPECT_THROW(Solve(k.m, ImgColor(1, 2, 3), x), std::domain_error);
            ImgColorMatrix c(7, 7, 7);
            EXPECT_THROW(ConnectXYZMat(ImgColorMatrix(), k.m, c), std::domain_error);
            EXPECT_EQ(c, ImgColorMatrix(7, 7, 7)); // the result untouched
            continue;
        }
        ExpectNear(k.m * !k.m, ImgColorMatrix(), 1e-9);
        ImgColor x;
        Solve(k.m, k.m * ImgColor(0.2, 0.3, 0.5), x);
        ExpectNear(x, ImgColor(0.2, 0.3, 0.5), 1e-9);
    }
    try {
        (void)!ImgColorMatrix(0, 0, 0);
        FAIL();
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "std::domain_error");
    }
}

TEST(ImgColorMatrix, ProductsDeterminantAndInverseAgreeOnRandomMatrices)
{
    std::mt19937 random(5);
    for (int n = 0; n < 50; ++n) {
        const ImgColorMatrix a = RandomMatrix(random), b = RandomMatrix(random);
        const ImgColor c(0.1 * n, 0.7, -0.3);
        ExpectNear((a * b) * c, a * (b * c), 1e-12);
        ImgColorMatrix inPlace = a;
        inPlace *= b;
        EXPECT_EQ(inPlace, a * b);
        EXPECT_NEAR(Det(a * b), Det(a) * Det(b), 1e-9);
        if (std::abs(Det(a)) > 1e-3)
            ExpectNear(!a * a, ImgColorMatrix(), 1e-8);
    }
    EXPECT_EQ(Det(ImgColorMatrix()), 1.0);
    EXPECT_EQ(Inv(ImgColorMatrix(), 1.0), ImgColorMatrix());

    ImgColorMatrix ones(1, 1, 1, 1, 1, 1, 1, 1, 1);
    ones.RowM(ImgColor(2, 3, 4));
    EXPECT_EQ(ones, ImgColorMatrix(2, 3, 4, 2, 3, 4, 2, 3, 4));
    ImgColorMatrix identity;
    identity.RowM(ImgColor(2, 3, 4));
    EXPECT_EQ(identity, ImgColorMatrix(2, 3, 4));
}

TEST(ImgColorMatrix, TextRowsAndArrays)
{
    EXPECT_EQ(ImgColorMatrix("1 0 0 0 1 0 0 0 1"), ImgColorMatrix());
    EXPECT_EQ(ImgColorMatrix("1 2 3\n4 5 6\n7 8 9.5"), ImgColorMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9.5));
    EXPECT_THROW(ImgColorMatrix("1 0 0 0 1 0 0 0"), std::invalid_argument);
    EXPECT_THROW(ImgColorMatrix(static_cast<const char*>(nullptr)), std::invalid_argument);

    const double rows[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    ImgColorMatrix m(rows);
    EXPECT_EQ(m, ImgColorMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(m[2][0], 7);
    m[1][1] = 50;
    EXPECT_EQ(m.Elements()[4], 50);
    const ImgColorMatrix& constant = m;
    for (std::int16_t row : {std::int16_t(3), std::int16_t(-1)}) {
        EXPECT_THROW(m[row], std::out_of_range);
        EXPECT_THROW(constant[row], std::out_of_range);
    }
    m.SetIdentity();
    EXPECT_EQ(m, ImgColorMatrix());
}

TEST(ImgColorMatrix, MonitorMatrixMapsRgbWhiteToTheWhiteTriple)
{
    ImgColorMatrix m(9, 9, 9);
    GetMonitorMat(ImgMonitorColorSpace(2.2, 1, 0, 0, 1, 0, 0, 1.0 / 3, 1.0 / 3, "unit"), m);
    ExpectNear(m, ImgColorMatrix(1.0 / 3, 1.0 / 3, 1.0 / 3));

    const ImgMonitorColorSpace srgb(2.2, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290, "sRGB-like");
    GetMonitorMat(srgb, m);
    ExpectNear(m * ImgColor::one, ImgColor(0.3127, 0.3290, 1 - 0.3127 - 0.3290));
    // Each column keeps its primary's chromaticity.
    EXPECT_NEAR(m[0][0] / (m[0][0] + m[1][0] + m[2][0]), 0.64, 1e-12);

    // Primaries on one line: refused, and the result keeps its value.
    ImgColorMatrix kept(5, 5, 5);
    EXPECT_THROW(GetMonitorMat(ImgMonitorColorSpace(0, 0.2, 0.2, 0.3, 0.3, 0.4, 0.4, 0.3, 0.3, ""), kept),
                 std::domain_error);
    EXPECT_EQ(kept, ImgColorMatrix(5, 5, 5));

    const std::string longName(200, 'x');
    const ImgMonitorColorSpace named(0, 0, 0, 0, 0, 0, 0, 0, 0, longName.c_str());
    EXPECT_EQ(std::strlen(named.name), ImgMonitorColorSpace::kNameSize - 1);
}

TEST(ImgColorMatrix, ConnectionScalesTheInverseByRowSums)
{
    const ImgColorMatrix a(0.5, 0.2, 0.1, 0.3, 0.6, 0.1, 0.0, 0.1, 0.9);
    ImgColorMatrix c;
    ConnectXYZMat(a, ImgColorMatrix(), c);
    EXPECT_EQ(c, a);
    const ImgColorMatrix b(0.4, 0.3, 0.2, 0.2, 0.7, 0.1, 0.0, 0.1, 0.8);
    ConnectXYZMat(a, b, c);
    ImgColorMatrix expected = !b;
    expected.RowM(b * ImgColor::one);
    ExpectNear(c, expected * a);
    // A mirrored connection space is accepted.
    ConnectXYZMat(a, ImgColorMatrix(-1, 1, 1), c);
    ExpectNear(c, ImgColorMatrix(-1, 1, 1) * ImgColorMatrix(-1, 1, 1) * a);
}

TEST(ImgCameraMatrix, OwnFormAppliesLinearAndCrossTermsClamped)
{
    const ImgCameraMatrix identity;
    EXPECT_EQ(identity.GetMatrixSize(), 18u);
    EXPECT_EQ(identity.GetModel(), -1);
    const struct {
        const char* name;
        ImgCameraMatrix m;
        ImgColor in, out;
    } cases[] = {
        {"identity", identity, {0.2, 0.3, 0.5}, {0.2, 0.3, 0.5}},
        {"clamped", identity, {2, 0, 0}, {1, 0, 0}},
        {"negative clamped", ImgCameraMatrix(-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0),
         {0.5, 0.5, 0.5}, {0, 0.5, 0.5}},
        {"black", ImgCameraMatrix(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), {0, 0, 0}, {0, 0, 0}},
        {"r g / s", ImgCameraMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0), {1, 1, 0}, {0.5, 0, 0}},
        {"r b / s into output 1", ImgCameraMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0),
         {0.6, 0, 0.2}, {0, 0.15, 0}},
        {"g b / s into output 2", ImgCameraMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2),
         {0, 0.4, 0.4}, {0, 0, 0.4}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ExpectNear(k.m * k.in, k.out);
    }
    ImgCameraMatrix model;
    model.CreateMatrix(5, 3, 3);
    EXPECT_THROW(model * ImgColor(0.1, 0.2, 0.3), XAssertion);
}

TEST(ImgCameraMatrix, CompositionEqualsApplyingTheColourMatrixAfterwards)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> u(-0.5, 1.5);
    double c[18];
    for (double& v : c)
        v = u(random) * 0.3;
    const ImgCameraMatrix cam(c);
    const ImgColorMatrix m(0.9, 0.1, 0.05, 0.2, 0.7, 0.1, 0.0, 0.2, 0.8);
    ImgCameraMatrix composed;
    composed.SetMatrix(0, 1, 1, c, ImgColor(1, 2, 3), ImgColor(4, 5, 6));
    composed.SetMatrix(cam, m);
    EXPECT_EQ(composed.GetModel(), -1);
    EXPECT_EQ(composed.GetWhiteXYZ(), ImgColor(1, 2, 3)); // its own colours stay
    // Unclamped: with a small input nothing reaches the clamps.
    const auto unclamped = [](const ImgCameraMatrix& a, const ImgColor& x) {
        const double s = x.Sum();
        ImgColor out;
        for (int i = 0; i < 3; ++i)
            out[i] = a[std::int16_t(3 * i)] * x[0] + a[std::int16_t(3 * i + 1)] * x[1] +
                     a[std::int16_t(3 * i + 2)] * x[2] + a[std::int16_t(9 + i)] * x[0] * x[1] / s +
                     a[std::int16_t(12 + i)] * x[0] * x[2] / s + a[std::int16_t(15 + i)] * x[1] * x[2] / s;
        return out;
    };
    for (int n = 0; n < 20; ++n) {
        const ImgColor x(0.1 + 0.01 * n, 0.3, 0.05 * n);
        ExpectNear(unclamped(composed, x), m * unclamped(cam, x), 1e-12);
    }
    ImgCameraMatrix self = cam;
    self.SetMatrix(self, ImgColorMatrix());
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(self[std::int16_t(i)], c[i]);

    ImgCameraMatrix model;
    model.CreateMatrix(3, 3, 3);
    EXPECT_THROW(composed.SetMatrix(model, m), XAssertion);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(composed[std::int16_t(i)], 0.0);
}

TEST(ImgCameraMatrix, AssignmentComparisonAndIndexing)
{
    ImgCameraMatrix a;
    a.SetMatrix(-1, 3, 6, ImgCameraMatrix().Coefficients(), ImgColor(0.9642, 1, 0.8249), ImgColor(0.5, 1, 0.7));
    a = ImgColorMatrix(2, 3, 4);
    EXPECT_EQ(a.GetSensorRGB(), ImgColor(0.5, 1, 0.7));
    EXPECT_EQ(a[4], 3.0);
    ImgCameraMatrix b = a;
    EXPECT_EQ(a, b);
    b = b; // self-assignment keeps it
    EXPECT_EQ(a, b);
    ImgCameraMatrix other;
    other.SetMatrix(a.GetParam(), a.Coefficients());
    EXPECT_EQ(other, a);
    other.SetMatrix(-1, 3, 6, a.Coefficients(), a.GetWhiteXYZ(), ImgColor(0.5, 1, 0.71));
    EXPECT_NE(other, a);
    b[17] = -0.0; // bitwise comparison tells -0 from 0
    EXPECT_NE(b, a);

    const ImgCameraMatrix& constant = a;
    EXPECT_EQ(constant[17], 0.0);
    EXPECT_THROW(a[18], std::out_of_range);
    EXPECT_THROW(constant[-1], std::out_of_range);
    std::uint32_t rows = 0, columns = 0;
    EXPECT_EQ(a.GetMatrixSize(&rows, nullptr), 18u);
    EXPECT_EQ(rows, 3u);
    a.CreateMatrix(7, 3, 10);
    EXPECT_EQ(a.GetMatrixSize(nullptr, &columns), 30u);
    EXPECT_EQ(columns, 10u);
    EXPECT_EQ(a.GetSensorRGB(), ImgColor(0.5, 1, 0.7));
    EXPECT_THROW(a.CreateMatrix(7, -1, 3), std::invalid_argument);
}

TEST(ImgCameraMatrix, RecordLayoutAndExchangeWithTheProcessingLibrary)
{
    double c[30];
    for (int i = 0; i < 30; ++i)
        c[i] = 0.5 * i - 3;
    ImgCameraMatrixParam p;
    p.model = 12;
    p.rows = 10;
    p.columns = 3;
    p.whiteXYZ = ImgColor(0.9642, 1, 0.8249);
    p.sensorRGB = ImgColor(0.4, 1, 0.6);
    const ImgCameraMatrix m(p, c);
    unsigned char block[64];
    const ImgCameraMatrixParam back = m.GetParam();
    std::memcpy(block, &back, sizeof block);
    std::int32_t model;
    double y;
    std::uint32_t columns;
    std::memcpy(&model, block, 4);
    std::memcpy(&y, block + 16, 8);
    std::memcpy(&columns, block + 60, 4);
    EXPECT_EQ(model, 12);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(columns, 3u);

    DMatrix d(1, 1);
    m.ToDMatrix(d);
    EXPECT_EQ(d.Rows, 3);
    EXPECT_EQ(d.Columns, 10);
    EXPECT_EQ(0, std::memcmp(d.Elements, c, sizeof c));
    ImgCameraMatrix again;
    again.SetMatrix(12, d, p.whiteXYZ, p.sensorRGB);
    EXPECT_EQ(again, m);
}
