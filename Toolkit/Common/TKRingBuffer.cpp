#include "TKRingBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

TKRingBuffer::TKRingBuffer(long capacity) : mCapacity(0), mCount(0), mBuffer(nullptr), mWrite(0), mRead(0)
{
    tk_semaphore_create(&mRoom, 1);
    tk_semaphore_create(&mData, 1);
    SetBufferSize(capacity);
}

TKRingBuffer::~TKRingBuffer()
{
    DeleteBuffer();
    tk_semaphore_destroy(&mRoom);
    tk_semaphore_destroy(&mData);
}

long TKRingBuffer::PutBytes(const void* bytes, long n, long timeoutMs)
{
    if (n < 0)
        return 0;
    const unsigned long wait = static_cast<unsigned long>(std::max(timeoutMs, 0L));
    for (;;) {
        mLock.Enter();
        if (mCapacity - mCount >= n)
            break;
        mLock.Leave();
        if (tk_semaphore_wait_timeout(&mRoom, wait) == ETIMEDOUT)
            return 0;
    }
    if (n > 0) {
        HLock(mBuffer);
        const auto* in = static_cast<const char*>(bytes);
        const long first = long(std::min<std::int64_t>(n, mCapacity - mWrite));
        std::memcpy(*mBuffer + mWrite, in, std::size_t(first));
        std::memcpy(*mBuffer, in + first, std::size_t(n - first));
        HUnlock(mBuffer);
        mWrite = (mWrite + n) % mCapacity;
        mCount += n;
    }
    tk_semaphore_signal(&mData);
    mLock.Leave();
    return n;
}

long TKRingBuffer::Readable(long n, const char* delimiters, bool final) const
{
    const long held = long(mCount);
    if (delimiters != nullptr && held > 0) {
        const long scan = std::min(n, held);
        const char* const data = *mBuffer;
        for (long k = 0; k < scan; ++k) {
            const char byte = data[(mRead + k) % mCapacity];
            if (byte == '\0' || std::strchr(delimiters, byte) != nullptr)
                return k + 1;
        }
    }
    if (held >= n)
        return n;
    return final ? held : -1;
}

void TKRingBuffer::Copy(void* target, long r)
{
    HLock(mBuffer);
    auto* out = static_cast<char*>(target);
    const long first = long(std::min<std::int64_t>(r, mCapacity - mRead));
    std::memcpy(out, *mBuffer + mRead, std::size_t(first));
    std::memcpy(out + first, *mBuffer, std::size_t(r - first));
    HUnlock(mBuffer);
    mRead = (mRead + r) % mCapacity;
    mCount -= r;
}

long TKRingBuffer::GetBytes(void* target, long n, long timeoutMs, const char* delimiters)
{
    if (n <= 0)
        return n;
    const unsigned long wait = static_cast<unsigned long>(std::max(timeoutMs, 0L));
    mLock.Enter();
    long r = Readable(n, delimiters, false);
    while (r < 0) {
        mLock.Leave();
        const bool timedOut = tk_semaphore_wait_timeout(&mData, wait) == ETIMEDOUT;
        mLock.Enter();
        r = Readable(n, delimiters, timedOut);
    }
    if (r > 0)
        Copy(target, r);
    tk_semaphore_signal(&mRoom);
    mLock.Leave();
    return r;
}

void TKRingBuffer::ClearBuffer()
{
    TKCriticalSectionAutoBlock guard(mLock);
    mCount = 0;
    mWrite = 0;
    mRead = 0;
}

long TKRingBuffer::BytesAvailable() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    return long(mCount);
}

long TKRingBuffer::GetBufferSize() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    return long(mCapacity);
}

void TKRingBuffer::SetBufferSize(long capacity)
{
    TKCriticalSectionAutoBlock guard(mLock);
    DeleteBuffer();
    if (capacity <= 0)
        return;
    mBuffer = NewHandle(capacity);
    if (mBuffer != nullptr)
        mCapacity = capacity;
}

void TKRingBuffer::DeleteBuffer()
{
    TKCriticalSectionAutoBlock guard(mLock);
    DisposeHandle(mBuffer);
    mBuffer = nullptr;
    mCapacity = 0;
    mCount = 0;
    mWrite = 0;
    mRead = 0;
}
