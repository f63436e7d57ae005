#include "CCNormierung.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

using darkroom_test::Plane;

namespace {

double& At(DMatrix& grid, int row, int column)
{
    return grid.Elements[row * grid.Columns + column];
}

void Fill(DMatrix& grid, const std::function<double(int, int)>& f)
{
    for (int r = 0; r < grid.Rows; ++r)
        for (int c = 0; c < grid.Columns; ++c)
            At(grid, r, c) = f(r, c);
}

std::set<std::pair<int, int>> Supports240()
{
    std::set<std::pair<int, int>> s = {{5, 9}, {5, 10}, {6, 9}, {6, 10}};
    for (int r : {0, 3, 6, 9})
        s.insert({r, 0});
    for (int r : {2, 5, 8, 11})
        s.insert({r, 19});
    for (int c = 0; c <= 18; c += 3)
        s.insert({0, c});
    for (int c = 1; c <= 19; c += 3)
        s.insert({11, c});
    return s;
}

// Triples of a chart, component q of patch k = f(row, column, q).
FarbTripelVektor Chart(int rows, int columns, const std::function<double(int, int, int)>& f)
{
    FarbTripelVektor v(0);
    for (int k = 0; k < rows * columns; ++k) {
        const int r = k % rows;
        const int c = k / rows;
        v.AddFarbTripel(f(r, c, 0), f(r, c, 1), f(r, c, 2));
    }
    return v;
}

}  // namespace

TEST(ChartNormalisation, InterpolationRunsAndTheirTests)
{
    DMatrix grid(12, 20);
    Fill(grid, [](int r, int c) { return 10.0 * r + c; });
    EXPECT_EQ(SpaltenInterpolation(&grid, 3, 10, 10, 12, 10), 1);
    EXPECT_EQ(SpaltenInterpolation(&grid, 3, 11, 11, 12, 10), -1);
    EXPECT_EQ(SpaltenInterpolation(&grid, 3, 0, 5, 5, 4), -1);  // equal knots
    EXPECT_EQ(ZeilenInterpolation(&grid, 0, 2, 0, 12, 3), -1);  // knot outside

    DVektor v(20);
    v.Create(20, -1.0);
    v.Elements[15] = 3.0;
    v.Elements[18] = 9.0;
    ASSERT_EQ(VektorInterpolation(&v, 15, 15, 18, 5), 1);
    EXPECT_EQ(std::vector<double>(v.Elements + 14, v.Elements + 20),
              (std::vector<double>{-1.0, 3.0, 5.0, 7.0, 9.0, 11.0}));

    Fill(grid, [](int, int) { return 0.0; });
    At(grid, 2, 7) = 4.0;
    At(grid, 4, 5) = 8.0;
    ASSERT_EQ(DiagonaleROLUInterpolation(&grid, 2, 7, 2, 4, 3), 1);
    EXPECT_EQ(At(grid, 3, 6), 6.0);
    EXPECT_EQ(DiagonaleROLUInterpolation(&grid, 2, 1, 2, 3, 3), -1);   // runs past column 0
    EXPECT_EQ(DiagonaleLORUInterpolation(&grid, 9, 18, 9, 10, 3), -1);  // past the last column
}

TEST(ChartNormalisation, FillingKeepsSupportsAndDrawsBordersOnLines)
{
    DMatrix grid(12, 20);
    std::mt19937 generator(77);
    std::uniform_real_distribution<double> value(0.1, 2.0);
    Fill(grid, [&](int, int) { return value(generator); });
    DMatrix before(12, 20);
    before.Init(&grid);
    ASSERT_EQ(CC240NormMatrixBelegung0(&grid), 1);
    for (const auto& s : Supports240())
        EXPECT_EQ(At(grid, s.first, s.second), At(before, s.first, s.second)) << s.first << "," << s.second;

    const auto line = [](double a, double b, double t) { return a + (b - a) * t; };
    EXPECT_NEAR(At(grid, 1, 0), line(At(before, 0, 0), At(before, 3, 0), 1.0 / 3), 1e-12);
    EXPECT_NEAR(At(grid, 0, 4), line(At(before, 0, 3), At(before, 0, 6), 1.0 / 3), 1e-12);
    EXPECT_NEAR(At(grid, 11, 3), line(At(before, 11, 1), At(before, 11, 4), 2.0 / 3), 1e-12);
    // Extrapolated from the two nearest knots of their border line.
    EXPECT_NEAR(At(grid, 10, 0), line(At(before, 6, 0), At(before, 9, 0), 4.0 / 3), 1e-12);
    EXPECT_NEAR(At(grid, 0, 19), line(At(before, 0, 15), At(before, 0, 18), 4.0 / 3), 1e-12);
    EXPECT_NEAR(At(grid, 11, 0), line(At(before, 11, 1), At(before, 11, 4), -1.0 / 3), 1e-12);
    EXPECT_NEAR(At(grid, 1, 19), line(At(before, 2, 19), At(before, 5, 19), -1.0 / 3), 1e-12);

    DMatrix wrong(12, 19);
    EXPECT_EQ(CC240NormMatrixBelegung0(&wrong), -1);
    EXPECT_EQ(CC140NormMatrixBelegung0(&grid), -1);
}

