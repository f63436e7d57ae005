// The live view through the layer, the camera core, the Loden back plug-in
// and simulated Loden backs: live frames of the back's live geometry arrive
// corrected, also while a capture's correction runs; a binning change
// reopens the loop at the new size; disabling live stops a running overview
// first; an unplug during live ends it. One layer for the whole program;
// each test plugs a back of its own.
#include "HCCorrectionData.h"
#include "HCCorrectionJob.h"
#include "HCImage.h"
#include "HCLive.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCTestCorrection.h"
#include "HCWorkerIF.h"
#include "LodenAcquisitionLayer.h"
#include "HCWatchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <thread>
#include <stdexcept>
#include <mutex>
#include <vector>

namespace {

::testing::Environment* const gLayer = ::testing::AddGlobalTestEnvironment(new LodenLayerEnvironment(gReports));

constexpr UInt32 kFailure = 0x10000;
constexpr int kDelivered = 512;

// One live frame as the callback saw it.
struct LiveFrame {
    int status;
    int progress;
    int total;
    HCImageInfo_v1 info;
};

class LiveReceiver final : public HCLiveCallbackIF {
public:
    void LiveDestroyed() override
    {
        const std::lock_guard<std::mutex> lock(mLock);
        ++mDestroyed;
        mChanged.notify_all();
    }
    int ImageReady(int status, int progress, int total, const HCRawImage_v1& image) override
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mFrames.push_back({status, progress, total, image.Info});
        mChanged.notify_all();
        return 0;
    }
    // Waits for this many frames in all and answers them.
    std::vector<LiveFrame> WaitForFrames(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return mFrames.size() >= count; });
        return mFrames;
    }
    // Waits for a frame with a failure status.
    LiveFrame WaitForFailure()
    {
        std::unique_lock<std::mutex> lock(mLock);
        const auto failed = [this] {
            return std::find_if(mFrames.begin(), mFrames.end(),
                                [](const LiveFrame& frame) { return UInt32(frame.status) >= kFailure; });
        };
        mChanged.wait(lock, [&] { return failed() != mFrames.end(); });
        return *failed();
    }
    void WaitForDestroyed()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [this] { return mDestroyed > 0; });
    }
    std::size_t Count()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return mFrames.size();
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<LiveFrame> mFrames;
    int mDestroyed = 0;
};

// Plugs an L75H back with this serial and a small white reference,
// connects its camera and gives it its camera data.
PluggedBack PlugForLive(std::uint16_t serial, const TempFolder& folder)
{
    auto back = std::make_unique<SimLodenBack>(SimLodenBack::Model::L75H);
    back->whiteRef.width = 300;
    back->whiteRef.height = 200;
    PluggedBack plugged = PlugAndConnect(std::move(back), SimLodenBack::Model::L75H, serial);
    RecordingProgress progress;
    EXPECT_EQ(plugged.camera->SetCameraDataPath(PathOf(folder.Path()), progress), 0);
    return plugged;
}

HCLive& LiveOf(HCCamera& camera)
{
    HCLiveIF* const live = camera.GetLiveIF();
    if (live == nullptr)
        throw std::runtime_error("the camera has no live view");
    return dynamic_cast<HCLive&>(*live);
}

// Installs the receiver, sets a coarse binning that keeps the frames small,
// enables live and runs the overview.
HCLive& RunLive(HCCamera& camera, LiveReceiver& receiver)
{
    HCLive& live = LiveOf(camera);
    live.SetCallback(&receiver);
    camera.SetBinningFactor(8);
    live.EnableLive();
    live.EnableOverviewUpdate();
    return live;
}

HCImageInfo_v1 LiveInfoOf(HCCamera& camera)
{
    HCImageInfo_v1 info{};
    camera.GetImageInfoForAcquisitionMode(tk_fourcc("Live"), info);
    return info;
}

