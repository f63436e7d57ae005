// A fixed-size byte queue between threads: writers wait with a time-out for
// room, readers wait with a time-out for data or for a delimiter byte. The
// fields change only under the critical section; the two semaphores are waited
// on outside it, so a waiting writer never blocks a reader nor a waiting
// reader a writer. A semaphore signal only makes a waiter look again.
#pragma once

#include "TKCriticalSection.h"
#include "TKExport.h"
#include "TKSemaphore.h"

#include <MemoryManager.h>
#include <cstdint>

class TK_EXPORT TKRingBuffer {
public:
    explicit TKRingBuffer(long capacity);
    TKRingBuffer(const TKRingBuffer&) = delete;
    TKRingBuffer& operator=(const TKRingBuffer&) = delete;
    virtual ~TKRingBuffer();

    // Writes all n bytes or none: n, or 0 when no room came within the
    // time-out (a block larger than the capacity never fits). A negative
    // count writes nothing.
    long PutBytes(const void* bytes, long n, long timeoutMs);
    // Reads up to n bytes, waiting up to the time-out for n of them, or with
    // delimiters (a zero-terminated text; a zero byte always counts) up to and
    // including the first delimiter. Answers the number read.
    long GetBytes(void* target, long n, long timeoutMs, const char* delimiters);
    void ClearBuffer();
    long BytesAvailable() const;
    long GetBufferSize() const;
    // A new, empty buffer of the capacity.
    void SetBufferSize(long capacity);
    void DeleteBuffer();

private:
    // How many bytes a read may take now: -1 when it has to wait for more.
    long Readable(long n, const char* delimiters, bool final) const;
    void Copy(void* target, long r);

    mutable TKCriticalSection mLock;
    TKSemaphore_t mRoom;
    TKSemaphore_t mData;
    std::int64_t mCapacity;
    std::int64_t mCount;
    Handle mBuffer;
    std::int64_t mWrite;
    std::int64_t mRead;
};
