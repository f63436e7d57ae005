// The sensor of the simulated Loden back, measured from its frames as one
// would measure a real one: photon and read noise with the normal law's
// tails, the gain from the photon-transfer curve, dark current against time
// and temperature, the defects, the seam between the two outputs, banding
// and glow, the response that bends at full well, blooming and smear.
#include "SimLodenFrames.h"
#include "SimLodenScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

using namespace SimLodenFrames;

namespace {

using Content = SimLodenScene::Content;
using DefectKind = SimLodenScene::DefectKind;

constexpr std::uint32_t kWidth = 256;
constexpr std::uint32_t kHeight = 192;

SimLodenScene Scene(Content content, std::uint64_t seed, std::uint32_t seam = 0,
                    SimLodenScene::Sensor sensor = SimLodenScene::Sensor())
{
    return SimLodenScene(kWidth, kHeight, seed, sensor, SimLodenScene::Lens(), content, seam);
}

double Mean(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// Least-squares slope and intercept of y over x.
std::pair<double, double> Fit(const std::vector<double>& x, const std::vector<double>& y)
{
    const double mx = Mean(x), my = Mean(y);
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    return {sxy / sxx, my - sxy / sxx * mx};
}

double StandardDeviation(const std::vector<double>& v)
{
    const double m = Mean(v);
    double sum = 0;
    for (const double x : v)
        sum += (x - m) * (x - m);
    return std::sqrt(sum / double(v.size() - 1));
}

} // namespace

TEST(SimLodenSensor, NoiseHasPhotonAndReadNoiseAroundTheMean)
{
    const SimLodenScene scene = Scene(Content::Chart, 3);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    // A bright and a dark pixel, each over many frames.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pixels;
    const SimLodenScene::Exposure first(scene, Lit(0.02));
    for (std::uint32_t y = kHeight / 4; y < kHeight * 3 / 4 && pixels.size() < 2; ++y)
        for (std::uint32_t x = 0; x < kWidth && pixels.size() < 2; ++x) {
            if (scene.Pixels().IsDefective(x, y))
                continue;
            const double mean = first.Mean(x, y);
            if ((pixels.empty() && mean > 4000 && mean < 9000) || (pixels.size() == 1 && mean < 1000))
                pixels.emplace_back(x, y);
        }
    ASSERT_EQ(pixels.size(), 2u);
    constexpr int kFrames = 4000;
    for (const auto& [x, y] : pixels) {
        double sum = 0, sum2 = 0, expectedMean = 0, expectedVariance = 0;
        float sample = 0;
        for (int f = 0; f < kFrames; ++f) {
            const SimLodenScene::Exposure exposure(scene, Lit(0.02, std::uint64_t(f)));
            exposure.SampleRow(y, x, 1, &sample);
            sum += sample;
            sum2 += double(sample) * sample;
            // The banding of each frame moves the mean a little: take the frame's own.
            expectedMean += exposure.Mean(x, y);
            expectedVariance += exposure.Sigma(x, y) * exposure.Sigma(x, y);
        }
        expectedMean /= kFrames;
        expectedVariance /= kFrames;
        const double mean = sum / kFrames;
        const double variance = sum2 / kFrames - mean * mean;
        SCOPED_TRACE(expectedMean);
        EXPECT_NEAR(mean, expectedMean, 4 * std::sqrt(variance / kFrames));
        // The frames' banding adds its spread between frames.
        const double banding = s.rowNoise * s.rowNoise + s.columnNoise * s.columnNoise;
        EXPECT_NEAR(variance / (expectedVariance + banding), 1.0, 0.08);
    }

    // Over a whole frame the deviations from the means have the model's spread.
    const SimLodenScene::Exposure exposure(scene, Lit(0.02, 11));
    const std::vector<float> frame = Capture(scene, Lit(0.02, 11), {0, 0, kWidth, kHeight});
    double z = 0, z2 = 0;
    std::size_t n = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const double mean = exposure.Mean(x, y);
            if (mean >= SimLodenScene::kMaxSample)
                continue; // clipped
            const double d = (frame[std::size_t(y) * kWidth + x] - mean) / exposure.Sigma(x, y);
            z += d;
            z2 += d * d;
            ++n;
        }
    EXPECT_NEAR(z / double(n), 0.0, 0.03);
    EXPECT_NEAR(z2 / double(n), 1.0, 0.05);
}

