#include "SpaltenZeilenHistogramm.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>

using darkroom_test::Plane;

namespace {

// The cells of value `value` form exactly the rectangle rows r0..r1,
// columns c0..c1.
void ExpectSquare(const Plane& p, int value, int r0, int r1, int c0, int c1)
{
    for (int r = 0; r < p.rows(); ++r)
        for (int c = 0; c < p.columns(); ++c)
            EXPECT_EQ(p.at(r, c) == value, r >= r0 && r <= r1 && c >= c0 && c <= c1) << r << "," << c;
}

}  // namespace

TEST(ColourHistogram, MaximaCentroidOfTheBrightestCells)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<int, 3>> cells;  // row, column, value
        int maxCells;
        double percent;
        int threshold;
        double row, col;
    };
    std::vector<std::array<int, 3>> many;
    for (int i = 0; i < 1001; ++i)
        many.push_back({i / 40, i % 40, 10 + i % 7});
    many[5][2] = 600;
    many[900][2] = 600;
    many[901][2] = 1023;  // saturated: never a maximum
    const Case cases[] = {
        {"empty", {}, 100, 0.1, 1, -1.0, -1.0},
        {"one cell", {{3, 7, 5}}, 100, 0.1, 5, 3.0, 8.0},
        {"two of a thousand above an allowance of one", many, 100, 0.1, 600, (0 + 22) / 2.0, (6 + 21) / 2.0},
        {"allowance capped by maxCells", many, 1, 50.0, 600, (0 + 22) / 2.0, (6 + 21) / 2.0},
    };
    for (const auto& c : cases) {
        Plane p(40, 50);
        for (const auto& cell : c.cells)
            p.at(cell[0], cell[1]) = static_cast<unsigned short>(cell[2]);
        SpaltenZeilenHistogramm h;
        double col = 0, row = 0;
        ASSERT_EQ(h.BerechneUndZeichneMaximaSchwerpunkt(p.view(), col, row, c.maxCells, c.percent), 0) << c.name;
        EXPECT_EQ(h.valueThreshold, c.threshold) << c.name;
        EXPECT_DOUBLE_EQ(row, c.row) << c.name;
        EXPECT_DOUBLE_EQ(col, c.col) << c.name;
        // Axes at the middle row and column.
        EXPECT_EQ(p.at(20, 1), 8192) << c.name;
        EXPECT_EQ(p.at(39, 25), 8192) << c.name;
    }

    // The empty plane's centroid square is pushed onto the corner.
    Plane p(40, 50);
    SpaltenZeilenHistogramm h;
    double col = 0, row = 0;
    h.BerechneUndZeichneMaximaSchwerpunkt(p.view(), col, row, 100, 0.1);
    ExpectSquare(p, 16383, 0, 3, 0, 3);
    EXPECT_EQ(h.nonZeroCells, 0.0);
}

TEST(ColourHistogram, ThresholdNeedsAValueHistogram)
{
    SpaltenZeilenHistogramm h;
    EXPECT_EQ(h.BerechneWertHistogrammGrenzeOben(100, 0.1), 1);
    EXPECT_EQ(h.valueThreshold, 1023);
    double row = 0, col = 0;
    EXPECT_EQ(h.BerechneMaximaSchwerpunkt(row, col), -1);
}

TEST(ColourHistogram, MarkersStayInsideThePlane)
{
    Plane p(12, 10);
    SpaltenZeilenHistogramm h;
    h.SetHistogramm(p.view());
    h.MatrixBelegungQuadrat(6, 5, 7);
    ExpectSquare(p, 7, 2, 9, 1, 8);
    h.MatrixBelegungQuadrat(-20, 100, 9);
    ExpectSquare(p, 9, 0, 0, 9, 9);
    EXPECT_EQ(h.MatrixBelegungZeile(12, 3), 1);
    EXPECT_EQ(h.MatrixBelegungSpalte(-1, 3), 1);
    EXPECT_EQ(h.MatrixBelegungSpalte(10, 3), 1);
    EXPECT_EQ(h.MatrixBelegungZeile(11, 3), 0);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(p.at(11, c), 3);
}

TEST(ColourHistogram, FrequencyEllipseFollowsTheSpread)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<int, 3>> cells;
        double axis1Row, axis1Col;  // expected direction of the wider axis, up to sign
    };
    std::vector<std::array<int, 3>> diagonal, wideRows, single;
    for (int i = 0; i < 20; ++i)
        diagonal.push_back({10 + i, 10 + i, 10});
    diagonal.push_back({20, 21, 10});
    for (int i = 0; i < 20; ++i) {
        wideRows.push_back({10 + i, 20, 10});
        wideRows.push_back({10 + i, 22, 10});
    }
    single.push_back({3, 7, 5});
    const Case cases[] = {
        {"diagonal", diagonal, std::sqrt(0.5), std::sqrt(0.5)},
        {"along the rows, no covariance", wideRows, 1.0, 0.0},
        {"one cell", single, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        Plane p(48, 48);
        for (const auto& cell : c.cells)
            p.at(cell[0], cell[1]) = static_cast<unsigned short>(cell[2]);
        SpaltenZeilenHistogramm h;
        double out[8] = {};
        ASSERT_EQ(h.BerechneUndZeichneHaeufigkeitsellipse(p.view(), out), 0) << c.name;
        for (double v : out)
            EXPECT_TRUE(std::isfinite(v)) << c.name;
        EXPECT_NEAR(std::fabs(h.axis1Row), c.axis1Row, 0.02) << c.name;
        EXPECT_NEAR(std::fabs(h.axis1Col), c.axis1Col, 0.02) << c.name;
        EXPECT_GE(h.lambda1, h.lambda2) << c.name;
        EXPECT_EQ(out[3], std::sqrt(h.lambda1)) << c.name;
    }
    // One cell: N is the weight 5; no spread, all five markers on the centre.
    Plane p(48, 48);
    p.at(3, 7) = 5;
    SpaltenZeilenHistogramm h;
    double out[8] = {};
    h.BerechneUndZeichneHaeufigkeitsellipse(p.view(), out);
    EXPECT_EQ(h.sumWeight, 5);
    EXPECT_EQ(out[0], 8.0);
    EXPECT_EQ(out[1], 3.0);
    ExpectSquare(p, 16383, 0, 6, 4, 11);

    // A single unit of weight has no variance: refused, nothing drawn.
    Plane q(8, 8);
    q.at(2, 2) = 1;
    EXPECT_EQ(h.BerechneUndZeichneHaeufigkeitsellipse(q.view(), out), -1);
    EXPECT_EQ(q.at(4, 4), 0);
}
