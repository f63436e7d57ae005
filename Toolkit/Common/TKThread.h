// Worker threads. The C layer (tk_thread_*) runs one function on a joinable
// POSIX thread and ends it by an optional cancel callback and a join; it also
// reads and sets scheduling policy and priority. TKThread adds a life-cycle of
// four states kept in an event, bounded waits for every change of state, and
// a work loop that calls the derived class's DoWork until it is asked to stop.
//
// A thread destroyed from its own work (tk_thread_destroy, Stop or the
// destructor called on the thread itself) is not joined, which could never
// succeed: the thread is detached and ends by itself; after a TKThread was
// destroyed that way its loop touches the object no more.
#pragma once

#include "TKCriticalSection.h"
#include "TKEvent.h"
#include "TKExport.h"

#include <atomic>
#include <pthread.h>

struct TKThread_t {
    int (*start)(void* argument);
    void* argument;
    pthread_t id;
};

// Thread states.
constexpr int kTKThreadStopped = 0;
constexpr int kTKThreadStarting = 1;
constexpr int kTKThreadRunning = 2;
constexpr int kTKThreadStopping = 3;

extern "C" {
TK_EXPORT int tk_thread_create(TKThread_t* thread, int (*start)(void*), void* argument);
// Calls the cancel callback (when given); when it answers 0 (or there is
// none) joins the thread and stores the low 32 bits of its exit value. A
// non-zero answer means the thread has not stopped: it is then left running
// and joinable, and that answer is returned.
TK_EXPORT int tk_thread_destroy(TKThread_t* thread, int* exitCode, int (*cancel)(void*), void* cancelArgument);
TK_EXPORT int tk_thread_destroy_timeout(TKThread_t* thread, int* exitCode, int (*cancel)(void*),
                                        void* cancelArgument, unsigned long ms);
TK_EXPORT int tk_thread_get_class(TKThread_t* thread, int* policy);
TK_EXPORT int tk_thread_set_class(TKThread_t* thread, int policy);
TK_EXPORT int tk_thread_get_priority(TKThread_t* thread, int* priority);
TK_EXPORT int tk_thread_set_priority(TKThread_t* thread, int priority);
// Class index 0 real-time first-in-first-out, 1 real-time round robin, 2 and
// 3 time-sharing; 1 for an index outside 0..3.
TK_EXPORT int tk_thread_get_priority_min(int threadClass, int* priority);
TK_EXPORT int tk_thread_get_priority_max(int threadClass, int* priority);
TK_EXPORT unsigned long tk_thread_get_current_id();
TK_EXPORT unsigned long tk_thread_get_id(TKThread_t* thread);
}

class TK_EXPORT TKThread {
public:
    // The state, kept in an event so that every change is made under its
    // mutex and wakes a waiter.
    class TK_EXPORT _TKStatus_ : public TKEvent {
    public:
        _TKStatus_();
        explicit _TKStatus_(int state);
        ~_TKStatus_() noexcept(false) override;
        // Stores a different state and wakes one waiter; an equal one changes
        // nothing.
        _TKStatus_& operator=(int state);
        _TKStatus_& operator()(int state);
        operator int() const;

        int DoDoBefore(void* data) override;

    private:
        std::atomic<int> mState;
    };

    TKThread();
    explicit TKThread(bool autoDestroy);
    TKThread(const TKThread&);
    TKThread& operator=(const TKThread&);
    virtual ~TKThread() noexcept(false);

    // 0 running, 1 the thread ended before it was seen running, 2 time-out,
    // or the system's error when the thread cannot be made.
    virtual int Start();
    // 0 stopped (the exit code stored), 1 still running, 2 time-out, or a
    // join error.
    virtual int Stop(int& exitCode);
    virtual int Stop();
    // One unit of work; called again and again while the state is not stopping.
    virtual int DoWork() = 0;
    // Sets the state to stopping and waits up to 5000 ms for stopped.
    virtual int DoThreadCancel();
    virtual void DoThreadStarted();
    virtual void DoThreadStopped();
    virtual int DoThreadMain();

    // 0 when the state is (or becomes) running, 1 when stopped, 2 time-out.
    int WaitForStart(unsigned long ms);
    // 0 when the state is (or becomes) stopped, 1 when running, 2 time-out.
    int WaitForStop(unsigned long ms);

    int Status() const { return mStatus; }
    int GetClass(int& policy);
    int SetClass(int policy);
    int GetPriority(int& priority);
    int SetPriority(int priority);
    unsigned long GetThreadID();
    bool GetAutoDestroy() const { return mAutoDestroy; }
    // Whether the caller runs on this object's work loop.
    bool IsCurrentThread() const;

    // Whether the object whose work loop runs on the calling thread has been
    // destroyed from that work; its loop then touches nothing of it again.
    static bool CurrentWasDestroyed();

    static int ThreadMain(void* object);
    static int ThreadCancel(void* object);

    _TKStatus_ mStatus;

private:
    // Waits while the state is starting or stopping; answers the state it
    // settled in (stopped or running), or -1 at the deadline.
    int Settle(unsigned long ms);
    // Joins a thread that was made here and not yet joined or detached.
    int Reap(int* exitCode);
    // Stop and destructor from the thread's own work: no join, no waiting.
    void StopFromOwnThread();

    TKThread_t mThread;
    TKCriticalSection mStartStop;
    bool mAutoDestroy;
    std::atomic<bool> mJoinable{false};
};
