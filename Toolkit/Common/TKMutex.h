// A non-recursive mutex with a timed lock, and its scope guard. The mutex
// checks its owner: an unlock by a thread that does not hold it fails, and a
// thread that locks it again waits until another thread unlocks it.
#pragma once

#include "TKExport.h"

#include <pthread.h>

struct TKMutex_t {
    pthread_mutex_t mutex;    // error-checking, not recursive
    pthread_cond_t condition; // where other threads wait for the mutex
    pthread_mutex_t guard;    // guards the short steps of locking and unlocking
};

extern "C" {
TK_EXPORT int tk_mutex_create(TKMutex_t* _Mutex);
TK_EXPORT int tk_mutex_destroy(TKMutex_t* _Mutex);
TK_EXPORT int tk_mutex_lock(TKMutex_t* _Mutex);
TK_EXPORT int tk_mutex_lock_timeout(TKMutex_t* _Mutex, unsigned long ms);
TK_EXPORT int tk_mutex_unlock(TKMutex_t* _Mutex);
}

class TK_EXPORT TKMutex {
public:
    TKMutex();
    TKMutex(const TKMutex&);
    TKMutex& operator=(const TKMutex&);
    virtual ~TKMutex() noexcept(false);

    int Lock();
    int Lock(unsigned long ms);
    int Unlock();

private:
    TKMutex_t mMutex;
};

class TK_EXPORT TKMutexAutoBlock {
public:
    explicit TKMutexAutoBlock(TKMutex& mutex);
    virtual ~TKMutexAutoBlock();
    TKMutexAutoBlock(const TKMutexAutoBlock&) = delete;
    TKMutexAutoBlock& operator=(const TKMutexAutoBlock&) = delete;

private:
    TKMutex& mMutex;
};