TEST(ChartNormalisation, BothFillingsReproduceLinearFields)
{
    const auto linear = [](int r, int c) { return 50.0 + 3.25 * r - 1.5 * c; };
    for (auto chart : {std::make_pair(12, 20), std::make_pair(10, 14)}) {
        DMatrix grid(chart.first, chart.second);
        Fill(grid, [](int, int) { return 1e6; });  // every non-support patch must be overwritten
        for (int r = 0; r < grid.Rows; ++r)
            for (int c = 0; c < grid.Columns; ++c)
                if (r == 0 || c == 0 || r == grid.Rows - 1 || c == grid.Columns - 1 || r == 4 || r == 5 ||
                    r == 6 || c == 4 || c == 9 || c == 10)
                    At(grid, r, c) = linear(r, c);  // supports lie on these lines
        const int result = chart.first == 12 ? CC240NormMatrixBelegung0(&grid) : CC140NormMatrixBelegung0(&grid);
        ASSERT_EQ(result, 1);
        for (int r = 0; r < grid.Rows; ++r)
            for (int c = 0; c < grid.Columns; ++c)
                EXPECT_NEAR(At(grid, r, c), linear(r, c), 1e-9) << chart.first << ": " << r << "," << c;
    }

    DMatrix block(6, 10);
    Fill(block, [&](int r, int c) { return r == 0 || c == 0 || r == 5 || c == 9 ? linear(r, c) : -5.0; });
    ASSERT_EQ(CC240NormQuadrantInterpolation(&block), 1);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_NEAR(At(block, r, c), linear(r, c), 1e-9) << r << "," << c;
}

TEST(ChartNormalisation, FactorGridsAndDisplayPlanes)
{
    DMatrix reference(10, 14), measured(10, 14);
    Fill(reference, [](int r, int c) { return 1.0 + r + c; });
    Fill(measured, [](int r, int c) { return 1.0 + r + c; });
    ASSERT_EQ(CC140NormMatrixXyzRgb0(&reference, &measured), 1);
    for (int k = 0; k < 140; ++k)
        EXPECT_DOUBLE_EQ(measured.Elements[k], 1.0);
    Fill(measured, [](int r, int c) { return 0.5 * (1.0 + r + c); });
    At(measured, 2, 3) = 0.0;  // a measured 0 leaves its patch uncorrected
    ASSERT_EQ(CC140NormMatrixXyzRgb0(&reference, &measured), 1);
    for (int k = 0; k < 140; ++k)
        EXPECT_NEAR(measured.Elements[k], 1.0, 1e-15);
    Fill(reference, [](int, int) { return 0.0; });
    EXPECT_EQ(CC140NormMatrixXyzRgb0(&reference, &measured), -1);

    DMatrix factors(12, 20);
    Fill(factors, [](int r, int c) { return r == 6 && c == 10 ? 2.0 : r == 0 && c == 0 ? 14.0 : 3.0; });
    Plane plane(12, 20);
    ASSERT_EQ(CCNormmatrixZuBildMatrix(10000, 6, 10, &factors, plane.view()), 1);
    EXPECT_EQ(plane.at(6, 10), 10000);
    EXPECT_EQ(plane.at(3, 3), 15000);
    EXPECT_EQ(plane.at(0, 0), 4464);  // 70000 keeps its low 16 bits
    Plane small(12, 19, 9);
    EXPECT_EQ(CCNormmatrixZuBildMatrix(10000, 6, 10, &factors, small.view()), -1);
    EXPECT_EQ(CCNormmatrixZuBildMatrix(10000, 12, 10, &factors, plane.view()), -1);
}

TEST(ChartNormalisation, TransferTestsRefuseWrongCounts)
{
    FarbTripelVektor few = Chart(1, 239, [](int, int, int) { return 1.0; });
    DMatrix grid(12, 20);
    EXPECT_EQ(CC240VektorZuNormmatrix(&few, 0, &grid), -1);
    FarbTripelVektor many = Chart(1, 141, [](int, int, int) { return 1.0; });
    DMatrix grid140(10, 14);
    EXPECT_EQ(CCVektorZuNormmatrix(&many, 0, &grid140), -1);
    FarbTripelVektor chart = Chart(10, 14, [](int r, int c, int q) { return 100.0 * q + 10 * c + r; });
    ASSERT_EQ(CCVektorZuNormmatrix(&chart, 2, &grid140), 1);
    EXPECT_EQ(grid140.Elements[3 * 14 + 5], 253.0);  // patch 5 x 10 + 3
    EXPECT_EQ(CCVektorZuNormmatrix(&chart, 3, &grid140), -1);
    for (int n : {139, 240}) {
        DVektor factors(n);
        factors.Create(n, 2.0);
        EXPECT_EQ(CCNormierung0(&chart, &factors, 0), -1);
    }
    DVektor vector(140);
    ASSERT_EQ(CCNormmatrixZuNormVektor(&grid140, &vector), 1);
    EXPECT_EQ(vector.Elements[53], 253.0);
}

