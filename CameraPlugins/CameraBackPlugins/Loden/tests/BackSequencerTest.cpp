// The simulated back's sequencer, read-out and body, driven through the
// device handle with the programs the back object writes: the statuses of
// each kind of capture, the frame sizes against the open answer and the
// header, the seam, the scanner shift of each shot and the pins.
#include "FrameCallbacks.h"
#include "HostPrograms.h"
#include "LodenBackFixture.h"
#include "KeepUpPace.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

using Model = SimLodenBack::Model;
using HostPrograms::Region;
using DeviceStatuses = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

constexpr std::uint32_t kPayload = 2048;
constexpr std::uint32_t kHeader = 72;

std::uint32_t RoundToPackets(std::uint64_t bytes)
{
    return std::uint32_t((bytes + kPayload - 1) / kPayload * kPayload);
}

struct HeaderView {
    std::uint32_t x0, x1, y0, y1;
    std::uint32_t ticks;
    std::uint32_t rawTemperature;
    std::uint32_t sampling;
    std::array<std::uint32_t, 4> acceleration;
};

// The header as the host reads it: the low byte of each 16-bit word.
HeaderView ReadHeader(const std::uint8_t* h)
{
    const auto value = [h](std::size_t offset, std::size_t words) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < words; ++i)
            v |= std::uint32_t(h[offset + 2 * i]) << (8 * i);
        return v;
    };
    HeaderView v;
    v.y0 = std::uint16_t(value(12, 2) - 6);
    v.y1 = std::uint16_t(value(16, 2) - 5);
    v.x0 = std::uint16_t(value(20, 2) - 24);
    v.x1 = std::uint16_t(value(24, 2) - 24);
    v.ticks = value(28, 3);
    for (std::size_t i = 0; i < 4; ++i)
        v.acceleration[i] = value(40 + 4 * i, 2);
    v.rawTemperature = value(56, 2);
    v.sampling = value(8, 1);
    return v;
}

// The image size the host makes of a header: divided by the binning, or on
// the two-half sensors by the rule of their seam at column 3000.
std::pair<std::uint32_t, std::uint32_t> HostSize(const HeaderView& h, bool twoHalves, std::uint32_t binning)
{
    const std::int64_t x0 = h.x0;
    const std::int64_t width = std::int64_t(h.x1) - h.x0;
    const std::int64_t height = std::int64_t(h.y1) - h.y0;
    const std::int64_t b = std::max<std::uint32_t>(1, binning);
    if (b < 2 || !twoHalves)
        return {std::uint32_t(width / b), std::uint32_t(height / b)};
    const std::int64_t c = 1;
    const bool plain = (b % 2 == 0 && c == 1) || x0 >= 3000 || x0 + width <= 2999;
    const std::int64_t out = plain ? width / b : (3000 - x0 - c) / b + (x0 + width - c - 3000) / b + 2;
    return {std::uint32_t(out), std::uint32_t(height / b)};
}

class BackSequencer : public LodenBack {
protected:
    // Opens the transfer afresh and starts one acquisition of the slot into
    // the buffer; the first result that is not 0. A fresh transfer lets the
    // handle learn the sizes of the current programs, and lets IsoCam lay
    // out its frame plan anew: on a transfer kept open it keeps the plan of
    // the previous acquisition, and a frame of fewer than 50 packets that
    // comes later than its start is then never flushed (the watchdog fails
    // it with 7).
    FireC_RES Start(std::uint32_t frame)
    {
        Camera& c = *camera;
        if (c.IsTransferOpen()) {
            if (const FireC_RES res = c.CloseFrameTransfer(); res != FireC_RES_OK)
                return res;
        }
        if (const FireC_RES res = c.OpenFrameTransfer(); res != FireC_RES_OK)
            return res;
        std::uint32_t size = 0;
        if (const FireC_RES res = c.GetBufLen(size, frame); res != FireC_RES_OK)
            return res;
        buffer.assign(size, 0);
        frames.Clear();
        mStatusesBefore = sim->GetCounters().frameStatuses.size();
        return c.StartAcquisition(buffer.data(), size, &Frames::Callback, &frames, frame);
    }
    // Starts one acquisition of the slot and waits for its end.
    std::vector<fuint> Acquire(std::uint32_t frame)
    {
        EXPECT_EQ(Start(frame), FireC_RES_OK);
        EXPECT_TRUE(frames.WaitForEnd());
        std::lock_guard<std::mutex> guard(frames.lock);
        return frames.statuses;
    }
    // The frame statuses the back wrote for the last acquisition.
    DeviceStatuses Written() const
    {
        const DeviceStatuses all = sim->GetCounters().frameStatuses;
        return DeviceStatuses(all.begin() + long(std::min(mStatusesBefore, all.size())), all.end());
    }
    std::vector<std::uint8_t> Blocks()
    {
        std::vector<std::uint8_t> blocks;
        Edit([&blocks](SimLodenBack& b) { blocks = b.Program().blocks; });
        return blocks;
    }
    SimLodenScene::Shot LastShot()
    {
        SimLodenScene::Shot shot;
        Edit([&shot](SimLodenBack& b) { shot = b.LastShot(); });
        return shot;
    }
    std::uint8_t InputTwo()
    {
        Camera::tPinArray pins[16] = {};
        EXPECT_EQ(camera->GetInputPins(pins), FireC_RES_OK);
        return std::uint8_t((pins[0][0] >> 2) & 3);
    }

