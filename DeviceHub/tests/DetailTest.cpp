// The live detail over a gmock camera-core camera whose detail acquisitions a
// small back answers on a thread of its own, as the camera core does: the
// loop over the sensor rectangle, one acquiring detail at a time, failed
// frames, the emulator and the callback's replacement.
#include "HCConversion.h"
#include "HCDetail.h"
#include "HCLive.h"
#include "HCTestObjects.h"
#include "HCWatchdog.h"
#include "ThreadedBackFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using ::testing::_;

namespace {

constexpr HCRect kRect{{40, 30}, {104, 78}};
constexpr UInt32 kRectWidth = 64;
constexpr UInt32 kRectHeight = 48;
constexpr UInt32 kBufferBytes = 1 << 16;

// A back that reads out the sensor region into the armed buffer; the n-th
// frame (from 0) is asked for its end status.
class DetailBack final : public ThreadedBack {
public:
    void SetRegion(const CCRect& region)
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mRegion = region;
    }

private:
    UInt32 Expose(const CCBuffer& buffer, UInt32, CCRawImage& raw) override
    {
        CCRect region{};
        {
            const std::lock_guard<std::mutex> hold(mLock);
            region = mRegion;
        }
        raw.imageInfo.dimX = region.width;
        raw.imageInfo.dimY = region.height;
        raw.imageInfo.bitsPerPixel = 14;
        raw.imageInfo.acquisitionMode = tk_fourcc("Detl");
        raw.imageInfo.imageType = tk_fourcc("RGGB");
        raw.imageInfo.posX = region.left;
        raw.imageInfo.posY = region.top;
        raw.metaData.numShots = 1;
        for (UInt16& word : raw.metaData.modeWords)
            word = 1;
        // No smear correction for these frames.
        raw.metaData.furtherWord = 1;
        std::memset(buffer.data, 0x10, std::size_t(region.width) * region.height * 2);
        return mFrames++;
    }

    CCRect mRegion{0, 0, 16, 16};
    UInt32 mFrames = 0;
};

struct Frame {
    int status, progress, total;
    UInt32 width, height, bits, type;
};

// Records the frames; `during` runs inside each delivery.
class FrameRecorder final : public HCDetailCallbackIF {
public:
    int ImageReady(int status, int progress, int total, const HCRawImage_v1& image) override
    {
        if (during)
            during();
        const std::lock_guard<std::mutex> hold(mLock);
        mFrames.push_back(Frame{status, progress, total, image.Info.ImageDim.Dim.width,
                                image.Info.ImageDim.Dim.height, image.Info.ImageDim.BitsPerPixel,
                                image.Info.ImageType});
        mChanged.notify_all();
        return 0;
    }
    // Waits until `count` frames with this status arrived; answers all frames.
    std::vector<Frame> WaitFor(std::size_t count, int status)
    {
        std::unique_lock<std::mutex> hold(mLock);
        mChanged.wait(hold, [&] {
            return std::size_t(std::count_if(mFrames.begin(), mFrames.end(),
                                             [&](const Frame& f) { return f.status == status; })) >= count;
        });
        return mFrames;
    }
    std::function<void()> during;

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Frame> mFrames;
};

class DetailTest : public ThreadedBackTest {
protected:
    void SetUp() override
    {
        SetUpCore(0xD, {tk_fourcc("1Sht"), tk_fourcc("Live"), tk_fourcc("Detl")}, back);
        ON_CALL(core, SetSensorRegion(_)).WillByDefault([this](const CCRect& region) { back.SetRegion(region); });
        ON_CALL(core, GetImageInfoForAcquisitionMode(_, _)).WillByDefault([](TKType mode, CCImageInfo* info) {
            info->dimX = kRectWidth;
            info->dimY = kRectHeight;
            info->bitsPerPixel = 14;
            info->acquisitionMode = mode;
            info->imageType = tk_fourcc("RGGB");
        });
        ASSERT_NO_FATAL_FAILURE(ConnectCamera(back));
        camera->ImageBufferSizeChanged(&core, kBufferBytes);
        live = dynamic_cast<HCLive*>(camera->GetLiveIF());
        ASSERT_NE(live, nullptr);
        // Held as the application core holds it, across reconnections.
        live->Retain();
    }
    void TearDown() override
    {
        back.Stop();
        if (live != nullptr)
            live->Release();
        ThreadedBackTest::TearDown();
    }
    // The console command on the detail.
    static void Command(HCDetail& detail, const char* text)
    {
        TKList<TKString> tokens;
        HCDebug::String2List(text, tokens);
        detail.DoHandleTSM(tokens);
    }
    // Connects again: the detail takes its image info anew.
    void Reconnect()
    {
        ASSERT_EQ(camera->Disconnect(), 0);
        ASSERT_TRUE(camera->Connect());
    }

