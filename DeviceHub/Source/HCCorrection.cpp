#include "HCCorrection.h"

#include "HCBlemish.h"
#include "HCCompression.h"
#include "HCCorrectionData.h"
#include "HCCorrectionJob.h"
#include "HCCorrectionStatus.h"
#include "HCDeBayer.h"
#include "HCHotSpotCorrect.h"
#include "HCHotSpotMark.h"
#include "HCImage.h"
#include "HCLayer.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCMesh.h"
#include "HCPrintLayout.h"
#include "HCROI.h"
#include "HCRetainCount.h"
#include "HCShading.h"
#include "HCSmear.h"
#include "HCStitch.h"
#include "HCZoom.h"
#include "TKCommonTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

// The workers of the part, in the order they join the queue.
struct HCCorrection::Workers {
    explicit Workers(HCCorrection& part)
        : compression(part, part)
        , blemish(part, part, part)
        , roi(part, part)
        , shading(part, part)
        , smear(part, part, part)
        , stitch(part, part)
        , mesh(part, part)
        , hotSpotMark(part, part)
        , hotSpotCorrect(part, part)
        , deBayer(part, part)
        , zoom(part, part)
    {
    }
    HCCompression compression;
    HCBlemish blemish;
    HCROI roi;
    HCShading shading;
    HCSmear smear;
    HCStitch stitch;
    HCMesh mesh;
    HCHotSpotMark hotSpotMark;
    HCHotSpotCorrect hotSpotCorrect;
    HCDeBayer deBayer;
    HCZoom zoom;
};

namespace {

constexpr unsigned long kTimerIntervalMs = 1000;
constexpr auto kAbortPollInterval = std::chrono::milliseconds(100);

void logLine(unsigned int channel, const std::string& text)
{
    if (HCDebugOn(channel))
        HCLogLine(channel, text.c_str());
}

std::string jobText(const HCJobIF& job)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<const void*>(&job));
    return text;
}

HCCorrectionData* dataOf(const HCJobIF& job) { return static_cast<HCCorrectionData*>(job.GetData()); }

// Holds a reference to a job's data for the length of a step.
class DataHold {
public:
    explicit DataHold(HCCorrectionData* data)
        : mData(data)
    {
        if (mData != nullptr && mData->Retain() == 0)
            mData = nullptr;
    }
    ~DataHold()
    {
        if (mData == nullptr)
            return;
        try {
            mData->Release();
        } catch (...) {
            // The release has logged its assertion.
        }
    }
    DataHold(const DataHold&) = delete;
    DataHold& operator=(const DataHold&) = delete;

private:
    HCCorrectionData* mData;
};

} // namespace

HCCorrection::HCCorrection()
    : HCDebug("HCCorrection", "")
    , HCJobQueue(static_cast<unsigned int>(HCLayer::GetSettings().mNumCorrectionThreads))
{
    mWorkers = std::make_unique<Workers>(*this);
    for (HCWorkerIF* worker : std::initializer_list<HCWorkerIF*>{
             &mWorkers->compression, &mWorkers->blemish, &mWorkers->roi, &mWorkers->shading, &mWorkers->smear,
             &mWorkers->stitch, &mWorkers->mesh, &mWorkers->hotSpotMark, &mWorkers->hotSpotCorrect,
             &mWorkers->deBayer, &mWorkers->zoom})
        HCJobQueue::Append(*worker);
}

void HCCorrection::DestroySelf()
{
    bool armed = false;
    {
        std::lock_guard<std::mutex> block(mShadingTableLock);
        armed = mTimerState == TimerState::kArmed;
        mTimerState = TimerState::kStopped;
    }
    // Outside the lock: a tick in progress takes it and is waited for.
    if (armed)
        Cancel();
    HCLink::DestroySelf();
}

HCCorrection::~HCCorrection() noexcept
{
    try {
        AbortCorrection(true);
    } catch (...) {
        // The failed abort has logged its assertion.
    }
    {
        std::lock_guard<std::mutex> block(mPurgeBlockLock);
        if (HCLayer::GetSettings().mCorrectionBlockLimit != 0 && !mPurgeBlockList.empty())
            HCLogAssertion("mPurgeBlockList.size() == 0", __FILE__, __LINE__);
        mPurgeBlockList.clear();
    }
    // Each step below goes on whatever the one before it threw: a
    // destructor throws nothing, and every failure has been logged.
    try {
        Cancel();
    } catch (...) {
    }
    try {
        std::lock_guard<std::mutex> block(mShadingTableLock);
        if (mShadingTableLocked) {
            unlockShadingTable();
            mShadingTableLocked = false;
        }
    } catch (...) {
    }
    mIsCameraEnabled = 0;
    try {
        DisableStatus(eHCStatusCorrectionRunning);
    } catch (...) {
    }
    mIsUsed = 0;
    mIsStopped = 0;
    try {
        // The job threads go before the workers they run; on a job thread
        // (the camera's last reference was a job's) that thread is let go
        // and touches nothing of this object again.
        StopThreads();
    } catch (...) {
    }
}

