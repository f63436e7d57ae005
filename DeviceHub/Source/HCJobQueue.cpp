#include "HCJobQueue.h"

#include "HCJobIF.h"
#include "HCJobThread.h"
#include "HCPrintLayout.h"
#include "HCWorkerIF.h"

#include <exception>
#include <memory>
#include <string>

namespace {

template <class T> std::uint64_t indexOf(const TKList<T*>& list, const T* entry, const char* nullText)
{
    for (std::uint64_t i = 0; i < list.Count(); ++i) {
        T* const* e = list.Get(i);
        if (e == nullptr || *e == nullptr)
            HCRaiseAssertion(nullText, __FILE__, __LINE__);
        if (*e == entry)
            return i;
    }
    return TKList<T*>::invalid;
}

template <class T> T& entryAt(const TKList<T*>& list, unsigned int index, const char* rangeText)
{
    if (index >= list.Count())
        HCRaiseAssertion(rangeText, __FILE__, __LINE__);
    return **list.Get(index);
}

// A job whose next sub-action cannot start (no worker serves it, or its
// output could not be prepared) ends aborted.
void logHandoverFailure(const char* what)
{
    std::string line = "HCJobQueue: ";
    line += what;
    line += ", the job is aborted";
    HCLogLine(eHCDebugAllways, line.c_str());
}

} // namespace

HCJobQueue::HCJobQueue(unsigned int threadCount)
{
    try {
        StartThreads(threadCount);
    } catch (...) {
        StopThreads();
        throw;
    }
    SetState(kQueueRunning);
}

HCJobQueue::~HCJobQueue() noexcept(false)
{
    StopThreads();
    SetState(kQueueIdle);
}

void HCJobQueue::StartThreads(unsigned int count)
{
    TKCriticalSectionAutoBlock block(mThreadLock);
    SetState(kQueueStarting);
    while (mThreads.Count() < count) {
        auto thread = std::make_unique<HCJobThread>(*this);
        if (thread->Start() != 0)
            HCRaiseAssertion("theThread->Start() == 0", __FILE__, __LINE__);
        mThreads.Append(thread.release());
    }
}

void HCJobQueue::StopThreads()
{
    TKCriticalSectionAutoBlock block(mThreadLock);
    {
        TKCriticalSectionAutoBlock state(mStateLock);
        mState = kQueueStopping;
        for (int i = 0; i < mWaiting; ++i)
            mWake.Signal();
    }
    for (std::uint64_t i = 0; i < mThreads.Count(); ++i) {
        HCJobThread* const* t = mThreads.Get(i);
        if (t == nullptr || *t == nullptr)
            HCRaiseAssertion("t", __FILE__, __LINE__);
        std::unique_ptr<HCJobThread> thread(*t);
        // A thread still inside a long share of work is waited for: deleting
        // a running thread would leave it working on a freed object.
        if (thread->Stop() != 0)
            while (thread->WaitForStop(5000) != 0) {
            }
    }
    mThreads.Reset();
}

int HCJobQueue::SetState(int state)
{
    TKCriticalSectionAutoBlock block(mStateLock);
    const int previous = mState;
    mState = state;
    return previous;
}

int HCJobQueue::GetState() const
{
    TKCriticalSectionAutoBlock block(mStateLock);
    return mState;
}

void HCJobQueue::Append(HCJobIF& job, int state)
{
    job.SetState(state);
    {
        TKCriticalSectionAutoBlock block(mJobLock);
        mJobs.Append(&job);
        HCLogLine(eHCDebugCorrection, " ### JOB ADDED ###");
    }
    if (state == HCJobIF::kJobReady)
        Jobs2Worker(false);
}

HCJobQueue& HCJobQueue::operator+=(HCJobIF& job)
{
    Append(job, HCJobIF::kJobReady);
    return *this;
}

void HCJobQueue::Delete(HCJobIF& job)
{
    TKCriticalSectionAutoBlock block(mJobLock);
    const std::uint64_t index = indexOf<HCJobIF>(mJobs, &job, "*j");
    if (index != TKList<HCJobIF*>::invalid)
        mJobs.Delete(index);
}

HCJobQueue& HCJobQueue::operator-=(HCJobIF& job)
{
    Delete(job);
    return *this;
}

void HCJobQueue::JobDone(HCJobIF& job) { Delete(job); }

HCJobIF& HCJobQueue::GetJob(unsigned int index) const
{
    TKCriticalSectionAutoBlock block(mJobLock);
    return entryAt(mJobs, index, "iIndex < mJobs.Count()");
}

unsigned int HCJobQueue::JobCount() const
{
    TKCriticalSectionAutoBlock block(mJobLock);
    return static_cast<unsigned int>(mJobs.Count());
}

void HCJobQueue::Append(HCWorkerIF& worker)
{
    worker.SetState(HCWorkerIF::kWorkerIdle);
    TKCriticalSectionAutoBlock block(mWorkerLock);
    mWorkers.Append(&worker);
}

