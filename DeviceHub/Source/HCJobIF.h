// One correction job as the job queue and the workers see it: the data to
// work on, the sub-actions (worker types) still to run and those done, its
// state, priority and the flags that schedule, stop and keep it in memory.
#pragma once

#include "HCExport.h"
#include "TKList.h"
#include "TKString.h"

#include <cstdint>

class HCMemoryIF;

class HC_EXPORT HCJobIF {
public:
    // Job states.
    enum JobState : int {
        kJobNew = 0,
        kJobReady = 1,
        kJobRunning = 2,
        kJobStopped = 3,
        kJobAborted = 4,
        kJobStepDone = 5,
    };
    // Selectors of GetSubActions.
    enum SubActionList : int {
        kAllSubActions = 0,
        kPendingSubActions = 1,
        kDoneSubActions = 2,
    };
    // As an index of DeleteByType: every occurrence.
    static constexpr unsigned int kAllOccurrences = ~0u;

    virtual HCJobIF& operator+=(unsigned int type) = 0;
    virtual HCJobIF& operator-=(unsigned int type) = 0;
    virtual void* GetData() const = 0;
    virtual std::uint64_t GetDataID() const = 0;
    virtual TKString GetDataDescription() const = 0;
    virtual HCMemoryIF* GetDataContent() const = 0;
    virtual int GetState() const = 0;
    virtual int SetState(int state) = 0;
    virtual int IsStarted() const = 0;
    virtual void SetStarted() = 0;
    virtual bool IsInCache() const = 0;
    virtual bool IsCacheKeeped() const = 0;
    virtual void KeepInChache() = 0;
    virtual int GetPriority() const = 0;
    virtual void SetPriority(int priority) = 0;
    virtual bool IsStoppable() const = 0;
    virtual TKList<unsigned int> GetSubActions(int selector) const = 0;
    virtual unsigned int Count(unsigned int type) const = 0;
    virtual unsigned int Get(unsigned int index) const = 0;
    virtual HCJobIF& Append(unsigned int type) = 0;
    virtual HCJobIF& Prepend(unsigned int type) = 0;
    virtual HCJobIF& Insert(unsigned int type, unsigned int index) = 0;
    virtual HCJobIF& DeleteByIndex(unsigned int index) = 0;
    virtual HCJobIF& DeleteByType(unsigned int type, unsigned int index) = 0;
    virtual void Completed() = 0;
    virtual bool CorrectionReady(unsigned int status, unsigned int progress, unsigned int total) const = 0;
    virtual ~HCJobIF() noexcept(false);
};
