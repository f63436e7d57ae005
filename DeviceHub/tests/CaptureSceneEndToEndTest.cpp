// Captures of a simulated Loden back's flat and dark scenes through the
// capture object, over the real camera core and the Loden back plug-in, at
// the sensor's full size (the shading worker shades only frames of the
// back's geometry): the corrected image comes out flat where the lens darkens
// the corners, its defects are mended, and a dark frame lies on the black
// aim. One layer for the whole program (it starts once per process).
#include "BayerBlocks.h"
#include "CaptureSupport.h"
#include "HCCapture.h"
#include "HCTestLender.h"
#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"
#include "SimLodenScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

ManagerReports gReports;
TestLender gLender;
::testing::Environment* const gLayer =
    ::testing::AddGlobalTestEnvironment(new LodenLayerEnvironment(gReports, &gLender));

constexpr SimLodenBack::Model kModel = SimLodenBack::Model::L75H;
// The body's shutter stays open for 2 s; the white surface is dim enough to
// give green at the centre about a third of the range in that time.
constexpr double kExposure = 2.0;
constexpr double kLightRate = 0.3 * SimLodenScene::kMaxSample / kExposure;
// A full-size frame streams at the back's real pace: at the quicker pace of
// the other programs a loaded host falls behind and loses packets.
constexpr double kCaptureTimeScale = 1.0;
constexpr std::uint32_t kBlock = 32; // side of a measured block, even

