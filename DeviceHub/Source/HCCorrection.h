// The camera's correction part: one job queue with its threads and one
// instance of each correction worker. The objects that produce raw images
// (capture, storage download, live view, live detail, scanner calibration)
// build a correction job and start it here; the part queues it, keeps the
// newest queued images from being purged to swap files, prepares the output
// buffer of each sub-action that works on a copy, reports progress and the
// finished image to the job's callback, and removes and deletes the job. It
// also keeps the shading worker's table in memory while corrections come in
// and lets it go after a quiet period.
#pragma once

#include "HCCameraBase.h"
#include "HCCorrectionIF.h"
#include "HCCorrectionStatus.h"
#include "HCJobQueue.h"
#include "TKCriticalSection.h"
#include "TKList.h"
#include "TKString.h"
#include "TKTimer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class HCBlemish;
class HCCompression;
class HCCorrectionJob;
class HCDeBayer;
class HCHotSpotCorrect;
class HCHotSpotMark;
class HCMesh;
class HCROI;
class HCShading;
class HCSmear;
class HCStitch;
class HCZoom;
struct HCImageContext_v1;

class HC_EXPORT HCCorrection : public HCCorrectionIF, public HCJobQueue, public TKTimer, public virtual HCCameraBase {
public:
    // Progress of a worker: turned into a status word and reported to the
    // job's callback; a true answer aborts the queue (waiting).
    bool CorrectionReady(unsigned int workerType, const HCJobIF& job, unsigned int workerState,
                         unsigned int progress, unsigned int total) override;

    // Queues a job made with new; the part owns it from here on and deletes
    // it after its end was reported (status 8 when it was aborted).
    void StartCorrection(HCCorrectionJob& job);
    // Aborts every job that has not started; with `wait`, waits until the
    // started ones have finished too. True when the queue is empty.
    virtual bool AbortCorrection(bool wait);
    // Aborts the first unstarted job of that image context; false when there is none.
    virtual bool AbortCorrection(const HCImageContext_v1& context);
    // Stops the stoppable queued jobs and those queued later; restart makes
    // them eligible again.
    void StopCorrection();
    void RestartCorrection();
    void StopCorrection(HCCorrectionCallbackIF&) {}
    void RestartCorrection(HCCorrectionCallbackIF&) {}

    // Keeps the shading worker's table locked in memory until the quiet
    // period of the settings has passed since the last call.
    void TouchShadingTable();

    HCCompression& GetCompression();
    HCBlemish& GetBlemish();
    HCROI& GetROI();
    HCShading& GetShading();
    HCSmear& GetSmear();
    HCStitch& GetStitch();
    HCMesh& GetMesh();
    HCDeBayer& GetDeBayer();
    HCZoom& GetZoom();

    int SetCameraEnabled(int enabled);
    int SetCorrectionUsed(int used);

    // Cache-size hints of the workers, summed (bytes); non-zero when the
    // sums changed.
    int SetCacheSizeHint(std::uint64_t minSize, std::uint64_t optSize, std::uint64_t maxSize);
    int AddCacheSizeHint(std::uint64_t minSize, std::uint64_t optSize, std::uint64_t maxSize);

    // The clock (milliseconds) by which the shading table's quiet period is
    // measured; the system's tick count unless replaced.
    void SetTimeSource(std::function<double()> clock);

    // Memory severity of an image type for the memory manager.
    static int ImageType2Severity(int type);

    void Print(const TKList<TKString>& params, int level) override;

    // Stops the timer before the camera's destruction begins: the timer
    // thread calls SpendTime through the object, which must not meet a
    // destructor that is rewriting it.
    void DestroySelf() override;

protected:
    HCCorrection();
    ~HCCorrection() noexcept override;

    // Hooks of the queue. JobDone reports the job's end, deletes it and
    // gives up the camera reference the job held, last.
    void JobDone(HCJobIF& job) override;
    void Prepare(HCJobIF& job, HCWorkerIF& worker) override;
    // On a job thread: the next job starts before the job's camera reference
    // goes, since the camera may end with it.
    void Finish(HCJobIF& job) override;

    // Camera hooks.
    void OnAcquisitionEnable() override;
    void OnAcquisitionDisable() override;
    void OnStorageEnable() override;
    void OnStorageDisable() override;
    void SetAltered() override;

    // The timer: lets the shading table go after the quiet period.
    int SpendTime() override;

private:
    struct Workers;

    // JobDone up to, not including, the release of the camera.
    void endJob(HCJobIF& job);
    // The shading worker's table, locked in memory or let go.
    void lockShadingTable();
    void unlockShadingTable();
    double now() const;

    std::unique_ptr<Workers> mWorkers;
    std::atomic<int> mIsStopped{0};
    std::atomic<int> mIsCameraEnabled{0};
    std::atomic<int> mIsUsed{0};

    mutable std::mutex mHintLock;
    HCCacheSizeHints mHints;

    // Guards the table flag, the last touch, the clock and the timer state.
    mutable std::mutex mShadingTableLock;
    bool mShadingTableLocked = false;
    // The timer is armed at the first touch (the object is complete by
    // then) and stopped for good when the camera goes.
    enum class TimerState { kUnarmed, kArmed, kStopped };
    TimerState mTimerState = TimerState::kUnarmed;
    double mLastTouch = 0.0;
    std::function<double()> mClock;

    // Jobs whose data StartCorrection locked against purging, oldest first.
    std::mutex mPurgeBlockLock;
    std::vector<HCJobIF*> mPurgeBlockList;

    // Signalled whenever a job leaves the queue, for a waiting abort.
    std::mutex mJobsLeftLock;
    std::condition_variable mJobsLeft;
    std::uint64_t mJobsLeftCount = 0;
};