    Frames frames;
    std::vector<std::uint8_t> buffer;

private:
    std::size_t mStatusesBefore = 0;
};

DeviceStatuses Reported(const std::vector<fuint>& statuses)
{
    DeviceStatuses out;
    for (const fuint s : statuses)
        out.emplace_back(std::uint8_t(s), 0);
    return out;
}

} // namespace

TEST_F(BackSequencer, StillCapturesReportTheirStagesInOrderAndCompleteOnce)
{
    Connected();
    Camera& c = *camera;
    ASSERT_EQ(HostPrograms::Area(c, 0, {100, 60, 64, 48}), FireC_RES_OK);
    ASSERT_EQ(HostPrograms::BaseStill(c, 0.5), FireC_RES_OK);
    const Camera::ScannerPair pair = *c.GetScannerPositions(4).Get(2);
    // The body's start of the exposure (block 7), integration started and
    // ended, transfer started, and after the last packet the completion.
    const std::vector<fuint> stages{39, 2, 4, 3, 5};
    struct Case {
        const char* name;
        std::function<FireC_RES()> program;
        std::vector<fuint> statuses;
        std::vector<std::uint8_t> blocks;
        double open;         // seconds of light
        std::uint32_t ticks; // integration in the header
    };
    const Case cases[] = {
        {"one shot", [&] { return HostPrograms::OneShot(c, 0.5); }, stages,
         {6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18}, 0.02, 80},
        {"black reference", [&] { return HostPrograms::BlackReference(c, 0.5); }, {2, 4, 3, 5},
         {9, 12, 16, 17, 18}, 0.0, 2000},
        {"third shot of four", [&] { return HostPrograms::Multishot(c, 0.5, pair); }, stages,
         {4, 5, 6, 7, 8, 9, 11, 14, 15, 16, 17, 18}, 0.02, 80},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(k.program(), FireC_RES_OK);
        EXPECT_EQ(Acquire(0), k.statuses);
        EXPECT_EQ(Written(), Reported(k.statuses));
        EXPECT_EQ(Blocks(), k.blocks);
        EXPECT_NEAR(LastShot().openSeconds, k.open, 1e-9);
        EXPECT_EQ(ReadHeader(buffer.data()).ticks, k.ticks);
        const auto sent = sim->SentFrames();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(buffer == *sent[0].data);
    }
}

TEST_F(BackSequencer, LiveFramesCompleteOnceWithTheReportOfTheirLastBlock)
{
    Connected();
    Camera& c = *camera;
    ASSERT_EQ(HostPrograms::Overview(c, 0.1, 5, {0, 0, 100, 50}), FireC_RES_OK);
    ASSERT_EQ(HostPrograms::Detail(c, 0.1, {64, 32, 40, 20}), FireC_RES_OK);
    for (const std::uint32_t frame : {2u, 1u}) {
        SCOPED_TRACE(frame);
        // Never a plain 52 beside the frame, never a 5 as well.
        EXPECT_EQ(Acquire(frame), (std::vector<fuint>{52}));
        EXPECT_EQ(Written(), (DeviceStatuses{{254, 52}}));
        EXPECT_EQ(Blocks(), (std::vector<std::uint8_t>{9, 12, 16, 17, 18, 20}));
        EXPECT_EQ(sim->SentFrames().size(), 1u);
    }
    // The overview's exposure is a fifth of the integration time.
    EXPECT_EQ(ReadHeader(buffer.data()).ticks, 80u);
}

