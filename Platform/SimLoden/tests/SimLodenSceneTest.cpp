// The scene of the simulated Loden back and the sensor it falls on: the same
// seed gives the same frames, the noise has the model's spread, dark current
// follows time and temperature, the defects show, the lens darkens the
// edges, the scanner moves the scene, and the square-root bytes of the live
// frames expand back to their levels.
#include "SimLodenReadout.h"
#include "SimLodenScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Shot = SimLodenScene::Shot;
constexpr std::uint32_t kWidth = 120;
constexpr std::uint32_t kHeight = 96;

Shot Lit(std::uint64_t serial = 0)
{
    Shot shot;
    shot.openSeconds = 0.02;
    shot.integrationSeconds = 0.02;
    shot.temperature = 25;
    shot.serial = serial;
    return shot;
}

std::vector<float> Row(const SimLodenScene& scene, const Shot& shot, std::uint32_t y)
{
    const SimLodenScene::Exposure exposure(scene, shot);
    std::vector<float> row(scene.Width());
    exposure.SampleRow(y, 0, row.size(), row.data());
    return row;
}

bool IsDefect(const SimLodenScene& scene, std::uint32_t x, std::uint32_t y)
{
    if (x == scene.DefectiveColumn())
        return true;
    for (const auto& d : scene.Defects())
        if (d.x == x && d.y == y)
            return true;
    return false;
}

} // namespace

TEST(SimLodenScene, TheSameSeedGivesTheSameFramesAndAnotherSeedAnotherScene)
{
    const SimLodenScene a(kWidth, kHeight, 7);
    const SimLodenScene b(kWidth, kHeight, 7);
    const SimLodenScene other(kWidth, kHeight, 8);
    bool differs = false;
    for (const std::uint32_t y : {0u, 30u, 50u, 90u}) {
        EXPECT_EQ(Row(a, Lit(), y), Row(b, Lit(), y)) << y;
        differs = differs || Row(a, Lit(), y) != Row(other, Lit(), y);
        // Another frame: other noise around the same scene.
        EXPECT_NE(Row(a, Lit(1), y), Row(a, Lit(), y));
    }
    EXPECT_TRUE(differs);
    ASSERT_EQ(a.Defects().size(), b.Defects().size());
    for (std::size_t i = 0; i < a.Defects().size(); ++i) {
        EXPECT_EQ(a.Defects()[i].x, b.Defects()[i].x);
        EXPECT_EQ(a.Defects()[i].y, b.Defects()[i].y);
    }
    EXPECT_EQ(a.DefectiveColumn(), b.DefectiveColumn());
}

TEST(SimLodenScene, NoiseHasPhotonAndReadNoiseAroundTheMean)
{
    const SimLodenScene scene(kWidth, kHeight, 3);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    // A bright and a dark pixel, each over many frames.
    struct Pixel {
        std::uint32_t x, y;
    };
    std::vector<Pixel> pixels;
    for (std::uint32_t y = kHeight / 4; y < kHeight * 3 / 4 && pixels.size() < 2; ++y)
        for (std::uint32_t x = 0; x < kWidth && pixels.size() < 2; ++x) {
            if (IsDefect(scene, x, y))
                continue;
            const double mean = SimLodenScene::Exposure(scene, Lit()).Mean(x, y);
            if ((pixels.empty() && mean > 4000) || (pixels.size() == 1 && mean < 2000))
                pixels.push_back({x, y});
        }
    ASSERT_EQ(pixels.size(), 2u);
    constexpr int kFrames = 4000;
    for (const Pixel& p : pixels) {
        double sum = 0, sum2 = 0;
        std::vector<float> row(1);
        for (int f = 0; f < kFrames; ++f) {
            const SimLodenScene::Exposure exposure(scene, Lit(std::uint64_t(f)));
            exposure.SampleRow(p.y, p.x, 1, row.data());
            sum += row[0];
            sum2 += double(row[0]) * row[0];
        }
        const double mean = sum / kFrames;
        const double variance = sum2 / kFrames - mean * mean;
        const double expectedMean = SimLodenScene::Exposure(scene, Lit()).Mean(p.x, p.y);
        const double expectedVariance = s.readNoise * s.readNoise + (expectedMean - s.pedestal) / s.electronsPerDN;
        SCOPED_TRACE(expectedMean);
        EXPECT_NEAR(mean, expectedMean, 4 * std::sqrt(expectedVariance / kFrames));
        EXPECT_NEAR(variance / expectedVariance, 1.0, 0.08);
    }

    // Over a whole frame the deviations from the means have the model's spread.
    const SimLodenScene::Exposure exposure(scene, Lit(11));
    double z = 0, z2 = 0;
    std::size_t n = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        const std::vector<float> row = Row(scene, Lit(11), y);
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            if (IsDefect(scene, x, y))
                continue;
            const double d = (row[x] - exposure.Mean(x, y)) / exposure.Sigma(x, y);
            z += d;
            z2 += d * d;
            ++n;
        }
    }
    EXPECT_NEAR(z / n, 0.0, 0.03);
    EXPECT_NEAR(z2 / n, 1.0, 0.05);
}

