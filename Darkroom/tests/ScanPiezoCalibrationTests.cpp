// Piezo position records and the calibration variants that turn measured
// pixel positions into corrected piezo values.
#include "PiezoScanParameter.h"
#include "PixelPosKalibrierung000.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A linear actuator: pixel position = scale * piezo (per axis) + offset.
struct Actuator
{
    double sx, sy, ox, oy;
    double X(double piezoX) const { return sx * piezoX + ox; }
    double Y(double piezoY) const { return sy * piezoY + oy; }
};

}  // namespace

TEST(ScanPiezoPositions, RecordsDifferenceAndScale)
{
    PiezoPxlPos a(5, 6, 0.5, 0.25), b(1, 2, 0.25, 0.25), d;
    d.InitDifferenz(&a, &b);
    EXPECT_EQ(4, d.PiezoX);
    EXPECT_EQ(4, d.PiezoY);
    EXPECT_EQ(0.25, d.PosNormX);
    EXPECT_EQ(0.0, d.PosNormY);
    PiezoPxlPos p(100, 80, 0.5, 0.5);
    p.UpdatePiezoPos(0.25, 0.5);
    EXPECT_EQ(200, p.PiezoX);
    EXPECT_EQ(80, p.PiezoY);
}

TEST(ScanPiezoCalibration, LimitCheckRoundsIntoTheRangeAndReplacesNonFiniteValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        double expected;
        bool finite;
    };
    const Case cases[] = {{254.6, 255, true}, {255.7, 255, true}, {-3.2, 0, true},   {10.49, 10, true},
                          {12.5, 13, true},   {nan, 40, false},   {inf, 255, false}, {-inf, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.value));
        PixelPosKalibrierung000 c(0, 255, 0, 255);
        PiezoPxlPos measured[4] = {{40, 40, 0, 0}, {40, 40, 0, 0}, {40, 40, 0, 0}, {40, 40, 0, 0}};
        PiezoPxlPos target[4];
        c.ShotsX = 2;
        c.ShotsY = 2;
        c.Measured = measured;
        c.Target = target;
        target[3].PiezoX = k.value;
        target[3].PiezoY = 7.2;
        EXPECT_EQ(0, c.GrenzPruefung());
        EXPECT_EQ(k.expected, target[3].PiezoX);
        EXPECT_EQ(7.0, target[3].PiezoY);
        EXPECT_EQ(k.finite ? 0 : 1, c.NonFiniteCount);
    }
}

// Shots on a 3 x 3 grid of a linear actuator, driven with nominal values
// that miss the wanted positions: variants 001 to 003 find the piezo values
// that reach them; variant 000 moves toward them (shot 3 at half gain).
TEST(ScanPiezoCalibration, VariantsCorrectTheDriveOfALinearActuator)
{
    const Actuator actuator{0.01, 0.012, 0.1, -0.05};
    const int nx = 3, ny = 3;
    auto make = [&](int variant) -> std::unique_ptr<PixelPosKalibrierung000> {
        switch (variant) {
        case 1: return std::make_unique<PixelPosKalibrierung001>(0, 255, 0, 255);
        case 2: return std::make_unique<PixelPosKalibrierung002>(0, 255, 0, 255);
        case 3: return std::make_unique<PixelPosKalibrierung003>(0, 255, 0, 255);
        default: return std::make_unique<PixelPosKalibrierung000>(0, 255, 0, 255);
        }
    };
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        std::vector<PiezoPxlPos> measured(nx * ny), target(nx * ny);
        std::vector<double> wantedX(nx * ny), wantedY(nx * ny);
        for (int k = 0; k < nx * ny; ++k) {
            const double piezoX = 40 + 50 * (k % nx);
            const double piezoY = 40 + 40 * (k / nx);
            wantedX[k] = 0.5 * (k % nx) + actuator.X(40);
            wantedY[k] = 0.5 * (k / nx) + actuator.Y(40);
            target[k].Init(piezoX, piezoY, wantedX[k], wantedY[k]);
            measured[k].Init(piezoX, piezoY, actuator.X(piezoX), actuator.Y(piezoY));
        }
        ASSERT_EQ(0, make(variant)->PiezoPosUpdate(nx, ny, measured.data(), target.data()));
        for (int k = 0; k < nx * ny; ++k) {
            const double reachedX = actuator.X(target[k].PiezoX);
            const double reachedY = actuator.Y(target[k].PiezoY);
            if (variant == 0) {
                // Closer to the wanted position than the nominal drive was.
                EXPECT_LE(std::fabs(reachedX - wantedX[k]), std::fabs(measured[k].PosNormX - wantedX[k]) + 0.006);
                continue;
            }
            // Within one piezo unit (the results are whole units).
            EXPECT_NEAR(wantedX[k], reachedX, actuator.sx) << "shot " << k;
            EXPECT_NEAR(wantedY[k], reachedY, actuator.sy) << "shot " << k;
        }
    }
}