TEST(SimLodenSensor, ReadNoiseHasTheTailsOfTheNormalLaw)
{
    // Ten million dark samples without integration: read noise alone.
    const std::uint32_t side = 1000;
    const SimLodenScene scene(side, side, 21, SimLodenScene::Sensor(), SimLodenScene::Lens(), Content::Dark, 0);
    std::uint64_t beyond4 = 0, beyond5 = 0, total = 0;
    double largest = 0;
    std::vector<float> row(side);
    for (std::uint64_t serial = 0; serial < 10; ++serial) {
        const SimLodenScene::Exposure exposure(scene, Dark(0, serial));
        for (std::uint32_t y = 0; y < side; ++y) {
            exposure.SampleRow(y, 0, side, row.data());
            for (std::uint32_t x = 0; x < side; ++x) {
                const double z = std::abs(row[x] - exposure.Mean(x, y)) / exposure.Sigma(x, y);
                beyond4 += z > 4;
                beyond5 += z > 5;
                largest = std::max(largest, z);
                ++total;
            }
        }
    }
    // The normal law: 6.334e-5 beyond 4 sigma, 5.733e-7 beyond 5.
    EXPECT_NEAR(double(beyond4) / (6.334e-5 * double(total)), 1.0, 0.12);
    EXPECT_GE(beyond5, 1u);
    EXPECT_LE(beyond5, 15u);
    EXPECT_GT(largest, 5.0);
}

TEST(SimLodenSensor, ThePhotonTransferCurveGivesTheConfiguredGain)
{
    const SimLodenScene scene = Scene(Content::Flat, 5);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    const Area area{64, 32, 128, 128};
    std::vector<double> means, variances;
    for (const double level : {500.0, 1500.0, 3000.0, 5000.0, 7000.0, 9000.0}) {
        const double seconds = level / s.lightRate;
        const double black = Mean(Average(scene, Dark(seconds, 1000), area, 2));
        for (std::uint64_t pair = 0; pair < 3; ++pair) {
            const std::vector<float> a = Capture(scene, Lit(seconds, 2 * pair), area);
            const std::vector<float> b = Capture(scene, Lit(seconds, 2 * pair + 1), area);
            std::vector<double> difference(a.size());
            double sum = 0;
            for (std::size_t i = 0; i < a.size(); ++i) {
                difference[i] = double(a[i]) - b[i];
                sum += 0.5 * (double(a[i]) + b[i]);
            }
            const double sd = StandardDeviation(difference);
            means.push_back(sum / double(a.size()) - black);
            variances.push_back(sd * sd / 2);
        }
    }
    const auto [slope, intercept] = Fit(means, variances);
    EXPECT_NEAR((1 / slope) / s.electronsPerDN, 1.0, 0.02);
    // What is left at no signal is the read noise and the frames' banding.
    EXPECT_NEAR(std::sqrt(intercept), s.readNoise, 0.5);
}

TEST(SimLodenSensor, DarkCurrentIsLinearInTimeAndDoublesEverySixDegrees)
{
    const SimLodenScene scene = Scene(Content::Dark, 7);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    const Area area{96, 64, 64, 64};
    const auto dark = [&](double seconds, double degrees) {
        const std::vector<float> none = Capture(scene, Dark(0, 1, degrees), area);
        const std::vector<float> some = Capture(scene, Dark(seconds, 2, degrees), area);
        double sum = 0;
        std::size_t n = 0;
        for (std::uint32_t j = 0; j < area.height; ++j)
            for (std::uint32_t i = 0; i < area.width; ++i)
                if (!scene.Pixels().IsDefective(area.x + i, area.y + j)) {
                    const std::size_t at = std::size_t(j) * area.width + i;
                    sum += double(some[at]) - none[at];
                    ++n;
                }
        return sum / double(n);
    };
    const double reference = s.referenceTemperature;
    const double ten = dark(10, reference);
    EXPECT_NEAR(ten / (10 * s.darkRate), 1.0, 0.03);
    EXPECT_NEAR(dark(20, reference) / ten, 2.0, 0.04);
    EXPECT_NEAR(dark(40, reference) / ten, 4.0, 0.08);
    EXPECT_NEAR(dark(10, reference + 6) / ten, 2.0, 0.04);
    EXPECT_NEAR(dark(10, reference + 12) / ten, 4.0, 0.08);
    EXPECT_NEAR(dark(10, reference - 6) / ten, 0.5, 0.02);
}