bool HCCorrection::CorrectionReady(unsigned int workerType, const HCJobIF& job, unsigned int workerState,
                                   unsigned int progress, unsigned int total)
{
    const DataHold hold(dataOf(job));
    auto& theJob = HCCorrectionJob::GetCorrectionJob(const_cast<HCJobIF&>(job));
    const bool answer = theJob.CorrectionReady(
        HCCorrectionProgressStatus(workerType, workerState, theJob.GetCorrectionData()), progress, total);
    if (answer) {
        // The reporting job is queued until its thread returns: waiting for
        // an empty queue on that thread would never end, so there the
        // unstarted jobs are aborted and the running one goes on.
        AbortCorrection(!IsJobThread());
    }
    return answer;
}

void HCCorrection::StartCorrection(HCCorrectionJob& job)
{
    Retain();
    TouchShadingTable();
    // Held up to the append, so that a job ending meanwhile cannot clear the
    // status bit between the test and the append.
    TKCriticalSectionAutoBlock jobs(JobLock());
    if (JobCount() == 0)
        SetCorrectionUsed(1);

    const std::uint64_t limit = HCLayer::GetSettings().mCorrectionBlockLimit;
    if (limit != 0) {
        std::lock_guard<std::mutex> block(mPurgeBlockLock);
        HCCorrectionData* const data = job.GetCorrectionData();
        if (data != nullptr && data->IsInCache()) {
            data->Lock();
            mPurgeBlockList.push_back(&job);
            logLine(eHCDebugCorrection, "Block job(" + jobText(job) + ") from purging. Blocked: " +
                                            std::to_string(mPurgeBlockList.size()));
            while (mPurgeBlockList.size() > limit) {
                HCJobIF* const oldest = mPurgeBlockList.front();
                HCCorrectionJob::GetCorrectionJob(*oldest).GetCorrectionData()->Unlock();
                mPurgeBlockList.erase(mPurgeBlockList.begin());
                logLine(eHCDebugCorrection, "Block limit reached, unblock job(" + jobText(*oldest) +
                                                ") from purging. Blocked: " + std::to_string(mPurgeBlockList.size()));
            }
        } else {
            logLine(eHCDebugAllways, "WARNING: Corrections should be in locked then added to queue.");
        }
    }

    int state = HCJobIF::kJobReady;
    const HCCorrectionData* const data = job.GetCorrectionData();
    if (data != nullptr && data->mIsMultishot) {
        logLine(eHCDebugCorrection, "-> add correction job " + jobText(job) + "( valid multishot) to correction queue");
    } else {
        const bool stopped = mIsStopped != 0;
        state = stopped ? HCJobIF::kJobStopped : HCJobIF::kJobReady;
        logLine(eHCDebugCorrection, "-> add correction job " + jobText(job) + "," + " to correction queue( " +
                                        (stopped ? "stopped" : "running") + ")");
    }
    HCJobQueue::Append(job, state);
}

bool HCCorrection::AbortCorrection(bool wait)
{
    // The jobs' references on the camera go with them: this call's own
    // keeps the camera alive until it returns.
    const HCRetainCountAutoRetain keep(*this);
    bool running = false;
    {
        TKCriticalSectionAutoBlock block(JobLock());
        unsigned int index = 0;
        while (index < JobCount()) {
            HCJobIF& job = GetJob(index);
            if (job.IsStarted() != 0) {
                running = true;
                ++index;
                continue;
            }
            const HCCorrectionData* const data = dataOf(job);
            logLine(eHCDebugCorrection,
                    "Abort Correction for context: " + std::to_string(data != nullptr ? data->GetContext() : 0));
            job.SetState(HCJobIF::kJobAborted);
            JobDone(job);
        }
    }
    if (!running)
        return true;
    if (!wait)
        return false;
    std::uint64_t seen = 0;
    {
        std::lock_guard<std::mutex> block(mJobsLeftLock);
        seen = mJobsLeftCount;
    }
    for (;;) {
        {
            // The job lock is not taken under this one: JobDone takes this
            // one under the job lock.
            std::unique_lock<std::mutex> block(mJobsLeftLock);
            mJobsLeft.wait_for(block, kAbortPollInterval, [&] { return mJobsLeftCount != seen; });
            seen = mJobsLeftCount;
        }
        const unsigned int left = JobCount();
        if (left == 0)
            return true;
        logLine(eHCDebugAllways, " Live jobs left: " + std::to_string(left));
    }
}

