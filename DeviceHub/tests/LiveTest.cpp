// The live view over a gmock camera-core camera whose acquisitions the test
// reports itself, as the camera core's thread would: the emulator's frames,
// the settings that restart a running loop, the live sub-actions, the
// callback installation while corrected frames are delivered, and stops and
// ends of the object racing the loop's own threads.
#include "CameraDoubles.h"
#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCCorrectionData.h"
#include "HCDetail.h"
#include "HCImage.h"
#include "HCLive.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCWorkerIF.h"
#include "MockCCCamera.h"
#include "MockCCCameraMgr.h"
#include "TKWaitSupport.h"
#include "TKTsm.h"
#include "HCWatchdog.h"
#include "XErr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <atomic>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

constexpr UInt32 kWidth = 64;
constexpr UInt32 kHeight = 48;
constexpr UInt32 kFrameBytes = kWidth * kHeight * 2;
constexpr UInt32 kFailure = 0x10000;


// The camera core's side of live acquisitions: a started acquisition stays
// outstanding until the test reports it or the live object aborts it. As in
// the camera core, reports and aborts are serialised by one lock.
class CoreAcquisitions {
public:
    void Start(const CCBuffer& buffer, HCAcquisitionCallbackIF* callback)
    {
        const std::lock_guard<std::mutex> lock(mLock);
        if (mOutstanding)
            mTwoAtOnce = true;
        mOutstanding = true;
        mBuffer = buffer;
        mCallback = callback;
        ++mStarts;
        mChanged.notify_all();
    }
    void Abort()
    {
        const std::lock_guard<std::mutex> core(mCoreLock);
        const std::lock_guard<std::mutex> lock(mLock);
        mOutstanding = false;
        ++mAborts;
        mChanged.notify_all();
    }
    // Waits for an outstanding acquisition (false when `quit` came first)
    // and reports it with the status; a width of 0 makes an invalid record,
    // `withBuffer` false a record without its buffer.
    bool Report(HCCamera& camera, UInt32 status, UInt32 width = kWidth, const std::atomic<bool>* quit = nullptr,
                bool withBuffer = true)
    {
        {
            std::unique_lock<std::mutex> lock(mLock);
            mChanged.wait(lock, [&] { return mOutstanding || (quit != nullptr && *quit); });
        }
        const std::lock_guard<std::mutex> core(mCoreLock);
        CCRawImage raw{};
        HCAcquisitionCallbackIF* callback = nullptr;
        {
            const std::lock_guard<std::mutex> lock(mLock);
            if (!mOutstanding)
                return false;
            mOutstanding = false;
            if (withBuffer)
                raw.buffer = mBuffer;
            callback = mCallback;
        }
        raw.imageInfo.dimX = width;
        raw.imageInfo.dimY = kHeight;
        raw.imageInfo.bitsPerPixel = 16;
        raw.imageInfo.acquisitionMode = tk_fourcc("Live");
        camera.ImageReady(raw, status, 1, 1, callback);
        return true;
    }
    // Wakes a Report waiting with `quit`.
    void Wake()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mChanged.notify_all();
    }
    bool Outstanding()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return mOutstanding;
    }
    bool TwoAtOnce()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return mTwoAtOnce;
    }
    int Starts()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return mStarts;
    }
    int Aborts()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return mAborts;
    }

private:
    std::mutex mCoreLock;
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mOutstanding = false;
    bool mTwoAtOnce = false;
    CCBuffer mBuffer{};
    HCAcquisitionCallbackIF* mCallback = nullptr;
    int mStarts = 0;
    int mAborts = 0;
};

// One delivered frame as the callback saw it.
struct Frame {
    int status;
    int progress;
    int total;
    HCImageInfo_v1 info;
    const void* buffer;
    std::vector<std::uint8_t> pixels;
    double at;
};

