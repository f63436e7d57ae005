// The event: the Toolkit's general waiting primitive. A condition variable
// with its mutex, the number of threads waiting on it and the number of
// wake-ups still pending, plus hooks through which the caller decides, under
// the event's mutex, whether a set really wakes anyone, whether a waiter
// still has to wait, and what a waiter does when it registers, unregisters and
// passes.
//
// A set leaves at most one wake-up pending (the count is set to 1, not
// raised); a set-all leaves one for each thread waiting at that moment. A
// waiter that finds a wake-up pending passes at once and consumes it.
#pragma once

#include "TKExport.h"

#include <cstdint>
#include <pthread.h>

struct TKEvent_t {
    pthread_cond_t condition;
    pthread_mutex_t mutex;
    std::int32_t waiters; // threads inside a wait on the condition right now
    std::int32_t pending; // wake-ups that waiting or arriving threads may consume
};

// Kinds passed to the action callback.
constexpr int kTKEventRegister = 0;   // just before each wait on the condition
constexpr int kTKEventUnregister = 1; // just after each such wait
constexpr int kTKEventAfter = 2;      // once, when the waiter passes

extern "C" {
// Runs under the event mutex before a set wakes anyone; non-zero cancels the
// wake-up and is returned to the setter.
typedef int (*TKEventBeforeProc)(void* argument);
// Whether the waiter must (still) wait; the count is 0 before the first wait
// and the number of wake-ups so far afterwards.
typedef int (*TKEventHaveToWaitProc)(void* argument, int wakeups);
// One of the kinds above; non-zero ends the wait with that result.
typedef int (*TKEventActionProc)(void* argument, int kind);

TK_EXPORT int tk_event_create(TKEvent_t* _Event);
TK_EXPORT int tk_event_destroy(TKEvent_t* _Event);
TK_EXPORT int tk_event_set(TKEvent_t* _Event, TKEventBeforeProc before, void* argument);
TK_EXPORT int tk_event_set_all(TKEvent_t* _Event, TKEventBeforeProc before, void* argument);
TK_EXPORT int tk_event_wait(TKEvent_t* _Event, TKEventHaveToWaitProc haveToWait, TKEventActionProc action,
                            void* argument);
TK_EXPORT int tk_event_wait_timeout(TKEvent_t* _Event, TKEventHaveToWaitProc haveToWait,
                                    TKEventActionProc action, void* argument, unsigned long ms);
}

// The event as a class: the hooks are virtual operations that subclasses
// override to keep a condition of their own under the event's mutex. Every
// hook runs with that mutex held and must not wait itself.
class TK_EXPORT TKEvent {
public:
    TKEvent();
    TKEvent(const TKEvent&);
    TKEvent& operator=(const TKEvent&);
    virtual ~TKEvent() noexcept(false);

    virtual int Set();
    virtual int Set(void* data);
    virtual int SetAll();
    virtual int SetAll(void* data);
    virtual int Wait();
    virtual int Wait(void* data);
    virtual int Wait(unsigned long ms);
    virtual int Wait(void* data, unsigned long ms);

    // Default: always wake.
    virtual int DoDoBefore(void* data);
    // Default: wait for one wake-up (1 for count 0, then 0).
    virtual int DoHaveToWait(void* data, int wakeups);
    // Default: dispatches to the three hooks below by kind; EINVAL for others.
    virtual int DoDoAction(void* data, int kind);
    virtual int DoDoRegister(void* data);
    virtual int DoDoUnregister(void* data);
    virtual int DoDoAfter(void* data);

    // Adapters from the C callbacks to the hooks; the argument points to a
    // pair of the event and the caller's data.
    static int DoBefore(void* argument);
    static int HaveToWait(void* argument, int wakeups);
    static int DoAction(void* argument, int kind);

private:
    TKEvent_t mEvent;
};
