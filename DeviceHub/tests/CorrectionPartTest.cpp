// The camera's correction part on a real camera object over a gmock
// camera-core camera: purge blocking, stop and restart, both aborts, the
// shading table's quiet period, the output buffers of copying steps, a
// failing preparation, and a camera whose last reference a job held.
#include "ColorCameraAlgorithm.h"
#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCCorrection.h"
#include "HCCorrectionData.h"
#include "HCCorrectionJob.h"
#include "HCDeBayer.h"
#include "HCImage.h"
#include "HCInternalMemory.h"
#include "HCLayer.h"
#include "HCLink.h"
#include "HCLogCapture.h"
#include "HCMemoryMgr.h"
#include "HCVirtualMemory.h"
#include "HCThreadCount.h"
#include "HCWatchdog.h"
#include "HCZoom.h"
#include "MockCCCamera.h"
#include "MockCCCameraMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using ::testing::NiceMock;
using ::testing::Return;

namespace {

constexpr unsigned kComp = tk_fourcc("Comp");
constexpr unsigned kBlem = tk_fourcc("Blem");
constexpr unsigned kDeBy = tk_fourcc("DeBy");
constexpr unsigned kZoom = tk_fourcc("Zoom");
// A sub-action no worker of a camera serves.
constexpr unsigned kNoWorker = tk_fourcc("None");

bool IsEndWord(unsigned status, unsigned progress, unsigned total)
{
    return progress == eHCCorrectionFinal && total == eHCCorrectionFinal && status != 0;
}

// Records every report; the first progress report of the held context waits
// until the test opens the gate, which keeps that job running.
class GatedCallback final : public HCLink, public HCCorrectionCallbackIF {
public:
    GatedCallback()
        : HCDebug("GatedCallback", "")
    {
    }
    void LinkChanged(HCLinkIF&) override {}

    bool CorrectionReady(std::uint64_t context, HCImage&, const HCCorrectionData& data, unsigned status,
                         unsigned progress, unsigned total) override
    {
        std::unique_lock<std::mutex> lock(mLock);
        if (onReport)
            onReport(context, data, status, progress, total);
        if (IsEndWord(status, progress, total))
            mEnds[context].push_back(status);
        bool answer = false;
        if (context == mHeld && !IsEndWord(status, progress, total)) {
            mHolding = true;
            mChanged.notify_all();
            mChanged.wait(lock, [&] { return mHeld == 0; });
            answer = mAbortWhenOpened;
        }
        mChanged.notify_all();
        return answer;
    }
    // The held job's report answers with an abort request once opened.
    void AbortWhenOpened()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mAbortWhenOpened = true;
    }

    void Hold(std::uint64_t context)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mHeld = context;
        mHolding = false;
    }
    // Waits until the held job sits in its first progress report.
    void WaitHolding()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return mHolding; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mHeld = 0;
        mChanged.notify_all();
    }
    // Waits until the context reported its last end word (511 after 298,
    // otherwise the one end word).
    void WaitEnded(std::uint64_t context)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return endedLocked(context); });
    }
    std::vector<unsigned> Ends(std::uint64_t context)
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mEnds[context];
    }
    std::vector<std::uint64_t> EndOrder()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mEndOrder;
    }

    std::function<void(std::uint64_t, const HCCorrectionData&, unsigned, unsigned, unsigned)> onReport;

private:
    bool endedLocked(std::uint64_t context)
    {
        const auto found = mEnds.find(context);
        if (found == mEnds.end() || found->second.empty())
            return false;
        const unsigned last = found->second.back();
        return last != eHCCorrectionImageDone;
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::uint64_t mHeld = 0;
    bool mHolding = false;
    bool mAbortWhenOpened = false;
    std::map<std::uint64_t, std::vector<unsigned>> mEnds;
    std::vector<std::uint64_t> mEndOrder;
};

// The lock count of a data, read by taking and giving back one lock.
std::uint32_t LockCount(HCCorrectionData& data)
{
    const std::uint32_t count = data.Lock() - 1;
    data.Unlock();
    return count;
}