// Whether the frames from `first` on are corrected live frames of the size.
::testing::AssertionResult CorrectedOfSize(const std::vector<LiveFrame>& frames, std::size_t first,
                                           const HCImageInfo_v1& info)
{
    for (std::size_t i = first; i < frames.size(); ++i) {
        const LiveFrame& frame = frames[i];
        if (frame.status != kDelivered || frame.progress != kDelivered || frame.total != kDelivered)
            return ::testing::AssertionFailure() << "frame " << i << " came with " << frame.status;
        if (frame.info.AcquisitionMode != tk_fourcc("Live") ||
            frame.info.ImageDim.Dim.width != info.ImageDim.Dim.width ||
            frame.info.ImageDim.Dim.height != info.ImageDim.Dim.height)
            return ::testing::AssertionFailure()
                << "frame " << i << " is " << frame.info.ImageDim.Dim.width << " x " << frame.info.ImageDim.Dim.height;
    }
    return ::testing::AssertionSuccess();
}

// A still image of the back's sensor size, for a capture's correction job.
class StillImage {
public:
    StillImage(std::uint32_t width, std::uint32_t height)
        : mMemory(HCMemoryMgr::GetInstance().Get(std::uint64_t(width) * height * 2, HCMemoryMgr::eInternalMemory, 0,
                                                 0, nullptr))
        , mImage(new HCImage(*mMemory, HCImage::kTypeImage))
    {
        HCRawImage_v1 raw{};
        raw.Info.ImageDim.Dim.width = width;
        raw.Info.ImageDim.Dim.height = height;
        raw.Info.ImageDim.BitsPerPixel = 16;
        raw.Info.AcquisitionMode = tk_fourcc("1Sht");
        mImage->SetRawImage(raw);
        mMemory->SetValid();
    }
    ~StillImage()
    {
        mImage->Release();
        static_cast<HCTransientIF&>(*mMemory).Unlock();
        mMemory->Release();
    }
    StillImage(const StillImage&) = delete;
    StillImage& operator=(const StillImage&) = delete;
    HCImage& Image() { return *mImage; }

private:
    HCMemoryIF* mMemory;
    HCImage* mImage;
};

TEST(LiveEndToEnd, FramesArriveCorrectedAlsoWhileACapturesCorrectionRunsAndDisablingLiveStopsTheOverview)
{
    const Watchdog watchdog("live frames and a capture's correction");
    const TempFolder folder;
    const PluggedBack plugged = PlugForLive(0x201, folder);
    HCCamera& camera = *plugged.camera;
    LiveReceiver receiver;
    HCLive& live = RunLive(camera, receiver);
    ASSERT_TRUE(camera.IsStatusEnabled(eHCStatusAcquisitionEnabled));
    const HCImageInfo_v1 info = LiveInfoOf(camera);
    EXPECT_TRUE(CorrectedOfSize(receiver.WaitForFrames(2), 0, info));

    // A capture's correction job holds the compression worker in its first
    // report while two more capture jobs and a live frame's job queue up;
    // once it goes on, the live job (priority 2) goes next.
    auto* const callback = new TestCorrectionCallback;
    std::mutex lock;
    std::condition_variable changed;
    bool running = false;
    bool released = false;
    std::map<std::uint64_t, std::size_t> endedAfterFrames;
    callback->SetAnswer([&](const CorrectionReport& report) {
        std::unique_lock<std::mutex> hold(lock);
        if (report.context == 1 && !running) {
            running = true;
            changed.notify_all();
            changed.wait(hold, [&] { return released; });
        }
        if (report.status == eHCCorrectionFinal) {
            endedAfterFrames[report.context] = receiver.Count();
            changed.notify_all();
        }
        return false;
    });
    std::vector<std::unique_ptr<StillImage>> stills;
    const auto capture = [&](std::uint64_t context) {
        stills.push_back(std::make_unique<StillImage>(1600, 1200));
        auto* const data = new HCCorrectionData;
        data->SetImage(&stills.back()->Image());
        data->SetMemoryType(HCMemoryMgr::eInternalMemory);
        data->SetContext(context);
        TKList<unsigned int> subActions;
        subActions.Append(eHCWorkerCompression);
        auto* const job = new HCCorrectionJob(data, subActions, *callback, HCCorrectionJob::kPriorityImage);
        data->Release();
        camera.StartCorrection(*job);
    };
    capture(1);
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return running; });
    }
    capture(2);
    capture(3);
    // The three capture jobs and a live frame's job are queued.
    while (camera.JobCount() < 4)
        std::this_thread::yield();
    const std::size_t framesBefore = receiver.Count();
    {
        const std::lock_guard<std::mutex> hold(lock);
        released = true;
        changed.notify_all();
    }
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return endedAfterFrames.size() == 3; });
        // A live frame came before the second capture job ended.
        EXPECT_GT(endedAfterFrames[2], framesBefore);
    }
    const std::vector<LiveFrame> frames = receiver.WaitForFrames(framesBefore + 2);
    EXPECT_TRUE(CorrectedOfSize(frames, 0, info));

    // Disabling live with the overview running stops the overview first.
    live.DisableLive();
    EXPECT_FALSE(live.IsUpdateOverviewEnabled());
    EXPECT_FALSE(camera.IsStatusEnabled(eHCStatusAcquisitionEnabled | eHCStatusAcquiring | eHCStatusImageTransfer));
    live.SetCallback(nullptr);
    callback->Release();
    stills.clear();
}