// A corrected frame as the lender holds it.
struct Frame {
    const std::uint16_t* pixels;
    std::uint32_t width;
    std::uint32_t height;
    std::uint16_t At(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

// What the test knows of the back's sensor and lens.
struct Truth {
    std::vector<SimLodenScene::Defect> defects;
    std::vector<SimLodenSensor::ColumnDefect> columns;
    // Per colour position, the mean flat-field signal of each measured
    // block (corners first, the centre last).
    std::array<std::array<double, 4>, 5> flat{};

    bool IsDefective(std::uint32_t x, std::uint32_t y) const
    {
        for (const auto& d : defects)
            if (d.x == x && d.y == y)
                return true;
        for (const auto& c : columns)
            if (c.x == x && y >= c.first && y <= c.last)
                return true;
        return false;
    }
};

// Top-left corners of the measured blocks: the four corners, then the centre.
std::array<std::array<std::uint32_t, 2>, 5> Blocks(std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t right = width - kBlock, bottom = height - kBlock;
    return {{{0, 0}, {right, 0}, {0, bottom}, {right, bottom}, {right / 2 & ~1u, bottom / 2 & ~1u}}};
}

Truth ReadTruth(const PluggedBack& back)
{
    return back.Read([](SimLodenBack& b) {
        Truth truth;
        const SimLodenScene& scene = b.Scene();
        truth.defects = scene.Pixels().Defects();
        truth.columns = scene.Pixels().Columns();
        const auto blocks = Blocks(scene.Width(), scene.Height());
        for (std::size_t k = 0; k < blocks.size(); ++k)
            for (unsigned c = 0; c < 4; ++c) {
                double sum = 0;
                unsigned n = 0;
                for (std::uint32_t y = blocks[k][1] + c / 2; y < blocks[k][1] + kBlock; y += 2)
                    for (std::uint32_t x = blocks[k][0] + c % 2; x < blocks[k][0] + kBlock; x += 2, ++n)
                        sum += scene.FlatSignal(x, y, 0.3 * SimLodenScene::kMaxSample);
                truth.flat[k][c] = sum / n;
            }
        return truth;
    });
}

struct Spread {
    double mean = 0;
    double sigma = 0;
};

Spread SpreadOf(const std::vector<double>& values)
{
    Spread s;
    if (values.empty())
        return s;
    for (const double v : values)
        s.mean += v;
    s.mean /= double(values.size());
    for (const double v : values)
        s.sigma += (v - s.mean) * (v - s.mean);
    s.sigma = std::sqrt(s.sigma / double(values.size()));
    return s;
}

// Every listed defect lies within 3 sigma of the sound pixels of its colour
// around it; each partial column lies, on average over its rows, within
// 3 sigma of the columns of its colour beside it.
void ExpectDefectsMended(const Frame& frame, const Truth& truth)
{
    constexpr std::uint32_t kReach = 8; // same-colour neighbours up to this far
    for (const auto& d : truth.defects) {
        if (!d.listed)
            continue;
        std::vector<double> around;
        for (std::uint32_t y = d.y % 2; y < frame.height; y += 2) {
            if (y + kReach < d.y || y > d.y + kReach)
                continue;
            for (std::uint32_t x = d.x % 2; x < frame.width; x += 2)
                if (x + kReach >= d.x && x <= d.x + kReach && !truth.IsDefective(x, y))
                    around.push_back(frame.At(x, y));
        }
        const Spread s = SpreadOf(around);
        EXPECT_LE(std::abs(frame.At(d.x, d.y) - s.mean), 3 * s.sigma)
            << "defect at " << d.x << "," << d.y << " of kind " << int(d.kind);
    }
    for (const auto& c : truth.columns) {
        ASSERT_TRUE(c.x >= 2 && c.x + 2 < frame.width);
        std::vector<double> offsets, beside;
        for (std::uint32_t y = c.first; y <= c.last && y < frame.height; ++y) {
            if (truth.IsDefective(c.x - 2, y) || truth.IsDefective(c.x + 2, y))
                continue;
            const double left = frame.At(c.x - 2, y), right = frame.At(c.x + 2, y);
            offsets.push_back(frame.At(c.x, y) - (left + right) / 2);
            beside.push_back(left - right);
        }
        ASSERT_FALSE(offsets.empty());
        // The difference of two neighbours has sqrt(2) times a pixel's sigma.
        const double sigma = SpreadOf(beside).sigma / std::sqrt(2.0);
        EXPECT_LE(std::abs(SpreadOf(offsets).mean), 3 * sigma)
            << "column " << c.x << " rows " << c.first << " to " << c.last;
    }
}

// Waits for the hand-over of the count-th capture and reads its frame: the
// sensor's full size, shaded to the black aim `aim` (the buffer stays with
// the recorder until it gives it back).
void ReadShadedFrame(CaptureReports& reports, std::size_t count, Frame& frame, double& aim)
{
    reports.WaitFor(512, count);
    HCImageContext_v1 record{};
    for (const auto& report : reports.Reports())
        if (report.status == 512)
            record = report.record;
    const std::vector<HCBuffer> buffers = reports.HandedOver();
    ASSERT_EQ(buffers.size(), 1u);
    frame = Frame{static_cast<const std::uint16_t*>(buffers[0].Buffer), record.RawImage.Info.ImageDim.Dim.width,
                  record.RawImage.Info.ImageDim.Dim.height};
    ASSERT_EQ(frame.width, SimLodenBack::Width(kModel));
    ASSERT_EQ(frame.height, SimLodenBack::Height(kModel));
    ASSERT_GE(buffers[0].Size, std::size_t(frame.width) * frame.height * 2);
    EXPECT_EQ(record.RawImage.MetaData.IsShaded, 1u);
    aim = record.RawImage.MetaData.BlackOffset;
    EXPECT_GT(aim, 0);
}

// A 2 s capture of a flat white surface comes out flat: per colour, every
// corner against the centre within 1 %, where the lens lets at least 30 %
// less light reach the corners; its listed defects are mended. Then, with
// the lens capped, a 2 s capture averages the black aim within 2 per colour.
TEST(CaptureScene, FlatSceneComesOutFlatAndDarkSceneOnTheBlackAim)
{
    CaptureReports reports(gLender);
    const std::uint64_t lentBefore = gLender.LentBytes();
    const auto width = std::uint16_t(SimLodenBack::Width(kModel));
    const auto height = std::uint16_t(SimLodenBack::Height(kModel));
    CaptureBack back = [&] {
        const Watchdog watchdog("plugging a full-size back");
        return PlugCaptureBack(gReports, 0x301, width, height, reports, [](SimLodenBack& b) {
            b.cameraBody.exposure = kExposure;
            b.content = SimLodenScene::Content::Flat;
            b.sensor.lightRate = kLightRate;
        }, kModel);
    }();
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    const Truth truth = ReadTruth(back.plugged);
    const double scaleBefore = SimBus::Instance().TimeScale();
    SimBus::Instance().SetTimeScale(kCaptureTimeScale);
    // The simulated back releases its body as soon as it is armed: held,
    // the acquisition part takes this one capture and then parks.
    capture.EnableAcquisition();
    capture.StopAcquisition();

    {
        const Watchdog watchdog("a full-size capture of the flat scene");
        Frame frame{};
        double aim = 0;
        ASSERT_NO_FATAL_FAILURE(ReadShadedFrame(reports, 1, frame, aim));

        const auto blocks = Blocks(frame.width, frame.height);
        const std::array<double, 4> centre = BlockMedians(frame.pixels, frame.width, blocks[4][0], blocks[4][1], kBlock);
        for (std::size_t k = 0; k < 4; ++k) {
            const std::array<double, 4> corner = BlockMedians(frame.pixels, frame.width, blocks[k][0], blocks[k][1], kBlock);
            for (unsigned c = 0; c < 4; ++c) {
                SCOPED_TRACE(::testing::Message() << "corner " << blocks[k][0] << "," << blocks[k][1] << " colour " << c);
                EXPECT_LE(truth.flat[k][c] / truth.flat[4][c], 0.70);
                EXPECT_NEAR((corner[c] - aim) / (centre[c] - aim), 1.0, 0.01);
            }
        }
        ExpectDefectsMended(frame, truth);
        reports.ReturnBuffers();
    }

    {
        const Watchdog watchdog("a full-size capture of the dark scene");
        back.plugged.sim->WithPersonality(
            [](SimPersonality& p) { static_cast<SimLodenBack&>(p).content = SimLodenScene::Content::Dark; });
        capture.RestartAcquisition();
        capture.StopAcquisition();
        Frame frame{};
        double aim = 0;
        ASSERT_NO_FATAL_FAILURE(ReadShadedFrame(reports, 2, frame, aim));
        std::array<double, 4> sums{};
        for (std::uint32_t y = 0; y < frame.height; ++y) {
            const std::uint16_t* row = frame.pixels + std::size_t(y) * frame.width;
            for (std::uint32_t x = 0; x < frame.width; x += 2) {
                sums[2 * (y % 2)] += row[x];
                sums[2 * (y % 2) + 1] += row[x + 1];
            }
        }
        const double perColour = double(frame.width) * frame.height / 4;
        for (unsigned c = 0; c < 4; ++c)
            EXPECT_NEAR(sums[c] / perColour, aim, 2.0) << "colour " << c;
        ExpectDefectsMended(frame, truth);
        reports.ReturnBuffers();
    }

    const Watchdog watchdog("ending the captures");
    capture.DisableAcquisition();
    SimBus::Instance().SetTimeScale(scaleBefore);
    Settle(*back.camera);
    EXPECT_EQ(gLender.LentBytes(), lentBefore);
    EXPECT_EQ(SwapFiles(), 0u);
}

} // namespace