TEST_F(BackSequencer, FrameSizesAgreeWithTheOpenAnswerAndTheHeader)
{
    using HostPrograms::Overview;
    struct Case {
        const char* name;
        Model model;
        std::uint32_t frame;
        std::function<FireC_RES(Camera&)> program;
        std::uint32_t binning; // as the host divides the header's area
        std::uint32_t width, height, bytesPerPixel;
    };
    const Case cases[] = {
        {"detail", Model::L75H, 1, [](Camera& c) { return HostPrograms::Detail(c, 0.1, {100, 50, 300, 200}); }, 1,
         300, 200, 1},
        {"overview by 4", Model::L75H, 2, [](Camera& c) { return Overview(c, 0.1, 4, {0, 0, 4992, 6664}); }, 4,
         1248, 1666, 1},
        {"overview by 5", Model::L75H, 2, [](Camera& c) { return Overview(c, 0.1, 5, {6, 0, 4980, 6660}); }, 5, 996,
         1332, 1},
        {"still area", Model::L86H, 0, [](Camera& c) { return HostPrograms::Area(c, 0, {2980, 0, 40, 4}); }, 1, 40,
         4, 2},
        {"two halves by 3", Model::KELD, 2, [](Camera& c) { return Overview(c, 0.1, 3, {0, 0, 6000, 7998}); }, 3,
         2000, 2666, 1},
        {"two halves by 4", Model::KELD, 2, [](Camera& c) { return Overview(c, 0.1, 4, {0, 0, 6000, 8000}); }, 4,
         1500, 2000, 1},
        {"two halves by 5", Model::KELD, 2, [](Camera& c) { return Overview(c, 0.1, 5, {6, 0, 5988, 8000}); }, 5,
         1198, 1600, 1},
        {"two halves by 7", Model::KELD, 2, [](Camera& c) { return Overview(c, 0.1, 7, {4, 0, 5992, 7994}); }, 7,
         856, 1142, 1},
        {"detail across the seam", Model::KELD, 1,
         [](Camera& c) { return HostPrograms::Detail(c, 0.1, {2990, 10, 20, 8}); }, 1, 20, 8, 1},
    };
    Model plugged = Model::L75H;
    bool any = false;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!any || k.model != plugged) {
            if (any)
                Unplug();
            Connected(k.model);
            plugged = k.model;
            any = true;
        }
        Camera& c = *camera;
        ASSERT_EQ(k.program(c), FireC_RES_OK);
        const std::uint64_t bytes = kHeader + std::uint64_t(k.width) * k.height * k.bytesPerPixel;

        // The open answer: the packets of the frame.
        ASSERT_EQ(c.OpenFrameTransfer(), FireC_RES_OK);
        std::uint32_t size = 0;
        ASSERT_EQ(c.GetBufLen(size, k.frame), FireC_RES_OK);
        EXPECT_EQ(size, RoundToPackets(bytes));
        ASSERT_EQ(c.CloseFrameTransfer(), FireC_RES_OK);

        // The header of that read-out gives the host the same size.
        std::uint8_t header[kHeader] = {};
        Edit([&](SimLodenBack& b) {
            const SimLodenReadout readout = b.Readout(k.frame);
            EXPECT_EQ(readout.FrameBytes(), bytes);
            readout.WriteHeader({}, header, sizeof header);
        });
        const bool twoHalves = k.model != Model::L75H;
        EXPECT_EQ(HostSize(ReadHeader(header), twoHalves, k.binning), std::make_pair(k.width, k.height));

        if (bytes < 100000) {
            Acquire(k.frame);
            // The sampling byte and the area as in the read-out's header.
            EXPECT_EQ(std::memcmp(buffer.data() + 8, header + 8, 20), 0);
            EXPECT_EQ(HostSize(ReadHeader(buffer.data()), twoHalves, k.binning), std::make_pair(k.width, k.height));
            ASSERT_EQ(c.CloseFrameTransfer(), FireC_RES_OK);
        }
    }
}