std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class CorrectionPart : public LogCapture {
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        SetDebugChannel(HCLayer::sDebugContext.load(), eHCDebugCorrection, 1);
        mSettings = HCLayer::GetSettings();
        HCMemoryMgr::DestroyInstance();
        std::string pattern = ::testing::TempDir() + "hccorrection-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        HCMemoryMgr::GetInstance().SetTempFolder(mFolder);
        ON_CALL(core, GetGUID()).WillByDefault(Return(0xCu));
        mBaselineThreads = ThreadCount();
        manager = new HCCameraMgr(coreMgr);
        manager->NewCamera(core);
        camera = &manager->GetCamera(core);
        callback = new GatedCallback;
    }
    void TearDown() override
    {
        callback->Open();
        delete manager;
        // A job thread may still hold the camera for a moment after its
        // job's end.
        WaitForCameraThreadsToEnd();
        for (HCCorrectionData* data : mDatas)
            data->Release();
        callback->Release();
        HCMemoryMgr::DestroyInstance();
        ::rmdir(mFolder.c_str());
        HCLayer::GetSettings() = mSettings;
        LogCapture::TearDown();
    }

    // Data of a 14-bit image of w x h samples (a ramp) in internal memory,
    // with the context.
    HCCorrectionData& Data(std::uint64_t context, std::uint32_t w = 8, std::uint32_t h = 4,
                           std::uint32_t imageType = 0, int type = HCImage::kTypeImage)
    {
        std::vector<std::uint16_t> samples(std::size_t(w) * h);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint16_t>(i % 16384);
        return DataOf(context, samples, w, h, imageType, type);
    }
    HCCorrectionData& DataOf(std::uint64_t context, const std::vector<std::uint16_t>& samples, std::uint32_t w,
                             std::uint32_t h, std::uint32_t imageType, int type = HCImage::kTypeImage)
    {
        HCMemoryIF* const memory = HCMemoryMgr::GetInstance().Get(samples.size() * 2, HCMemoryMgr::eInternalMemory,
                                                                  0, 0, nullptr);
        std::memcpy(memory->GetBuffer(), samples.data(), samples.size() * 2);
        memory->SetValid();
        memory->Unlock();
        auto* const image = new HCImage(*memory, type);
        memory->Release();
        HCRawImage_v1 raw = image->GetRawImage();
        raw.MetaData.NumShots = 1;
        raw.Info.ImageDim = {{w, h}, 14};
        raw.Info.ImageType = imageType;
        raw.Info.PixelOrder = imageType;
        image->SetRawImage(raw);
        auto* const data = new HCCorrectionData;
        data->SetImage(image);
        data->SetContext(context);
        image->Release();
        mDatas.push_back(data);
        return *data;
    }
    void Start(HCCorrectionData& data, std::initializer_list<unsigned> steps = {kComp})
    {
        TKList<unsigned> list;
        for (unsigned step : steps)
            list.Append(step);
        camera->StartCorrection(*new HCCorrectionJob(&data, list, *callback, HCCorrectionJob::kPriorityImage));
    }
    // Starts a job on the context and waits until it runs, held.
    void StartHeld(HCCorrectionData& data)
    {
        callback->Hold(data.GetContext());
        Start(data);
        callback->WaitHolding();
    }
    bool CorrectionBit() const { return camera->IsStatusEnabled(eHCStatusCorrectionRunning); }
    // The camera's threads (timer, messages, jobs) are gone once its
    // destruction is over. The watchdog's limit is a safety net against a
    // hang, not a timing check.
    void WaitForCameraThreadsToEnd() const { WaitForThreadsToEnd(mBaselineThreads); }

    NiceMock<MockCCCameraMgr> coreMgr;
    NiceMock<MockCCCamera> core;
    HCCameraMgr* manager = nullptr;
    HCCamera* camera = nullptr;
    GatedCallback* callback = nullptr;
    std::size_t mBaselineThreads = 0;

private:
    HCLayer::HCSettings mSettings;
    std::string mFolder;
    std::vector<HCCorrectionData*> mDatas;
};

const std::vector<unsigned> kImageEnd{eHCCorrectionImageDone, eHCCorrectionFinal};
const std::vector<unsigned> kAbortedEnd{eHCCorrectionAborted};