TEST(SimLodenSensor, DefectsShowAsTheirKind)
{
    const SimLodenScene scene = Scene(Content::Flat, 9);
    const SimLodenSensor& sensor = scene.Pixels();
    const SimLodenScene::Sensor& s = scene.SensorModel();
    const Area all{0, 0, kWidth, kHeight};
    const double seconds = 4000 / s.lightRate;
    const std::vector<double> flat = Average(scene, Lit(seconds), all, 2);
    const std::vector<double> dark = Average(scene, Dark(1, 10), all, 2);
    const auto at = [](const std::vector<double>& v, std::uint32_t x, std::uint32_t y) {
        return v[std::size_t(y) * kWidth + x];
    };
    // A pixel's neighbours of the same colour, two away.
    const auto around = [&](const std::vector<double>& v, std::uint32_t x, std::uint32_t y) {
        std::vector<double> values;
        for (const auto& [dx, dy] : {std::pair<int, int>{-2, 0}, {2, 0}, {0, -2}, {0, 2}}) {
            const auto nx = std::uint32_t(std::clamp(int(x) + dx, 0, int(kWidth) - 1));
            const auto ny = std::uint32_t(std::clamp(int(y) + dy, 0, int(kHeight) - 1));
            if (!sensor.IsDefective(nx, ny))
                values.push_back(at(v, nx, ny));
        }
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    std::size_t hot = 0, dead = 0, blinking = 0;
    for (const SimLodenScene::Defect& d : sensor.Defects()) {
        SCOPED_TRACE(std::to_string(d.x) + "," + std::to_string(d.y));
        switch (d.kind) {
        case DefectKind::Hot:
            // Its own dark current over a second: far above its neighbours.
            EXPECT_GT(at(dark, d.x, d.y) - around(dark, d.x, d.y), 0.25 * s.hotPixelRate);
            ++hot;
            break;
        case DefectKind::Dead:
            EXPECT_LT(at(flat, d.x, d.y) - s.pedestal, 0.05 * (around(flat, d.x, d.y) - s.pedestal));
            ++dead;
            break;
        case DefectKind::Blinking: {
            // Up in some frames, down in others, by its jump.
            int up = 0;
            for (std::uint64_t serial = 0; serial < 200; ++serial) {
                float sample = 0;
                SimLodenScene::Exposure(scene, Dark(0, serial)).SampleRow(d.y, d.x, 1, &sample);
                up += sample - around(dark, d.x, d.y) > s.blinkOffset / 2;
            }
            EXPECT_NEAR(up / 200.0, s.blinkRate, 0.12);
            ++blinking;
            break;
        }
        }
    }
    EXPECT_GE(hot, 10u);
    EXPECT_GE(dead, 6u);
    EXPECT_GE(blinking, 6u);
    ASSERT_GE(sensor.Clusters().size(), 2u);
    ASSERT_FALSE(sensor.Columns().empty());
    // A partial column carries its offset over its rows only.
    const SimLodenSensor::ColumnDefect& column = sensor.Columns().front();
    double inside = 0, outside = 0;
    std::uint32_t in = 0, out = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        const double excess = at(dark, column.x, y) - 0.5 * (at(dark, column.x - 2, y) + at(dark, column.x + 2, y));
        if (y >= column.first && y <= column.last) {
            inside += excess;
            ++in;
        } else {
            outside += excess;
            ++out;
        }
    }
    EXPECT_NEAR(inside / in, s.columnOffset, 15);
    if (out) {
        EXPECT_NEAR(outside / out, 0, 15);
    }
}