TEST(ChartNormalisation, CalibrationRemovesALinearIlluminationAndKeepsAScale)
{
    // A uniform chart under a linear illumination: every patch comes out as
    // the centre's illumination.
    const auto light = [](int r, int c) { return 100.0 + 3.0 * r + 2.0 * c; };
    FarbTripelVektor reference = Chart(12, 20, [](int, int, int) { return 1.0; });
    FarbTripelVektor measured = Chart(12, 20, [&](int r, int c, int q) { return (q + 1) * light(r, c); });
    ASSERT_EQ(CC240Kalibrierung2(&reference, &measured), 1);
    for (int k = 0; k < 240; ++k)
        for (int q = 0; q < 3; ++q)
            EXPECT_NEAR(measured.GetElement(k)->Values[q], (q + 1) * 135.5, 1e-9) << k << "," << q;

    std::mt19937 generator(5);
    std::uniform_real_distribution<double> value(10, 100);
    FarbTripelVektor patches = Chart(10, 14, [&](int, int, int) { return value(generator); });
    FarbTripelVektor scaled = Chart(10, 14, [&](int r, int c, int q) {
        return 0.25 * patches.GetElement(c * 10 + r)->Values[q];
    });
    const FarbTripelVektor original = scaled;
    ASSERT_EQ(CC140Kalibrierung2(&patches, &scaled), 1);
    for (int k = 0; k < 140; ++k)
        for (int q = 0; q < 3; ++q)
            EXPECT_NEAR(scaled.GetElement(k)->Values[q], original.Storage[k].Values[q], 1e-9);

    // A chart whose centre is 0 in one component is refused as a whole.
    FarbTripelVektor dark = Chart(12, 20, [](int r, int c, int q) { return q == 2 && r == 5 && c == 9 ? 0.0 : 1.0; });
    FarbTripelVektor zeroCentre = Chart(12, 20, [](int r, int c, int q) {
        return q == 2 && (r == 5 || r == 6) && (c == 9 || c == 10) ? 0.0 : 2.0;
    });
    const FarbTripelVektor kept = zeroCentre;
    EXPECT_EQ(CC240Kalibrierung2(&dark, &zeroCentre), -1);
    for (int k = 0; k < 240; ++k)
        EXPECT_EQ(zeroCentre.Storage[k].Values[0], kept.Storage[k].Values[0]);
    FarbTripelVektor short140 = Chart(1, 139, [](int, int, int) { return 1.0; });
    EXPECT_EQ(CC140Kalibrierung2(&patches, &short140), -1);
}

TEST(ChartNormalisation, ShadingPlanesReadTenThousandAtTheReferencePatch)
{
    FarbTripelVektor reference = Chart(12, 20, [](int, int, int) { return 1.0; });
    FarbTripelVektor measured = Chart(12, 20, [](int r, int c, int) { return 100.0 + 3.0 * r + 2.0 * c; });
    Plane p0(12, 20), p1(12, 20), p2(12, 20);
    ASSERT_EQ(CC240ShadingMatrix(&reference, &measured, p0.view(), p1.view(), p2.view()), 1);
    EXPECT_NEAR(p0.at(6, 10), 10000, 1);
    EXPECT_NEAR(p2.at(0, 0), 10000.0 * 138.0 / 100.0, 1);
    EXPECT_EQ(measured.GetElement(0)->Values[0], 100.0);  // the triples stay

    Plane wrong(12, 19, 9);
    EXPECT_EQ(CC240ShadingMatrix(&reference, &measured, p0.view(), p1.view(), wrong.view()), -1);
    FarbTripelVektor reference140 = Chart(10, 14, [](int, int, int) { return 1.0; });
    FarbTripelVektor measured140 = Chart(10, 14, [](int, int, int) { return 3.0; });
    Plane q0(10, 14), q1(10, 14), q2(10, 14);
    ASSERT_EQ(CC140ShadingMatrix(&reference140, &measured140, q0.view(), q1.view(), q2.view()), 1);
    EXPECT_EQ(q1.pixels(), std::vector<unsigned short>(140, 10000));
}