// With a limit of 2 the third and fourth queued job unblock the oldest
// ones; every job still blocked at its end is unblocked there. With 0
// nothing is locked and nothing logged.
TEST_F(CorrectionPart, PurgeBlockingKeepsTheNewestQueuedJobsLocked)
{
    for (const std::uint64_t limit : {std::uint64_t(2), std::uint64_t(0)}) {
        SCOPED_TRACE(limit);
        HCLayer::GetSettings().mCorrectionBlockLimit = limit;
        const std::uint64_t base = limit * 10 + 1;
        Take();
        HCCorrectionData& running = Data(base);
        StartHeld(running);
        EXPECT_TRUE(CorrectionBit());
        HCCorrectionData* waiting[3] = {&Data(base + 1), &Data(base + 2), &Data(base + 3)};
        for (HCCorrectionData* data : waiting)
            Start(*data);
        const std::vector<std::uint32_t> expected =
            limit == 2 ? std::vector<std::uint32_t>{0, 1, 1} : std::vector<std::uint32_t>{0, 0, 0};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(LockCount(*waiting[i]), expected[std::size_t(i)]) << i;
        std::string log = Take();
        EXPECT_EQ(Occurrences(log, "from purging. Blocked: "), limit == 2 ? 6u : 0u) << log;
        EXPECT_EQ(Occurrences(log, "Block limit reached, unblock job("), limit == 2 ? 2u : 0u);

        callback->Open();
        for (std::uint64_t c = base; c < base + 4; ++c) {
            callback->WaitEnded(c);
            EXPECT_EQ(callback->Ends(c), kImageEnd) << c;
        }
        // The last job's end unblocks before it clears the bit.
        while (camera->JobCount() != 0)
            std::this_thread::yield();
        EXPECT_FALSE(CorrectionBit());
        log = Take();
        EXPECT_EQ(Occurrences(log, "Job is done, unblock job("), limit == 2 ? 2u : 0u) << log;
        EXPECT_EQ(LockCount(running), 0u);
        for (HCCorrectionData* data : waiting)
            EXPECT_EQ(LockCount(*data), 0u);
    }
}

// Stopped: a new job waits stopped unless it is a multi-shot one, which
// runs; a second stop logs nothing; a restart runs the stopped jobs.
TEST_F(CorrectionPart, StoppedQueueHoldsNewJobsButNotMultiShotOnes)
{
    camera->RestartCorrection();
    EXPECT_EQ(Occurrences(Take(), "-- restart correction queue..."), 0u);

    HCCorrectionData& running = Data(1);
    StartHeld(running);
    camera->StopCorrection();
    camera->StopCorrection();
    EXPECT_EQ(Occurrences(Take(), "-- stop correction queue..."), 1u);

    HCCorrectionData& stopped = Data(2);
    HCCorrectionData& multishot = Data(3);
    multishot.mIsMultishot = true;
    Start(stopped);
    Start(multishot);
    const std::string log = Take();
    EXPECT_NE(log.find("to correction queue( stopped)"), std::string::npos) << log;
    EXPECT_NE(log.find("( valid multishot) to correction queue"), std::string::npos) << log;

    callback->Open();
    callback->WaitEnded(1);
    callback->WaitEnded(3);
    // Removed just after its end was reported.
    while (camera->JobCount() != 1)
        std::this_thread::yield();
    EXPECT_EQ(camera->GetJob(0).GetState(), HCJobIF::kJobStopped);
    EXPECT_TRUE(callback->Ends(2).empty());

    camera->RestartCorrection();
    callback->WaitEnded(2);
    EXPECT_EQ(callback->Ends(2), kImageEnd);
    EXPECT_NE(Take().find("-- restart correction queue..."), std::string::npos);
}

// Without waiting the two queued jobs end aborted at once and the answer is
// false; waiting returns true once the running job has ended normally.
TEST_F(CorrectionPart, AbortEndsQueuedJobsAndWaitsForTheRunningOne)
{
    StartHeld(Data(1));
    Start(Data(2));
    Start(Data(3));
    EXPECT_FALSE(camera->AbortCorrection(false));
    EXPECT_EQ(callback->Ends(2), kAbortedEnd);
    EXPECT_EQ(callback->Ends(3), kAbortedEnd);
    EXPECT_TRUE(callback->Ends(1).empty());
    EXPECT_EQ(camera->JobCount(), 1u);

    std::atomic<bool> answer{false};
    std::thread waiter([&] { answer = camera->AbortCorrection(true); });
    callback->Open();
    waiter.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(callback->Ends(1), kImageEnd);
    EXPECT_EQ(camera->JobCount(), 0u);
    EXPECT_TRUE(camera->AbortCorrection(false));
}