TEST_F(BackSequencer, AcrossTheSeamEachHalfIsTakenFromItsOuterEdge)
{
    Connected(Model::KELD);
    Camera& c = *camera;
    // One column in three of 21 around the seam, three rows binned.
    ASSERT_EQ(HostPrograms::Overview(c, 0.1, 3, {2990, 0, 21, 6}), FireC_RES_OK);
    const std::vector<std::uint32_t> columns{2990, 2993, 2996, 2999, 3001, 3004, 3007, 3010};
    Edit([&](SimLodenBack& b) { EXPECT_EQ(b.Readout(2).Columns(), columns); });
    ASSERT_EQ(Acquire(2), (std::vector<fuint>{52}));

    // The pixels are the square-root bytes of the three rows' average at those columns.
    Edit([&](SimLodenBack& b) {
        const SimLodenScene::Exposure exposure(b.Scene(), b.LastShot());
        std::vector<float> row(columns.size());
        for (std::uint32_t j = 0; j < 2; ++j) {
            std::vector<float> sum(columns.size(), 0.0f);
            for (std::uint32_t y = 3 * j; y < 3 * j + 3; ++y) {
                exposure.SampleColumns(y, columns.data(), columns.size(), row.data());
                for (std::size_t i = 0; i < columns.size(); ++i)
                    sum[i] += row[i];
            }
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const auto sample = std::uint16_t(std::clamp(sum[i] / 3.0f, 0.0f, 16383.0f) + 0.5f);
                EXPECT_EQ(buffer[kHeader + j * columns.size() + i], SimLodenReadout::Reduce(sample, 0))
                    << j << "," << i;
            }
        }
    });
}

TEST_F(BackSequencer, EachShotOfAMultishotSeesTheSceneShiftedByItsScannerCell)
{
    struct Case {
        Model model;
        std::uint32_t shots;
        std::vector<std::uint32_t> taken; // the shots this test takes
    };
    // The 16 positions lie on their grid turned (type 5): a few shots show it.
    for (const Case& k : {Case{Model::L75H, 4, {0, 1, 2, 3}}, Case{Model::KELD, 16, {0, 1, 6, 15}}}) {
        SCOPED_TRACE(k.shots);
        if (camera)
            Unplug();
        Connected(k.model);
        Camera& c = *camera;
        const Region area{200, 100, 32, 16};
        ASSERT_EQ(HostPrograms::Area(c, 0, area), FireC_RES_OK);
        ASSERT_EQ(HostPrograms::BaseStill(c, 0.5), FireC_RES_OK);
        const TKList<Camera::ScannerPair>& pattern = c.GetScannerPositions(k.shots);
        ASSERT_EQ(pattern.Count(), k.shots);
        for (const std::uint32_t shot : k.taken) {
            SCOPED_TRACE(shot);
            const Camera::ScannerPair pair = *pattern.Get(shot);
            ASSERT_EQ(HostPrograms::Multishot(c, 0.5, pair), FireC_RES_OK);
            ASSERT_EQ(Acquire(0), (std::vector<fuint>{39, 2, 4, 3, 5}));
            const SimLodenScene::Shot seen = LastShot();
            EXPECT_EQ(seen.shiftX, std::int32_t(pair.column));
            EXPECT_EQ(seen.shiftY, std::int32_t(pair.row));
            // The frame is the shifted scene, sample for sample.
            Edit([&](SimLodenBack& b) {
                EXPECT_EQ(b.scannerX, pair.positionX);
                const SimLodenScene::Exposure exposure(b.Scene(), seen);
                std::vector<float> row(area.width);
                for (std::uint32_t j = 0; j < area.height; ++j) {
                    exposure.SampleRow(area.y + j, area.x, area.width, row.data());
                    for (std::uint32_t i = 0; i < area.width; ++i) {
                        const std::size_t at = kHeader + 2 * (j * area.width + i);
                        const auto sample = std::uint16_t(std::clamp(row[i], 0.0f, 16383.0f) + 0.5f);
                        ASSERT_EQ(buffer[at] | (buffer[at + 1] << 8), sample) << i << "," << j;
                    }
                }
            });
        }
    }
}

