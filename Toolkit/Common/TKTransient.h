// A buffer that can be dropped and is made and refilled again on demand: the
// subclass says how large it must be and fills a freshly made one. The buffer
// is a relocatable block of the memory manager, locked while in use.
#pragma once

#include "TKCriticalSection.h"
#include "TKExport.h"

#include <MemoryManager.h>

class TK_EXPORT TKTransient {
public:
    TKTransient();
    TKTransient(const TKTransient&) = delete;
    TKTransient& operator=(const TKTransient&) = delete;
    virtual ~TKTransient();

    // The size in bytes that the buffer must have.
    virtual unsigned long GetBufferSize() const = 0;
    // Fills a freshly made buffer.
    virtual void Restore(char* buffer) const = 0;
    // Called before an allocation failure is raised; does nothing here.
    virtual void Failure() const;

    // The buffer's address, made and refilled first when needed. Locking a
    // locked buffer answers the same address (there is no lock count).
    char* LockBuffer() const;
    // Makes sure a block of the buffer's size exists and locks it; throws
    // std::bad_alloc (after Failure) when none can be made.
    void Allocate() const;
    // Undoes any number of LockBuffer calls.
    void UnlockBuffer() const;
    // Drops the buffer; the next LockBuffer makes and refills a new one.
    void PurgeBuffer();
    // Keeps the buffer but refills it at the next LockBuffer.
    void MarkStale();

private:
    mutable Handle mHandle;
    mutable bool mRestore;
    mutable char* mLocked;
    mutable TKCriticalSection mLock;
};
