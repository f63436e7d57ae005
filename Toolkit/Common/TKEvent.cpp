#include "TKEvent.h"

#include "TKCriticalSection.h"
#include "TKWaitSupport.h"
#include "XErr.h"

#include <cerrno>

namespace {

constexpr const char* kSourceFile = "Toolkit/Common/TKEvent";

int set(TKEvent_t* event, TKEventBeforeProc before, void* argument, bool all)
{
    int err = pthread_mutex_lock(&event->mutex);
    if (err != 0)
        return err;
    if (before != nullptr) {
        const int refused = before(argument);
        if (refused != 0) {
            pthread_mutex_unlock(&event->mutex);
            return refused;
        }
    }
    if (all) {
        err = pthread_cond_broadcast(&event->condition);
        event->pending += event->waiters;
    } else {
        err = pthread_cond_signal(&event->condition);
        event->pending = 1;
    }
    const int unlock = pthread_mutex_unlock(&event->mutex);
    return err != 0 ? err : unlock;
}

// Ends a wait early: releases the mutex and answers the result.
int leave(TKEvent_t* event, int result)
{
    pthread_mutex_unlock(&event->mutex);
    return result;
}

int wait(TKEvent_t* event, TKEventHaveToWaitProc haveToWait, TKEventActionProc action, void* argument,
         const timespec* deadline)
{
    int err = pthread_mutex_lock(&event->mutex);
    if (err != 0)
        return err;
    const bool mustWait = event->pending == 0 && (haveToWait == nullptr || haveToWait(argument, 0) != 0);
    for (int wakeups = 1; mustWait; ++wakeups) {
        if (action != nullptr) {
            const int result = action(argument, kTKEventRegister);
            if (result != 0)
                return leave(event, result);
        }
        ++event->waiters;
        err = deadline ? pthread_cond_timedwait(&event->condition, &event->mutex, deadline)
                       : pthread_cond_wait(&event->condition, &event->mutex);
        --event->waiters;
        const int unregistered = action != nullptr ? action(argument, kTKEventUnregister) : 0;
        if (err != 0)
            return leave(event, err);
        if (unregistered != 0)
            return leave(event, unregistered);
        if (event->pending != 0 || haveToWait == nullptr || haveToWait(argument, wakeups) == 0)
            break;
    }
    if (event->pending > 0)
        --event->pending;
    if (action != nullptr) {
        const int result = action(argument, kTKEventAfter);
        if (result != 0)
            return leave(event, result);
    }
    return pthread_mutex_unlock(&event->mutex);
}

// What the static adapters of TKEvent receive.
struct EventCall {
    TKEvent* event;
    void* data;
};

} // namespace

extern "C" int tk_event_create(TKEvent_t* _Event)
{
    TK_ASSERT(_Event, kSourceFile);
    _Event->waiters = 0;
    _Event->pending = 0;
    int err = tk_condition_init(&_Event->condition);
    if (err != 0)
        return err;
    err = pthread_mutex_init(&_Event->mutex, nullptr);
    if (err != 0)
        pthread_cond_destroy(&_Event->condition);
    return err;
}

extern "C" int tk_event_destroy(TKEvent_t* _Event)
{
    TK_ASSERT(_Event, kSourceFile);
    const int condition = pthread_cond_destroy(&_Event->condition);
    const int mutex = pthread_mutex_destroy(&_Event->mutex);
    return condition != 0 ? condition : mutex;
}

extern "C" int tk_event_set(TKEvent_t* _Event, TKEventBeforeProc before, void* argument)
{
    TK_ASSERT(_Event, kSourceFile);
    return set(_Event, before, argument, false);
}

extern "C" int tk_event_set_all(TKEvent_t* _Event, TKEventBeforeProc before, void* argument)
{
    TK_ASSERT(_Event, kSourceFile);
    return set(_Event, before, argument, true);
}

extern "C" int tk_event_wait(TKEvent_t* _Event, TKEventHaveToWaitProc haveToWait, TKEventActionProc action,
                             void* argument)
{
    TK_ASSERT(_Event, kSourceFile);
    return wait(_Event, haveToWait, action, argument, nullptr);
}

extern "C" int tk_event_wait_timeout(TKEvent_t* _Event, TKEventHaveToWaitProc haveToWait,
                                     TKEventActionProc action, void* argument, unsigned long ms)
{
    TK_ASSERT(_Event, kSourceFile);
    const timespec deadline = tk_deadline_after_ms(ms);
    return wait(_Event, haveToWait, action, argument, &deadline);
}

TKEvent::TKEvent()
{
    tk_check_record(tk_event_create(&mEvent), "TKEvent::TKEvent() tk_event_create()");
}

TKEvent::TKEvent(const TKEvent&) : mEvent()
{
    tk_refuse_copy("TKEvent::TKEvent(const TKEvent&) is not allowed!");
}

TKEvent& TKEvent::operator=(const TKEvent&)
{
    tk_refuse_copy("TKEvent & TKEvent::operator =(const TKEvent&) is not allowed!");
}

TKEvent::~TKEvent() noexcept(false)
{
    tk_check_record(tk_event_destroy(&mEvent), "TKEvent::~TKEvent() tk_event_destroy()");
}

int TKEvent::Set() { return Set(static_cast<void*>(nullptr)); }
int TKEvent::SetAll() { return SetAll(static_cast<void*>(nullptr)); }
int TKEvent::Wait() { return Wait(static_cast<void*>(nullptr)); }
int TKEvent::Wait(unsigned long ms) { return Wait(static_cast<void*>(nullptr), ms); }

int TKEvent::Set(void* data)
{
    EventCall call{this, data};
    return tk_event_set(&mEvent, &TKEvent::DoBefore, &call);
}

int TKEvent::SetAll(void* data)
{
    EventCall call{this, data};
    return tk_event_set_all(&mEvent, &TKEvent::DoBefore, &call);
}

int TKEvent::Wait(void* data)
{
    EventCall call{this, data};
    return tk_event_wait(&mEvent, &TKEvent::HaveToWait, &TKEvent::DoAction, &call);
}

int TKEvent::Wait(void* data, unsigned long ms)
{
    EventCall call{this, data};
    return tk_event_wait_timeout(&mEvent, &TKEvent::HaveToWait, &TKEvent::DoAction, &call, ms);
}

int TKEvent::DoDoBefore(void*) { return 0; }
int TKEvent::DoHaveToWait(void*, int wakeups) { return wakeups == 0 ? 1 : 0; }

int TKEvent::DoDoAction(void* data, int kind)
{
    switch (kind) {
    case kTKEventRegister:
        return DoDoRegister(data);
    case kTKEventUnregister:
        return DoDoUnregister(data);
    case kTKEventAfter:
        return DoDoAfter(data);
    default:
        return EINVAL;
    }
}

int TKEvent::DoDoRegister(void*) { return 0; }
int TKEvent::DoDoUnregister(void*) { return 0; }
int TKEvent::DoDoAfter(void*) { return 0; }

int TKEvent::DoBefore(void* argument)
{
    auto* call = static_cast<EventCall*>(argument);
    return call->event->DoDoBefore(call->data);
}

int TKEvent::HaveToWait(void* argument, int wakeups)
{
    auto* call = static_cast<EventCall*>(argument);
    return call->event->DoHaveToWait(call->data, wakeups);
}

int TKEvent::DoAction(void* argument, int kind)
{
    auto* call = static_cast<EventCall*>(argument);
    return call->event->DoDoAction(call->data, kind);
}
