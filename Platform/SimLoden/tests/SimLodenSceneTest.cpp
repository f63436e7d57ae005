// The scene and the lens of the simulated Loden back: the same seed gives
// the same frames on any number of threads, the chart patches carry their
// ground truth, the lens blurs, distorts, separates the colours and darkens
// the corners, fine detail reaches the pixel pitch, highlights clip, the
// scanner moves the scene, and the square-root bytes of the live frames
// expand back to their levels.
#include "SimLodenFrames.h"
#include "SimLodenReadout.h"
#include "SimLodenScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

using namespace SimLodenFrames;

namespace {

constexpr std::uint32_t kWidth = 256;
constexpr std::uint32_t kHeight = 192;

std::vector<float> Row(const SimLodenScene& scene, const Shot& shot, std::uint32_t y)
{
    return Capture(scene, shot, {0, y, scene.Width(), 1});
}

// CIE L*a*b* of XYZ under D50, worked out here on its own.
std::array<double, 3> Lab(const std::array<double, 3>& xyz)
{
    const double white[3] = {0.96422, 1.0, 0.82521};
    double f[3];
    for (int i = 0; i < 3; ++i) {
        const double t = xyz[std::size_t(i)] / white[i];
        f[i] = t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

} // namespace

TEST(SimLodenScene, TheSameSeedGivesTheSameFramesAndAnotherSeedAnotherScene)
{
    const SimLodenScene a(kWidth, kHeight, 7);
    const SimLodenScene b(kWidth, kHeight, 7);
    const SimLodenScene other(kWidth, kHeight, 8);
    bool differs = false;
    for (const std::uint32_t y : {0u, 30u, 90u, 130u, 180u}) {
        EXPECT_EQ(Row(a, Lit(0.02), y), Row(b, Lit(0.02), y)) << y;
        differs = differs || Row(a, Lit(0.02), y) != Row(other, Lit(0.02), y);
        // Another frame: other noise around the same scene.
        EXPECT_NE(Row(a, Lit(0.02, 1), y), Row(a, Lit(0.02), y));
    }
    EXPECT_TRUE(differs);
    ASSERT_EQ(a.Pixels().Defects().size(), b.Pixels().Defects().size());
    for (std::size_t i = 0; i < a.Pixels().Defects().size(); ++i) {
        EXPECT_EQ(a.Pixels().Defects()[i].x, b.Pixels().Defects()[i].x);
        EXPECT_EQ(a.Pixels().Defects()[i].y, b.Pixels().Defects()[i].y);
    }
}

TEST(SimLodenScene, RowsComeOutTheSameInPiecesOnAnyThreadAndAtListedColumns)
{
    const SimLodenScene scene(kWidth, kHeight, 3, SimLodenScene::Sensor(), SimLodenScene::Lens(),
                              SimLodenScene::Content::Chart, kWidth / 2);
    Shot shot = Lit(0.05, 9);
    shot.openDuringReadout = true;
    const SimLodenScene::Exposure exposure(scene, shot);
    std::vector<float> whole(std::size_t(kWidth) * kHeight);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        exposure.SampleRow(y, 0, kWidth, whole.data() + std::size_t(y) * kWidth);

    // Four threads, each row in pieces of 37 columns, rows from the bottom up.
    std::vector<float> pieces(whole.size());
    std::vector<std::thread> threads;
    for (std::uint32_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (std::uint32_t y = kHeight - 1 - t; y < kHeight; y -= 4)
                for (std::uint32_t x = 0; x < kWidth; x += 37)
                    exposure.SampleRow(y, x, std::min<std::uint32_t>(37, kWidth - x),
                                       pieces.data() + std::size_t(y) * kWidth + x);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pieces, whole);

    // Every third column from 1 on: the same samples.
    std::vector<std::uint32_t> columns;
    for (std::uint32_t x = 1; x < kWidth; x += 3)
        columns.push_back(x);
    std::vector<float> listed(columns.size());
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        exposure.SampleColumns(y, columns.data(), columns.size(), listed.data());
        for (std::size_t i = 0; i < columns.size(); ++i)
            ASSERT_EQ(listed[i], whole[std::size_t(y) * kWidth + columns[i]]) << columns[i] << "," << y;
    }
}

TEST(SimLodenScene, TheChartPatchesCarryTheirGroundTruth)
{
    const SimLodenScene scene(1200, 900, 5);
    const SimLodenOptics& optics = scene.Optics();
    const Shot shot = Lit(0.01);
    const double dn = scene.SensorModel().lightRate * shot.openSeconds;
    ASSERT_EQ(optics.Chart().size(), 24u);
    for (std::size_t i = 0; i < optics.Chart().size(); ++i) {
        const SimLodenOptics::Patch& patch = optics.Chart()[i];
        SCOPED_TRACE(i);
        // The Lab values follow from the XYZ under D50.
        const std::array<double, 3> lab = Lab(patch.xyz);
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(lab[c], patch.lab[c], 1e-6);
        // Across the patch's inside the ideal image is its colour as the camera sees it, vignetted.
        for (const auto& [dx, dy] : {std::pair<double, double>{0, 0}, {0.9, 0.9}, {-0.9, 0.9}, {0.9, -0.9}}) {
            const auto x = std::uint32_t(std::lround(patch.x + dx * patch.halfWidth));
            const auto y = std::uint32_t(std::lround(patch.y + dy * patch.halfHeight));
            const std::array<double, 3> rgb = scene.IdealRgb(x, y, shot);
            for (std::uint32_t c = 0; c < 3; ++c) {
                const double vignetting = optics.FlatIrradiance(x, y, c) / SimLodenOptics::White()[c];
                EXPECT_NEAR(rgb[c] / (dn * vignetting), patch.camera[c], 2e-3 * patch.camera[c] + 1e-5) << c;
            }
        }
    }
    // Grey patches are grey to the camera once its white balance is taken out.
    const std::array<double, 3>& white = SimLodenOptics::White();
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& camera = optics.Chart()[i].camera;
        EXPECT_NEAR(camera[0] / white[0], camera[1] / white[1], 0.03 * camera[1]);
        EXPECT_NEAR(camera[2] / white[2], camera[1] / white[1], 0.03 * camera[1]);
    }
    EXPECT_GT(optics.Chart()[0].camera[1], 0.85);
    EXPECT_LT(optics.Chart()[5].camera[1], 0.05);
}

