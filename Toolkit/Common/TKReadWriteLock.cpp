#include "TKReadWriteLock.h"

#include "TKCriticalSection.h"

#include <cerrno>

// The waits ask the lock's policy on arrival and after every wake-up, and never
// pass on a pending wake-up alone: a thread arriving while a hand-over is on
// its way would otherwise take the lock past a waiting writer, or a writer
// past the readers that were just let in. A release that frees the lock
// therefore wakes every waiting thread; each tests the policy again under the
// mutex, so waiting writers still go first (a woken writer counts as waiting
// until it has the mutex back).

namespace {

enum class Role { Reader, Writer };

bool mustWait(const TKReadWriteLock_t* lock, Role role)
{
    return role == Role::Reader ? (lock->state < 0 || lock->waitingWriters > 0) : lock->state != 0;
}

int acquire(TKReadWriteLock_t* lock, Role role)
{
    if (lock == nullptr)
        return EINVAL;
    TKEvent_t& event = lock->event;
    int err = pthread_mutex_lock(&event.mutex);
    if (err != 0)
        return err;
    std::int32_t& waiting = role == Role::Reader ? lock->waitingReaders : lock->waitingWriters;
    while (mustWait(lock, role)) {
        ++waiting;
        ++event.waiters;
        err = pthread_cond_wait(&event.condition, &event.mutex);
        --event.waiters;
        --waiting;
        if (err != 0) {
            pthread_mutex_unlock(&event.mutex);
            return err;
        }
    }
    if (role == Role::Reader)
        ++lock->state;
    else
        lock->state = -1;
    return pthread_mutex_unlock(&event.mutex);
}

// Clears the state, then makes or destroys the event.
int reset(TKReadWriteLock_t* lock, int (*eventStep)(TKEvent_t*))
{
    if (lock == nullptr)
        return EINVAL;
    lock->state = 0;
    lock->waitingReaders = 0;
    lock->waitingWriters = 0;
    return eventStep(&lock->event);
}

} // namespace

extern "C" int tk_readwritelock_create(TKReadWriteLock_t* lock) { return reset(lock, tk_event_create); }
extern "C" int tk_readwritelock_destroy(TKReadWriteLock_t* lock) { return reset(lock, tk_event_destroy); }

extern "C" int tk_readwritelock_readlock(TKReadWriteLock_t* lock) { return acquire(lock, Role::Reader); }
extern "C" int tk_readwritelock_writelock(TKReadWriteLock_t* lock) { return acquire(lock, Role::Writer); }

extern "C" int tk_readwritelock_unlock(TKReadWriteLock_t* lock)
{
    if (lock == nullptr)
        return EINVAL;
    TKEvent_t& event = lock->event;
    int err = pthread_mutex_lock(&event.mutex);
    if (err != 0)
        return err;
    if (lock->state == 0) {
        pthread_mutex_unlock(&event.mutex);
        return EINVAL;
    }
    if (lock->state < 0)
        lock->state = 0;
    else
        --lock->state;
    if (lock->state == 0 && event.waiters > 0)
        err = pthread_cond_broadcast(&event.condition);
    const int unlock = pthread_mutex_unlock(&event.mutex);
    return err != 0 ? err : unlock;
}

TKReadWriteLock::TKReadWriteLock()
{
    // A lock whose event cannot be made is left without a report; its
    // operations then fail with the system's errors.
    tk_readwritelock_create(&mLock);
}

TKReadWriteLock::TKReadWriteLock(const TKReadWriteLock&) : mLock()
{
    tk_refuse_copy("TKReadWriteLock::TKReadWriteLock(const TKReadWriteLock&) is not allowed!");
}

TKReadWriteLock& TKReadWriteLock::operator=(const TKReadWriteLock&)
{
    tk_refuse_copy("TKReadWriteLock & TKReadWriteLock::operator =(const TKReadWriteLock&) is not allowed!");
}

TKReadWriteLock::~TKReadWriteLock() { tk_readwritelock_destroy(&mLock); }

int TKReadWriteLock::ReadLock() { return tk_readwritelock_readlock(&mLock); }
int TKReadWriteLock::WriteLock() { return tk_readwritelock_writelock(&mLock); }
int TKReadWriteLock::Unlock() { return tk_readwritelock_unlock(&mLock); }
