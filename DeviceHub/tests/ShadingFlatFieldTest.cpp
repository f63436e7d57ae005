// Shading a flat field against a model of the sensor computed here in
// double precision: an even field seen through 20 % vignetting, a dark
// level that grows linearly with the integration time and differs from
// pixel to pixel, black references at 0.5 s and 2 s, the image at 1 s.
#include "HCShadingHistogram.h"
#include "HCShadingKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

using K = HCShadingKernels;

constexpr std::uint32_t kWidth = 256;
constexpr std::uint32_t kHeight = 192;
constexpr std::uint32_t kPixels = kWidth * kHeight;
constexpr unsigned int kDepth = 14;
constexpr double kLevel = 0.25; // the field, as a share of the white reference
constexpr double kTime = 1.0, kTime0 = 0.5, kTime1 = 2.0;
constexpr std::array<double, 4> kWhitePeak{12000.0, 14000.0, 13000.0, 9000.0};

struct Sensor {
    std::vector<double> white;                  // the white reference as seen, per pixel
    std::vector<double> dark0, darkPerSecond; // dark level at 0 s and its slope
};

Sensor MakeSensor()
{
    Sensor sensor;
    std::mt19937 random(2230);
    std::uniform_real_distribution<double> dark0(100.0, 1500.0);
    std::uniform_real_distribution<double> slope(20.0, 60.0);
    const double cx = (kWidth - 1) / 2.0, cy = (kHeight - 1) / 2.0;
    const double farthest = cx * cx + cy * cy;
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const double r2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / farthest;
            const double vignetting = 1.0 - 0.2 * r2; // 0.8 in the corners
            sensor.white.push_back(kWhitePeak[2 * (y % 2) + x % 2] * vignetting);
            sensor.dark0.push_back(dark0(random));
            sensor.darkPerSecond.push_back(slope(random));
        }
    return sensor;
}

std::vector<std::uint16_t> Capture(const Sensor& sensor, double time, double level)
{
    std::vector<std::uint16_t> plane(kPixels);
    for (std::uint32_t i = 0; i < kPixels; ++i)
        plane[i] = static_cast<std::uint16_t>(
            std::lround(sensor.dark0[i] + sensor.darkPerSecond[i] * time + level * sensor.white[i]));
    return plane;
}

struct Stats {
    double mean;
    double variation; // standard deviation over mean
};

std::array<Stats, 4> PerColour(const std::vector<std::uint16_t>& plane)
{
    std::array<Stats, 4> stats{};
    for (unsigned int c = 0; c < 4; ++c) {
        double sum = 0, squares = 0, n = 0;
        for (std::uint32_t y = c / 2; y < kHeight; y += 2)
            for (std::uint32_t x = c % 2; x < kWidth; x += 2) {
                const double v = plane[y * kWidth + x];
                sum += v;
                squares += v * v;
                ++n;
            }
        const double mean = sum / n;
        stats[c] = {mean, std::sqrt(squares / n - mean * mean) / mean};
    }
    return stats;
}

TEST(ShadingFlatField, ShadedFieldIsFlatOnTheAimAndBothPathsAgree)
{
    const Sensor sensor = MakeSensor();
    // The white reference holds no dark level.
    std::vector<std::uint16_t> whiteRef(kPixels);
    for (std::uint32_t i = 0; i < kPixels; ++i)
        whiteRef[i] = static_cast<std::uint16_t>(std::lround(sensor.white[i]));
    const std::vector<std::uint16_t> black0 = Capture(sensor, kTime0, 0.0);
    const std::vector<std::uint16_t> black1 = Capture(sensor, kTime1, 0.0);
    const std::vector<std::uint16_t> raw = Capture(sensor, kTime, kLevel);

    std::vector<std::uint16_t> identity(1u << kDepth);
    std::iota(identity.begin(), identity.end(), std::uint16_t{0});
    const K::LUTs luts{identity.data(), identity.data(), identity.data(), identity.data()};
    const HCShadingHistogram::Levels aims = HCShadingHistogram::WhiteAims(whiteRef.data(), kWidth, kHeight, kDepth);
    const std::uint32_t blackAim = K::BlackAim(1.0);

    HCShadingBlack black;
    black.form = HCShadingBlack::Form::TwoReferences;
    black.reference0 = black0.data();
    black.reference = black1.data();
    black.factor = (kTime - kTime0) / (kTime1 - kTime0);

    // Three tiles of whole row pairs, as three job threads would shade them.
    const std::uint32_t tileRows[] = {64, 64, 64};
    std::vector<std::uint16_t> direct = raw, table = raw;
    std::vector<HCShadingEntry> entries(kPixels);
    std::uint64_t start = 0;
    for (const std::uint32_t rows : tileRows) {
        const HCShadingTile tile{kWidth, rows, start};
        HCShadingBlack at = black;
        at.reference0 += start;
        at.reference += start;
        ASSERT_EQ(K::ShadeDirect(direct.data() + start, at, whiteRef.data() + start, aims, luts, 1.0, blackAim, kDepth,
                                 tile, {}, nullptr),
                  K::kDone);
        ASSERT_EQ(K::PrepareTable(entries.data() + start, at, whiteRef.data() + start, aims, 1.0, blackAim, tile, {},
                                  nullptr),
                  K::kDone);
        ASSERT_EQ(K::ShadeWithTable(table.data() + start, luts, entries.data() + start, kDepth, tile, {}, nullptr),
                  K::kDone);
        start += std::uint64_t{rows} * kWidth;
    }

    const std::array<Stats, 4> before = PerColour(raw);
    const std::array<Stats, 4> after = PerColour(direct);
    for (unsigned int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(before[c].variation, 0.10);
        EXPECT_LE(after[c].variation, 0.005);
        const double truth = aims[c] * kLevel + blackAim;
        EXPECT_NEAR(after[c].mean, truth, truth * 0.01);
    }
    double worstDirect = 0, worstTable = 0;
    for (std::uint32_t i = 0; i < kPixels; ++i) {
        // The model: the black interpolated to the image's time, then the
        // white reference scaled onto its aim.
        const unsigned int c = 2 * ((i / kWidth) % 2) + i % 2;
        const double dark = black0[i] + (static_cast<double>(black1[i]) - black0[i]) * black.factor;
        const double model = (raw[i] - dark) * aims[c] / whiteRef[i] + blackAim;
        worstDirect = std::max(worstDirect, std::abs(direct[i] - model));
        worstTable = std::max(worstTable, std::abs(table[i] - model));
    }
    // Per pixel the direct path rounds the black and truncates once; the
    // table path truncates the black estimate and two fixed-point products,
    // so it may lie up to 2 from the model; on average both agree within 1.
    EXPECT_LT(worstDirect, 1.5);
    EXPECT_LT(worstTable, 2.0);
    const std::array<Stats, 4> tableStats = PerColour(table);
    for (unsigned int c = 0; c < 4; ++c)
        EXPECT_NEAR(tableStats[c].mean, after[c].mean, 1.0);
}

} // namespace