TEST_F(BackSequencer, TheBodyAnswersOutputOneOnInputTwoAndHoldsTheCaptureWhenItDoesNot)
{
    Connected();
    Camera& c = *camera;
    Edit([](SimLodenBack& b) {
        b.cameraBody.releaseDelay = 20; // simulated seconds: 0.2 s here
        b.cameraBody.exposure = 20;
    });
    Camera::tPinArray out[7] = {};
    out[0][0] = 0x02; // output 1 high
    c.SetOutputPins(out);
    EXPECT_NE(InputTwo(), SimLodenBack::kHigh);
    EXPECT_TRUE(WaitUntil([&] { return InputTwo() == SimLodenBack::kHigh; }));
    EXPECT_TRUE(WaitUntil([&] { return InputTwo() == SimLodenBack::kLow; }));

    // A body that does not release: the one-shot waits at block 7 for its
    // start until the host aborts it.
    Edit([](SimLodenBack& b) { b.cameraBody.releases = false; });
    ASSERT_EQ(HostPrograms::Area(c, 0, {0, 0, 32, 16}), FireC_RES_OK);
    ASSERT_EQ(HostPrograms::BaseStill(c, 0.5), FireC_RES_OK);
    ASSERT_EQ(HostPrograms::OneShot(c, 0.5), FireC_RES_OK);
    ASSERT_EQ(Start(0), FireC_RES_OK);
    bool waiting = false;
    EXPECT_TRUE(WaitUntil([&] {
        Edit([&waiting](SimLodenBack& b) { waiting = b.ProgramWaiting(); });
        return waiting;
    }));
    EXPECT_EQ(Blocks(), (std::vector<std::uint8_t>{6}));
    ASSERT_EQ(c.AbortAcquisition(), FireC_RES_OK);
    Edit([](SimLodenBack& b) { EXPECT_FALSE(b.ProgramRunning()); });
    EXPECT_TRUE(sim->SentFrames().empty());
    std::lock_guard<std::mutex> guard(frames.lock);
    EXPECT_TRUE(frames.statuses.empty());
}

