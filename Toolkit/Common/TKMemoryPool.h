// The process-wide cache of large buffers. A buffer given back stays cached
// for a later request of the very same size, at most a per-size count of them
// and within a ceiling on the bytes cached; the oldest cached buffers go first.
// The pool frees only what it handed out itself: a pointer it does not know is
// reported and left alone.
#pragma once

#include "TKCommonTime.h"
#include "TKCriticalSection.h"
#include "TKExport.h"
#include "TKString.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

struct TK_EXPORT TKMemoryPoolInfo {
    std::uint64_t reuseCount;
    std::uint64_t allocationCount;
    std::uint64_t freedCount;
    std::uint64_t maxCacheSize;
    std::uint64_t currentCacheSize;
    // One line "%p - %zu KB" per buffer handed out and per buffer cached.
    std::vector<TKString> allocated;
    std::vector<TKString> cached;
};

class TK_EXPORT TKMemoryPool {
public:
    struct AllocationItem {
        void* buffer;
        std::uint64_t size;
        TKAbsoluteTime time; // when it was given back; 0 for a fresh buffer
        // A later time sorts first.
        bool operator<(const AllocationItem& other) const { return time > other.time; }
    };

    static TKMemoryPool& GetInstance();
    static bool HasInstance();
    static void DestroyInstance();

    TKMemoryPool();
    TKMemoryPool(const TKMemoryPool&) = delete;
    TKMemoryPool& operator=(const TKMemoryPool&) = delete;
    // Frees every cached buffer; buffers still handed out are not freed.
    virtual ~TKMemoryPool();

    // A buffer of n bytes (a cached one of exactly that size when there is
    // one), or null.
    void* Allocate(unsigned long n);
    // Gives a buffer back; null is ignored.
    void Deallocate(void* buffer);
    // Trims the cache to the ceiling; answers the bytes freed.
    std::uint64_t FreeDeallocated();
    void SetMaxCacheSize(unsigned long bytes);
    std::uint64_t GetMaxCacheSize() const;
    std::uint64_t GetCurrentCacheSize() const;
    void SetMaxBufferCount(unsigned long count) { mMaxBufferCount = count; }
    std::uint64_t GetMaxBufferCount() const { return mMaxBufferCount; }
    void SetDebugOutputEnabled(bool enabled) { mDebugOutput = enabled; }
    // Writes the pool's state to the debug log.
    void Info() const;
    TKMemoryPoolInfo GetInfoStruct() const;

    static std::atomic<TKMemoryPool*> sInstance;

private:
    bool Switchable() const;

    mutable TKCriticalSection mLock;
    std::list<AllocationItem> mAllocated;
    std::list<AllocationItem> mCached;
    std::map<std::uint64_t, std::uint64_t> mCachedPerSize;
    std::uint64_t mReuseCount;
    std::uint64_t mAllocationCount;
    std::uint64_t mFreedCount;
    std::uint64_t mMaxBufferCount;
    std::uint64_t mMaxCacheSize;
    std::uint64_t mCurrentCacheSize;
    bool mDebugOutput;
};
