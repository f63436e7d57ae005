// The live detail over a gmock camera-core camera whose detail acquisitions a
// small back answers on a thread of its own, as the camera core does: the
// loop over the sensor rectangle, one acquiring detail at a time, failed
// frames, the emulator and the callback's replacement.
#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCConversion.h"
#include "HCDetail.h"
#include "HCLive.h"
#include "HCMemoryFixture.h"
#include "HCThreadCount.h"
#include "HCTestObjects.h"
#include "HCWatchdog.h"
#include "MockCCCamera.h"
#include "MockCCCameraMgr.h"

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
using ::testing::NiceMock;
using ::testing::Return;

namespace {

constexpr HCRect kRect{{40, 30}, {104, 78}};
constexpr UInt32 kRectWidth = 64;
constexpr UInt32 kRectHeight = 48;
constexpr UInt32 kBufferBytes = 1 << 16;

// A back that reads out the sensor region into the armed buffer on its own
// thread: progress reports 1 to 4, then the end status. An abort waits for a
// report under way, as the camera core's acquisition lock makes it.
class DetailBack {
public:
    // The end status of the n-th frame (from 0); 5 by default.
    std::function<UInt32(unsigned frame)> endStatus;

    void Start(HCCamera& camera)
    {
        mCamera = &camera;
        mThread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mStopping = true;
        }
        mChanged.notify_all();
        if (mThread.joinable())
            mThread.join();
    }
    void Arm(const CCBuffer& buffer, HCAcquisitionCallbackIF* callback)
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mBuffer = buffer;
            mCallback = callback;
            mArmed = true;
        }
        mChanged.notify_all();
    }
    void Abort()
    {
        const std::lock_guard<std::recursive_mutex> report(mReportLock);
        const std::lock_guard<std::mutex> hold(mLock);
        mArmed = false;
    }
    bool Armed()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mArmed;
    }
    void SetRegion(const CCRect& region)
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mRegion = region;
    }

private:
    void Run()
    {
        for (unsigned frame = 0;; ++frame) {
            std::unique_lock<std::recursive_mutex> report(mReportLock, std::defer_lock);
            std::unique_lock<std::mutex> hold(mLock);
            mChanged.wait(hold, [this] { return mStopping || mArmed; });
            if (mStopping)
                return;
            hold.unlock();
            report.lock();
            hold.lock();
            if (!mArmed)
                continue;
            const CCBuffer buffer = mBuffer;
            HCAcquisitionCallbackIF* const callback = mCallback;
            CCRawImage raw{};
            raw.buffer = buffer;
            raw.imageInfo.dimX = mRegion.width;
            raw.imageInfo.dimY = mRegion.height;
            raw.imageInfo.bitsPerPixel = 14;
            raw.imageInfo.acquisitionMode = tk_fourcc("Detl");
            raw.imageInfo.imageType = tk_fourcc("RGGB");
            raw.imageInfo.posX = mRegion.left;
            raw.imageInfo.posY = mRegion.top;
            raw.metaData.numShots = 1;
            for (UInt16& word : raw.metaData.modeWords)
                word = 1;
            // No smear correction for these frames.
            raw.metaData.furtherWord = 1;
            hold.unlock();
            std::memset(buffer.data, 0x10, std::size_t(raw.imageInfo.dimX) * raw.imageInfo.dimY * 2);
            for (UInt32 status = 1; status < 5; ++status)
                mCamera->ImageReady(raw, status, status, 5, callback);
            hold.lock();
            mArmed = false;
            hold.unlock();
            mCamera->ImageReady(raw, endStatus ? endStatus(frame) : 5, 5, 5, callback);
        }
    }

    HCCamera* mCamera = nullptr;
    std::thread mThread;
    std::recursive_mutex mReportLock;
    std::mutex mLock;
    std::condition_variable mChanged;
    CCBuffer mBuffer{};
    HCAcquisitionCallbackIF* mCallback = nullptr;
    CCRect mRegion{0, 0, 16, 16};
    bool mArmed = false;
    bool mStopping = false;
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

class DetailTest : public MemoryFixture {
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        mBaselineThreads = ThreadCount();
        ON_CALL(core, GetGUID()).WillByDefault(Return(0xDu));
        ON_CALL(core, ConnectCamera()).WillByDefault(Return(true));
        ON_CALL(core, DisconnectCamera()).WillByDefault(Return(TKStatus(0)));
        ON_CALL(core, GetConnected()).WillByDefault([this] { return connected.load(); });
        ON_CALL(core, GetNumAcquisitionModes()).WillByDefault(Return(UInt32(3)));
        ON_CALL(core, GetAcquisitionModeByIndex(_, _)).WillByDefault([](UInt32 index, TKString&) {
            const TKType modes[3] = {tk_fourcc("1Sht"), tk_fourcc("Live"), tk_fourcc("Detl")};
            return modes[index % 3];
        });
        ON_CALL(core, SetSensorRegion(_)).WillByDefault([this](const CCRect& region) { back.SetRegion(region); });
        ON_CALL(core, GetImageInfoForAcquisitionMode(_, _)).WillByDefault([](TKType mode, CCImageInfo* info) {
            info->dimX = kRectWidth;
            info->dimY = kRectHeight;
            info->bitsPerPixel = 14;
            info->acquisitionMode = mode;
            info->imageType = tk_fourcc("RGGB");
        });
        ON_CALL(core, StartAcquisition(_, _, _))
            .WillByDefault([this](const CCBuffer& buffer, HCAcquisitionCallbackIF* callback, UInt32) {
                back.Arm(buffer, callback);
            });
        ON_CALL(core, AbortAcquisition()).WillByDefault([this] { back.Abort(); });
        manager = new HCCameraMgr(coreMgr);
        manager->NewCamera(core);
        camera = &manager->GetCamera(core);
        connected = true;
        ASSERT_TRUE(camera->Connect());
        camera->ImageBufferSizeChanged(&core, kBufferBytes);
        back.Start(*camera);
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
        camera->Disconnect();
        delete manager;
        // A correction job may still hold the camera's last reference: the
        // memory goes only once the camera's threads are gone.
        WaitForThreadsToEnd(mBaselineThreads);
        MemoryFixture::TearDown();
    }
    std::size_t mBaselineThreads = 0;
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
        connected = false;
        connected = true;
        ASSERT_TRUE(camera->Connect());
    }

    NiceMock<MockCCCameraMgr> coreMgr;
    NiceMock<MockCCCamera> core;
    std::atomic<bool> connected{false};
    HCCameraMgr* manager = nullptr;
    HCCamera* camera = nullptr;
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