TEST(SimLodenScene, TheLensBlursDistortsSeparatesColoursAndDarkensTheCorners)
{
    const std::uint32_t width = 1200, height = 900;
    const SimLodenScene scene(width, height, 2);
    const SimLodenOptics& optics = scene.Optics();
    const SimLodenScene::Lens& lens = scene.LensModel();

    // Vignetting: the corners keep 1 - corner of the light of the centre.
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    EXPECT_NEAR(optics.FlatIrradiance(0, 0, 1) / optics.FlatIrradiance(cx, cy, 1), 1 - lens.corner, 1e-4);

    // Barrel distortion: the scene's corner lands inside the image's corner;
    // lateral colour: red further out than blue.
    double gx = 0, gy = 0, rx = 0, ry = 0, bx = 0, by = 0;
    optics.ImageOf(0, 0, 1, gx, gy);
    optics.ImageOf(0, 0, 0, rx, ry);
    optics.ImageOf(0, 0, 2, bx, by);
    EXPECT_NEAR((cx - gx) / cx, 1 / (1 + lens.distortion), 1e-3);
    EXPECT_NEAR(((cx - rx) - (cx - bx)) / (cx - gx), -2 * lens.lateralColour, 2e-4);

    // Blur: across the left edge of the slanted square, 10 % to 90 % of the
    // step takes 2.56 spreads (the edge leans only a few degrees).
    const double edgeY = 0.42 * height;
    constexpr double kStep = 0.02;
    std::vector<double> profile;
    for (double x = 0.6 * width + 20; x < 0.8 * width; x += kStep)
        profile.push_back(optics.Irradiance(x, edgeY, 1));
    const auto [lo, hi] = std::minmax_element(profile.begin(), profile.end());
    const auto crossing = [&](double level) {
        for (std::size_t i = 0; i + 1 < profile.size(); ++i)
            if (profile[i] < level && profile[i + 1] >= level)
                return double(i) * kStep;
        return -1.0;
    };
    const double width10 = crossing(*lo + 0.1 * (*hi - *lo));
    const double width90 = crossing(*lo + 0.9 * (*hi - *lo));
    ASSERT_GT(width10, 0);
    EXPECT_NEAR(width90 - width10, 2.563 * optics.Spread(), 0.05 * optics.Spread());

    // Fine detail: near the end of the vertical-line chirp (close to the
    // pitch's limit) the lines still show with a fifth of their contrast.
    const double y = 0.72 * height;
    double top = 0, bottom = 1e9;
    for (double x = width / 4.0 - 12; x < width / 4.0 - 9; x += 0.05) {
        const double v = optics.Irradiance(x, y, 1);
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    }
    EXPECT_GT((top - bottom) / (top + bottom), 0.12);
    EXPECT_LT((top - bottom) / (top + bottom), 0.3);
}

TEST(SimLodenScene, HighlightsClipWhileTheRestOfTheFrameDoesNot)
{
    const SimLodenScene scene(kWidth, kHeight, 4);
    const SimLodenScene::Exposure exposure(scene, Lit(0.02));
    std::uint32_t clipped = 0;
    for (const SimLodenOptics::Highlight& spot : scene.Optics().Highlights()) {
        double x = 0, y = 0;
        scene.Optics().ImageOf(spot.x, spot.y, 1, x, y);
        // Saturated: at the top of the output range, less the pixel's own offsets.
        if (exposure.Mean(std::uint32_t(std::lround(x)), std::uint32_t(std::lround(y))) >= SimLodenScene::kMaxSample - 30)
            ++clipped;
    }
    EXPECT_EQ(clipped, scene.Optics().Highlights().size());
    // The chart's white patch stays well below the top.
    const SimLodenOptics::Patch& white = scene.Optics().Chart()[0];
    EXPECT_LT(exposure.Mean(std::uint32_t(white.x), std::uint32_t(white.y)), 0.9 * SimLodenScene::kMaxSample);
}

TEST(SimLodenScene, TheScannerMovesTheSceneAcrossTheSensor)
{
    const SimLodenScene scene(kWidth, kHeight, 4);
    Shot moved = Lit(0.02);
    moved.shiftX = 1;
    moved.shiftY = 1;
    for (std::uint32_t y = 0; y + 1 < kHeight; y += 7)
        for (std::uint32_t x = 0; x + 1 < kWidth; ++x)
            ASSERT_EQ(scene.IdealRgb(x + 1, y + 1, moved), scene.IdealRgb(x, y, Lit(0.02))) << x << "," << y;
    // The sensor's own defects stay where they are.
    for (const SimLodenScene::Defect& d : scene.Pixels().Defects())
        if (d.kind == SimLodenScene::DefectKind::Dead) {
            EXPECT_LT(SimLodenScene::Exposure(scene, moved).Mean(d.x, d.y), scene.SensorModel().pedestal + 20);
            break;
        }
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
