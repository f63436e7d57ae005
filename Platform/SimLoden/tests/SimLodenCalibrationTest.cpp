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

// A frame of the slot as the bus takes it: its program runs on the clock,
// the frame is made when the program sends it, and the program ends.
std::vector<std::uint8_t> Frame(SimLodenBack& back, Clock& clock, std::uint32_t slot, std::uint64_t serial)
{
    std::vector<std::uint8_t> bytes(back.FrameBytes(slot));
    back.BeforeFrame(slot, 0, [&] { back.RenderFrame(slot, 0, serial, bytes); });
    clock.Run();
    back.AfterFrame(slot, 0, [](std::uint8_t, std::uint8_t) {});
    clock.Run();
    return bytes;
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
        const std::vector<std::uint8_t> bytes = Frame(back, clock, slot, serial++);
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

namespace {

// The still frame of a back whose program moves the scanner to (x, y) and
// then integrates for the 15 ms of its timed exposure, its body's shutter
// open: its area (set by the caller), two bytes a pixel, no header.
std::vector<std::uint16_t> StillFrameAt(SimLodenBack& back, Clock& clock, std::uint16_t x, std::uint16_t y)
{
    // Blocks 4 (to the scanner position), 9 (integration starts), 12 (timed
    // exposure) and 16 (integration ends).
    SetRegister(back, SimLodenSequencer::kEnable1, 0, (1u << 4) | (1u << 9) | (1u << 12));
    SetRegister(back, SimLodenSequencer::kEnable2, 0, 1u << 0);
    SetRegister(back, 48, 0, std::uint16_t(0.015 / SimLodenSequencer::kTickSeconds));
    back.cameraBody.shutterHeldOpen = true;
    SetRegister(back, 50, 0, x);
    SetRegister(back, 51, 0, y);
    const std::vector<std::uint8_t> bytes = Frame(back, clock, 0, 7);
    std::vector<std::uint16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = SimWire::LE16(bytes.data() + 2 * i);
    return samples;
}

// Moves of the scene a frame is searched for: whole pixels, this far both ways.
constexpr int kReach = 4;

// The light the lens casts on the side x side sensor pixels from (left, top)
// and kReach pixels around them, by colour, with the scanner at rest.
struct Light {
    Light(const SimLodenScene& scene, std::uint32_t left, std::uint32_t top, int side)
        : side(side + 2 * kReach), rgb(std::size_t(this->side) * this->side)
    {
        for (int y = 0; y < this->side; ++y)
            for (int x = 0; x < this->side; ++x)
                rgb[std::size_t(y * this->side + x)] =
                    scene.IdealRgb(left + x - kReach, top + y - kReach, Lit(0.015));
    }
    // At (x, y) of the frame, in colour c.
    double At(int x, int y, std::uint32_t c) const { return rgb[std::size_t((y + kReach) * side + x + kReach)][c]; }
    int side;
    std::vector<std::array<double, 3>> rgb;
};

// The whole-pixel move of the scene in a frame of side x side samples whose
// first pixel is red: the move under which each colour of the frame follows
// the light cast in that colour most closely (the largest sum of the
// correlations of the three colours).
std::pair<int, int> MoveOf(const Light& light, const std::vector<std::uint16_t>& frame, int side)
{
    std::pair<int, int> best{0, 0};
    double bestScore = -10;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) {
            double n[3] = {}, sa[3] = {}, sb[3] = {}, saa[3] = {}, sbb[3] = {}, sab[3] = {};
            for (int y = kReach; y < side - kReach; ++y)
                for (int x = kReach; x < side - kReach; ++x) {
                    const std::uint32_t c = SimLodenScene::FilterColour(x, y);
                    const double a = frame[std::size_t(y * side + x)];
                    const double b = light.At(x - dx, y - dy, c);
                    n[c] += 1;
                    sa[c] += a;
                    sb[c] += b;
                    saa[c] += a * a;
                    sbb[c] += b * b;
                    sab[c] += a * b;
                }
            double score = 0;
            for (int c = 0; c < 3; ++c) {
                const double cov = sab[c] - sa[c] * sb[c] / n[c];
                score += cov / std::sqrt((saa[c] - sa[c] * sa[c] / n[c]) * (sbb[c] - sb[c] * sb[c] / n[c]));
            }
            if (score > bestScore) {
                bestScore = score;
                best = {dx, dy};
            }
        }
    return best;
}

} // namespace

