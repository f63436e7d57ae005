#include "PlanckFunktionen000.h"
#include "PlanckFunktionen001.h"
#include "XYZFunktionen000.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Observer
{
    Observer() : cmf(0) { InitXYZSpektrum(&cmf, first, last, step); }
    FarbTripelVektor cmf;
    int first = 0;
    int last = 0;
    int step = 0;
};

} // namespace

TEST(Daylight, TableRowsAreMeansAndNormalisedAt560)
{
    const double* tables[3] = {TL_S0, TL_S1, TL_S2};
    for (const double* s : tables) {
        for (int row = 1; row < 106; row += 2)
            EXPECT_NEAR(s[row], (s[row - 1] + s[row + 1]) / 2.0, 1e-9) << row;
        EXPECT_EQ(s[107], 0.0);
    }
    // 560 nm is row 52.
    EXPECT_EQ(TL_S0[52], 100.0);
    EXPECT_EQ(TL_S1[52], 0.0);
    EXPECT_EQ(TL_S2[52], 0.0);
}

TEST(Daylight, SpectrumFollowsTheTableAndItsBounds)
{
    DVektor out(3);
    out.Elements[0] = -1;
    EXPECT_EQ(TageslichtStrahlungsSpektrum(3999, 300, 830, 5, &out), -1);
    EXPECT_EQ(TageslichtStrahlungsSpektrum(25001, 300, 830, 5, &out), -2);
    EXPECT_EQ(out.Count, 3);
    EXPECT_EQ(out.Elements[0], -1.0);

    // At 560 nm every daylight has the value 100; the ends hold the end rows.
    ASSERT_EQ(TageslichtStrahlungsSpektrum(6504, 300, 830, 5, &out), 0);
    ASSERT_EQ(out.Count, 107);
    EXPECT_NEAR(out.Elements[52], 100.0, 1e-9);
    DVektor beyond(0);
    ASSERT_EQ(TageslichtStrahlungsSpektrum(6504, 290, 840, 550, &beyond), 0);
    ASSERT_EQ(beyond.Count, 2);
    EXPECT_NEAR(beyond.Elements[0], out.Elements[0], 1e-9);
    EXPECT_NEAR(beyond.Elements[1], out.Elements[106], 1e-9);
    // Halfway between two rows: their mean.
    DVektor half(0);
    TageslichtStrahlungsSpektrum(6504, 562.5, 562.5, 1, &half);
    EXPECT_NEAR(half.Elements[0], (out.Elements[52] + out.Elements[53]) / 2.0, 1e-9);

    EXPECT_EQ(TageslichtStrahlungsSpektrum(6504, 300, 830, 0, &out), -3);
    EXPECT_EQ(PlanckStrahlungsSpektrum(6504, 300, 830, -5, &out), -3);
}

TEST(ColourTemperature, ObserverTableAndPlanckChromaticities)
{
    Observer o;
    EXPECT_EQ(o.first, 300);
    EXPECT_EQ(o.last, 790);
    EXPECT_EQ(o.step, 10);
    ASSERT_EQ(o.cmf.Count, 50);
    EXPECT_EQ(o.cmf.GetElement(6)->Values[2], 0.001);
    EXPECT_EQ(o.cmf.GetElement(9)->Values[0], 0.004);
    EXPECT_EQ(o.cmf.GetElement(9)->Values[2], 0.020);
    struct Case
    {
        double T, x, y;
    };
    for (const Case c : {Case{6500, 0.3135, 0.3238}, Case{2000, 0.5265, 0.4136}}) {
        FarbTripel p;
        ASSERT_EQ(PlanckStrahlungsTripel(c.T, o.first, o.last, o.step, &o.cmf, &p), 0);
        EXPECT_NEAR(NormiertesXYZ_x(&p), c.x, 5e-4) << c.T;
        EXPECT_NEAR(NormiertesXYZ_y(&p), c.y, 5e-4) << c.T;
    }
}

