// A read/write lock that lets writers go first: a reader waits while a writer
// holds the lock or any writer is waiting; a writer waits while anyone holds
// it. Built on an event record (TKEvent.h), whose mutex guards the state.
#pragma once

#include "TKEvent.h"
#include "TKExport.h"

#include <cstdint>

struct TKReadWriteLock_t {
    TKEvent_t event;
    std::int32_t state;          // 0 free, -1 held by a writer, n > 0 held by n readers
    std::int32_t waitingReaders;
    std::int32_t waitingWriters;
};

extern "C" {
// All answer 0 or an error number; EINVAL (22) for a null lock, and unlock
// also for a lock that nobody holds.
TK_EXPORT int tk_readwritelock_create(TKReadWriteLock_t* lock);
TK_EXPORT int tk_readwritelock_destroy(TKReadWriteLock_t* lock);
TK_EXPORT int tk_readwritelock_readlock(TKReadWriteLock_t* lock);
TK_EXPORT int tk_readwritelock_writelock(TKReadWriteLock_t* lock);
TK_EXPORT int tk_readwritelock_unlock(TKReadWriteLock_t* lock);
}

class TK_EXPORT TKReadWriteLock {
public:
    TKReadWriteLock();
    TKReadWriteLock(const TKReadWriteLock&);
    TKReadWriteLock& operator=(const TKReadWriteLock&);
    virtual ~TKReadWriteLock();

    int ReadLock();
    int WriteLock();
    int Unlock();

private:
    TKReadWriteLock_t mLock;
};