void HCJobQueue::Delete(HCWorkerIF& worker)
{
    TKCriticalSectionAutoBlock block(mWorkerLock);
    const std::uint64_t index = indexOf<HCWorkerIF>(mWorkers, &worker, "*w");
    if (index != TKList<HCWorkerIF*>::invalid)
        mWorkers.Delete(index);
}

HCWorkerIF& HCJobQueue::GetWorker(unsigned int index) const
{
    TKCriticalSectionAutoBlock block(mWorkerLock);
    return entryAt(mWorkers, index, "iIndex < mWorkers.Count()");
}

unsigned int HCJobQueue::WorkerCount() const
{
    TKCriticalSectionAutoBlock block(mWorkerLock);
    return static_cast<unsigned int>(mWorkers.Count());
}

void HCJobQueue::Append(HCJobThread& thread)
{
    TKCriticalSectionAutoBlock block(mThreadLock);
    mThreads.Append(&thread);
}

void HCJobQueue::Delete(HCJobThread& thread)
{
    TKCriticalSectionAutoBlock block(mThreadLock);
    const std::uint64_t index = indexOf<HCJobThread>(mThreads, &thread, "*t");
    if (index != TKList<HCJobThread*>::invalid)
        mThreads.Delete(index);
}

HCJobThread& HCJobQueue::GetThread(unsigned int index) const
{
    TKCriticalSectionAutoBlock block(mThreadLock);
    return entryAt(mThreads, index, "iIndex < mThreads.Count()");
}

unsigned int HCJobQueue::ThreadCount() const
{
    TKCriticalSectionAutoBlock block(mThreadLock);
    return static_cast<unsigned int>(mThreads.Count());
}

void HCJobQueue::Trigger(unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        mWake.Signal();
}

int HCJobQueue::RunJob()
{
    {
        // Checked and counted in one step, so that StopThreads either sees
        // this thread waiting or this thread sees the queue stopping.
        TKCriticalSectionAutoBlock block(mStateLock);
        if (mState != kQueueRunning)
            return 0;
        ++mWaiting;
    }
    mWake.Wait();
    {
        TKCriticalSectionAutoBlock block(mStateLock);
        --mWaiting;
        if (mState != kQueueRunning)
            return 0;
    }

    HCWorkerIF* worker = nullptr;
    HCJobIF* job = nullptr;
    {
        TKCriticalSectionAutoBlock block(mWorkerLock);
        for (std::uint64_t i = mWorkers.Count(); i-- > 0;) {
            HCWorkerIF* const* w = mWorkers.Get(i);
            if (w == nullptr || *w == nullptr)
                HCRaiseAssertion("*w", __FILE__, __LINE__);
            HCJobIF* const theJob = (*w)->GetJob();
            if ((*w)->GetNeedCount() != 0 && theJob != nullptr && (*w)->TakeThread()) {
                worker = *w;
                job = theJob;
                break;
            }
        }
    }
    if (worker == nullptr)
        return 0;

    try {
        job->KeepInChache();
    } catch (const std::exception& failure) {
        // The worker's own locks restore what it needs, or its step fails.
        std::string line = "int HCJobQueue::RunJob() KeepInChache failed: ";
        line += failure.what();
        HCLogLine(eHCDebugAllways, line.c_str());
    }
    // Only the thread that completed the step goes on with the job: any
    // other may find the worker idle, or already busy with a later step.
    bool completedStep = false;
    const int result = worker->RunTaken(completedStep);
    if (!completedStep)
        return result;
    if (endStep(*worker, *job)) {
        // The last touch of the queue: its owner may end inside.
        Finish(*job);
        return result;
    }
    Jobs2Worker(true);
    return result;
}

void HCJobQueue::Finish(HCJobIF& job)
{
    JobDone(job);
    Jobs2Worker(true);
}

bool HCJobQueue::IsJobThread() const
{
    TKCriticalSectionAutoBlock block(mThreadLock);
    for (std::uint64_t i = 0; i < mThreads.Count(); ++i) {
        HCJobThread* const* t = mThreads.Get(i);
        if (t != nullptr && *t != nullptr && (*t)->IsCurrentThread())
            return true;
    }
    return false;
}

bool HCJobQueue::endStep(HCWorkerIF& worker, HCJobIF& job)
{
    TKCriticalSectionAutoBlock block(mWorkerLock);
    bool finished = false;
    if (job.GetState() == HCJobIF::kJobStepDone) {
        if (job.Count(0) != 0)
            job.SetState(HCJobIF::kJobReady);
        else
            finished = true;
    }
    const int state = worker.GetState();
    if (state == HCWorkerIF::kWorkerCompleted || state == HCWorkerIF::kWorkerStopped)
        worker.SetState(HCWorkerIF::kWorkerIdle);
    return finished;
}

