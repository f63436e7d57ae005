// A worker as the job queue and the correction part see it: one kind of
// correction step, its life cycle, the accounting of the job threads inside
// it and its chunked progress.
#pragma once

#include "HCExport.h"
#include "TKFourCC.h"

#include <cstdint>

class HCJobIF;

// The worker types: the sub-actions that jobs list.
enum HCWorkerType : std::uint32_t {
    eHCWorkerCompression = tk_fourcc("Comp"),
    eHCWorkerBlemish = tk_fourcc("Blem"),
    eHCWorkerROI = tk_fourcc("ROI "),
    eHCWorkerShading = tk_fourcc("Shad"),
    eHCWorkerSmear = tk_fourcc("Smer"),
    eHCWorkerStitch = tk_fourcc("Stch"),
    eHCWorkerMesh = tk_fourcc("Mesh"),
    eHCWorkerHotSpotMark = tk_fourcc("HSMk"),
    eHCWorkerHotSpotCorrect = tk_fourcc("HSpt"),
    eHCWorkerDeBayer = tk_fourcc("DeBy"),
    eHCWorkerZoom = tk_fourcc("Zoom"),
};

class HC_EXPORT HCWorkerIF {
public:
    enum WorkerState : int {
        kWorkerNew = 0,
        kWorkerIdle = 1,
        kWorkerStarted = 2,
        kWorkerWorking = 3,
        kWorkerCompleted = 5,
        kWorkerStopped = 6,
    };

    virtual unsigned int GetType() const = 0;
    virtual int GetState() const = 0;
    virtual int SetState(int state) = 0;
    virtual HCJobIF* GetJob() = 0;
    virtual unsigned int GetMaxThreadCount() const = 0;
    virtual int GetThreadCount() const = 0;
    virtual int GetNeedCount() const = 0;
    virtual HCWorkerIF& operator++() = 0;
    virtual HCWorkerIF& operator--() = 0;
    virtual HCWorkerIF& Increase(unsigned int count) = 0;
    virtual HCWorkerIF& Decrease(unsigned int count) = 0;
    virtual unsigned int GetSteps() const = 0;
    virtual unsigned int GetTotal() const = 0;
    virtual unsigned int SetTotal(unsigned int total) = 0;
    virtual unsigned int GetProgress() const = 0;
    virtual bool SetProgress(unsigned int progress) = 0;
    virtual bool SetProgress(unsigned int progress, unsigned int total) = 0;
    virtual bool IncProgress(unsigned int count) = 0;
    virtual bool IsWorkingInPlace() const = 0;
    virtual bool IsWorkingOnCopy() const = 0;
    // Bytes of the output buffer for the correction data (0 in place).
    virtual std::uint64_t GetTargetSize(void* data) const = 0;
    // One job thread's share of the current step. A thread that did not take
    // its unit with TakeThread is counted in here.
    virtual int Run() = 0;
    virtual int Start(HCJobIF& job, unsigned int steps) = 0;
    virtual int Stop() = 0;
    virtual int Abort() = 0;
    virtual void Completed() = 0;
    virtual ~HCWorkerIF() noexcept(false);
    virtual int Work(unsigned int threadIndex) = 0;
    // Takes one unit of need and counts the calling thread as inside the
    // worker in one step, so that the step cannot complete before this
    // thread has run; false when no unit is left. The thread then calls
    // RunTaken exactly once, which tells whether this thread was the one
    // that completed the step.
    virtual bool TakeThread() = 0;
    virtual int RunTaken(bool& completedStep) = 0;
};