bool HCCorrection::AbortCorrection(const HCImageContext_v1& context)
{
    const HCRetainCountAutoRetain keep(*this);
    TKCriticalSectionAutoBlock block(JobLock());
    for (unsigned int index = 0; index < JobCount(); ++index) {
        HCJobIF& job = GetJob(index);
        const HCCorrectionData* const data = dataOf(job);
        if (job.IsStarted() != 0 || data == nullptr || data->GetContext() != context.Context)
            continue;
        logLine(eHCDebugCorrection, "Abort Correction for context: " + std::to_string(context.Context));
        job.SetState(HCJobIF::kJobAborted);
        JobDone(job);
        return true;
    }
    return false;
}

void HCCorrection::StopCorrection()
{
    TKCriticalSectionAutoBlock block(JobLock());
    if (mIsStopped != 0)
        return;
    logLine(eHCDebugCorrection, "-- stop correction queue...");
    for (unsigned int index = 0; index < JobCount(); ++index) {
        HCJobIF& job = GetJob(index);
        const bool stoppable = job.IsStoppable();
        logLine(eHCDebugCorrection, "-- job=" + jobText(job) + ", " + (stoppable ? "stoppable" : "unstoppable"));
        if (stoppable) {
            job.SetState(HCJobIF::kJobStopped);
            logLine(eHCDebugCorrection, "-- set job " + jobText(job) + " stopped");
        }
    }
    mIsStopped = 1;
}

void HCCorrection::RestartCorrection()
{
    {
        TKCriticalSectionAutoBlock block(JobLock());
        if (mIsStopped == 0)
            return;
        logLine(eHCDebugCorrection, "-- restart correction queue...");
        for (unsigned int index = 0; index < JobCount(); ++index) {
            HCJobIF& job = GetJob(index);
            const bool stopped = job.GetState() == HCJobIF::kJobStopped;
            logLine(eHCDebugCorrection, "-- job=" + jobText(job) + ", " + (stopped ? "stopped" : "unstopped"));
            if (stopped) {
                job.SetState(HCJobIF::kJobReady);
                logLine(eHCDebugCorrection, "-- set job " + jobText(job) + "valid");
            }
        }
        mIsStopped = 0;
    }
    Jobs2Worker(true);
}

void HCCorrection::TouchShadingTable()
{
    std::lock_guard<std::mutex> block(mShadingTableLock);
    if (mTimerState == TimerState::kUnarmed) {
        Arm(kTimerIntervalMs, 1);
        mTimerState = TimerState::kArmed;
    }
    if (!mShadingTableLocked) {
        lockShadingTable();
        mShadingTableLocked = true;
    }
    mLastTouch = now();
}

void HCCorrection::SetTimeSource(std::function<double()> clock)
{
    std::lock_guard<std::mutex> block(mShadingTableLock);
    mClock = std::move(clock);
}

double HCCorrection::now() const { return mClock ? mClock() : tk_ticks_ms(); }

void HCCorrection::lockShadingTable() { GetShading().LockTable(); }
void HCCorrection::unlockShadingTable() { GetShading().UnlockTable(); }

HCCompression& HCCorrection::GetCompression() { return mWorkers->compression; }
HCBlemish& HCCorrection::GetBlemish() { return mWorkers->blemish; }
HCROI& HCCorrection::GetROI() { return mWorkers->roi; }
HCShading& HCCorrection::GetShading() { return mWorkers->shading; }
HCSmear& HCCorrection::GetSmear() { return mWorkers->smear; }
HCStitch& HCCorrection::GetStitch() { return mWorkers->stitch; }
HCMesh& HCCorrection::GetMesh() { return mWorkers->mesh; }
HCDeBayer& HCCorrection::GetDeBayer() { return mWorkers->deBayer; }
HCZoom& HCCorrection::GetZoom() { return mWorkers->zoom; }

int HCCorrection::SetCameraEnabled(int enabled) { return mIsCameraEnabled.exchange(enabled); }

int HCCorrection::SetCorrectionUsed(int used)
{
    if (used != 0)
        EnableStatus(eHCStatusCorrectionRunning);
    else
        DisableStatus(eHCStatusCorrectionRunning);
    return mIsUsed.exchange(used);
}