// By context: only the first unstarted job of that context; a started one
// or an unknown context answers false.
TEST_F(CorrectionPart, AbortByContextTakesOnlyTheFirstUnstartedJob)
{
    StartHeld(Data(1));
    Start(Data(2));
    Start(Data(2));
    Start(Data(3));
    HCImageContext_v1 record{};
    record.Context = 2;
    EXPECT_TRUE(camera->AbortCorrection(record));
    EXPECT_EQ(callback->Ends(2), kAbortedEnd);
    record.Context = 1;
    EXPECT_FALSE(camera->AbortCorrection(record));
    record.Context = 9;
    EXPECT_FALSE(camera->AbortCorrection(record));

    callback->Open();
    callback->WaitEnded(1);
    callback->WaitEnded(3);
    while (camera->JobCount() != 0)
        std::this_thread::yield();
    EXPECT_EQ(callback->Ends(1), kImageEnd);
    EXPECT_EQ(callback->Ends(2), (std::vector<unsigned>{eHCCorrectionAborted, eHCCorrectionImageDone,
                                                        eHCCorrectionFinal}));
    EXPECT_EQ(callback->Ends(3), kImageEnd);
}

// A callback that asks for an abort from a progress report on the job
// thread ends the waiting jobs aborted; the reporting job goes on to its
// end rather than wait for itself.
TEST_F(CorrectionPart, AbortAskedByAProgressReportEndsTheWaitingJobs)
{
    StartHeld(Data(1));
    Start(Data(2));
    callback->AbortWhenOpened();
    callback->Open();
    callback->WaitEnded(1);
    callback->WaitEnded(2);
    EXPECT_EQ(callback->Ends(2), kAbortedEnd);
    EXPECT_FALSE(callback->Ends(1).empty());
}

// The timer lets the table go at its first tick 15 s or more after the last
// start or end of a correction, not before; a new correction locks it again.
TEST_F(CorrectionPart, ShadingTableIsLetGoFifteenSecondsAfterTheLastTouch)
{
    std::atomic<double> clock{1000.0};
    camera->SetTimeSource([&] { return clock.load(); });
    TKTimer& timer = *camera;
    const std::string unlocked = "unlock delay is over... unlock shading-table";

    Start(Data(1));
    callback->WaitEnded(1);
    while (camera->JobCount() != 0)
        std::this_thread::yield();
    for (const double second : {1.0, 14.0, 14.999}) {
        clock = 1000.0 + second * 1000.0;
        timer.SpendTime();
        EXPECT_EQ(Occurrences(Take(), unlocked), 0u) << second;
    }
    clock = 16000.0;
    timer.SpendTime();
    timer.SpendTime();
    EXPECT_EQ(Occurrences(Take(), unlocked), 1u);

    Start(Data(2));
    callback->WaitEnded(2);
    while (camera->JobCount() != 0)
        std::this_thread::yield();
    clock = 30999.0;
    timer.SpendTime();
    EXPECT_EQ(Occurrences(Take(), unlocked), 0u);
    clock = 31000.0;
    timer.SpendTime();
    EXPECT_EQ(Occurrences(Take(), unlocked), 1u);
}

TEST(CorrectionSeverity, FollowsTheImageType)
{
    const int cases[][2] = {{HCImage::kTypeImage, 0}, {HCImage::kTypeBlackRef, 1}, {HCImage::kTypeBlackRef0, 1},
                            {HCImage::kTypeWhiteRef, 5}, {7, 0},                     {-1, 0}};
    for (const auto& row : cases)
        EXPECT_EQ(HCCorrection::ImageType2Severity(row[0]), row[1]) << row[0];
}

// Each 2x2 cell holds one level, so the demosaic needs no balance and its
// planes are the library's.
std::vector<std::uint16_t> Cells(std::uint32_t w, std::uint32_t h)
{
    std::vector<std::uint16_t> samples(std::size_t(w) * h);
    for (std::uint32_t r = 0; r < h; ++r)
        for (std::uint32_t c = 0; c < w; ++c)
            samples[std::size_t(r) * w + c] =
                static_cast<std::uint16_t>(1000 + ((r / 2) * 37 + (c / 2) * 101) % 900 * 11);
    return samples;
}