// Keeps the frames it is given; a gate can hold deliveries inside the call.
class Receiver final : public HCLiveCallbackIF {
public:
    void LiveDestroyed() override
    {
        const std::lock_guard<std::mutex> lock(mLock);
        ++destroyed;
        mChanged.notify_all();
    }
    int ImageReady(int status, int progress, int total, const HCRawImage_v1& image) override
    {
        Frame frame{status, progress, total, image.Info, nullptr, {}, tk_monotonic_ms()};
        if (image.Data != nullptr && keepPixels) {
            frame.buffer = image.Data->Buffer();
            const auto* bytes = static_cast<const std::uint8_t*>(image.Data->Buffer());
            frame.pixels.assign(bytes, bytes + image.Data->Size());
        }
        std::unique_lock<std::mutex> lock(mLock);
        frames.push_back(std::move(frame));
        ++inside;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return !held || permits > 0; });
        if (held)
            --permits;
        --inside;
        mChanged.notify_all();
        return 1;
    }
    // Waits until the condition on the receiver holds.
    template <class Condition>
    void WaitUntil(Condition condition)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return condition(*this); });
    }
    void Hold(bool hold)
    {
        const std::lock_guard<std::mutex> lock(mLock);
        held = hold;
        mChanged.notify_all();
    }
    // Lets one held delivery leave.
    void Let()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        ++permits;
        mChanged.notify_all();
    }
    std::vector<Frame> Frames()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return frames;
    }
    std::size_t Count()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return frames.size();
    }

    // Read under the lock (WaitUntil's condition runs under it).
    std::vector<Frame> frames;
    int inside = 0;
    int destroyed = 0;
    bool held = false;
    int permits = 0;
    bool keepPixels = true;

private:
    std::mutex mLock;
    std::condition_variable mChanged;
};

void Console(const char* message) { ASSERT_TRUE(TKTsmSendMessage("HC", message)); }

class LiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ON_CALL(core, GetGUID()).WillByDefault(Return(0x11u));
        ON_CALL(core, ConnectCamera()).WillByDefault(Return(true));
        ON_CALL(core, DisconnectCamera()).WillByDefault(Return(TKStatus(0)));
        ON_CALL(core, GetConnected()).WillByDefault([this] { return connected; });
        ON_CALL(core, StorageGetType()).WillByDefault(Return(QVStorageType(1)));
        ON_CALL(core, GetNumAcquisitionModes()).WillByDefault(Return(UInt32(2)));
        ON_CALL(core, GetAcquisitionModeByIndex(_, _)).WillByDefault([](UInt32 index, TKString&) {
            return index == 0 ? tk_fourcc("1Sht") : tk_fourcc("Live");
        });
        ON_CALL(core, GetAcquisitionMode()).WillByDefault(Return(tk_fourcc("Live")));
        ON_CALL(core, GetBackMetaData(_)).WillByDefault([this](CCBackMetaData* meta) { meta->backType = backType; });
        ON_CALL(core, StartAcquisition(_, _, _))
            .WillByDefault([this](const CCBuffer& buffer, HCAcquisitionCallbackIF* callback, UInt32) {
                acquisitions.Start(buffer, callback);
                events.Add("StartAcquisition");
                if (reportsInsideStart > 0) {
                    --reportsInsideStart;
                    acquisitions.Report(*camera, 5);
                }
            });
        ON_CALL(core, AbortAcquisition()).WillByDefault([this] {
            acquisitions.Abort();
            events.Add("AbortAcquisition");
        });
        ON_CALL(core, DisableAcquisition()).WillByDefault([this] { events.Add("DisableAcquisition"); });
        manager = new HCCameraMgr(coreMgr);
        manager->NewCamera(core);
        camera = &manager->GetCamera(core);
        Connect();
    }
    void TearDown() override { delete manager; }

    void Connect()
    {
        connected = true;
        ASSERT_TRUE(camera->Connect());
        camera->ImageBufferSizeChanged(&core, kFrameBytes);
        live = dynamic_cast<HCLive*>(camera->GetLiveIF());
        ASSERT_NE(live, nullptr);
    }
    // The camera lets go of its live object, which ends unless held.
    void Disconnect()
    {
        ASSERT_EQ(camera->Disconnect(), 0);
        connected = false;
        live = nullptr;
    }

    NiceMock<MockCCCameraMgr> coreMgr;
    NiceMock<MockCCCamera> core;
    CoreAcquisitions acquisitions;
    EventLog events;
    HCCameraMgr* manager = nullptr;
    HCCamera* camera = nullptr;
    HCLive* live = nullptr;
    bool connected = false;
    // Acquisitions that the camera core reports from inside their start.
    std::atomic<int> reportsInsideStart{0};
    TKType backType = tk_fourcc("L75H");
};