int HCCorrection::SetCacheSizeHint(std::uint64_t minSize, std::uint64_t optSize, std::uint64_t maxSize)
{
    std::lock_guard<std::mutex> block(mHintLock);
    return mHints.SetCacheSizeHint(minSize, optSize, maxSize);
}

int HCCorrection::AddCacheSizeHint(std::uint64_t minSize, std::uint64_t optSize, std::uint64_t maxSize)
{
    std::lock_guard<std::mutex> block(mHintLock);
    return mHints.AddCacheSizeHint(minSize, optSize, maxSize);
}

int HCCorrection::ImageType2Severity(int type)
{
    switch (type) {
    case HCImage::kTypeBlackRef:
    case HCImage::kTypeBlackRef0:
        return 1;
    case HCImage::kTypeWhiteRef:
        return 5;
    default:
        return 0;
    }
}

void HCCorrection::Print(const TKList<TKString>& params, int level)
{
    HCPrintLayout out("HCCorrection", this, level);
    HCDebug::Print(params, level + 1);
    const auto address = [&out](const char* name, const void* pointer) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", pointer);
        out.Member(name, text);
    };
    address("mCapture", nullptr);
    address("mCompression", &mWorkers->compression);
    address("mBlemish", &mWorkers->blemish);
    address("mROI", &mWorkers->roi);
    address("mShading", &mWorkers->shading);
    address("mSmear", &mWorkers->smear);
    address("mStitch", &mWorkers->stitch);
    address("mMesh", &mWorkers->mesh);
    address("mHotSpotMark", &mWorkers->hotSpotMark);
    address("mHotSpotCorrect", &mWorkers->hotSpotCorrect);
    address("mDeBayer", &mWorkers->deBayer);
    address("mZoom", &mWorkers->zoom);
    out.Member("mIsStopped", static_cast<long long>(mIsStopped.load()));
    {
        std::lock_guard<std::mutex> block(mHintLock);
        out.Member("mMinSize", static_cast<unsigned long long>(mHints.GetMinSize()));
        out.Member("mOptSize", static_cast<unsigned long long>(mHints.GetOptSize()));
        out.Member("mMaxSize", static_cast<unsigned long long>(mHints.GetMaxSize()));
    }
    out.Member("mIsCameraEnabled", static_cast<long long>(mIsCameraEnabled.load()));
    out.Member("mIsUsed", static_cast<long long>(mIsUsed.load()));
}

void HCCorrection::endJob(HCJobIF& job)
{
    HCCorrectionData* const data = dataOf(job);
    if (data == nullptr || data->GetImage() == nullptr)
        HCRaiseAssertion("theCorrectionData && theCorrectionData->GetImage()", __FILE__, __LINE__);
    const DataHold hold(data);
    if (data->GetImage()->GetType() >= HCImage::kMaxTypes)
        HCRaiseAssertion("theCorrectionData->GetImage()->GetType() < HCImage::kMaxTypes", __FILE__, __LINE__);

    auto& theJob = HCCorrectionJob::GetCorrectionJob(job);
    unsigned int end = HCCorrectionEndStatus(data->GetImage()->GetType(), theJob.GetState());
    // A step that failed left no valid samples behind (a copying step marks
    // its output valid only once written, and every later step refuses an
    // invalid source): the job ends aborted rather than reporting as
    // corrected, and handing on, what was never written.
    if (end != eHCCorrectionAborted && !data->GetImage()->GetMemory().IsValid()) {
        logLine(eHCDebugAllways, "a step of job " + jobText(job) + " failed, the job ends aborted");
        end = eHCCorrectionAborted;
    }
    theJob.CorrectionReady(end, eHCCorrectionFinal, eHCCorrectionFinal);
    if (end == eHCCorrectionImageDone)
        theJob.CorrectionReady(eHCCorrectionFinal, eHCCorrectionFinal, eHCCorrectionFinal);

    if (HCLayer::GetSettings().mCorrectionBlockLimit != 0) {
        std::lock_guard<std::mutex> block(mPurgeBlockLock);
        const auto blocked = std::find(mPurgeBlockList.begin(), mPurgeBlockList.end(), &job);
        if (blocked != mPurgeBlockList.end()) {
            data->Unlock();
            mPurgeBlockList.erase(blocked);
            logLine(eHCDebugCorrection, "Job is done, unblock job(" + jobText(job) + ") from purging. Blocked: " +
                                            std::to_string(mPurgeBlockList.size()));
        }
    }

    // The end of a correction touches the shading table before the job
    // leaves the queue, so an empty queue has every end's touch counted.
    TouchShadingTable();
    {
        // Removal and the status bit change together with StartCorrection's
        // test and append: the bit never stays clear while a job is queued.
        TKCriticalSectionAutoBlock block(JobLock());
        logLine(eHCDebugCorrection, "<- remove job " + jobText(job) + " from correction queue...");
        HCJobQueue::JobDone(job);
        logLine(eHCDebugCorrection, "<- dtor job " + jobText(job));
        delete &theJob;
        if (JobCount() == 0)
            SetCorrectionUsed(0);
    }
    {
        std::lock_guard<std::mutex> block(mJobsLeftLock);
        ++mJobsLeftCount;
    }
    mJobsLeft.notify_all();
}