// The expected planes: the library's demosaic, then its zoom of each plane.
std::vector<std::uint16_t> Expected(std::vector<std::uint16_t> mosaic, std::uint32_t w, std::uint32_t h,
                                    int numerator, int denominator, int& outW, int& outH)
{
    CCAP_Interface base(nullptr);
    CCAP_ColorInterpolation interpolation(base.Interface);
    CBereich_Offset region;
    region.Init2(0, 0, int(w) - 1, int(h) - 1, 0);
    const std::size_t n = std::size_t(w) * h;
    std::vector<std::uint16_t> planes(3 * n);
    EXPECT_EQ(interpolation.InterpolatePur(int(w), int(h), mosaic.data(), &region, planes.data(), planes.data() + n,
                                           planes.data() + 2 * n),
              0);
    CCAP_Zoom zoom(nullptr);
    zoom.MaxGrey = 16383;
    zoom.ZoomDivisor = denominator;
    zoom.ZoomMultiplier = numerator;
    zoom.GetOutputDimensionMin(int(w), int(h), outW, outH);
    const std::size_t m = std::size_t(outW) * std::size_t(outH);
    std::vector<std::uint16_t> out(3 * m);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(zoom.BildZoom(int(w), int(h), planes.data() + k * n, outW, outH, out.data() + k * m, -1), 0);
    return out;
}

// 'DeBy' writes an intermediate copy into internal memory, 'Zoom' the last
// one into the data's own memory type; the image ends as the zoomed planes.
TEST_F(CorrectionPart, DemosaicThenZoomGetsInternalThenTheDataMemoryType)
{
    const struct {
        std::uint32_t w, h;
        int numerator, denominator;
        std::uint32_t outW, outH;
        // The samples are compared with the library's on a small frame;
        // at the large sizes that would only repeat it at great cost under
        // the sanitizers.
        bool checkSamples;
    } cases[] = {{2000, 1500, 2, 1, 4000, 3000, false},
                 {1332, 999, 2, 1, 2664, 1998, false},
                 {3006, 2004, 1, 2, 1502, 1002, false},
                 {302, 202, 1, 2, 150, 100, true}};
    struct Target {
        const HCMemoryIF* memory;
        std::uint64_t size;
        bool internal;
        bool virtualMemory;
    };
    std::mutex lock;
    // Each destination a step wrote to, in the order of the steps.
    std::vector<Target> targets;
    callback->onReport = [&](std::uint64_t, const HCCorrectionData& data, unsigned status, unsigned progress,
                             unsigned total) {
        HCMemoryIF* const destination = data.GetMemory(HCCorrectionData::eDestination);
        if (destination == nullptr || IsEndWord(status, progress, total))
            return;
        std::lock_guard<std::mutex> hold(lock);
        if (targets.empty() || targets.back().memory != destination)
            targets.push_back({destination, destination->GetSize(),
                               dynamic_cast<HCInternalMemory*>(destination) != nullptr,
                               dynamic_cast<HCVirtualMemory*>(destination) != nullptr});
    };
    std::uint64_t context = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        const std::vector<std::uint16_t> mosaic = Cells(c.w, c.h);
        HCCorrectionData& data = DataOf(++context, mosaic, c.w, c.h, HCDeBayer::eBayer_RGGB);
        data.SetMemoryType(HCMemoryMgr::eVirtualMemory);
        data.mZoomNumerator = c.numerator;
        data.mZoomDenominator = c.denominator;
        {
            std::lock_guard<std::mutex> hold(lock);
            targets.clear();
        }
        Start(data, {kDeBy, kZoom});
        callback->WaitEnded(context);
        ASSERT_EQ(callback->Ends(context), kImageEnd);

        const HCImageInfo_v1& info = data.GetImage()->GetRawImage().Info;
        EXPECT_EQ(info.ImageDim.Dim.width, c.outW);
        EXPECT_EQ(info.ImageDim.Dim.height, c.outH);
        HCMemoryIF& result = data.GetImage()->GetMemory();
        EXPECT_NE(dynamic_cast<HCVirtualMemory*>(&result), nullptr);
        ASSERT_GE(result.GetSize(), 3ull * 2 * c.outW * c.outH);
        if (c.checkSamples) {
            int outW = 0, outH = 0;
            const std::vector<std::uint16_t> expected =
                Expected(mosaic, c.w, c.h, c.numerator, c.denominator, outW, outH);
            EXPECT_EQ(outW, int(c.outW));
            EXPECT_EQ(outH, int(c.outH));
            EXPECT_EQ(std::memcmp(result.GetBuffer(), expected.data(), expected.size() * 2), 0);
        }

        std::lock_guard<std::mutex> hold(lock);
        ASSERT_EQ(targets.size(), 2u);
        const Target& deBayer = targets.front();
        const Target& zoom = targets.back();
        EXPECT_EQ(deBayer.size, 3ull * 2 * c.w * c.h);
        EXPECT_TRUE(deBayer.internal);
        EXPECT_TRUE(zoom.virtualMemory);
        EXPECT_EQ(zoom.size, result.GetSize());
    }
}