std::uint8_t At(const Frame& frame, std::uint32_t plane, std::uint32_t row, std::uint32_t column)
{
    const std::uint32_t w = frame.info.ImageDim.Dim.width;
    const std::uint32_t h = frame.info.ImageDim.Dim.height;
    return frame.pixels.at(std::size_t(plane) * w * h + std::size_t(row) * w + column);
}

// Whether `next` is `previous` with the plane's pattern moved by one pixel:
// (dx, dy) is where a pixel of `previous` went.
bool MovedBy(const Frame& previous, const Frame& next, std::uint32_t plane, int dx, int dy)
{
    const int w = int(next.info.ImageDim.Dim.width);
    const int h = int(next.info.ImageDim.Dim.height);
    for (int r = 1; r + 1 < h; ++r)
        for (int k = 1; k + 1 < w; ++k)
            if (At(next, plane, std::uint32_t(r), std::uint32_t(k)) !=
                At(previous, plane, std::uint32_t(r + dy), std::uint32_t(k + dx)))
                return false;
    return true;
}

TEST_F(LiveTest, TheEmulatorPaintsMovingPlanesAtItsPaceInAtMostThreeBuffers)
{
    const Watchdog watchdog("emulator");
    Receiver receiver;
    live->SetCallback(&receiver);
    Console("HCLive Emulate on");
    // The colour mode writes the emulated record; the pace is 40 + 10 ms.
    live->SetColorMode(HCLiveIF::eLiveModeGray);
    live->SetExposureTime(0.04);
    const double started = tk_monotonic_ms();
    live->EnableOverviewUpdate();
    receiver.WaitUntil([](Receiver& r) { return r.frames.size() >= 4; });
    // A new exposure time restarts the emulator on the same buffers.
    live->SetExposureTime(0.03);
    receiver.WaitUntil([](Receiver& r) { return r.frames.size() >= 6; });
    const std::vector<Frame> gray = receiver.Frames();
    // Colour: the buffers are made anew with three planes.
    live->SetColorMode(HCLiveIF::eLiveModeColor);
    const std::size_t before = receiver.Count();
    receiver.WaitUntil([before](Receiver& r) { return r.frames.size() >= before + 2; });
    live->DisableOverviewUpdate();
    EXPECT_FALSE(live->IsUpdateOverviewEnabled());
    const std::vector<Frame> all = receiver.Frames();
    live->SetCallback(nullptr);

    std::set<const void*> buffers;
    for (const Frame& frame : gray) {
        EXPECT_EQ(frame.status, 512);
        EXPECT_EQ(frame.progress, 100);
        EXPECT_EQ(frame.total, 100);
        EXPECT_EQ(frame.info.ImageDim.Dim.width, 256u);
        EXPECT_EQ(frame.info.ImageDim.Dim.height, 256u);
        EXPECT_EQ(frame.info.ImageDim.BitsPerPixel, 8u);
        EXPECT_EQ(frame.info.ImageType, tk_fourcc("Gray"));
        EXPECT_EQ(frame.info.PixelOrder, tk_fourcc("PLAN"));
        EXPECT_EQ(frame.pixels.size(), 256u * 256u);
        buffers.insert(frame.buffer);
    }
    EXPECT_LE(buffers.size(), 3u);
    // Channel 0 moves diagonally by one pixel a frame.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(MovedBy(gray[i - 1], gray[i], 0, 1, 1)) << "frame " << i;
    // A repeating timer of 50 ms: the fourth frame comes four periods after
    // the start at the earliest (no upper bound: the machine may be loaded).
    EXPECT_GE(gray[3].at - started, 4 * 50.0 - 1.0);

    const Frame& previous = all[all.size() - 2];
    const Frame& last = all.back();
    ASSERT_EQ(last.info.ImageType, tk_fourcc("RGB "));
    ASSERT_EQ(previous.info.ImageType, tk_fourcc("RGB "));
    EXPECT_EQ(last.pixels.size(), 3u * 256u * 256u);
    EXPECT_TRUE(MovedBy(previous, last, 0, 1, 1));
    // Channel 1 moves horizontally, channel 2 vertically.
    EXPECT_TRUE(MovedBy(previous, last, 1, -1, 0));
    EXPECT_TRUE(MovedBy(previous, last, 2, 0, -1));
    std::uint8_t highest = 0;
    for (const std::uint8_t value : last.pixels)
        highest = std::max(highest, value);
    EXPECT_EQ(highest, 255);
}

