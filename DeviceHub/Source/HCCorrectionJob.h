// The only correction job: the data (retained), the callback (retained),
// the pending and done sub-actions, state, priority, the stopwatch of the
// whole job and the flag that says the job keeps its data locked in memory.
//
// Lock order: the state lock before the sub-action lock; the cache lock is
// taken alone.
#pragma once

#include "HCDebug.h"
#include "HCJobIF.h"
#include "TKCriticalSection.h"
#include "TKTimeKeeper.h"

#include <atomic>

class HCCorrectionCallbackIF;
class HCCorrectionData;

class HC_EXPORT HCCorrectionJob : public HCJobIF, public virtual HCDebug {
public:
    enum JobPriority : int {
        kPriorityImage = 0,
        kPriorityBlackRef = 1,
        kPriorityLive = 2,
    };

    HCCorrectionJob(HCCorrectionData* data, const TKList<unsigned int>& subActions, HCCorrectionCallbackIF& callback,
                    JobPriority priority);
    ~HCCorrectionJob() noexcept(false) override;

    HCCorrectionJob(const HCCorrectionJob&) = delete;
    HCCorrectionJob& operator=(const HCCorrectionJob&) = delete;

    // Gives up the running count and the data's cache lock.
    void Reset();

    static HCCorrectionJob& GetCorrectionJob(HCJobIF& job);
    HCCorrectionData* GetCorrectionData() const { return mCorrectionData; }

    HCJobIF& operator+=(unsigned int type) override { return Append(type); }
    HCJobIF& operator-=(unsigned int type) override { return DeleteByType(type, kAllOccurrences); }
    void* GetData() const override;
    std::uint64_t GetDataID() const override;
    TKString GetDataDescription() const override;
    HCMemoryIF* GetDataContent() const override;
    int GetState() const override;
    int SetState(int state) override;
    int IsStarted() const override;
    void SetStarted() override;
    bool IsInCache() const override;
    bool IsCacheKeeped() const override;
    void KeepInChache() override;
    int GetPriority() const override { return mPriority; }
    void SetPriority(int priority) override { mPriority = priority; }
    bool IsStoppable() const override;
    TKList<unsigned int> GetSubActions(int selector) const override;
    unsigned int Count(unsigned int type) const override;
    unsigned int Get(unsigned int index) const override;
    HCJobIF& Append(unsigned int type) override;
    HCJobIF& Prepend(unsigned int type) override;
    HCJobIF& Insert(unsigned int type, unsigned int index) override;
    HCJobIF& DeleteByIndex(unsigned int index) override;
    HCJobIF& DeleteByType(unsigned int type, unsigned int index) override;
    void Completed() override;
    bool CorrectionReady(unsigned int status, unsigned int progress, unsigned int total) const override;

    void Print(const TKList<TKString>& params, int level) override;

    // Jobs that have started and are not yet destroyed.
    static std::atomic<int> runningCorrections;

private:
    std::uint64_t imageID() const;

    int mStarted = 0;
    int mState = kJobNew;
    mutable TKDbgCriticalSection mStateLock;
    TKList<unsigned int> mSubActions;
    TKList<unsigned int> mDoneSubActions;
    mutable TKDbgCriticalSection mSubActionLock;
    HCCorrectionData* mCorrectionData;
    HCCorrectionCallbackIF* mCallback;
    std::atomic<int> mPriority;
    TKTimeKeeper mStopwatch;
    // Microseconds; progress reports may come from several threads at once.
    mutable std::atomic<std::int64_t> mCallbackTime{0};
    mutable TKDbgCriticalSection mCacheLock;
    bool mCacheKeeped = false;
};
