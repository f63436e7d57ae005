#include "TKSemaphore.h"

#include "TKCriticalSection.h"
#include "TKWaitSupport.h"
#include "XErr.h"


namespace {
constexpr const char* kSourceFile = "Toolkit/Common/TKSemaphore";
}

extern "C" int tk_semaphore_create(TKSemaphore_t* _Semaphore, int value)
{
    TK_ASSERT(_Semaphore, kSourceFile);
    tk_condition_init(&_Semaphore->condition);
    pthread_mutex_init(&_Semaphore->mutex, nullptr);
    _Semaphore->value = value;
    return 0;
}

extern "C" int tk_semaphore_destroy(TKSemaphore_t* _Semaphore)
{
    TK_ASSERT(_Semaphore, kSourceFile);
    const int a = pthread_cond_destroy(&_Semaphore->condition);
    const int b = pthread_mutex_destroy(&_Semaphore->mutex);
    return a != 0 ? a : b;
}

extern "C" int tk_semaphore_signal(TKSemaphore_t* _Semaphore)
{
    TK_ASSERT(_Semaphore, kSourceFile);
    pthread_mutex_lock(&_Semaphore->mutex);
    ++_Semaphore->value;
    pthread_cond_signal(&_Semaphore->condition);
    pthread_mutex_unlock(&_Semaphore->mutex);
    return 0;
}

extern "C" int tk_semaphore_wait(TKSemaphore_t* _Semaphore)
{
    TK_ASSERT(_Semaphore, kSourceFile);
    pthread_mutex_lock(&_Semaphore->mutex);
    while (_Semaphore->value <= 0)
        pthread_cond_wait(&_Semaphore->condition, &_Semaphore->mutex);
    --_Semaphore->value;
    pthread_mutex_unlock(&_Semaphore->mutex);
    return 0;
}

extern "C" int tk_semaphore_wait_timeout(TKSemaphore_t* _Semaphore, unsigned long ms)
{
    TK_ASSERT(_Semaphore, kSourceFile);
    const timespec deadline = tk_deadline_after_ms(ms);
    pthread_mutex_lock(&_Semaphore->mutex);
    while (_Semaphore->value <= 0) {
        const int err = pthread_cond_timedwait(&_Semaphore->condition, &_Semaphore->mutex, &deadline);
        if (err != 0) {
            pthread_mutex_unlock(&_Semaphore->mutex);
            return err;
        }
    }
    --_Semaphore->value;
    pthread_mutex_unlock(&_Semaphore->mutex);
    return 0;
}

TKSemaphore::TKSemaphore(int value) { tk_semaphore_create(&mSemaphore, value); }

TKSemaphore::TKSemaphore(const TKSemaphore&)
{
    tk_refuse_copy("TKSemaphore::TKSemaphore(const TKSemaphore&) is not allowed!");
}

TKSemaphore& TKSemaphore::operator=(const TKSemaphore&)
{
    tk_refuse_copy("TKSemaphore & TKSemaphore::operator =(const TKSemaphore&) is not allowed!");
}

TKSemaphore::~TKSemaphore() noexcept(false)
{
    tk_check_record(tk_semaphore_destroy(&mSemaphore), "TKSemaphore::~TKSemaphore() tk_semaphore_destroy()");
}

int TKSemaphore::Signal() { return tk_semaphore_signal(&mSemaphore); }
int TKSemaphore::Wait() { return tk_semaphore_wait(&mSemaphore); }
int TKSemaphore::Wait(unsigned long ms) { return tk_semaphore_wait_timeout(&mSemaphore, ms); }
