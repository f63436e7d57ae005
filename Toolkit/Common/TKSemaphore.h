// A counting semaphore with a timed wait.
#pragma once

#include "TKExport.h"

#include <pthread.h>

struct TKSemaphore_t {
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    int value;
};

extern "C" {
TK_EXPORT int tk_semaphore_create(TKSemaphore_t* _Semaphore, int value);
TK_EXPORT int tk_semaphore_destroy(TKSemaphore_t* _Semaphore);
TK_EXPORT int tk_semaphore_signal(TKSemaphore_t* _Semaphore);
TK_EXPORT int tk_semaphore_wait(TKSemaphore_t* _Semaphore);
TK_EXPORT int tk_semaphore_wait_timeout(TKSemaphore_t* _Semaphore, unsigned long ms);
}

class TK_EXPORT TKSemaphore {
public:
    explicit TKSemaphore(int value = 0);
    TKSemaphore(const TKSemaphore&);
    TKSemaphore& operator=(const TKSemaphore&);
    virtual ~TKSemaphore() noexcept(false);

    int Signal();
    int Wait();
    int Wait(unsigned long ms);

private:
    TKSemaphore_t mSemaphore;
};
