#include "TKThread.h"

#include "TKWaitSupport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sched.h>

namespace {

// Scheduling policy of each thread class.
constexpr int kPolicies[4] = {SCHED_FIFO, SCHED_RR, SCHED_OTHER, SCHED_OTHER};


void* threadEntry(void* record)
{
    // Read the record now: an object that destroys itself takes it along.
    auto* thread = static_cast<TKThread_t*>(record);
    int (*const start)(void*) = thread->start;
    void* const argument = thread->argument;
    return reinterpret_cast<void*>(std::intptr_t(start(argument)));
}

int priorityBound(int threadClass, int* priority, int (*bound)(int))
{
    if (priority == nullptr)
        return EINVAL;
    if (threadClass < 0 || threadClass > 3)
        return 1;
    *priority = bound(kPolicies[threadClass]);
    return 0;
}

// 0 when the state settled as wanted, 1 when it settled the other way, 2 at
// the deadline.
int outcome(int settled, int wanted) { return settled < 0 ? 2 : (settled == wanted ? 0 : 1); }

} // namespace

// The object whose work loop runs on the calling thread, and whether it was
// destroyed from its own work. One record per thread for the whole process:
// it lives in the Diagnostic library alone, and the Toolkit's copy of this
// file uses it, so a thread started by either copy is known to both.
struct TKRunningThread {
    TKThread* object = nullptr;
    bool gone = false;
};
extern "C" DIAG_EXPORT TKRunningThread* tk_thread_running_record();

#if defined(TARVIK_BUILDING_DIAGNOSTIC)
extern "C" TKRunningThread* tk_thread_running_record()
{
    thread_local TKRunningThread record;
    return &record;
}
#endif

namespace {
TKRunningThread& running() { return *tk_thread_running_record(); }
} // namespace

extern "C" int tk_thread_create(TKThread_t* thread, int (*start)(void*), void* argument)
{
    if (thread == nullptr || start == nullptr)
        return EINVAL;
    thread->start = start;
    thread->argument = argument;
    return pthread_create(&thread->id, nullptr, threadEntry, thread);
}

extern "C" int tk_thread_destroy(TKThread_t* thread, int* exitCode, int (*cancel)(void*), void* cancelArgument)
{
    if (thread == nullptr)
        return EINVAL;
    if (cancel != nullptr) {
        const int err = cancel(cancelArgument);
        if (err != 0)
            return err;
    }
    if (pthread_equal(pthread_self(), thread->id))
        return pthread_detach(thread->id);
    void* value = nullptr;
    const int err = pthread_join(thread->id, &value);
    if (err == 0 && exitCode != nullptr)
        *exitCode = int(std::int32_t(std::intptr_t(value)));
    return err;
}

extern "C" int tk_thread_destroy_timeout(TKThread_t* thread, int* exitCode, int (*cancel)(void*),
                                         void* cancelArgument, unsigned long)
{
    return tk_thread_destroy(thread, exitCode, cancel, cancelArgument);
}

extern "C" int tk_thread_get_class(TKThread_t* thread, int* policy)
{
    if (thread == nullptr || policy == nullptr)
        return EINVAL;
    sched_param parameters{};
    return pthread_getschedparam(thread->id, policy, &parameters);
}

extern "C" int tk_thread_set_class(TKThread_t* thread, int policy)
{
    if (thread == nullptr)
        return EINVAL;
    int old = 0;
    sched_param parameters{};
    const int err = pthread_getschedparam(thread->id, &old, &parameters);
    return err != 0 ? err : pthread_setschedparam(thread->id, policy, &parameters);
}

extern "C" int tk_thread_get_priority(TKThread_t* thread, int* priority)
{
    if (thread == nullptr || priority == nullptr)
        return EINVAL;
    int policy = 0;
    sched_param parameters{};
    const int err = pthread_getschedparam(thread->id, &policy, &parameters);
    if (err == 0)
        *priority = parameters.sched_priority;
    return err;
}

extern "C" int tk_thread_set_priority(TKThread_t* thread, int priority)
{
    if (thread == nullptr)
        return EINVAL;
    int policy = 0;
    sched_param parameters{};
    const int err = pthread_getschedparam(thread->id, &policy, &parameters);
    if (err != 0)
        return err;
    parameters.sched_priority = priority;
    return pthread_setschedparam(thread->id, policy, &parameters);
}

extern "C" int tk_thread_get_priority_min(int threadClass, int* priority)
{
    return priorityBound(threadClass, priority, sched_get_priority_min);
}

extern "C" int tk_thread_get_priority_max(int threadClass, int* priority)
{
    return priorityBound(threadClass, priority, sched_get_priority_max);
}

extern "C" unsigned long tk_thread_get_current_id() { return static_cast<unsigned long>(pthread_self()); }

extern "C" unsigned long tk_thread_get_id(TKThread_t* thread)
{
    return thread != nullptr ? static_cast<unsigned long>(thread->id) : ~0UL;
}

TKThread::_TKStatus_::_TKStatus_() : mState(kTKThreadStopped) {}
TKThread::_TKStatus_::_TKStatus_(int state) : mState(state) {}
TKThread::_TKStatus_::~_TKStatus_() noexcept(false) = default;

TKThread::_TKStatus_& TKThread::_TKStatus_::operator=(int state)
{
    if (state != mState.load())
        Set(static_cast<void*>(&state));
    return *this;
}

