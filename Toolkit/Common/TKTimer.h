// Timers: a callback after an interval, once or repeatedly, on a thread of the
// timer's own. All requests reach that thread through one event, whose mutex
// guards the record's fields once the thread runs. A repeating timer keeps its
// expiries at start + n x interval: after a callback that took longer than the
// interval, the missed expiries follow one after the other until it has caught
// up. Intervals are milliseconds of the monotonic clock.
//
// A timer destroyed from its own callback does not join its thread: the
// thread is detached and, once the callback has returned, touches neither the
// record nor the object again.
#pragma once

#include "TKCriticalSection.h"
#include "TKEvent.h"
#include "TKExport.h"
#include "TKThread.h"

#include <cstdint>

struct TKTimer_t {
    TKThread_t thread;
    std::uint64_t interval; // milliseconds
    int repeating;          // 0 one-shot, 1 repeating
    int (*callback)(void* data); // non-zero cancels the timer
    void* data;
    int active;   // 1 while counting or in the callback
    int fired;    // set at the first expiry, cleared by a restart
    int requests; // kTKTimerRequest... bits
    TKEvent_t event;
    double start; // monotonic milliseconds from which the interval counts
};

constexpr int kTKTimerIntervalChanged = 1;
constexpr int kTKTimerRestart = 2;
constexpr int kTKTimerCancel = 4;
constexpr int kTKTimerExit = 8;

extern "C" {
// Start counting at once. EINVAL for a null record or callback.
TK_EXPORT int tk_timer_create(TKTimer_t* timer, unsigned long ms, int (*callback)(void*), void* data);
TK_EXPORT int tk_timer_create_repeative(TKTimer_t* timer, unsigned long ms, int (*callback)(void*), void* data);
// Stops counting and waits until the timer is inactive; EBUSY when it is not
// within 5000 ms (the request stays). 0 at once on the timer's own thread.
TK_EXPORT int tk_timer_cancel(TKTimer_t* timer);
// Counts anew from now and waits until the timer is active; EBUSY when it is
// not within 5000 ms. 0 at once on the timer's own thread.
TK_EXPORT int tk_timer_restart(TKTimer_t* timer);
TK_EXPORT int tk_timer_set_time(TKTimer_t* timer, unsigned long ms);
TK_EXPORT int tk_timer_set_repeative(TKTimer_t* timer, int repeating);
// Cancels, ends and joins the timer thread and clears the record; answers
// the thread's exit code or the first error.
TK_EXPORT int tk_timer_destroy(TKTimer_t* timer);
}

class TK_EXPORT TKTimer {
public:
    TKTimer();
    TKTimer(const TKTimer&);
    TKTimer& operator=(const TKTimer&);
    virtual ~TKTimer() noexcept(false);

    // Arms an unarmed timer; re-arms an armed one (cancel, new interval and
    // mode, restart from now).
    int Arm(unsigned long ms, int repeating);
    // EINVAL (22) for a timer that was never armed.
    int Restart();
    int Cancel();
    int Destroy();

    // Called on the timer thread at each expiry; non-zero cancels the timer.
    virtual int SpendTime();

    static int TimerCallback(void* object);

private:
    bool IsActive();

    TKTimer_t mTimer;
    TKCriticalSection mLock;
    int mArmed;
};