TEST_F(BackSequencer, AWaitBlockGoesOnAtTheFirstOfItsPinEvents)
{
    Connected();
    Camera& c = *camera;
    constexpr std::uint8_t L = SimLodenBack::kLow, H = SimLodenBack::kHigh;
    struct Case {
        const char* name;
        std::uint8_t event;  // on input 2
        std::uint8_t before; // level at the start
        bool atOnce;
        std::uint8_t after;  // the level then set
        bool goesOn;
    };
    const Case cases[] = {
        {"rising edge", 5, L, false, H, true},   {"falling edge", 4, H, false, L, true},
        {"either edge, up", 6, L, false, H, true}, {"either edge, down", 6, H, false, L, true},
        {"rising edge, falls", 5, H, false, L, false}, {"either edge, no change", 6, H, false, H, false},
        {"high level", 2, H, true, H, true},     {"low level", 1, L, true, L, true},
        {"no event", 7, L, true, L, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Slot 1 runs only block 7, notified.
        HostPrograms::Edit e(c, 1,
                             {HostPrograms::kEnable1, HostPrograms::kEnable2, HostPrograms::kNotify1,
                              HostPrograms::kNotify2, HostPrograms::Block(7)});
        e[HostPrograms::kEnable1] = e[HostPrograms::kNotify1] = 1u << 7;
        e[HostPrograms::kEnable2] = e[HostPrograms::kNotify2] = 0;
        e.ClearPins(7);
        e.Event(7, 2, k.event);
        ASSERT_EQ(e.Write(), FireC_RES_OK);
        Edit([&k](SimLodenBack& b) { b.SetInputLevel(2, k.before); });
        if (k.atOnce) {
            EXPECT_EQ(Acquire(1), (std::vector<fuint>{39, 5}));
            continue;
        }
        ASSERT_EQ(Start(1), FireC_RES_OK);
        bool waiting = false;
        ASSERT_TRUE(WaitUntil([&] {
            Edit([&waiting](SimLodenBack& b) { waiting = b.ProgramWaiting(); });
            return waiting;
        }));
        Edit([&k](SimLodenBack& b) { b.SetInputLevel(2, k.after); });
        if (k.goesOn) {
            EXPECT_TRUE(frames.WaitForEnd());
            std::lock_guard<std::mutex> guard(frames.lock);
            EXPECT_EQ(frames.statuses, (std::vector<fuint>{39, 5}));
        } else {
            Edit([](SimLodenBack& b) { EXPECT_TRUE(b.ProgramWaiting()); });
            ASSERT_EQ(c.AbortAcquisition(), FireC_RES_OK);
        }
    }
}

TEST_F(BackSequencer, AFullStillFrameCarriesItsHeaderAndTheScene)
{
    // A full frame is larger than the host's receive ring: the bus runs at
    // kKeepUpPace, which the host keeps up with on a loaded machine too.
    SimBus::Instance().SetTimeScale(kKeepUpPace);
    Connected();
    Camera& c = *camera;
    ASSERT_EQ(HostPrograms::BaseStill(c, 0.5), FireC_RES_OK);
    ASSERT_EQ(HostPrograms::OneShot(c, 0.5), FireC_RES_OK);
    ASSERT_EQ(Acquire(0), (std::vector<fuint>{39, 2, 4, 3, 5}));
    const auto sent = sim->SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(buffer.size(), sent[0].data->size());
    EXPECT_EQ(std::memcmp(buffer.data(), sent[0].data->data(), buffer.size()), 0);

    const HeaderView h = ReadHeader(buffer.data());
    EXPECT_EQ(h.x0, 0u);
    EXPECT_EQ(h.x1, 4992u);
    EXPECT_EQ(h.y0, 0u);
    EXPECT_EQ(h.y1, 6668u);
    EXPECT_EQ(h.ticks, 80u);
    EXPECT_EQ(h.rawTemperature, 2500u);
    EXPECT_EQ(h.sampling, 0u);
    EXPECT_EQ(h.acceleration, (std::array<std::uint32_t, 4>{1000, 3000, 2000, 2000}));
    EXPECT_EQ(buffer[1], SimLodenReadout::kHeaderFiller);

    // Every sample lies near the scene's mean for it, and none is clipped.
    Edit([&](SimLodenBack& b) {
        const SimLodenScene::Exposure exposure(b.Scene(), b.LastShot());
        std::uint32_t far = 0;
        for (std::uint32_t y = 0; y < 6668; y += 97)
            for (std::uint32_t x = 0; x < 4992; x += 13) {
                const std::size_t at = kHeader + 2 * (std::size_t(y) * 4992 + x);
                const double v = buffer[at] | (buffer[at + 1] << 8);
                const double sigma = exposure.Sigma(x, y);
                if (std::abs(v - exposure.Mean(x, y)) > 6 * sigma + 0.5)
                    ++far;
            }
        EXPECT_EQ(far, 0u);
    });
}

TEST_F(BackSequencer, PullingTheBackStopsItsProgramAndLeavesTheBodyAtRest)
{
    Connected();
    Camera& c = *camera;
    // The body opens and holds its shutter: the program waits for the end pin.
    Edit([](SimLodenBack& b) { b.cameraBody.exposure = 1000; });
    ASSERT_EQ(HostPrograms::Area(c, 0, {0, 0, 32, 16}), FireC_RES_OK);
    ASSERT_EQ(HostPrograms::BaseStill(c, 0.5), FireC_RES_OK);
    ASSERT_EQ(HostPrograms::OneShot(c, 0.5), FireC_RES_OK);
    ASSERT_EQ(Start(0), FireC_RES_OK);
    bool atEnd = false;
    ASSERT_TRUE(WaitUntil([&] {
        Edit([&atEnd](SimLodenBack& b) { atEnd = b.ProgramWaiting() && b.Program().blocks.size() == 5; });
        return atEnd;
    }));
    EXPECT_EQ(Blocks(), (std::vector<std::uint8_t>{6, 7, 8, 9, 10}));

    SimBus::Instance().Unplug(guid);
    Edit([](SimLodenBack& b) {
        EXPECT_FALSE(b.ProgramRunning());
        EXPECT_EQ(b.InputLevel(2), SimLodenBack::kLow);
    });
    EXPECT_TRUE(sim->SentFrames().empty());
}
