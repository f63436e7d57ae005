// What the Toolkit's locks share: absolute deadlines of timed waits, and the
// lock records made of a main mutex, a guard mutex and a condition variable.
//
// Absolute deadlines of the Toolkit's timed waits. A deadline is computed once,
// before the wait starts, so spurious wake-ups never lengthen the total wait.
// It is taken on the monotonic clock, so changes of the wall clock neither
// shorten nor lengthen a wait; condition variables waiting on it are created
// with that clock (tk_condition_init).
#pragma once

#include <cerrno>
#include <ctime>
#include <pthread.h>

// now + ms, the nanoseconds kept below one second by carrying into the seconds.
inline timespec tk_deadline_after_ms(unsigned long ms)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec deadline{};
    deadline.tv_sec = now.tv_sec + time_t(ms / 1000);
    long nanoseconds = long(ms % 1000) * 1000000L + now.tv_nsec;
    if (nanoseconds >= 1000000000L) {
        deadline.tv_sec += 1;
        nanoseconds -= 1000000000L;
    }
    deadline.tv_nsec = nanoseconds;
    return deadline;
}

// Milliseconds of the monotonic clock: for intervals and polls that must not
// follow changes of the wall clock.
inline double tk_monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1000000.0;
}

// A condition variable whose timed waits measure the monotonic clock.
inline int tk_condition_init(pthread_cond_t* condition)
{
    pthread_condattr_t attributes;
    int err = pthread_condattr_init(&attributes);
    if (err != 0)
        return err;
    err = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    if (err == 0)
        err = pthread_cond_init(condition, &attributes);
    pthread_condattr_destroy(&attributes);
    return err;
}

// Makes the three parts of a lock record; on a failure destroys what was made.
inline int tk_lock_init(pthread_mutex_t* main, int mainType, pthread_mutex_t* guard, pthread_cond_t* condition)
{
    pthread_mutexattr_t attributes;
    int err = pthread_mutexattr_init(&attributes);
    if (err != 0)
        return err;
    err = pthread_mutexattr_settype(&attributes, mainType);
    if (err == 0)
        err = pthread_mutex_init(main, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (err != 0)
        return err;
    err = pthread_mutex_init(guard, nullptr);
    if (err != 0) {
        pthread_mutex_destroy(main);
        return err;
    }
    err = tk_condition_init(condition);
    if (err != 0) {
        pthread_mutex_destroy(guard);
        pthread_mutex_destroy(main);
    }
    return err;
}

// Destroys all three parts; answers the first error in that order.
inline int tk_lock_destroy(pthread_mutex_t* main, pthread_mutex_t* guard, pthread_cond_t* condition)
{
    const int a = pthread_mutex_destroy(main);
    const int b = pthread_mutex_destroy(guard);
    const int c = pthread_cond_destroy(condition);
    return a != 0 ? a : (b != 0 ? b : c);
}

// Takes the main mutex: tries it without blocking and, while another thread
// holds it (EBUSY), waits on the condition (until the deadline when one is
// given) and tries again. On success (0) the guard is still held, so the
// caller can update its own state before unlocking it; on failure it has been
// released.
inline int tk_lock_acquire(pthread_mutex_t* main, pthread_mutex_t* guard, pthread_cond_t* condition,
                           const timespec* deadline)
{
    int err = pthread_mutex_lock(guard);
    if (err != 0)
        return err;
    for (;;) {
        err = pthread_mutex_trylock(main);
        if (err != EBUSY)
            break;
        err = deadline ? pthread_cond_timedwait(condition, guard, deadline) : pthread_cond_wait(condition, guard);
        if (err != 0)
            break;
    }
    if (err != 0)
        pthread_mutex_unlock(guard);
    return err;
}