void HCCorrection::JobDone(HCJobIF& job)
{
    endJob(job);
    Release();
}

void HCCorrection::Finish(HCJobIF& job)
{
    endJob(job);
    Jobs2Worker(true);
    // Last: the camera may end here, and this thread with it.
    Release();
}

void HCCorrection::Prepare(HCJobIF& job, HCWorkerIF& worker)
{
    const TKList<unsigned int> subActions = job.GetSubActions(HCJobIF::kPendingSubActions);
    if (subActions.Count() == 0)
        HCRaiseAssertion("theSubActions.Count()", __FILE__, __LINE__);
    if (!worker.IsWorkingOnCopy())
        return;

    bool lastCopy = worker.GetType() == tk_fourcc("Mesh") || subActions.Count() == 1;
    for (std::uint64_t i = subActions.Count() - 1; !lastCopy && i >= 1; --i) {
        const unsigned int* const subAction = subActions.Get(i);
        if (subAction == nullptr)
            HCRaiseAssertion("theSubAction", __FILE__, __LINE__);
        HCWorkerIF* later = nullptr;
        for (unsigned int w = 0; w < WorkerCount() && later == nullptr; ++w)
            if (GetWorker(w).GetType() == *subAction)
                later = &GetWorker(w);
        if (later == nullptr)
            HCRaiseAssertion("*w", __FILE__, __LINE__);
        if (later->IsWorkingOnCopy())
            break;
        if (i == 1)
            lastCopy = true;
    }

    HCCorrectionData* const data = dataOf(job);
    if (data == nullptr)
        HCRaiseAssertion("theCorrectionData", __FILE__, __LINE__);
    if (data->GetImage() == nullptr)
        HCRaiseAssertion("theCorrectionData->GetImage()", __FILE__, __LINE__);
    const DataHold hold(data);

    HCMemoryIF* const multishot = data->GetMemory(HCCorrectionData::eMultishotBuffer);
    if (lastCopy && multishot != nullptr) {
        // Every shot of a series accumulates into the same buffer.
        data->SetMemory(HCCorrectionData::eDestination, multishot);
        data->SetMemory(HCCorrectionData::eMultishotBuffer, nullptr);
        return;
    }
    HCMemoryIF* const memory =
        HCMemoryMgr::GetInstance().Get(worker.GetTargetSize(data),
                                       lastCopy ? data->GetMemoryType() : HCMemoryMgr::eInternalMemory,
                                       ImageType2Severity(data->GetImage()->GetType()), 0, nullptr);
    data->SetMemory(HCCorrectionData::eDestination, memory);
    memory->Unlock();
    memory->Release();
}

void HCCorrection::OnAcquisitionEnable() { mIsCameraEnabled = 1; }
void HCCorrection::OnStorageEnable() { mIsCameraEnabled = 1; }

void HCCorrection::OnAcquisitionDisable()
{
    if (!IsStatusEnabled(eHCStatusStorageTransfer))
        mIsCameraEnabled = 0;
}

void HCCorrection::OnStorageDisable()
{
    if (!IsStatusEnabled(eHCStatusAcquisitionEnabled))
        mIsCameraEnabled = 0;
}

void HCCorrection::SetAltered()
{
    mIsCameraEnabled = IsStatusEnabled(eHCStatusAcquisitionEnabled | eHCStatusStorageTransfer) ? 1 : 0;
    HCCameraBase::SetAltered();
}

int HCCorrection::SpendTime()
{
    try {
        std::lock_guard<std::mutex> block(mShadingTableLock);
        if (mShadingTableLocked && now() - mLastTouch >= HCLayer::GetSettings().mShadingUnlockDelay) {
            logLine(eHCDebugAllways, "unlock delay is over... unlock shading-table");
            unlockShadingTable();
            mShadingTableLocked = false;
        }
    } catch (...) {
        logLine(eHCDebugAllways, "caught unexpected/unhandled exception on delayed unlock of shading-table!");
    }
    return 0;
}
