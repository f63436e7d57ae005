#include "ImgColorFunc.h"
#include "ImgCurve.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace {

std::vector<double> Xs(const ImgCurve& c)
{
    std::vector<double> xs;
    double x = 0, y = 0;
    for (std::int32_t i = 0; c.GetPt(i, x, y); ++i)
        xs.push_back(x);
    return xs;
}

} // namespace

TEST(ImgCurve, NewCurveIsTheIdentityInBothModes)
{
    for (const auto mode : {ImgCurve::eLinear, ImgCurve::eSpline}) {
        ImgCurve c(8, mode, false);
        EXPECT_TRUE(c.IsUnity());
        EXPECT_DOUBLE_EQ(c(0.3), 0.3);
        EXPECT_EQ(c.GetCount(), 2);
    }
    ImgCurve odd(8, ImgCurve::CurveMode(5), false);
    EXPECT_EQ(odd(0.3), 0.0);
    EXPECT_THROW(ImgCurve(-1, ImgCurve::eLinear, false), std::bad_alloc);
}

TEST(ImgCurve, EditsRefuseBadIndexesAndFullCurves)
{
    ImgCurve c(3, ImgCurve::eLinear, false);
    EXPECT_FALSE(c.AddPt(2, 0.5, 0.5)); // the end
    EXPECT_FALSE(c.AddPt(-1, 0.5, 0.5));
    EXPECT_FALSE(c.RmvPt(0)); // two points left
    EXPECT_TRUE(c.AddPt(1, 0.5, 0.8));
    EXPECT_FALSE(c.AddPt(1, 0.6, 0.6)); // full
    EXPECT_DOUBLE_EQ(c(0.25), 0.4);
    EXPECT_TRUE(c.RmvPt(1));
    EXPECT_DOUBLE_EQ(c(0.25), 0.25); // only the remaining points
    EXPECT_FALSE(c.SetPt(2, 0, 0));

    EXPECT_TRUE(c.SetPt(1, 1.5, -0.2));
    double x = 0, y = 0;
    ASSERT_TRUE(c.GetPt(1, x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
}

TEST(ImgCurve, MoveKeepsAGapToTheNeighbours)
{
    ImgCurve c(4, ImgCurve::eLinear, false);
    c.AddPt(1, 0.4, 0.4);
    c.AddPt(2, 0.6, 0.6);
    ASSERT_TRUE(c.MovePt(1, 0.5, 0.9));
    double x = 0, y = 0;
    c.GetPt(1, x, y);
    EXPECT_DOUBLE_EQ(x, 0.6 - 1.0 / 255);
    EXPECT_EQ(y, 1);
    c.MovePt(0, -0.3, 0);
    c.GetPt(0, x, y);
    EXPECT_EQ(x, 0);
    c.MovePt(3, 0.5, 0);
    c.GetPt(3, x, y);
    EXPECT_EQ(x, 1);
    c.MovePt(3, -0.9, 0);
    c.GetPt(3, x, y);
    EXPECT_DOUBLE_EQ(x, 0.6 + 1.0 / 255);
    EXPECT_FALSE(c.MovePt(4, 0, 0));
}

TEST(ImgCurve, EndsAndDegenerateSegments)
{
    ImgCurve c(4, ImgCurve::eLinear, false);
    c.SetPt(0, 0.2, 0.3);
    EXPECT_EQ(c(0.0), 0.3);
    EXPECT_EQ(c(-1.0), 0.3);
    EXPECT_NEAR(c(0.1), 0.3 - 0.1 * 0.7 / 0.8, 1e-15); // the first segment extended
    c.SetPt(0, 0.5, 0.9);
    c.SetPt(1, 0.5, 1.0);
    EXPECT_EQ(c(0.7), 0.0); // a segment of zero width
    EXPECT_EQ(c(1.0), 1.0);

    // The remembered segment follows jumps in both directions.
    ImgCurve d(6, ImgCurve::eLinear, false);
    d.AddPt(1, 0.25, 0.5);
    d.AddPt(2, 0.5, 0.6);
    d.AddPt(3, 0.75, 0.7);
    const double xs[] = {0.9, 0.1, 0.6, 0.3, 0.9};
    const double ys[] = {0.88, 0.2, 0.64, 0.52, 0.88};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(d(xs[i]), ys[i], 1e-12) << xs[i];
    EXPECT_NEAR(d.InvLinear(0.64), 0.6, 1e-12);
    std::int32_t segment = 0;
    double y = 0;
    EXPECT_TRUE(d.Touched(segment, y, 0.3, 0.53, 0.02));
    EXPECT_EQ(segment, 2);
    EXPECT_FALSE(d.Touched(segment, y, 0.3, 0.6, 0.02));
    std::int32_t index = -1;
    EXPECT_TRUE(d.FindPt(index, 0.51, 0.59, 0.02, 0.02));
    EXPECT_EQ(index, 2);
}

TEST(ImgCurve, SplinePassesThroughItsPoints)
{
    ImgCurve c(6, ImgCurve::eSpline, false);
    c.AddPt(1, 0.2, 0.4);
    c.AddPt(2, 0.5, 0.55);
    c.AddPt(3, 0.8, 0.9);
    double x = 0, y = 0;
    for (std::int32_t i = 0; c.GetPt(i, x, y); ++i)
        EXPECT_NEAR(c(x), y, 1e-12) << i;
    // Smooth at an inner point: both sides have the same slope.
    const double h = 1e-6;
    EXPECT_NEAR((c(0.5 + h) - c(0.5)) / h, (c(0.5) - c(0.5 - h)) / h, 1e-4);
    EXPECT_NE(c(0.35), c.Linear(0.35));
}

TEST(ImgCurve, PackedAndSavedFormsRoundTrip)
{
    ImgCurve identity(16, ImgCurve::eLinear, false);
    EXPECT_EQ(identity.Pack(12), (std::vector<std::uint16_t>{2, 0, 0, 4095, 4095}));

    ImgCurve c(16, ImgCurve::eSpline, false);
    c.AddPt(1, 0.3, 0.45);
    c.AddPt(2, 0.7, 0.8);
    const std::vector<std::uint16_t> packed = c.Pack(12);
    ImgCurve unpacked(16, ImgCurve::eSpline, false);
    EXPECT_EQ(unpacked.Unpack(packed.data(), packed.size(), 12), 4);
    double x = 0, y = 0, ux = 0, uy = 0;
    for (std::int32_t i = 0; i < 4; ++i) {
        c.GetPt(i, x, y);
        unpacked.GetPt(i, ux, uy);
        EXPECT_NEAR(ux, x, 1.0 / 8190);
        EXPECT_NEAR(uy, y, 1.0 / 8190);
    }

    const std::vector<std::uint8_t> saved = c.Save();
    EXPECT_EQ(saved.size(), 4u * 4 + 8);
    ImgCurve restored(16, ImgCurve::eLinear, false);
    EXPECT_EQ(restored.Restore(saved.data(), saved.size()), 4);
    EXPECT_EQ(restored.GetMode(), ImgCurve::eSpline);
    EXPECT_NEAR(restored(0.5), c(0.5), 1e-3);

    // Twenty saved points into a curve of sixteen keep the first sixteen.
    ImgCurve many(20, ImgCurve::eLinear, false);
    std::vector<double> xs, ys;
    for (int i = 0; i < 20; ++i) {
        xs.push_back(i / 19.0);
        ys.push_back(i / 19.0);
    }
    many.SetXY(xs.data(), ys.data(), 20);
    const std::vector<std::uint8_t> big = many.Save();
    ImgCurve small(16, ImgCurve::eLinear, false);
    EXPECT_EQ(small.Restore(big.data(), big.size()), 16);
    small.GetPt(15, x, y);
    EXPECT_NEAR(x, 15 / 19.0, 1.0 / 8190);
}

TEST(ImgCurve, StoredCurvesWithTooFewPointsOrBytesAreRefused)
{
    ImgCurve c(8, ImgCurve::eLinear, false);
    c.AddPt(1, 0.5, 0.7);
    const std::uint16_t onePoint[] = {1, 100, 100};
    EXPECT_EQ(c.Unpack(onePoint, 3, 12), 3);
    const std::uint8_t savedOne[] = {1, 0, 0, 0, 1, 0, 100, 0, 100, 0, 0, 0};
    EXPECT_EQ(c.Restore(savedOne, sizeof savedOne), 3);
    const double x1[] = {0.5};
    c.SetXY(x1, x1, 1);
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c.GetMode(), ImgCurve::eLinear);

    const std::uint16_t truncated[] = {3, 0, 0, 4095};
    EXPECT_THROW(c.Unpack(truncated, 4, 12), std::invalid_argument);
    const std::uint8_t tiny[] = {0, 0, 0};
    EXPECT_THROW(c.Restore(tiny, sizeof tiny), std::invalid_argument);
    const std::uint8_t badMode[] = {7, 0, 0, 0, 2, 0, 0, 0, 0, 0, 255, 15, 255, 15};
    EXPECT_THROW(c.Restore(badMode, sizeof badMode), std::invalid_argument);
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_NEAR(c(0.25), 0.35, 1e-15);
}

TEST(ImgCurve, GammaLaysOutTenPointsOrRefuses)
{
    ImgCurve c(12, ImgCurve::eLinear, false);
    c.SetGamma(1.0);
    EXPECT_EQ(c.GetCount(), 10);
    EXPECT_EQ(c.GetMode(), ImgCurve::eSpline);
    double x = 0, y = 0;
    for (std::int32_t i = 0; i < 10; ++i) {
        c.GetPt(i, x, y);
        EXPECT_DOUBLE_EQ(x, y);
    }
    // The curve follows the inverse of the film curve made for 1 / gamma.
    c.SetGamma(2.2);
    ImgExpFunc film(1 / 2.2);
    for (std::int32_t i = 0; i < 10; ++i) {
        c.GetPt(i, x, y);
        double v = y;
        film(v, 0);
        EXPECT_DOUBLE_EQ(x, v);
    }

    ImgCurve small(9, ImgCurve::eLinear, false);
    EXPECT_THROW(small.SetGamma(2.2), std::length_error);
    EXPECT_EQ(small.GetCount(), 2);
    EXPECT_EQ(small.GetMode(), ImgCurve::eLinear);
    EXPECT_EQ(Xs(small), (std::vector<double>{0, 1}));

    ImgCurve copy(c, false);
    EXPECT_TRUE(copy == c);
    ImgCurve assigned(2, ImgCurve::eLinear, false);
    assigned = c;
    EXPECT_TRUE(assigned == c);
    EXPECT_DOUBLE_EQ(assigned(0.4), c(0.4));
}