// The last copy of a job whose data holds a multi-shot buffer is written
// into that buffer, which leaves its slot.
TEST_F(CorrectionPart, LastCopyGoesIntoTheMultiShotBuffer)
{
    const std::uint32_t w = 64, h = 66;
    HCCorrectionData& data = DataOf(1, Cells(w, h), w, h, HCDeBayer::eBayer_RGGB);
    HCMemoryIF* const buffer =
        HCMemoryMgr::GetInstance().Get(3ull * 2 * w * h, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
    data.SetMemory(HCCorrectionData::eMultishotBuffer, buffer);
    buffer->Unlock();
    Start(data, {kDeBy});
    callback->WaitEnded(1);
    EXPECT_EQ(callback->Ends(1), kImageEnd);
    EXPECT_EQ(&data.GetImage()->GetMemory(), buffer);
    EXPECT_EQ(data.GetMemory(HCCorrectionData::eMultishotBuffer), nullptr);
    buffer->Release();
}

// A step that cannot start ends its job aborted, on the starting thread or
// on a job thread, and the next job runs: its output cannot be prepared
// (here a later sub-action that no worker serves), or no worker serves it.
TEST_F(CorrectionPart, AStepThatCannotStartEndsTheJobAbortedAndTheQueueGoesOn)
{
    const struct {
        const char* name;
        std::initializer_list<unsigned> steps;
    } cases[] = {{"first step unprepared", {kDeBy, kNoWorker}},
                 {"later step unprepared", {kBlem, kDeBy, kNoWorker}},
                 {"first step unserved", {kNoWorker, kBlem}},
                 {"later step unserved", {kBlem, kNoWorker}}};
    std::uint64_t context = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Watchdog watchdog(std::string("a job whose ") + c.name);
        const std::uint64_t failing = ++context;
        const std::uint64_t next = ++context;
        Start(Data(failing, 8, 4, HCDeBayer::eBayer_RGGB), c.steps);
        Start(Data(next));
        callback->WaitEnded(failing);
        callback->WaitEnded(next);
        EXPECT_EQ(callback->Ends(failing), kAbortedEnd);
        EXPECT_EQ(callback->Ends(next), kImageEnd);
        while (camera->JobCount() != 0)
            std::this_thread::yield();
        EXPECT_FALSE(CorrectionBit());
        EXPECT_NE(Take().find("the job is aborted"), std::string::npos);
    }
}

// A step that fails leaves no valid samples (here a demosaic of a mosaic
// too small for its border): the job ends aborted instead of reporting an
// image that was never written, and the next job runs.
TEST_F(CorrectionPart, AJobWhoseStepFailedEndsAborted)
{
    const Watchdog watchdog("a job whose demosaic fails");
    Start(Data(1, 48, 40, HCDeBayer::eBayer_RGGB), {kDeBy});
    Start(Data(2));
    callback->WaitEnded(1);
    callback->WaitEnded(2);
    EXPECT_EQ(callback->Ends(1), kAbortedEnd);
    EXPECT_EQ(callback->Ends(2), kImageEnd);
    EXPECT_NE(Take().find("failed, the job ends aborted"), std::string::npos);
}

// The camera core ends its camera while a job still holds the camera: the
// job's end destroys the camera on the job thread, which then touches
// nothing of it (the sanitizers see any use after free).
TEST_F(CorrectionPart, CameraHeldLastByAJobEndsOnItsJobThread)
{
    StartHeld(Data(1));
    camera->DestroyCamera(&core);
    EXPECT_EQ(camera->GetRetainCount(), 1u);
    callback->Open();
    callback->WaitEnded(1);
    EXPECT_EQ(callback->Ends(1), kImageEnd);
    WaitForCameraThreadsToEnd();
    EXPECT_EQ(manager->Count(), 0u);
}

} // namespace