TEST_F(LiveTest, TheEmulatorPaintsNothingIntoFramesTooSmallForItsPatternAndGoesOn)
{
    const Watchdog watchdog("small emulated frames");
    struct Row {
        UInt32 width;
        UInt32 height;
    };
    for (const Row row : {Row{8, 40}, Row{40, 8}}) {
        // The camera's live geometry becomes the emulator's at the connect.
        Disconnect();
        ON_CALL(core, GetImageInfoForAcquisitionMode(_, _)).WillByDefault([row](TKType, CCImageInfo* info) {
            *info = CCImageInfo{};
            info->dimX = row.width;
            info->dimY = row.height;
            info->bitsPerPixel = 8;
            info->imageType = tk_fourcc("Gray");
        });
        Connect();
        Receiver receiver;
        live->SetCallback(&receiver);
        live->SetExposureTime(0.0);
        Console("HCLive Emulate on");
        live->EnableOverviewUpdate();
        receiver.WaitUntil([](Receiver& r) { return r.frames.size() >= 2; });
        live->DisableOverviewUpdate();
        live->SetCallback(nullptr);
        const Frame frame = receiver.Frames().back();
        EXPECT_EQ(frame.status, 512);
        EXPECT_EQ(frame.progress, 100);
        EXPECT_EQ(frame.info.ImageDim.Dim.width, row.width);
        EXPECT_EQ(frame.info.ImageDim.Dim.height, row.height);
    }
}

TEST_F(LiveTest, SettingsRestartARunningCameraLoopOnlyWhenTheyChange)
{
    live->EnableLive();
    live->EnableOverviewUpdate();
    ASSERT_TRUE(live->IsUpdateOverviewEnabled());
    EXPECT_EQ(acquisitions.Starts(), 1);

    live->SetExposureTime(live->GetExposureTime());
    live->SetColorMode(live->GetColorMode());
    EXPECT_EQ(acquisitions.Starts(), 1);
    EXPECT_EQ(acquisitions.Aborts(), 0);

    struct Row {
        const char* change;
        std::function<void()> apply;
    };
    const Row rows[] = {
        {"exposure", [this] { live->SetExposureTime(0.5); }},
        {"no number", [this] { live->SetExposureTime(std::numeric_limits<double>::quiet_NaN()); }},
        {"colour mode", [this] { live->SetColorMode(HCLiveIF::eLiveModeGray); }},
    };
    int starts = 1;
    for (const Row& row : rows) {
        row.apply();
        ++starts;
        EXPECT_EQ(acquisitions.Aborts(), starts - 1) << row.change;
        EXPECT_EQ(acquisitions.Starts(), starts) << row.change;
        EXPECT_TRUE(live->IsUpdateOverviewEnabled()) << row.change;
        EXPECT_FALSE(acquisitions.TwoAtOnce()) << row.change;
    }

    live->SetGain(2.5);
    live->EnableAutoGain();
    EXPECT_EQ(live->GetGain(), 2.5);
    EXPECT_TRUE(live->IsAutoGainEnabled());
    live->DisableAutoGain();
    EXPECT_FALSE(live->IsAutoGainEnabled());

    // Disabling live with the overview running stops the overview first.
    events.Take();
    live->DisableLive();
    EXPECT_FALSE(live->IsUpdateOverviewEnabled());
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"AbortAcquisition", "DisableAcquisition"}));
    EXPECT_FALSE(acquisitions.Outstanding());
}

