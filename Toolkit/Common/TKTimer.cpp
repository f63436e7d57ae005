#include "TKTimer.h"

#include "TKCommonTime.h"
#include "TKWaitSupport.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned long kRequestWaitMs = 5000;
constexpr unsigned long kRequestPollMs = 100;

// The timer whose thread this is, and whether it was destroyed from its own
// callback.
thread_local TKTimer_t* tRunning = nullptr;
thread_local bool tGone = false;

class EventLock {
public:
    explicit EventLock(TKTimer_t* timer) : mMutex(&timer->event.mutex) { pthread_mutex_lock(mMutex); }
    ~EventLock() { pthread_mutex_unlock(mMutex); }
    EventLock(const EventLock&) = delete;
    EventLock& operator=(const EventLock&) = delete;

private:
    pthread_mutex_t* mMutex;
};

// Makes a request under the event's mutex and wakes the timer thread, unless
// the change answers -1 (nothing to tell).
template <typename Change>
int request(TKTimer_t* timer, Change change)
{
    struct Call {
        TKTimer_t* timer;
        Change* change;
    } call{timer, &change};
    const int err = tk_event_set(
        &timer->event,
        [](void* argument) {
            auto* c = static_cast<Call*>(argument);
            return (*c->change)(c->timer);
        },
        &call);
    return err == -1 ? 0 : err;
}

int requestCancel(TKTimer_t* timer)
{
    return request(timer, [](TKTimer_t* t) {
        t->requests = (t->requests & ~kTKTimerRestart) | kTKTimerCancel;
        return 0;
    });
}

int readActive(TKTimer_t* timer)
{
    EventLock lock(timer);
    return timer->active;
}

// Looks at the timer at once and then every 100 ms for 5000 ms, until the
// request has taken effect.
int awaitRequest(TKTimer_t* timer, bool (*done)(const TKTimer_t*))
{
    for (unsigned long waited = 0;; waited += kRequestPollMs) {
        {
            EventLock lock(timer);
            if (done(timer))
                return 0;
        }
        if (waited >= kRequestWaitMs)
            return EBUSY;
        tk_sleep_ms(kRequestPollMs);
    }
}

int sleepHaveToWait(void* argument, int wakeups)
{
    auto* timer = static_cast<TKTimer_t*>(argument);
    return wakeups == 0 && (timer->requests & kTKTimerExit) == 0 ? 1 : 0;
}

int sleepAction(void* argument, int kind)
{
    auto* timer = static_cast<TKTimer_t*>(argument);
    if (kind == kTKEventRegister)
        timer->active = 0;
    else if (kind == kTKEventAfter)
        timer->active = 1;
    return 0;
}

int countAction(void* argument, int kind)
{
    auto* timer = static_cast<TKTimer_t*>(argument);
    if (kind == kTKEventRegister)
        timer->requests &= ~(kTKTimerIntervalChanged | kTKTimerRestart);
    return 0;
}

enum class Step { Sleep, Count, Exit };

Step nextStep(TKTimer_t* timer, unsigned long& timeout)
{
    EventLock lock(timer);
    if (timer->requests & kTKTimerExit)
        return Step::Exit;
    if ((timer->fired && !timer->repeating) || (timer->requests & kTKTimerCancel))
        return Step::Sleep;
    const double remaining = double(timer->interval) - (tk_monotonic_ms() - timer->start);
    timeout = remaining > 0 ? static_cast<unsigned long>(remaining) : 0;
    return Step::Count;
}

// Marks an expiry; false when a request arrived after the count ran out, so
// that the loop reads the timer anew instead of firing.
bool expire(TKTimer_t* timer)
{
    EventLock lock(timer);
    if (timer->requests != 0)
        return false;
    timer->fired = 1;
    if (timer->repeating)
        timer->start += double(timer->interval);
    return true;
}

int timerThread(void* argument)
{
    auto* timer = static_cast<TKTimer_t*>(argument);
    tRunning = timer;
    tGone = false;
    int result = 0;
    for (;;) {
        unsigned long timeout = 0;
        const Step step = nextStep(timer, timeout);
        if (step == Step::Exit)
            break;
        if (step == Step::Sleep) {
            result = tk_event_wait(&timer->event, sleepHaveToWait, sleepAction, timer);
            if (result != 0)
                break;
            continue;
        }
        const int err = tk_event_wait_timeout(&timer->event, nullptr, countAction, timer, timeout);
        if (err == 0)
            continue;
        if (err != ETIMEDOUT) {
            result = err;
            break;
        }
        if (!expire(timer))
            continue;
        const int cancel = timer->callback(timer->data);
        if (tGone)
            return 0;
        if (cancel != 0) {
            result = requestCancel(timer);
            if (result != 0)
                break;
        }
    }
    EventLock lock(timer);
    if (result == 0)
        timer->requests = 0;
    timer->active = 0;
    tRunning = nullptr;
    return result;
}

int create(TKTimer_t* timer, unsigned long ms, int (*callback)(void*), void* data, int repeating)
{
    if (timer == nullptr || callback == nullptr)
        return EINVAL;
    std::memset(static_cast<void*>(timer), 0, sizeof *timer);
    int err = tk_event_create(&timer->event);
    if (err != 0) {
        std::memset(static_cast<void*>(timer), 0, sizeof *timer);
        return err;
    }
    timer->interval = ms;
    timer->repeating = repeating;
    timer->callback = callback;
    timer->data = data;
    // Counting starts now, before the thread first runs, so that a request
    // made at once already finds a counting timer.
    timer->start = tk_monotonic_ms();
    timer->active = 1;
    err = tk_thread_create(&timer->thread, timerThread, timer);
    if (err != 0) {
        tk_event_destroy(&timer->event);
        std::memset(static_cast<void*>(timer), 0, sizeof *timer);
    }
    return err;
}

} // namespace