TEST(SimLodenScene, DarkCurrentGrowsWithIntegrationTimeAndDoublesEverySixDegrees)
{
    const SimLodenScene scene(kWidth, kHeight, 5);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    std::uint32_t x = 1, y = 1;
    while (IsDefect(scene, x, y))
        ++x;
    const auto dark = [&](double seconds, double degrees) {
        Shot shot;
        shot.integrationSeconds = seconds; // the shutter stays shut
        shot.temperature = degrees;
        return SimLodenScene::Exposure(scene, shot).Mean(x, y) - s.pedestal;
    };
    EXPECT_NEAR(dark(1, s.referenceTemperature), s.darkRate, 1e-3);
    EXPECT_NEAR(dark(10, 20), 10 * dark(1, 20), 1e-3);
    EXPECT_NEAR(dark(10, 26), 2 * dark(10, 20), 1e-3);
    EXPECT_NEAR(dark(10, 14), dark(10, 20) / 2, 1e-3);
    EXPECT_EQ(dark(0, 40), 0.0);
}

TEST(SimLodenScene, HotDeadAndColumnDefectsShowInEveryFrame)
{
    const SimLodenScene scene(kWidth, kHeight, 9);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    ASSERT_FALSE(scene.Defects().empty());
    Shot shot;
    shot.integrationSeconds = 2;
    shot.temperature = s.referenceTemperature;
    for (std::uint64_t serial = 0; serial < 3; ++serial) {
        shot.serial = serial;
        const SimLodenScene::Exposure exposure(scene, shot);
        for (const auto& d : scene.Defects()) {
            std::vector<float> row(kWidth);
            exposure.SampleRow(d.y, 0, kWidth, row.data());
            if (d.kind == SimLodenScene::DefectKind::Dead) {
                EXPECT_EQ(row[d.x], float(s.pedestal));
            } else if (d.x != scene.DefectiveColumn()) {
                // Far above the dark level of a normal pixel.
                EXPECT_GT(row[d.x], s.pedestal + 0.9 * (s.hotPixelRate * 2)) << d.x << "," << d.y;
            }
        }
    }
    // The defective column sits above its neighbours in the mean of every row.
    const SimLodenScene::Exposure exposure(scene, shot);
    const std::uint32_t column = scene.DefectiveColumn();
    ASSERT_GE(column, 2u);
    std::vector<float> row(kWidth);
    double excess = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        exposure.SampleRow(y, 0, kWidth, row.data());
        excess += row[column] - 0.5 * (row[column - 2] + row[column + 2]);
    }
    EXPECT_NEAR(excess / kHeight, s.columnOffset, 20);
}

TEST(SimLodenScene, TheLensDarkensTheEdges)
{
    const std::uint32_t width = 600, height = 400;
    const SimLodenScene scene(width, height, 2);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    const SimLodenScene::Exposure exposure(scene, Lit());
    // A row of the plain grey above the chart: the same light at the edge and in the middle.
    const std::uint32_t y = height / 4 + 2;
    ASSERT_EQ(scene.Light(0, y, 1, Lit()), scene.Light(width / 2, y, 1, Lit()));
    ASSERT_FALSE(IsDefect(scene, 0, y));
    ASSERT_FALSE(IsDefect(scene, width / 2, y));
    Shot shut = Lit();
    shut.openSeconds = 0;
    const double black = SimLodenScene::Exposure(scene, shut).Mean(0, y); // pedestal and dark current
    const double edge = exposure.Mean(0, y) - black;
    const double middle = exposure.Mean(width / 2, y) - black;
    // Along one axis the edge keeps sqrt(1 - corner) of the light; the corners 1 - corner.
    EXPECT_NEAR(edge / middle, std::sqrt(1 - s.corner), 0.005);
}

TEST(SimLodenScene, TheScannerMovesTheSceneAcrossTheSensor)
{
    const SimLodenScene scene(kWidth, kHeight, 4);
    Shot moved = Lit();
    moved.shiftX = 1;
    moved.shiftY = 1;
    for (std::uint32_t y = 0; y + 1 < kHeight; y += 7)
        for (std::uint32_t x = 0; x + 1 < kWidth; ++x)
            for (std::uint32_t c = 0; c < 3; ++c)
                ASSERT_EQ(scene.Light(x, y, c, moved), scene.Light(x + 1, y + 1, c, Lit())) << x << "," << y;
    // Each pixel keeps its own colour filter: a shift of one pixel puts the
    // other colours of the same spot on it.
    EXPECT_NE(SimLodenScene::FilterColour(0, 0), SimLodenScene::FilterColour(1, 1));
}

TEST(SimLodenReadout, SquareRootBytesStandForTheLevelsTheyExpandTo)
{
    // A byte b of a square-root coded frame stands for (b / 254)^2 of full scale.
    const auto expand = [](int b) { return std::floor(std::pow(std::min(b, 254) / 254.0, 2) * 16383); };
    for (std::uint32_t v = 0; v <= 16383; ++v) {
        const int b = SimLodenReadout::Reduce(std::uint16_t(v), 0);
        ASSERT_LE(b, 254);
        ASSERT_LE(expand(b - 1), v) << v;
        ASSERT_GE(expand(b + 1), v) << v;
        ASSERT_EQ(SimLodenReadout::Reduce(std::uint16_t(v), 1), v & 0xFF);
        ASSERT_EQ(SimLodenReadout::Reduce(std::uint16_t(v), 2), v >> 6);
    }
    EXPECT_EQ(SimLodenReadout::Reduce(16383, 0), 254);
    EXPECT_EQ(SimLodenReadout::Reduce(0, 0), 0);
}