    DetailBack back;
    HCLive* live = nullptr;
};

TEST_F(DetailTest, AnInvertedRectangleBecomesEmptyAtItsUpperLeftCorner)
{
    const struct {
        HCRect given;
        HCRect kept;
    } cases[] = {
        {{{10, 20}, {30, 40}}, {{10, 20}, {30, 40}}},
        {{{30, 20}, {10, 40}}, {{30, 20}, {30, 40}}},
        {{{10, 40}, {30, 20}}, {{10, 40}, {30, 40}}},
    };
    for (const auto& c : cases) {
        HCDetailIF* const detail = live->CreateDetail(c.given);
        const HCRect& aoi = detail->GetAOI();
        EXPECT_EQ(std::memcmp(&aoi, &c.kept, sizeof aoi), 0)
            << aoi.upperleft.x << "," << aoi.upperleft.y << " " << aoi.lowerright.x << "," << aoi.lowerright.y;
        detail->Destroy();
    }
}

// Frames of the rectangle arrive corrected, one acquisition after the other;
// a failed frame is handed on with its status and the loop goes on; after
// the update is disabled nothing is armed.
TEST_F(DetailTest, TheLoopDeliversCorrectedFramesOfItsRectangleUntilDisabled)
{
    const Watchdog watchdog("detail loop");
    back.endStatus = [](unsigned frame) { return frame == 1 ? 0x10001u : 5u; };
    HCDetailIF* const detail = live->CreateDetail(kRect);
    EXPECT_EQ(detail->GetImageInfo().ImageDim.Dim.width, kRectWidth);
    FrameRecorder frames;
    detail->SetCallback(&frames);
    detail->EnableUpdate();
    EXPECT_TRUE(detail->IsUpdateEnabled());
    // Frames 0 and 2 are corrected, frame 1 failed: three buffers always
    // leave one free to start each of them.
    const std::vector<Frame> seen = frames.WaitFor(2, 512);
    detail->DisableUpdate();
    EXPECT_FALSE(detail->IsUpdateEnabled());
    EXPECT_FALSE(back.Armed());

    std::size_t failed = 0;
    for (const Frame& f : seen) {
        if (f.status == 512) {
            EXPECT_EQ(f.progress, 512);
            EXPECT_EQ(f.total, 512);
            EXPECT_EQ(f.width, kRectWidth);
            EXPECT_EQ(f.height, kRectHeight);
        } else {
            EXPECT_EQ(f.status, 0x10001);
            ++failed;
        }
    }
    EXPECT_EQ(failed, 1u);
    detail->SetCallback(nullptr);
    detail->Destroy();
}

TEST_F(DetailTest, ASecondDetailIsRefusedWhileTheFirstAcquires)
{
    const Watchdog watchdog("second detail");
    HCDetailIF* const first = live->CreateDetail(kRect);
    HCDetailIF* const second = live->CreateDetail(HCRect{{0, 0}, {32, 32}});
    FrameRecorder frames;
    first->SetCallback(&frames);
    first->EnableUpdate();
    EXPECT_EQ(assertionText([&] { second->EnableUpdate(); }), "! iDetail || ! mDetail || mDetail == iDetail");
    EXPECT_FALSE(second->IsUpdateEnabled());
    frames.WaitFor(frames.WaitFor(1, 512).size() + 1, 512);
    EXPECT_TRUE(first->IsUpdateEnabled());
    first->DisableUpdate();
    // Once the first stopped, the second may acquire.
    second->EnableUpdate();
    EXPECT_TRUE(second->IsUpdateEnabled());
    second->DisableUpdate();
    first->SetCallback(nullptr);
    first->Destroy();
    second->Destroy();
}