// Every shot of a series shows the scene moved right and down by the grid
// cell that the plug-in reads for the shot's scanner position: the k-th
// position of a pattern of side s lies, by the pattern's type, at
// (c, r), (s-1-c, s-1-r), (s-1-c, r), (c, s-1-r), (r, c), (s-1-r, s-1-c),
// (r, s-1-c) or (s-1-r, c), with r = k / s and c = k % s.
TEST(SimLodenCalibration, EachShotShowsTheSceneMovedByTheCellOfItsScannerPosition)
{
    struct Row {
        const char* name;
        bool sixteenBit;
        std::size_t pattern;
        std::int32_t type;
        std::uint32_t positions;
    };
    const Row rows[] = {
        {"four positions, 8-bit layout", false, 0, 1, 4},
        {"four positions, 16-bit layout", true, 0, 2, 4},
        {"nine positions, 8-bit layout", false, 1, 5, 9},
        {"sixteen positions, 16-bit layout", true, 2, 8, 16},
    };
    constexpr int kSide = 48;
    SimLodenBack back(SimLodenBack::Model::L75H);
    // No smear from the shutter held open through the readout.
    back.sensor.rowShiftSeconds = 0;
    Clock clock;
    back.Attach(clock);
    // The frame: a square on the chequerboard, starting on a red pixel.
    const SimLodenOptics::Chequerboard& board = back.Scene().Optics().Board();
    const auto left = std::uint16_t((std::lround(board.x) - kSide / 2) & ~1L);
    const auto top = std::uint16_t((std::lround(board.y) - kSide / 2) & ~1L);
    SetRegister(back, 0, 0, 0x0100);
    SetRegister(back, 64, 0, left);
    SetRegister(back, 65, 0, std::uint16_t(left + kSide));
    SetRegister(back, 66, 0, top);
    SetRegister(back, 67, 0, std::uint16_t(top + kSide));
    const Light light(back.Scene(), left, top, kSide);
    const auto move = [&](std::uint16_t x, std::uint16_t y) {
        const std::vector<std::uint16_t> frame = StillFrameAt(back, clock, x, y);
        EXPECT_EQ(frame.size(), std::size_t(kSide * kSide));
        return frame.size() == std::size_t(kSide * kSide) ? MoveOf(light, frame, kSide) : std::make_pair(-99, -99);
    };
    // At rest (a position in no pattern) the scene does not move.
    EXPECT_EQ(move(0, 0), std::make_pair(0, 0));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        back.scannerSixteenBit = row.sixteenBit;
        SimLodenDataSets::Pattern& pattern = row.sixteenBit ? back.scanner16[row.pattern] : back.scanner8[row.pattern];
        pattern.type = row.type;
        ASSERT_EQ(pattern.pairs.size(), row.positions);
        const auto s = std::int32_t(std::lround(std::sqrt(double(row.positions))));
        for (std::uint32_t k = 0; k < row.positions; ++k) {
            const std::int32_t r = std::int32_t(k) / s;
            const std::int32_t c = std::int32_t(k) % s;
            const std::pair<int, int> cells[8] = {{c, r},         {s - 1 - c, s - 1 - r}, {s - 1 - c, r},
                                                  {c, s - 1 - r}, {r, c},                 {s - 1 - r, s - 1 - c},
                                                  {r, s - 1 - c}, {s - 1 - r, c}};
            const auto [x, y] = pattern.pairs[k];
            EXPECT_EQ(move(std::uint16_t(x), std::uint16_t(y)), cells[row.type - 1]) << "position " << k;
        }
    }
}