TEST(SimLodenSensor, TheSeamTheBandingAndTheGlowAreMeasurable)
{
    const std::uint32_t seam = kWidth / 2;
    const SimLodenScene scene = Scene(Content::Flat, 11, seam);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    const Area all{0, 0, kWidth, kHeight};
    constexpr std::uint32_t kFrames = 8;
    const std::vector<double> dark = Average(scene, Dark(0, 100), all, kFrames);
    const double seconds = 6000 / s.lightRate;
    const std::vector<double> flat = Average(scene, Lit(seconds, 200), all, kFrames);

    // Column means of the dark frames, rows away from the glow.
    std::vector<double> columns(kWidth, 0.0), flatColumns(kWidth, 0.0);
    for (std::uint32_t x = 0; x < kWidth; ++x) {
        for (std::uint32_t y = 0; y < kHeight / 2; ++y) {
            columns[x] += dark[std::size_t(y) * kWidth + x] / (kHeight / 2);
            flatColumns[x] += (flat[std::size_t(y) * kWidth + x] - dark[std::size_t(y) * kWidth + x]) / (kHeight / 2);
        }
    }
    const auto meanOf = [](const std::vector<double>& v, std::uint32_t from, std::uint32_t to) {
        return std::accumulate(v.begin() + from, v.begin() + to, 0.0) / double(to - from);
    };
    // The right output sits higher and gains more, right at the seam.
    EXPECT_NEAR(meanOf(columns, seam, seam + 16) - meanOf(columns, seam - 16, seam), s.seamOffset, 1.5);
    EXPECT_NEAR(meanOf(flatColumns, seam, seam + 8) / meanOf(flatColumns, seam - 8, seam), s.seamGain, 0.004);

    // Fixed column banding: the spread of the dark column means (each half about its own level).
    std::vector<double> left;
    for (std::uint32_t x = 8; x < seam; ++x) {
        const auto& defects = scene.Pixels().Columns();
        if (std::none_of(defects.begin(), defects.end(), [x](const auto& c) { return c.x == x; }))
            left.push_back(columns[x]);
    }
    EXPECT_NEAR(StandardDeviation(left), s.columnBanding, 0.3 * s.columnBanding);

    // Temporal row banding: row means of the difference of two frames.
    const std::vector<float> a = Capture(scene, Dark(0, 1), all);
    const std::vector<float> b = Capture(scene, Dark(0, 2), all);
    std::vector<double> rows(kHeight, 0.0);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x)
            rows[y] += (double(a[std::size_t(y) * kWidth + x]) - b[std::size_t(y) * kWidth + x]) / kWidth;
    const double expected = std::sqrt(2 * s.rowNoise * s.rowNoise + 2 * s.readNoise * s.readNoise / kWidth);
    EXPECT_NEAR(StandardDeviation(rows), expected, 0.25 * expected);

    // Glow: over a long dark frame the corners next to the outputs (bottom,
    // outer edges) collect more than the middle, by the glow's rate.
    const Area corner{0, kHeight - 4, 4, 4};
    const Area middle{kWidth / 4, kHeight / 2, 4, 4};
    const auto glow = [&](const Area& where) {
        const std::vector<double> longer = Average(scene, Dark(10, 300), where, 2);
        const std::vector<double> none = Average(scene, Dark(0, 310), where, 2);
        return Mean(longer) - Mean(none);
    };
    EXPECT_GT(glow(corner) - glow(middle), 0.5 * 10 * s.glowRate);
    EXPECT_GT(glow({kWidth - 4, kHeight - 4, 4, 4}) - glow(middle), 0.5 * 10 * s.glowRate);
}

TEST(SimLodenSensor, TheResponseBendsAsItsPointsSayAndStopsAtFullWell)
{
    const SimLodenScene scene = Scene(Content::Flat, 13);
    const SimLodenSensor& sensor = scene.Pixels();
    const SimLodenScene::Sensor& s = scene.SensorModel();
    const Area area{120, 88, 16, 16};
    const std::vector<double> black = Average(scene, Dark(0.05, 50), area, 4);
    const double top = SimLodenScene::kMaxSample - s.pedestal;
    for (const double share : {0.5, 0.75, 0.85, 0.95, 1.02, 1.2}) {
        SCOPED_TRACE(share);
        // The shutter stays open for the whole integration: dark current is in the black frame.
        const double seconds = share * top / s.lightRate;
        Shot shot = Lit(seconds, 60);
        shot.integrationSeconds = 0.05;
        const std::vector<double> frame = Average(scene, shot, area, 4);
        for (std::uint32_t p = 0; p < 4; ++p) {
            double measured = 0, expected = 0;
            int n = 0;
            for (std::uint32_t j = p / 2; j < area.height; j += 2)
                for (std::uint32_t i = p % 2; i < area.width; i += 2) {
                    const std::uint32_t x = area.x + i, y = area.y + j;
                    if (sensor.IsDefective(x, y))
                        continue;
                    const std::size_t at = std::size_t(j) * area.width + i;
                    measured += frame[at] - black[at];
                    const double signal =
                        scene.IdealRgb(x, y, shot)[SimLodenScene::FilterColour(x, y)] * sensor.FixedAt(x, y).gain;
                    expected += sensor.Response(p, signal);
                    ++n;
                }
            EXPECT_NEAR(measured / n, expected / n, 0.002 * expected / n + 3) << p;
        }
    }
    // The response is straight up to the knee, bends below the straight line,
    // and every colour position reaches the top at its saturation.
    for (std::uint32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(sensor.Response(p, 0.5 * top), 0.5 * top);
        EXPECT_LT(sensor.Response(p, 0.9 * top), 0.9 * top);
        EXPECT_GT(sensor.Response(p, 0.9 * top), 0.8 * top);
        EXPECT_EQ(sensor.Response(p, sensor.Saturation(p)), std::round(top));
        EXPECT_EQ(sensor.Response(p, 2 * top), std::round(top));
        EXPECT_GT(sensor.Saturation(p), top);
    }
}

