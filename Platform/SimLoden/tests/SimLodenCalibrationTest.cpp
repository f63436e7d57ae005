// The calibration the simulated Loden back keeps is its own sensor's: the
// white reference flattens a capture of a flat white surface, every stored
// defect is a real one and a search finds the few left out, the linearity
// points are the sensor's response; the back stores them, and its sensor
// warms in live view, cools when idle and reports its temperature.
#include "SimLodenBack.h"
#include "SimLodenCalibration.h"
#include "SimLodenFrames.h"
#include "SimLodenScene.h"
#include "SimWire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <vector>

using namespace SimLodenFrames;

namespace {

using Content = SimLodenScene::Content;
constexpr std::uint32_t kWidth = 256;
constexpr std::uint32_t kHeight = 192;

SimLodenScene FlatScene(std::uint64_t seed)
{
    return SimLodenScene(kWidth, kHeight, seed, SimLodenScene::Sensor(), SimLodenScene::Lens(), Content::Flat,
                         kWidth / 2);
}

// The stored defect list read back.
struct DefectList {
    std::set<std::pair<std::uint32_t, std::uint32_t>> pixels; // (x, y) of points and cluster members
    std::vector<std::array<std::uint32_t, 3>> columns;        // column, first row, last row
    std::uint32_t rows = 0, columnsOfSensor = 0;
};

DefectList Read(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint32_t> w(bytes.size() / 2);
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = SimWire::LE16(bytes.data() + 2 * i);
    DefectList list;
    EXPECT_EQ(w.at(0), 1u);
    EXPECT_EQ(w.at(1), 2u);
    EXPECT_EQ(w.at(12), 0xFF00u); // correlation length 0 and its check byte
    const std::uint32_t points = w[4], columns = w[5], doubles = w[6], rows = w[7], clusters = w[8];
    list.rows = w[10];
    list.columnsOfSensor = w[11];
    EXPECT_EQ(doubles, 0u);
    EXPECT_EQ(rows, 0u);
    std::size_t at = 16;
    for (std::uint32_t k = 0; k < points; ++k, at += 2)
        list.pixels.insert({w.at(at), w.at(at + 1)});
    for (std::uint32_t k = 0; k < columns; ++k, at += 3)
        list.columns.push_back({w.at(at), w.at(at + 1), w.at(at + 2)});
    std::uint32_t maskWords = 0;
    for (std::uint32_t k = 0; k < clusters; ++k) {
        const std::uint32_t x = w.at(at), y = w.at(at + 1), width = w.at(at + 2), height = w.at(at + 3);
        at += 4;
        for (std::uint32_t i = 0; i < width * height; ++i)
            if ((w.at(at + i / 16) >> (i % 16)) & 1)
                list.pixels.insert({x + i % width, y + i / width});
        at += (width * height + 15) / 16;
        maskWords += (width * height + 15) / 16;
    }
    EXPECT_EQ(w[9], maskWords);
    EXPECT_EQ(at, w.size());
    return list;
}

// A simulated bus clock for a back without a bus: actions run in the order
// they are due.
class Clock : public SimBackPort {
public:
    void After(double seconds, std::function<void()> action) override { mDue.emplace(mNow + seconds, std::move(action)); }
    void FrameStatus(std::uint8_t, std::uint32_t, std::uint32_t, std::uint8_t) override {}
    void Run()
    {
        while (!mDue.empty()) {
            auto next = mDue.begin();
            mNow = next->first;
            std::function<void()> action = std::move(next->second);
            mDue.erase(next);
            action();
        }
    }

private:
    double mNow = 0;
    std::multimap<double, std::function<void()>> mDue;
};

void SetRegister(SimLodenBack& back, std::uint8_t id, std::uint32_t slot, std::uint16_t value)
{
    SimFrameFeatures::Feature feature = *back.features.Find(id);
    feature.value[slot] = value;
    back.features.Add(feature);
}

} // namespace