TEST(ScanPiezoCalibration, VariantZeroKeepsPositionsThatAreAlreadyRightAndHalvesTheRowStart)
{
    // Measured = wanted: every shot keeps its nominal values.
    PiezoPxlPos measured[4] = {{10, 10, 0, 0}, {60, 10, 1, 0}, {10, 60, 0, 1}, {60, 60, 1, 1}};
    PiezoPxlPos target[4] = {measured[0], measured[1], measured[2], measured[3]};
    PixelPosKalibrierung000 c(0, 255, 0, 255);
    ASSERT_EQ(0, c.PiezoPosUpdate(2, 2, measured, target));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(measured[k].PiezoX, target[k].PiezoX);
        EXPECT_EQ(measured[k].PiezoY, target[k].PiezoY);
    }
    // Shot 2 wants to be 0.2 pixel further right: it gets half the step
    // (0.2 of the 50-unit step to shot 3, halved); shot 1 the whole one.
    target[2].PosNormX = 0.2;
    target[1].PosNormX = 1.2;
    ASSERT_EQ(0, c.PiezoPosUpdate(2, 2, measured, target));
    EXPECT_EQ(15, target[2].PiezoX);
    EXPECT_EQ(70, target[1].PiezoX);
    EXPECT_EQ(-1, c.PiezoPosUpdate(2, 1, measured, target)) << "two rows are needed";
}

TEST(ScanPiezoCalibration, RowsAlongYAreDeclinedAndOneRowScalesOneToOne)
{
    PiezoPxlPos measured[2] = {{10, 10, 0, 0}, {10, 60, 0, 1}};
    PiezoPxlPos target[2] = {measured[0], measured[1]};
    target[1].PosNormX = 0.1;
    PixelPosKalibrierung002 v2(0, 255, 0, 255);
    PixelPosKalibrierung003 v3(0, 255, 0, 255);
    EXPECT_EQ(1, v2.PiezoPosUpdate(2, 1, measured, target));
    EXPECT_EQ(1, v3.PiezoPosUpdate(2, 1, measured, target));
    EXPECT_EQ(10, target[1].PiezoX);
    EXPECT_EQ(60, target[1].PiezoY);

    // Variant 001, one row along x: a y error is added 1:1 to PiezoY, an x
    // error scaled by the row's 50 units per pixel.
    PiezoPxlPos m1[2] = {{10, 10, 0, 0}, {60, 10, 1, 0}};
    PiezoPxlPos t1[2] = {m1[0], {60, 10, 2, 0.9}};
    PixelPosKalibrierung001 v1(0, 255, 0, 255);
    ASSERT_EQ(0, v1.PiezoPosUpdate(2, 1, m1, t1));
    EXPECT_EQ(110, t1[1].PiezoX);
    EXPECT_EQ(11, t1[1].PiezoY);
}