TEST(SimLodenSensor, ChargePastFullWellSpillsAlongTheColumn)
{
    const SimLodenScene scene = Scene(Content::Chart, 15);
    // The highlights overfill their pixels; the rest of the scene does not.
    const Shot shot = Lit(0.02);
    const SimLodenScene::Exposure exposure(scene, shot);
    const SimLodenSensor& sensor = scene.Pixels();
    std::uint32_t longer = 0, checked = 0;
    for (const SimLodenOptics::Highlight& spot : scene.Optics().Highlights()) {
        double ix = 0, iy = 0;
        scene.Optics().ImageOf(spot.x, spot.y, 1, ix, iy);
        const auto x = std::uint32_t(std::lround(ix));
        if (ix < 0 || x >= kWidth || iy < 0 || iy >= kHeight)
            continue;
        // Rows of the column that would be saturated by their own light, and that are.
        std::uint32_t own = 0, saturated = 0;
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            const double signal = scene.IdealRgb(x, y, shot)[SimLodenScene::FilterColour(x, y)] *
                                  sensor.FixedAt(x, y).gain * 1.05;
            own += signal >= sensor.Saturation(SimLodenSensor::Position(x, y));
            saturated += exposure.Mean(x, y) >= SimLodenScene::kMaxSample - 40;
        }
        if (own == 0)
            continue;
        ++checked;
        longer += saturated > own;
        // The column next to the core's edge is not dragged along as a whole.
        EXPECT_LT(saturated, kHeight / 2);
    }
    ASSERT_GE(checked, 3u);
    EXPECT_EQ(longer, checked);
}

TEST(SimLodenSensor, SmearFollowsTheColumnWhileTheShutterStaysOpen)
{
    const SimLodenScene scene = Scene(Content::Chart, 17);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    Shot shut = Lit(0.02, 5);
    Shot open = shut;
    open.openDuringReadout = true;
    const SimLodenScene::Exposure a(scene, shut), b(scene, open);
    std::vector<double> smear(kWidth), light(kWidth, 0.0);
    for (std::uint32_t x = 0; x < kWidth; ++x) {
        smear[x] = b.Mean(x, kHeight / 2) - a.Mean(x, kHeight / 2);
        for (std::uint32_t y = 0; y < kHeight; ++y)
            light[x] += scene.Optics().Irradiance(x, y, SimLodenScene::FilterColour(x, y));
    }
    // The whole column's light, for a row's shift each, as a smear the same down the column.
    for (std::uint32_t x = 0; x < kWidth; x += 17) {
        if (scene.Pixels().IsDefective(x, kHeight / 2))
            continue;
        const double expected = light[x] * s.lightRate * s.rowShiftSeconds;
        EXPECT_NEAR(smear[x], expected, 0.1 * expected + 0.5) << x;
        EXPECT_NEAR(b.Mean(x, 10) - a.Mean(x, 10), smear[x], 0.05 * smear[x] + 0.5) << x;
    }
    EXPECT_GT(*std::max_element(smear.begin(), smear.end()), 1.5 * *std::min_element(smear.begin(), smear.end()));
}