TEST(SimLodenCalibration, TheWhiteReferenceFlattensAFlatCapture)
{
    const SimLodenScene scene = FlatScene(31);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    const std::vector<std::uint16_t> white = SimLodenCalibration::WhiteRef(scene, kWidth, kHeight);
    const Area all{0, 0, kWidth, kHeight};
    const double seconds = 0.5 * (SimLodenScene::kMaxSample - s.pedestal) / s.lightRate;
    const std::vector<double> flat = Average(scene, Lit(seconds, 1), all, 4);
    const std::vector<double> dark = Average(scene, Dark(seconds, 10), all, 4);

    // Blocks of 16 x 16 pixels, each colour position on its own: the mean of
    // (flat - dark) / white over the block, against the whole frame's.
    constexpr std::uint32_t kBlock = 16;
    for (std::uint32_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        std::vector<double> corrected, raw;
        for (std::uint32_t by = 0; by < kHeight; by += kBlock)
            for (std::uint32_t bx = 0; bx < kWidth; bx += kBlock) {
                double sum = 0, sumRaw = 0;
                int n = 0;
                for (std::uint32_t y = by + p / 2; y < by + kBlock; y += 2)
                    for (std::uint32_t x = bx + p % 2; x < bx + kBlock; x += 2) {
                        const std::size_t at = std::size_t(y) * kWidth + x;
                        if (scene.Pixels().IsDefective(x, y))
                            continue;
                        ASSERT_GT(white[at], 0u) << x << "," << y;
                        sum += (flat[at] - dark[at]) / white[at];
                        sumRaw += flat[at] - dark[at];
                        ++n;
                    }
                corrected.push_back(sum / n);
                raw.push_back(sumRaw / n);
            }
        const double mean = std::accumulate(corrected.begin(), corrected.end(), 0.0) / double(corrected.size());
        for (std::size_t i = 0; i < corrected.size(); ++i)
            EXPECT_NEAR(corrected[i] / mean, 1.0, 0.01) << "block " << i;
        // Uncorrected, the lens's fall-off and the seam show.
        const auto [lo, hi] = std::minmax_element(raw.begin(), raw.end());
        EXPECT_LT(*lo / *hi, 0.8);
    }
    // Dead pixels have a white reference of 0.
    for (const SimLodenScene::Defect& d : scene.Pixels().Defects())
        if (d.kind == SimLodenScene::DefectKind::Dead) {
            EXPECT_EQ(white[std::size_t(d.y) * kWidth + d.x], 0u);
        }
}

TEST(SimLodenCalibration, EveryStoredDefectIsRealAndASearchFindsTheOnesLeftOut)
{
    const SimLodenScene scene = FlatScene(33);
    const SimLodenScene::Sensor& s = scene.SensorModel();
    const DefectList list = Read(SimLodenCalibration::DefectList(scene));
    EXPECT_EQ(list.rows, kHeight);
    EXPECT_EQ(list.columnsOfSensor, kWidth);
    ASSERT_FALSE(list.pixels.empty());
    ASSERT_FALSE(list.columns.empty());

    // A search as a factory would make it: dark frames over a second, flat frames.
    const Area all{0, 0, kWidth, kHeight};
    const std::vector<double> dark = Average(scene, Dark(1, 100), all, 2);
    const std::vector<double> flat = Average(scene, Lit(4000 / s.lightRate, 200), all, 2);
    const auto at = [](const std::vector<double>& v, std::uint32_t x, std::uint32_t y) {
        return v[std::size_t(std::min(y, kHeight - 1)) * kWidth + std::min(x, kWidth - 1)];
    };
    // The median of a pixel's eight neighbours of the same colour.
    const auto around = [&](const std::vector<double>& v, std::uint32_t x, std::uint32_t y) {
        std::vector<double> values;
        for (int dy = -2; dy <= 2; dy += 2)
            for (int dx = -2; dx <= 2; dx += 2)
                if (dx || dy)
                    values.push_back(at(v, std::uint32_t(std::max(0, int(x) + dx)), std::uint32_t(std::max(0, int(y) + dy))));
        std::sort(values.begin(), values.end());
        return 0.5 * (values[3] + values[4]);
    };
    const auto defective = [&](std::uint32_t x, std::uint32_t y) {
        const double hot = at(dark, x, y) - around(dark, x, y);
        const double flatLevel = around(flat, x, y) - s.pedestal;
        const double dead = flatLevel - (at(flat, x, y) - s.pedestal);
        return hot > 500 || dead > 0.5 * flatLevel;
    };
    for (const auto& [x, y] : list.pixels)
        EXPECT_TRUE(defective(x, y)) << x << "," << y;
    for (const auto& [x, first, last] : list.columns) {
        double excess = 0;
        for (std::uint32_t y = first; y <= last; ++y)
            excess += at(dark, x, y) - 0.5 * (at(dark, x - 2, y) + at(dark, x + 2, y));
        EXPECT_GT(excess / (last - first + 1), 0.5 * s.columnOffset) << x;
    }

    // The search finds pixels the list leaves out, and they are the sensor's.
    std::uint32_t found = 0;
    for (std::uint32_t y = 2; y + 2 < kHeight; ++y)
        for (std::uint32_t x = 2; x + 2 < kWidth; ++x)
            if (defective(x, y) && !list.pixels.count({x, y})) {
                const SimLodenScene::Defect* d = scene.Pixels().DefectAt(x, y);
                ASSERT_NE(d, nullptr) << x << "," << y;
                EXPECT_FALSE(d->listed);
                ++found;
            }
    EXPECT_GE(found, 2u);
}

TEST(SimLodenCalibration, TheLinearityPointsAreTheSensorsResponse)
{
    const SimLodenScene scene = FlatScene(35);
    const SimLodenSensor& sensor = scene.Pixels();
    const double black = scene.SensorModel().pedestal;
    const auto points = SimLodenCalibration::Linearity(scene);
    ASSERT_GE(points.size(), 10u);
    ASSERT_LE(points.size(), 76u);
    std::array<bool, 4> saturated{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(points[i].input, points[i - 1].input);
        }
        for (std::uint32_t p = 0; p < 4; ++p) {
            EXPECT_EQ(points[i].output[p], std::lround(black + sensor.Response(p, points[i].input - black))) << i;
            saturated[p] = saturated[p] || points[i].output[p] == SimLodenScene::kMaxSample;
        }
    }
    // The first point lies on the straight line at black, the last saturates every position.
    EXPECT_EQ(points.front().input, points.front().output[0]);
    EXPECT_EQ(saturated, (std::array<bool, 4>{true, true, true, true}));
    // Between the points the sensor follows the straight line joining them.
    for (std::size_t i = 1; i < points.size(); ++i)
        for (std::uint32_t p = 0; p < 4; ++p) {
            const double mid = 0.5 * (points[i - 1].input + points[i].input) - black;
            EXPECT_NEAR(sensor.Response(p, mid) + black, 0.5 * (points[i - 1].output[p] + points[i].output[p]), 1e-9);
        }
}