extern "C" int tk_timer_create(TKTimer_t* timer, unsigned long ms, int (*callback)(void*), void* data)
{
    return create(timer, ms, callback, data, 0);
}

extern "C" int tk_timer_create_repeative(TKTimer_t* timer, unsigned long ms, int (*callback)(void*), void* data)
{
    return create(timer, ms, callback, data, 1);
}

extern "C" int tk_timer_cancel(TKTimer_t* timer)
{
    if (timer == nullptr)
        return EINVAL;
    const int err = requestCancel(timer);
    if (err != 0 || tRunning == timer)
        return err;
    return awaitRequest(timer, [](const TKTimer_t* t) { return t->active == 0; });
}

extern "C" int tk_timer_restart(TKTimer_t* timer)
{
    if (timer == nullptr)
        return EINVAL;
    const int err = request(timer, [](TKTimer_t* t) {
        t->requests = (t->requests & ~kTKTimerCancel) | kTKTimerRestart;
        t->start = tk_monotonic_ms();
        t->fired = 0;
        return 0;
    });
    if (err != 0 || tRunning == timer)
        return err;
    // A short one-shot timer may have counted and fired again between two
    // looks; that its thread took the request up (a new count clears the
    // restart flag) counts as well.
    return awaitRequest(timer,
                        [](const TKTimer_t* t) { return t->active == 1 || (t->requests & kTKTimerRestart) == 0; });
}

extern "C" int tk_timer_set_time(TKTimer_t* timer, unsigned long ms)
{
    if (timer == nullptr)
        return EINVAL;
    return request(timer, [ms](TKTimer_t* t) {
        if (t->interval == ms)
            return -1;
        t->interval = ms;
        if (!t->active)
            return -1;
        t->requests |= kTKTimerIntervalChanged;
        return 0;
    });
}

extern "C" int tk_timer_set_repeative(TKTimer_t* timer, int repeating)
{
    if (timer == nullptr)
        return EINVAL;
    return request(timer, [repeating](TKTimer_t* t) {
        if (t->repeating == repeating)
            return -1;
        t->repeating = repeating;
        if (!repeating || t->active || (t->requests & kTKTimerCancel))
            return -1;
        t->requests |= kTKTimerRestart;
        t->start = tk_monotonic_ms();
        return 0;
    });
}

extern "C" int tk_timer_destroy(TKTimer_t* timer)
{
    if (timer == nullptr)
        return EINVAL;
    const int cancelled = readActive(timer) ? tk_timer_cancel(timer) : 0;
    int err = request(timer, [](TKTimer_t* t) {
        t->requests |= kTKTimerExit;
        return 0;
    });
    if (tRunning == timer) {
        // From the timer's own callback: the thread cannot join itself. It is
        // let go and leaves the record alone once the callback returns.
        tGone = true;
        tRunning = nullptr;
        pthread_detach(pthread_self());
        tk_event_destroy(&timer->event);
        std::memset(static_cast<void*>(timer), 0, sizeof *timer);
        return cancelled;
    }
    int exitCode = 0;
    const int joined = tk_thread_destroy(&timer->thread, &exitCode, nullptr, nullptr);
    const int destroyed = tk_event_destroy(&timer->event);
    if (cancelled != 0)
        return cancelled;
    if (err == 0)
        err = joined != 0 ? joined : destroyed;
    if (err == 0)
        err = exitCode;
    if (err == 0)
        std::memset(static_cast<void*>(timer), 0, sizeof *timer);
    return err;
}

TKTimer::TKTimer() : mTimer(), mArmed(0) {}

TKTimer::TKTimer(const TKTimer&) : mTimer(), mArmed(0)
{
    tk_refuse_copy("TKTimer::TKTimer(const TKTimer&) is not allowed!");
}

TKTimer& TKTimer::operator=(const TKTimer&)
{
    tk_refuse_copy("TKTimer & TKTimer::operator =(const TKTimer&) is not allowed!");
}

TKTimer::~TKTimer() noexcept(false) { Destroy(); }

bool TKTimer::IsActive() { return readActive(&mTimer) != 0; }

int TKTimer::Arm(unsigned long ms, int repeating)
{
    TKCriticalSectionAutoBlock guard(mLock);
    if (!mArmed) {
        const int err = repeating ? tk_timer_create_repeative(&mTimer, ms, &TKTimer::TimerCallback, this)
                                  : tk_timer_create(&mTimer, ms, &TKTimer::TimerCallback, this);
        mArmed = err == 0;
        return err;
    }
    if (IsActive()) {
        const int err = tk_timer_cancel(&mTimer);
        if (err != 0)
            return err;
    }
    tk_timer_set_time(&mTimer, ms);
    tk_timer_set_repeative(&mTimer, repeating);
    return tk_timer_restart(&mTimer);
}

int TKTimer::Restart()
{
    TKCriticalSectionAutoBlock guard(mLock);
    return mArmed ? tk_timer_restart(&mTimer) : EINVAL;
}

int TKTimer::Cancel()
{
    TKCriticalSectionAutoBlock guard(mLock);
    return mArmed ? tk_timer_cancel(&mTimer) : EINVAL;
}

int TKTimer::Destroy()
{
    TKCriticalSectionAutoBlock guard(mLock);
    if (!mArmed)
        return EINVAL;
    const int cancelled = IsActive() ? tk_timer_cancel(&mTimer) : 0;
    const int err = tk_timer_destroy(&mTimer);
    mArmed = 0;
    return cancelled != 0 ? cancelled : err;
}

int TKTimer::SpendTime() { return 0; }

int TKTimer::TimerCallback(void* object) { return static_cast<TKTimer*>(object)->SpendTime(); }