TEST(LiveEndToEnd, ABinningChangeReopensTheLoopAtTheNewSize)
{
    const Watchdog watchdog("binning change");
    const TempFolder folder;
    const PluggedBack plugged = PlugForLive(0x202, folder);
    HCCamera& camera = *plugged.camera;
    LiveReceiver receiver;
    HCLive& live = RunLive(camera, receiver);
    const HCImageInfo_v1 coarse = LiveInfoOf(camera);
    EXPECT_TRUE(CorrectedOfSize(receiver.WaitForFrames(2), 0, coarse));

    live.DisableOverviewUpdate();
    const std::size_t before = receiver.Count();
    const std::size_t coarseBytes = live.GetBufferSize();
    camera.SetBinningFactor(4);
    // The camera's new buffer size reached the live object.
    EXPECT_EQ(live.GetBufferSize(), camera.GetImageBufferSize());
    EXPECT_GT(live.GetBufferSize(), coarseBytes);
    live.EnableOverviewUpdate();
    const std::vector<LiveFrame> frames = receiver.WaitForFrames(before + 2);
    // Frames of the new size, corrected, one after the other.
    const HCImageInfo_v1 fine = frames[before].info;
    EXPECT_GT(fine.ImageDim.Dim.width, coarse.ImageDim.Dim.width);
    EXPECT_GT(fine.ImageDim.Dim.height, coarse.ImageDim.Dim.height);
    EXPECT_TRUE(CorrectedOfSize(frames, before, fine));
    live.DisableOverviewUpdate();
    live.DisableLive();
    live.SetCallback(nullptr);
}

TEST(LiveEndToEnd, AnUnplugDuringLiveEndsItWithAFailedFrame)
{
    const Watchdog watchdog("unplug during live");
    const TempFolder folder;
    const PluggedBack plugged = PlugForLive(0x203, folder);
    HCCamera& camera = *plugged.camera;
    camera.Retain();
    LiveReceiver receiver;
    RunLive(camera, receiver);
    receiver.WaitForFrames(1);
    // The back leaves the bus once the first packet of a frame is out.
    plugged.sim->UpdateFaults([](SimFaults& faults) { faults.unplugAfterPackets = 1; });
    EXPECT_GE(UInt32(receiver.WaitForFailure().status), kFailure);
    // The camera's end lets go of its live object, which ends with its loop.
    ReleaseRemovedCamera(gReports, camera);
    receiver.WaitForDestroyed();
}

} // namespace