TEST(ColourTemperature, SearchesAndRobertsonOnKnownWhites)
{
    Observer o;
    FarbTripel d65(0.95047, 1.0, 1.08883);
    double T = 0;
    ASSERT_EQ(TageslichtStrahlungsTemperatur(T, o.first, o.last, o.step, &o.cmf, &d65), 0);
    EXPECT_NEAR(T, 6504, 2);
    ASSERT_EQ(TageslichtStrahlungsTemperatur2(T, o.first, o.last, o.step, &o.cmf, &d65), 0);
    EXPECT_NEAR(T, 6497, 2);
    CIE_XYZ white(0.95047, 1.0, 1.08883);
    double tint = 0;
    ASSERT_EQ(PlanckStrahlungsTemperaturRobertson(T, tint, &white), 0);
    EXPECT_NEAR(T, 6502, 2);
    EXPECT_NEAR(tint, 9.8, 0.3);

    // Black: Robertson on line 1, both searches at the hot end.
    FarbTripel black(0, 0, 0);
    CIE_XYZ blackWhite(0, 0, 0);
    PlanckStrahlungsTemperaturRobertson(T, tint, &blackWhite);
    EXPECT_NEAR(T, 100000, 1e-6);
    PlanckStrahlungsTemperatur(T, o.first, o.last, o.step, &o.cmf, &black);
    EXPECT_EQ(T, 24961);
    PlanckStrahlungsTemperatur2(T, o.first, o.last, o.step, &o.cmf, &black);
    EXPECT_EQ(T, 24961);

    // Illuminant A lies below the daylight range.
    FarbTripel a(1.09850, 1.0, 0.35585);
    TageslichtStrahlungsTemperatur(T, o.first, o.last, o.step, &o.cmf, &a);
    EXPECT_EQ(T, 4097);
    TageslichtStrahlungsTemperatur2(T, o.first, o.last, o.step, &o.cmf, &a);
    EXPECT_EQ(T, 4097);
    PlanckStrahlungsTemperatur(T, o.first, o.last, o.step, &o.cmf, &a);
    EXPECT_NEAR(T, 2856, 15);
}

TEST(ColourTemperature, RobertsonThereAndBack)
{
    struct Case
    {
        double T, tint, back;
    };
    const Case cases[] = {{1666.67, 0, 1666.67}, {2856, 5, 2856},    {5000, -20, 5000}, {6502, 9.8, 6502},
                          {15000, 30, 15000},    {100000, 0, 100000}, {1500, 0, 1666.67}, {120000, 0, 100000}};
    for (const Case& c : cases) {
        CIE_XYZ xyz;
        ASSERT_EQ(PlanckStrahlungsXYZTripelRobertson(c.T, c.tint, &xyz), 0);
        EXPECT_NEAR(xyz.X + xyz.Y + xyz.Z, 1.0, 1e-12);
        double T = 0, tint = 0;
        PlanckStrahlungsTemperaturRobertson(T, tint, &xyz);
        EXPECT_NEAR(T, c.back, c.back * 1e-4) << c.T;
        if (c.T == c.back) {
            EXPECT_NEAR(tint, c.tint, 0.05) << c.T;
        }
    }
}

TEST(ColourTemperature, ChromaticityHelpers)
{
    FarbTripel t(2, -1, 2);
    EXPECT_EQ(NormiertesXYZ_x(&t), 0.5);
    EXPECT_EQ(NormiertesXYZ_y(&t), 0.0);
    EXPECT_EQ(NormierungXYZ_xyz(&t), 0);
    EXPECT_EQ(t.Values[1], 0.0);
    EXPECT_EQ(t.Values[2], 0.5);
    FarbTripel zero(0, 0, 0);
    NormierungXYZ_xyz(&zero);
    EXPECT_EQ(zero.Values[0], 0.0);
    // Directions at p: to w along x, to q along y: cosine 0; to itself: the plain product 0.
    FarbTripel p(1, 1, 2), w(2, 1, 1), q(1, 2, 1);
    EXPECT_NEAR(NormiertesSkalarprodukt2D(&p, &w, &w), 1.0, 1e-12);
    EXPECT_EQ(NormiertesSkalarprodukt2D(&p, &p, &q), 0.0);
}