TEST(SimLodenCalibration, TheBackStoresItsSensorsCalibration)
{
    SimLodenBack back(SimLodenBack::Model::KELD);
    back.whiteRef.width = 300;
    back.whiteRef.height = 200;
    back.Rebuild();
    const SimLodenScene& scene = back.Scene();
    EXPECT_EQ(scene.Pixels().Seam(), SimLodenReadout::kSeam);

    const std::vector<std::uint8_t> list = SimLodenCalibration::DefectList(scene);
    EXPECT_EQ(back.blemishList, list);
    const std::vector<std::uint8_t>& stored = back.dataSets.at({86, 0});
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + 8, stored.end()), list);
    EXPECT_EQ(back.dataSets.at({88, 0}), SimLodenDataSets::BuildLinearity(SimLodenCalibration::Linearity(scene)));
    for (const std::uint64_t i : {0ull, 299ull, 300ull, 12345ull, 59999ull})
        EXPECT_EQ(back.WhiteRefSample(i), SimLodenCalibration::WhiteRefSample(scene, std::uint32_t(i % 300),
                                                                             std::uint32_t(i / 300)))
            << i;
    const std::uint64_t start = 2ull * back.whiteRef.dataOffset;
    EXPECT_EQ(back.FlashByte(start + 2 * 301) | (back.FlashByte(start + 2 * 301 + 1) << 8), back.WhiteRefSample(301));

    // Another seed: another sensor, its own list once taken over.
    back.seed = 77;
    back.UseSensorCalibration();
    EXPECT_EQ(back.blemishList, SimLodenCalibration::DefectList(back.Scene()));
    EXPECT_NE(back.blemishList, list);
    EXPECT_EQ(back.WhiteRefSample(12345), SimLodenCalibration::WhiteRefSample(back.Scene(), 45, 41));
}

TEST(SimLodenCalibration, TheSensorWarmsInLiveViewCoolsWhenIdleAndReportsItsTemperature)
{
    SimLodenBack back(SimLodenBack::Model::L75H);
    Clock clock;
    back.Attach(clock);
    // Small frames with their header, each after a delay of 10 s.
    constexpr std::uint32_t kLive = 2, kStill = 0;
    for (const std::uint32_t slot : {kStill, kLive}) {
        SetRegister(back, 0, slot, 0x0344);
        SetRegister(back, 65, slot, 16);
        SetRegister(back, 67, slot, 8);
        SetRegister(back, 28, slot, 1u << 5);
        SetRegister(back, 60, slot, 40000);
        SetRegister(back, 61, slot, 0);
    }
    std::uint64_t serial = 0;
    const auto frame = [&](std::uint32_t slot) {
        std::vector<std::uint8_t> bytes(back.FrameBytes(slot));
        back.BeforeFrame(slot, 0, [&] { back.RenderFrame(slot, 0, serial++, bytes); });
        clock.Run();
        back.AfterFrame(slot, 0, [](std::uint8_t, std::uint8_t) {});
        clock.Run();
        EXPECT_DOUBLE_EQ(back.LastShot().temperature, back.temperature);
        return (bytes.at(56) | (bytes.at(58) << 8)) / 100.0;
    };
    const SimLodenBack::Warming& w = back.warming;
    EXPECT_DOUBLE_EQ(frame(kStill), w.ambient);
    // Live frames one after the other for ten minutes.
    double reported = frame(kLive);
    for (int k = 1; k <= 60; ++k) {
        const double now = frame(kLive);
        EXPECT_GT(now, reported);
        reported = now;
    }
    const double warm = w.ambient + w.liveRise * (1 - std::exp(-600 / w.timeConstant));
    EXPECT_NEAR(reported, warm, 0.01);
    // Still frames now and then: it cools back.
    for (int k = 1; k <= 30; ++k) {
        const double now = frame(kStill);
        EXPECT_LT(now, reported);
        reported = now;
    }
    EXPECT_NEAR(reported, w.ambient + (warm - w.ambient) * std::exp(-300 / w.timeConstant), 0.01);
    // The dark current follows: the same dark frame at the warm sensor holds more.
    const SimLodenScene& scene = back.Scene();
    Shot cold = Dark(10, 1, w.ambient), hot = Dark(10, 1, warm);
    EXPECT_GT(SimLodenScene::Exposure(scene, hot).Mean(100, 100), SimLodenScene::Exposure(scene, cold).Mean(100, 100));
}