TKThread::_TKStatus_& TKThread::_TKStatus_::operator()(int state) { return *this = state; }

TKThread::_TKStatus_::operator int() const { return mState.load(); }

int TKThread::_TKStatus_::DoDoBefore(void* data)
{
    if (data != nullptr)
        mState.store(*static_cast<int*>(data));
    return 0;
}

TKThread::TKThread() : TKThread(false) {}

TKThread::TKThread(bool autoDestroy) : mThread(), mAutoDestroy(autoDestroy) {}

TKThread::TKThread(const TKThread&) : mThread(), mAutoDestroy(false)
{
    tk_refuse_copy("TKThread::TKThread(const TKThread&) is not allowed!");
}

TKThread& TKThread::operator=(const TKThread&)
{
    tk_refuse_copy("TKThread & TKThread::operator =(const TKThread&) is not allowed!");
}

TKThread::~TKThread() noexcept(false)
{
    if (IsCurrentThread()) {
        StopFromOwnThread();
        running().gone = true;
        return;
    }
    if (mAutoDestroy)
        return;
    Stop();
    if (mJoinable.exchange(false)) {
        // The thread did not stop in time and outlives its object: let it go
        // rather than wait without end.
        std::fputs("TKThread::~TKThread() thread did not stop", stderr);
        pthread_detach(mThread.id);
    }
}

bool TKThread::IsCurrentThread() const { return running().object == this; }
bool TKThread::CurrentWasDestroyed() { return running().gone; }

int TKThread::Settle(unsigned long ms)
{
    const double deadline = tk_monotonic_ms() + double(ms);
    const double interval = double(std::clamp(ms / 10, 1UL, 100UL));
    for (;;) {
        const double now = tk_monotonic_ms();
        if (now >= deadline)
            return -1;
        const int state = mStatus;
        if (state == kTKThreadStopped || state == kTKThreadRunning)
            return state;
        mStatus.Wait(static_cast<unsigned long>(std::ceil(std::min(interval, deadline - now))));
    }
}

int TKThread::Reap(int* exitCode)
{
    if (!mJoinable.exchange(false))
        return 0;
    return tk_thread_destroy(&mThread, exitCode, nullptr, nullptr);
}

void TKThread::StopFromOwnThread()
{
    mStatus = kTKThreadStopping;
    if (mJoinable.exchange(false))
        pthread_detach(pthread_self());
}

int TKThread::Start()
{
    TKConditionalCriticalSectionAutoBlock guard(mStartStop, true);
    if (Settle(5000) != kTKThreadStopped)
        return 0;
    // A loop ended by a stop request from its own work or by the owner
    // setting the state leaves its thread to be joined here.
    Reap(nullptr);
    mStatus = kTKThreadStarting;
    const int err = tk_thread_create(&mThread, &TKThread::ThreadMain, this);
    if (err != 0) {
        mStatus = kTKThreadStopped;
        return err;
    }
    mJoinable = !mAutoDestroy;
    guard.Leave();
    return WaitForStart(5000);
}

int TKThread::Stop(int& exitCode)
{
    if (IsCurrentThread()) {
        StopFromOwnThread();
        return 0;
    }
    TKConditionalCriticalSectionAutoBlock guard(mStartStop, true);
    const int state = Settle(5000);
    if (state == kTKThreadStopped)
        return Reap(&exitCode);
    if (state != kTKThreadRunning)
        return 0;
    if (DoThreadCancel() == 0) {
        const int err = Reap(&exitCode);
        if (err != 0)
            return err;
    }
    guard.Leave();
    return WaitForStop(5000);
}

int TKThread::Stop()
{
    int exitCode = 0;
    return Stop(exitCode);
}

int TKThread::DoThreadCancel()
{
    mStatus = kTKThreadStopping;
    return WaitForStop(5000);
}

void TKThread::DoThreadStarted() { mStatus = kTKThreadRunning; }
void TKThread::DoThreadStopped() { mStatus = kTKThreadStopped; }

int TKThread::DoThreadMain()
{
    const bool autoDestroy = mAutoDestroy;
    DoThreadStarted();
    while (mStatus != kTKThreadStopping) {
        DoWork();
        if (running().gone)
            return 0;
    }
    DoThreadStopped();
    if (running().gone)
        return 0;
    if (autoDestroy) {
        pthread_detach(pthread_self());
        delete this;
    }
    return 0;
}

int TKThread::WaitForStart(unsigned long ms) { return outcome(Settle(ms), kTKThreadRunning); }
int TKThread::WaitForStop(unsigned long ms) { return outcome(Settle(ms), kTKThreadStopped); }

int TKThread::GetClass(int& policy) { return tk_thread_get_class(&mThread, &policy); }
int TKThread::SetClass(int policy) { return tk_thread_set_class(&mThread, policy); }
int TKThread::GetPriority(int& priority) { return tk_thread_get_priority(&mThread, &priority); }
int TKThread::SetPriority(int priority) { return tk_thread_set_priority(&mThread, priority); }
unsigned long TKThread::GetThreadID() { return tk_thread_get_id(&mThread); }

int TKThread::ThreadMain(void* object)
{
    auto* thread = static_cast<TKThread*>(object);
    running() = TKRunningThread{thread, false};
    const int exitCode = thread->DoThreadMain();
    running().object = nullptr;
    return exitCode;
}

int TKThread::ThreadCancel(void* object) { return static_cast<TKThread*>(object)->DoThreadCancel(); }
