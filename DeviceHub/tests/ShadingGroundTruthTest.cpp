// Shading frames of a simulated Loden sensor and lens, rendered here as the
// back renders them, against their ground truth: the camera serves the
// back's own white reference (its flat field), and the black references are
// dark frames taken at a short and a long integration time around the
// image's.
#include "BayerBlocks.h"
#include "HCShadingWorkerFixture.h"
#include "SimLodenCalibration.h"
#include "SimLodenScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 192;
constexpr std::uint32_t kHeight = 128;
constexpr std::uint64_t kSeed = 0x5AD;
constexpr double kShort = 0.5, kLong = 4.0, kImage = 2.0; // seconds of integration
constexpr std::uint32_t kBlock = 16;                      // side of a measured block

SimLodenScene Scene(SimLodenScene::Content content)
{
    return SimLodenScene(kWidth, kHeight, kSeed, SimLodenScene::Sensor{}, SimLodenScene::Lens{}, content, 0);
}

Plane Render(const SimLodenScene& scene, double integration, double open, std::uint64_t serial)
{
    SimLodenScene::Shot shot;
    shot.integrationSeconds = integration;
    shot.openSeconds = open;
    shot.serial = serial;
    const SimLodenScene::Exposure exposure(scene, shot);
    Plane plane(std::size_t(kWidth) * kHeight);
    std::vector<float> row(kWidth);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        exposure.SampleRow(y, 0, kWidth, row.data());
        for (std::uint32_t x = 0; x < kWidth; ++x)
            plane[std::size_t(y) * kWidth + x] = static_cast<std::uint16_t>(
                std::clamp<long>(std::lround(row[x]), 0L, long(SimLodenScene::kMaxSample)));
    }
    return plane;
}

std::array<double, 4> BlockMedians(const Plane& plane, std::uint32_t x0, std::uint32_t y0)
{
    return ::BlockMedians(plane.data(), kWidth, x0, y0, kBlock);
}

class ShadingGroundTruth : public ShadingWorkerFixture {};

// A flat field that falls off by more than a quarter towards the corners
// comes out flat (corner against centre within 1 % per colour), and a dark
// frame comes out on the black aim.
TEST_F(ShadingGroundTruth, FlatSceneComesOutFlatAndDarkOnTheBlackAim)
{
    const SimLodenScene flat = Scene(SimLodenScene::Content::Flat);
    const SimLodenScene dark = Scene(SimLodenScene::Content::Dark);
    Serve(kWidth, kHeight, SimLodenCalibration::WhiteRef(flat, kWidth, kHeight));
    HCImage* const shortRef = Image(Render(dark, kShort, 0.0, 1), kShort, HCImage::kTypeBlackRef, kWidth, kHeight);
    HCImage* const longRef = Image(Render(dark, kLong, 0.0, 2), kLong, HCImage::kTypeBlackRef, kWidth, kHeight);
    // Green at the centre at about a third of the range.
    const double open = 0.3 * SimLodenScene::kMaxSample / SimLodenScene::Sensor{}.lightRate;
    const Plane field = Render(flat, kImage, open, 3);
    const Plane darkTruth = Render(dark, kImage, 0.0, 4);
    HCCorrectionData* const image = Data(Image(field, kImage, HCImage::kTypeImage, kWidth, kHeight), {shortRef, longRef});
    HCCorrectionData* const darkImage =
        Data(Image(Render(dark, kImage, 0.0, 5), kImage, HCImage::kTypeImage, kWidth, kHeight), {shortRef, longRef});
    Run(image);
    Run(darkImage);
    ASSERT_EQ(Meta(image).IsShaded, 1u);
    ASSERT_EQ(Meta(darkImage).IsShaded, 1u);

    const Plane shaded = Pixels(image);
    const std::uint32_t cx = (kWidth - kBlock) / 2, cy = (kHeight - kBlock) / 2;
    const std::array<double, 4> centre = BlockMedians(shaded, cx, cy);
    const std::array<double, 4> rawCentre = BlockMedians(field, cx, cy);
    const std::array<double, 4> darkCentre = BlockMedians(darkTruth, cx, cy);
    const std::uint32_t corners[4][2] = {{0, 0}, {kWidth - kBlock, 0}, {0, kHeight - kBlock}, {kWidth - kBlock, kHeight - kBlock}};
    for (const auto& corner : corners) {
        const std::array<double, 4> at = BlockMedians(shaded, corner[0], corner[1]);
        const std::array<double, 4> rawAt = BlockMedians(field, corner[0], corner[1]);
        const std::array<double, 4> darkAt = BlockMedians(darkTruth, corner[0], corner[1]);
        for (unsigned c = 0; c < 4; ++c) {
            SCOPED_TRACE(::testing::Message() << "corner " << corner[0] << "," << corner[1] << " colour " << c);
            const double rawRatio = (rawAt[c] - darkAt[c]) / (rawCentre[c] - darkCentre[c]);
            EXPECT_LE(rawRatio, 0.75);
            EXPECT_NEAR((at[c] - 50) / (centre[c] - 50), 1.0, 0.01);
        }
    }
    const Plane darkShaded = Pixels(darkImage);
    for (unsigned c = 0; c < 4; ++c) {
        double sum = 0, n = 0;
        for (std::uint32_t y = c / 2; y < kHeight; y += 2)
            for (std::uint32_t x = c % 2; x < kWidth; x += 2, ++n)
                sum += darkShaded[std::size_t(y) * kWidth + x];
        EXPECT_NEAR(sum / n, 50.0, 2.0) << "colour " << c;
    }
}

} // namespace