TEST_F(LiveTest, FramesReportedAsSoonAsTheyStartKeepTheLoopRunning)
{
    const Watchdog watchdog("frames at once");
    Receiver receiver;
    receiver.keepPixels = false;
    live->SetCallback(&receiver);
    reportsInsideStart = 3;
    live->EnableOverviewUpdate();
    receiver.WaitUntil([](Receiver& r) { return r.frames.size() >= 3; });
    live->DisableOverviewUpdate();
    live->SetCallback(nullptr);
    EXPECT_FALSE(acquisitions.Outstanding());
}

TEST_F(LiveTest, InvalidFramesReachTheCallbackAsFailuresOrFreeTheirBufferAndTheLoopGoesOn)
{
    const Watchdog watchdog("invalid frame");
    Receiver receiver;
    live->SetCallback(&receiver);
    live->EnableOverviewUpdate();
    ASSERT_TRUE(acquisitions.Report(*camera, 5, 0));
    receiver.WaitUntil([](Receiver& r) { return !r.frames.empty(); });
    // The next acquisition was triggered; a camera failure is passed on with
    // its words.
    ASSERT_TRUE(acquisitions.Report(*camera, 0x10005));
    receiver.WaitUntil([](Receiver& r) { return r.frames.size() >= 2; });
    ASSERT_TRUE(acquisitions.Report(*camera, 5));
    receiver.WaitUntil([](Receiver& r) { return r.frames.size() >= 3; });
    // Reports without their buffer, more than there are buffers: each still
    // frees the buffer it was acquired into, and the loop goes on.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(acquisitions.Report(*camera, 5, kWidth, nullptr, false));
    ASSERT_TRUE(acquisitions.Report(*camera, 5));
    receiver.WaitUntil([](Receiver& r) { return r.frames.size() >= 4; });
    live->DisableOverviewUpdate();
    live->SetCallback(nullptr);
    const std::vector<Frame> frames = receiver.Frames();
    EXPECT_EQ(frames[3].status, 512);
    EXPECT_EQ(frames[0].status, int(kFailure));
    EXPECT_EQ(frames[1].status, 0x10005);
    EXPECT_EQ(frames[1].progress, 1);
    // A valid frame comes corrected.
    EXPECT_EQ(frames[2].status, 512);
    EXPECT_EQ(frames[2].progress, 512);
    EXPECT_EQ(frames[2].info.ImageDim.Dim.width, kWidth);
    EXPECT_FALSE(acquisitions.Outstanding());
}

std::vector<unsigned int> ListOf(const TKList<unsigned int>& list)
{
    std::vector<unsigned int> values;
    for (std::uint64_t i = 0; i < list.Count(); ++i)
        values.push_back(*list.Get(i));
    return values;
}

TEST_F(LiveTest, SubActionsFollowTheConsoleSwitchesAndTheFrame)
{
    constexpr unsigned kComp = eHCWorkerCompression;
    constexpr unsigned kBlem = eHCWorkerBlemish;
    constexpr unsigned kSmer = eHCWorkerSmear;
    struct Row {
        const char* command;
        bool smearAllowed;
        std::vector<unsigned int> expected;
    };
    const Row rows[] = {
        {nullptr, true, {kComp, kBlem, kSmer}},
        {nullptr, false, {kComp, kBlem}},
        {"HCLive Smear off on", true, {kComp, kBlem, kSmer}},
        {"HCLive Smear off maybe", true, {kComp, kBlem, kSmer}},
        {"HCLive Blemish 0", true, {kComp, kSmer}},
        {"HCLive Smear OFF", true, {kComp}},
        {"HCLive Blemish On", false, {kComp, kBlem}},
    };
    for (const Row& row : rows) {
        if (row.command != nullptr)
            Console(row.command);
        EXPECT_EQ(ListOf(live->CorrectionSubActions(row.smearAllowed)), row.expected)
            << (row.command != nullptr ? row.command : "default");
    }
}

