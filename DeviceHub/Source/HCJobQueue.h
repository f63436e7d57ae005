// A camera's correction queue: a fixed pool of job threads, the workers (one
// per sub-action type) and the queued jobs. It decides which job runs next
// and hands the job's next sub-action to the idle worker of that type; the
// worker wakes as many threads as it can use and each runs its share once.
// One job runs at a time; a sub-action may run on several threads at once.
//
// Lock order: the job lock before the worker lock; the state lock and the
// thread lock (which may be followed by the state lock) stand apart. The
// wake semaphore is waited on with no lock held. The derived class supplies
// Prepare (before a worker starts) and JobDone (a job has finished), and
// stops the threads in its own destructor, before its hooks go.
//
// Once a job has ended on a job thread (or its hand-over failed), Finish is
// the caller's last touch of the queue: an owner whose last reference the
// job held may end there, on that job thread.
#pragma once

#include "HCDebug.h"
#include "TKCriticalSection.h"
#include "TKList.h"
#include "TKSemaphore.h"

class HCJobIF;
class HCJobThread;
class HCWorkerIF;

class HC_EXPORT HCJobQueue : public virtual HCDebug {
public:
    enum QueueState : int {
        kQueueIdle = 0,
        kQueueStarting = 1,
        kQueueRunning = 2,
        kQueueStopping = 3,
    };

    explicit HCJobQueue(unsigned int threadCount);
    ~HCJobQueue() noexcept(false) override;

    HCJobQueue(const HCJobQueue&) = delete;
    HCJobQueue& operator=(const HCJobQueue&) = delete;

    // The job has finished: the base removes it from the queue.
    virtual void JobDone(HCJobIF& job);
    virtual void Prepare(HCJobIF& job, HCWorkerIF& worker) = 0;

    void StartThreads(unsigned int count);
    // Wakes every waiting thread, stops and deletes all threads.
    void StopThreads();
    int SetState(int state);
    int GetState() const;

    // Sets the job's state; a ready job may start at once.
    void Append(HCJobIF& job, int state);
    HCJobQueue& operator+=(HCJobIF& job);
    void Delete(HCJobIF& job);
    HCJobQueue& operator-=(HCJobIF& job);
    HCJobIF& GetJob(unsigned int index) const;
    HCJobIF& operator[](unsigned int index) const { return GetJob(index); }
    unsigned int JobCount() const;

    // Makes the worker idle and adds it.
    void Append(HCWorkerIF& worker);
    void Delete(HCWorkerIF& worker);
    HCWorkerIF& GetWorker(unsigned int index) const;
    unsigned int WorkerCount() const;

    void Append(HCJobThread& thread);
    void Delete(HCJobThread& thread);
    HCJobThread& GetThread(unsigned int index) const;
    unsigned int ThreadCount() const;

    // Wakes that many job threads.
    void Trigger(unsigned int count);

    // One pass of a job thread: wait to be woken, run one share of a worker,
    // and advance the job when this thread ended its step.
    int RunJob();
    // Starts what runs next; continuing says whether the caller goes on
    // after a finished sub-action.
    void Jobs2Worker(bool continuing);
    bool StartWorker(HCJobIF* job);

    // Whether the caller runs on one of this queue's job threads.
    bool IsJobThread() const;

    void Print(const TKList<TKString>& params, int level) override;

protected:
    // A job has ended outside the abort operations: JobDone, then the next
    // job starts. Nothing of the queue is touched after it returns.
    virtual void Finish(HCJobIF& job);
    // The lock under which the queued jobs are walked and changed.
    TKDbgCriticalSection& JobLock() const { return mJobLock; }

private:
    enum class Handover { Started, NoWorker, Failed };
    // Prepares and starts the worker of the job's next sub-action. A
    // failing Prepare leaves the worker idle and the job aborted.
    Handover handOver(HCJobIF& job);

    // After the share of the thread that completed the worker's step: the
    // job goes on or has finished (the answer), and the worker is idle.
    bool endStep(HCWorkerIF& worker, HCJobIF& job);

    TKList<HCJobThread*> mThreads;
    mutable TKDbgCriticalSection mThreadLock;
    TKList<HCWorkerIF*> mWorkers;
    mutable TKDbgCriticalSection mWorkerLock;
    TKList<HCJobIF*> mJobs;
    mutable TKDbgCriticalSection mJobLock;
    TKSemaphore mWake{0};
    int mWaiting = 0;
    int mState = kQueueIdle;
    mutable TKDbgCriticalSection mStateLock;
};