// After the emulator was switched on and the image info taken anew, the
// detail paints 14-bit Bayer frames of its rectangle; switching it off stops
// the running loop.
TEST_F(DetailTest, TheEmulatorDeliversFourteenBitFramesOfTheRectangle)
{
    const Watchdog watchdog("emulated detail");
    auto* const detail = dynamic_cast<HCDetail*>(live->CreateDetail(HCRect{{0, 0}, {64, 64}}));
    ASSERT_NE(detail, nullptr);
    Command(*detail, "Emulate on");
    Reconnect();
    FrameRecorder frames;
    detail->SetCallback(&frames);
    detail->EnableUpdate();
    const std::vector<Frame> seen = frames.WaitFor(2, 512);
    for (const Frame& f : seen) {
        EXPECT_EQ(f.progress, 100);
        EXPECT_EQ(f.total, 100);
        EXPECT_EQ(f.width, 64u);
        EXPECT_EQ(f.height, 64u);
        EXPECT_EQ(f.bits, 14u);
        EXPECT_EQ(f.type, tk_fourcc("RGGB"));
    }
    EXPECT_FALSE(back.Armed()) << "the camera is not used";
    Command(*detail, "Emulate off");
    EXPECT_FALSE(detail->IsUpdateEnabled());
    detail->DisableUpdate();
    detail->SetCallback(nullptr);
    detail->Destroy();
}

// The console switching the source of a running loop, again and again:
// each switch stops the loop at once, the next enable waits until the old
// loop has ended and starts the other source, and the camera loop still
// delivers afterwards; no acquisition outlives the last disable.
TEST_F(DetailTest, EmulateSwitchedDuringARunningLoopStopsItEachTime)
{
    const Watchdog watchdog("emulate switched during the loop");
    auto* const detail = dynamic_cast<HCDetail*>(live->CreateDetail(kRect));
    FrameRecorder frames;
    detail->SetCallback(&frames);
    for (int i = 0; i < 40; ++i) {
        detail->EnableUpdate();
        ASSERT_TRUE(detail->IsUpdateEnabled()) << i;
        Command(*detail, i % 2 == 0 ? "Emulate on" : "Emulate off");
        EXPECT_FALSE(detail->IsUpdateEnabled()) << i;
    }
    // The emulator is off again: the camera loop runs.
    const std::size_t before = frames.WaitFor(0, 512).size();
    detail->EnableUpdate();
    frames.WaitFor(before + 2, 512);
    detail->DisableUpdate();
    EXPECT_FALSE(back.Armed());
    detail->SetCallback(nullptr);
    detail->Destroy();
}

// Images narrower or lower than 32 pixels are left as they are; wide tiles
// stay inside the 14 bits; the pattern moves from frame to frame.
TEST_F(DetailTest, TheEmulatorPaintsOnlyImagesItsTilesFit)
{
    const struct {
        UInt32 width, height;
        bool painted;
    } cases[] = {{31, 64, false}, {64, 31, false}, {32, 32, true}, {1024, 64, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        HCImageInfo_v1 info{};
        info.ImageDim = {{c.width, c.height}, 14};
        const std::uint64_t bytes = std::uint64_t(c.width) * c.height * 2;
        HCMemoryIF* const memory = Mgr().Get(bytes, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        auto* const samples = static_cast<std::uint16_t*>(memory->GetBuffer());
        std::fill(samples, samples + bytes / 2, std::uint16_t(0xFFFF));
        HCDetail::Draw(info, *memory);
        const std::vector<std::uint16_t> first(samples, samples + bytes / 2);
        HCDetail::Draw(info, *memory);
        if (c.painted) {
            EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](std::uint16_t s) { return s <= 16383; }));
            EXPECT_FALSE(std::equal(first.begin(), first.end(), samples)) << "the pattern moves";
        } else {
            EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](std::uint16_t s) { return s == 0xFFFF; }));
        }
        memory->Unlock();
        memory->Release();
    }
}

// Replacing the callback waits for a delivery under way on another thread.
TEST_F(DetailTest, SetCallbackReturnsOnlyAfterARunningDelivery)
{
    const Watchdog watchdog("callback replacement");
    auto* const detail = dynamic_cast<HCDetail*>(live->CreateDetail(HCRect{{0, 0}, {64, 64}}));
    Command(*detail, "Emulate on");
    Reconnect();
    std::mutex lock;
    std::condition_variable changed;
    bool inside = false;
    bool release = false;
    std::atomic<bool> finished{false};
    FrameRecorder frames;
    frames.during = [&] {
        std::unique_lock<std::mutex> hold(lock);
        if (release)
            return;
        inside = true;
        changed.notify_all();
        changed.wait(hold, [&] { return release; });
        finished = true;
    };
    detail->SetCallback(&frames);
    detail->EnableUpdate();
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return inside; });
    }
    std::thread replacing([&] {
        detail->SetCallback(nullptr);
        EXPECT_TRUE(finished.load()) << "SetCallback returned during the delivery";
    });
    {
        const std::lock_guard<std::mutex> hold(lock);
        release = true;
    }
    changed.notify_all();
    replacing.join();
    detail->DisableUpdate();
    detail->Destroy();
}

} // namespace
