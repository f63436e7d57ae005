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