TEST_F(LiveTest, OnAVozodBackTheLiveFramesGetNeitherBlemishNorSmearCorrectionUntilSwitchedOn)
{
    Disconnect();
    backType = tk_fourcc("LeS6");
    Connect();
    EXPECT_EQ(ListOf(live->CorrectionSubActions(true)), (std::vector<unsigned int>{eHCWorkerCompression}));
    Console("HCLive Blemish 1");
    EXPECT_EQ(ListOf(live->CorrectionSubActions(true)),
              (std::vector<unsigned int>{eHCWorkerCompression, eHCWorkerBlemish}));
}

// A corrected frame of the loop's size, for deliveries made by the test.
class TestFrame {
public:
    TestFrame()
        : mMemory(HCMemoryMgr::GetInstance().Get(kFrameBytes, HCMemoryMgr::eInternalMemory, 0, 0, nullptr))
        , mImage(new HCImage(*mMemory, HCImage::kTypeImage))
        , mData(new HCCorrectionData)
    {
        HCRawImage_v1 raw{};
        raw.Info.ImageDim.Dim.width = kWidth;
        raw.Info.ImageDim.Dim.height = kHeight;
        raw.Info.ImageDim.BitsPerPixel = 16;
        mImage->SetRawImage(raw);
    }
    ~TestFrame()
    {
        mData->Release();
        mImage->Release();
        static_cast<HCTransientIF&>(*mMemory).Unlock();
        mMemory->Release();
    }
    TestFrame(const TestFrame&) = delete;
    TestFrame& operator=(const TestFrame&) = delete;
    HCImage& Image() { return *mImage; }
    HCCorrectionData& Data() { return *mData; }

private:
    HCMemoryIF* mMemory;
    HCImage* mImage;
    HCCorrectionData* mData;
};

TEST_F(LiveTest, SetCallbackReturnsOnlyAfterEveryDeliveryUnderWay)
{
    const Watchdog watchdog("set callback");
    Receiver first;
    Receiver second;
    first.keepPixels = false;
    live->SetCallback(&first);
    live->EnableOverviewUpdate();
    TestFrame frame;
    first.Hold(true);
    const auto deliver = [&] {
        live->CorrectionReady(0, frame.Image(), frame.Data(), 511, 511, 511);
    };
    std::thread a(deliver);
    std::thread b(deliver);
    first.WaitUntil([](Receiver& r) { return r.inside == 2; });

    std::mutex lock;
    std::condition_variable changed;
    bool returned = false;
    std::thread installer([&] {
        live->SetCallback(&second);
        const std::lock_guard<std::mutex> hold(lock);
        returned = true;
        changed.notify_all();
    });
    // One delivery ends; the other is still inside the first callback.
    first.Let();
    first.WaitUntil([](Receiver& r) { return r.inside == 1; });
    // Time for a wrong return to show; the right one never comes here.
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, std::chrono::milliseconds(200), [&] { return returned; });
        EXPECT_FALSE(returned);
    }
    first.Hold(false);
    a.join();
    b.join();
    installer.join();
    {
        const std::lock_guard<std::mutex> hold(lock);
        EXPECT_TRUE(returned);
    }
    EXPECT_EQ(live->GetCallback(), &second);
    EXPECT_EQ(first.Count(), 2u);
    live->DisableOverviewUpdate();
    live->SetCallback(nullptr);
}

