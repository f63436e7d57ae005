#include "TKMutex.h"

#include "TKCriticalSection.h"
#include "TKWaitSupport.h"
#include "XErr.h"


namespace {

constexpr const char* kSourceFile = "Toolkit/Common/TKMutex";

int lock(TKMutex_t* m, const timespec* deadline)
{
    const int err = tk_lock_acquire(&m->mutex, &m->guard, &m->condition, deadline);
    return err != 0 ? err : pthread_mutex_unlock(&m->guard);
}

} // namespace

extern "C" int tk_mutex_create(TKMutex_t* _Mutex)
{
    TK_ASSERT(_Mutex, kSourceFile);
    return tk_lock_init(&_Mutex->mutex, PTHREAD_MUTEX_ERRORCHECK, &_Mutex->guard, &_Mutex->condition);
}

extern "C" int tk_mutex_destroy(TKMutex_t* _Mutex)
{
    TK_ASSERT(_Mutex, kSourceFile);
    return tk_lock_destroy(&_Mutex->mutex, &_Mutex->guard, &_Mutex->condition);
}

extern "C" int tk_mutex_lock(TKMutex_t* _Mutex)
{
    TK_ASSERT(_Mutex, kSourceFile);
    return lock(_Mutex, nullptr);
}

extern "C" int tk_mutex_lock_timeout(TKMutex_t* _Mutex, unsigned long ms)
{
    TK_ASSERT(_Mutex, kSourceFile);
    const timespec deadline = tk_deadline_after_ms(ms);
    return lock(_Mutex, &deadline);
}

extern "C" int tk_mutex_unlock(TKMutex_t* _Mutex)
{
    TK_ASSERT(_Mutex, kSourceFile);
    int err = pthread_mutex_lock(&_Mutex->guard);
    if (err != 0)
        return err;
    err = pthread_mutex_unlock(&_Mutex->mutex);
    if (err != 0) {
        pthread_mutex_unlock(&_Mutex->guard);
        return err;
    }
    const int signal = pthread_cond_signal(&_Mutex->condition);
    const int unlock = pthread_mutex_unlock(&_Mutex->guard);
    return signal != 0 ? signal : unlock;
}

TKMutex::TKMutex()
{
    tk_check_record(tk_mutex_create(&mMutex), "TKMutex::TKMutex() tk_mutex_create()");
}

TKMutex::TKMutex(const TKMutex&) { tk_refuse_copy("TKMutex::TKMutex(const TKMutex&) is not allowed!"); }

TKMutex& TKMutex::operator=(const TKMutex&)
{
    tk_refuse_copy("TKMutex & TKMutex::operator =(const TKMutex&) is not allowed!");
}

TKMutex::~TKMutex() noexcept(false)
{
    tk_check_record(tk_mutex_destroy(&mMutex), "TKMutex::~TKMutex() tk_mutex_destroy()");
}

int TKMutex::Lock() { return tk_mutex_lock(&mMutex); }
int TKMutex::Lock(unsigned long ms) { return tk_mutex_lock_timeout(&mMutex, ms); }
int TKMutex::Unlock() { return tk_mutex_unlock(&mMutex); }

TKMutexAutoBlock::TKMutexAutoBlock(TKMutex& mutex) : mMutex(mutex) { mMutex.Lock(); }
TKMutexAutoBlock::~TKMutexAutoBlock() { mMutex.Unlock(); }