void HCJobQueue::Jobs2Worker(bool continuing)
{
    HCJobIF* failed = nullptr;
    {
        TKCriticalSectionAutoBlock block(mJobLock);
        HCJobIF* best = nullptr;
        bool searchBest = true;
        for (std::uint64_t i = 0; i < mJobs.Count(); ++i) {
            HCJobIF* const* j = mJobs.Get(i);
            if (j == nullptr || *j == nullptr)
                HCRaiseAssertion("*j", __FILE__, __LINE__);
            HCJobIF& job = **j;
            if (job.IsStarted() == 0)
                continue;
            if (job.GetState() != HCJobIF::kJobReady || !continuing || job.Count(0) == 0) {
                searchBest = false;
                break;
            }
            const Handover handover = handOver(job);
            if (handover == Handover::Failed)
                failed = &job;
            if (handover != Handover::NoWorker) {
                searchBest = false;
                break;
            }
        }
        if (searchBest) {
            int bestPriority = -1;
            bool bestInCache = false;
            for (std::uint64_t i = mJobs.Count(); i-- > 0;) {
                HCJobIF& job = **mJobs.Get(i);
                if (job.IsStarted() != 0 || job.GetState() != HCJobIF::kJobReady || job.Count(0) == 0)
                    continue;
                const int priority = job.GetPriority();
                if (priority > bestPriority) {
                    best = &job;
                    bestPriority = priority;
                    bestInCache = job.IsInCache();
                } else if (priority == bestPriority && !bestInCache && job.IsInCache()) {
                    best = &job;
                    bestInCache = true;
                }
            }
        }
        if (best != nullptr && handOver(*best) == Handover::Failed)
            failed = best;
    }
    // A job whose hand-over failed ends here, with no lock held, and the
    // queue goes on with the next one; this is the last touch of the queue.
    if (failed != nullptr)
        Finish(*failed);
}

bool HCJobQueue::StartWorker(HCJobIF* job)
{
    Handover handover = Handover::NoWorker;
    {
        TKCriticalSectionAutoBlock block(mJobLock);
        handover = handOver(*job);
    }
    if (handover != Handover::Failed)
        return handover == Handover::Started;
    Finish(*job);
    return false;
}

HCJobQueue::Handover HCJobQueue::handOver(HCJobIF& job)
{
    TKCriticalSectionAutoBlock block(mWorkerLock);
    const TKList<unsigned int> pending = job.GetSubActions(HCJobIF::kPendingSubActions);
    if (pending.Count() == 0)
        return Handover::NoWorker;
    const unsigned int type = *pending.Get(0);
    HCWorkerIF* found = nullptr;
    bool served = false;
    for (std::uint64_t i = 0; i < mWorkers.Count() && found == nullptr; ++i) {
        HCWorkerIF* const* w = mWorkers.Get(i);
        if (w == nullptr || *w == nullptr)
            HCRaiseAssertion("*w", __FILE__, __LINE__);
        if ((*w)->GetType() != type)
            continue;
        served = true;
        if ((*w)->GetState() == HCWorkerIF::kWorkerIdle)
            found = *w;
    }
    if (!served) {
        // No worker will ever take this sub-action: the job would stay queued
        // for ever (and, not yet started, keep every job behind it waiting).
        logHandoverFailure("no worker serves the next sub-action");
        job.SetState(HCJobIF::kJobAborted);
        return Handover::Failed;
    }
    if (found == nullptr)
        return Handover::NoWorker;
    // Running from the hand-over on, not only once the work begins: a
    // continuation that comes late after another job's end must find this
    // job busy and start nothing beside it.
    job.SetState(HCJobIF::kJobRunning);
    try {
        Prepare(job, *found);
    } catch (const std::exception& failure) {
        logHandoverFailure((std::string("preparing a sub-action failed: ") + failure.what()).c_str());
        job.SetState(HCJobIF::kJobAborted);
        return Handover::Failed;
    } catch (...) {
        logHandoverFailure("preparing a sub-action failed: unknown exception");
        job.SetState(HCJobIF::kJobAborted);
        return Handover::Failed;
    }
    found->Start(job, 10);
    HCLogLine(eHCDebugCorrection,
              job.IsInCache() ? " ==> START CACHED CORRECTION <== " : " *** START UNCACHED CORRECTION ***");
    return Handover::Started;
}

void HCJobQueue::Print(const TKList<TKString>& params, int level)
{
    HCPrintLayout out("HCJobQueue", this, level);
    HCDebug::Print(params, level + 1);
    out.Member("mThreads", static_cast<unsigned long long>(ThreadCount()));
    out.Member("mWorkers", static_cast<unsigned long long>(WorkerCount()));
    out.Member("mJobs", static_cast<unsigned long long>(JobCount()));
    out.Member("mState", static_cast<long long>(GetState()));
}