TEST_F(LiveTest, NoAcquisitionOutlivesAStopRacingATrigger)
{
    Receiver receiver;
    receiver.keepPixels = false;
    live->SetCallback(&receiver);
    for (int i = 0; i < 200; ++i) {
        const Watchdog watchdog("stop racing a trigger, round " + std::to_string(i));
        live->EnableOverviewUpdate();
        // The frame arms the 1 ms trigger; the stop races it.
        ASSERT_TRUE(acquisitions.Report(*camera, i % 2 == 0 ? 5 : kFailure));
        live->DisableOverviewUpdate();
        ASSERT_FALSE(acquisitions.Outstanding()) << "round " << i;
        ASSERT_FALSE(acquisitions.TwoAtOnce()) << "round " << i;
    }
    live->SetCallback(nullptr);
}

TEST_F(LiveTest, NoAcquisitionOutlivesTheObjectEndedRightAfterAFrame)
{
    for (int i = 0; i < 200; ++i) {
        const Watchdog watchdog("destroyed after a frame, round " + std::to_string(i));
        Receiver receiver;
        receiver.keepPixels = false;
        live->SetCallback(&receiver);
        live->EnableOverviewUpdate();
        // A failed frame starts no correction job, so that nothing but the
        // camera holds the object: the disconnect ends it while the trigger
        // armed by the frame is due.
        ASSERT_TRUE(acquisitions.Report(*camera, kFailure));
        Disconnect();
        receiver.WaitUntil([](Receiver& r) { return r.destroyed == 1; });
        ASSERT_FALSE(acquisitions.Outstanding()) << "round " << i;
        ASSERT_FALSE(acquisitions.TwoAtOnce()) << "round " << i;
        Connect();
    }
}

TEST_F(LiveTest, EmulateToggledDuringFramesAndTicksAlwaysReturns)
{
    Receiver receiver;
    receiver.keepPixels = false;
    live->SetCallback(&receiver);
    live->SetExposureTime(0.0);
    // The emulated record, then back to the camera.
    Console("HCLive Emulate on");
    live->SetColorMode(HCLiveIF::eLiveModeGray);
    Console("HCLive Emulate off");
    std::atomic<bool> quit{false};
    // The camera core's thread: reports every acquisition at once.
    std::thread cameraThread([&] {
        while (!quit)
            acquisitions.Report(*camera, 5, kWidth, &quit);
    });
    for (int i = 0; i < 200; ++i) {
        const Watchdog watchdog("emulate toggled, round " + std::to_string(i));
        live->EnableOverviewUpdate();
        const std::size_t before = receiver.Count();
        receiver.WaitUntil([before](Receiver& r) { return r.frames.size() > before; });
        Console(i % 2 == 0 ? "HCLive Emulate on" : "HCLive Emulate off");
        EXPECT_FALSE(live->IsUpdateOverviewEnabled()) << "round " << i;
        live->DisableOverviewUpdate();
    }
    quit = true;
    acquisitions.Wake();
    cameraThread.join();
    live->SetCallback(nullptr);
    EXPECT_FALSE(acquisitions.Outstanding());
}

TEST_F(LiveTest, DetailsBelongToTheirLiveObject)
{
    HCRect rect{{10, 10}, {74, 58}};
    HCDetailIF* const detail = live->CreateDetail(rect);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetAOI().lowerright.x, 74u);

    // A detail that is not in the list is refused.
    HCDetail* const stranger = HCDetail::Create(*live, rect);
    try {
        live->DestroyDetail(*stranger);
        ADD_FAILURE() << "a strange detail was destroyed";
    } catch (const XAssertion& assertion) {
        EXPECT_NE(std::string(assertion.what()).find("theDetail"), std::string::npos);
    }
    stranger->Release();

    // The object's end tells the callback once; its details go with it.
    Receiver receiver;
    live->SetCallback(&receiver);
    live->CreateDetail(rect);
    detail->Destroy();
    Disconnect();
    EXPECT_EQ(receiver.destroyed, 1);
}

} // namespace
