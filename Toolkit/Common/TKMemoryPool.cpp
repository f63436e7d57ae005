#include "TKMemoryPool.h"

#include "TKLogFile.h"
#include "XDebug.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <new>

namespace {

constexpr std::uint64_t kDefaultMaxBufferCount = 6;
constexpr std::uint64_t kDefaultMaxCacheSize = 332866560;

bool logOn() { return tk_debug_on(0, 0); }

TKString line(const TKMemoryPool::AllocationItem& item)
{
    char text[64];
    std::snprintf(text, sizeof text, "%p - %zu KB", item.buffer, std::size_t(item.size / 1024));
    return TKString(text);
}

} // namespace

std::atomic<TKMemoryPool*> TKMemoryPool::sInstance{nullptr};

namespace {

// Serialises making and destroying the shared pool: threads that ask for it
// at the same moment must all get the one pool, not one each.
std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

TKMemoryPool& TKMemoryPool::GetInstance()
{
    if (TKMemoryPool* pool = sInstance.load(std::memory_order_acquire))
        return *pool;
    const std::lock_guard<std::mutex> hold(instanceLock());
    TKMemoryPool* pool = sInstance.load(std::memory_order_relaxed);
    if (pool == nullptr) {
        pool = new TKMemoryPool;
        sInstance.store(pool, std::memory_order_release);
    }
    return *pool;
}

bool TKMemoryPool::HasInstance() { return sInstance.load(std::memory_order_acquire) != nullptr; }

void TKMemoryPool::DestroyInstance()
{
    const std::lock_guard<std::mutex> hold(instanceLock());
    delete sInstance.exchange(nullptr, std::memory_order_acq_rel);
}

TKMemoryPool::TKMemoryPool()
    : mReuseCount(0), mAllocationCount(0), mFreedCount(0), mMaxBufferCount(kDefaultMaxBufferCount),
      mMaxCacheSize(kDefaultMaxCacheSize), mCurrentCacheSize(0), mDebugOutput(true)
{
}

TKMemoryPool::~TKMemoryPool()
{
    if (mDebugOutput && !mCached.empty() && logOn())
        DebugStream() << "~TKMemoryPool will be destroyed free cache." << "\n";
    TKCriticalSectionAutoBlock guard(mLock);
    mMaxCacheSize = 0;
    FreeDeallocated();
}

bool TKMemoryPool::Switchable() const { return mDebugOutput && logOn(); }

void* TKMemoryPool::Allocate(unsigned long n)
{
    TKCriticalSectionAutoBlock guard(mLock);
    const auto cached =
        std::find_if(mCached.begin(), mCached.end(), [n](const AllocationItem& item) { return item.size == n; });
    if (cached != mCached.end()) {
        void* const buffer = cached->buffer;
        mAllocated.push_back(*cached);
        mCached.erase(cached);
        --mCachedPerSize[n];
        ++mReuseCount;
        mCurrentCacheSize -= n;
        if (Switchable())
            DebugStream() << "Reuse memory " << buffer << " of size: " << n << " reuse counter: " << mReuseCount
                          << "\n";
        return buffer;
    }
    char* const buffer = new (std::nothrow) char[n];
    if (buffer == nullptr) {
        if (logOn())
            DebugStream() << "ERROR: Memory allocation. Could not allocate buffer of size: " << n << " return NULL"
                          << "\n";
        return nullptr;
    }
    ++mAllocationCount;
    mAllocated.push_back({buffer, n, 0});
    if (Switchable())
        DebugStream() << "Allocate new memory " << static_cast<const void*>(buffer) << " of size: " << n << "\n";
    return buffer;
}

void TKMemoryPool::Deallocate(void* buffer)
{
    if (buffer == nullptr)
        return;
    TKCriticalSectionAutoBlock guard(mLock);
    const auto handedOut = std::find_if(mAllocated.begin(), mAllocated.end(),
                                        [buffer](const AllocationItem& item) { return item.buffer == buffer; });
    if (handedOut == mAllocated.end()) {
        // Not ours: handing it to an allocator that did not make it would
        // corrupt that allocator, so it is reported and left alone.
        if (logOn())
            DebugStream() << "WARNING: Buffer not in allocation list. Free buffer :" << buffer << "\n";
        return;
    }
    const std::uint64_t size = handedOut->size;
    auto& count = mCachedPerSize[size];
    if (count >= mMaxBufferCount) {
        if (Switchable())
            DebugStream() << "Freed buffer " << buffer << " of size: " << size
                          << ", coz max buffer count reached. Internal CacheSize is now: " << mCurrentCacheSize
                          << "\n";
        mAllocated.erase(handedOut);
        delete[] static_cast<char*>(buffer);
        return;
    }
    mCached.push_back({buffer, size, TKGetCurrentAbsoluteTime()});
    ++count;
    mCurrentCacheSize += size;
    if (Switchable())
        DebugStream() << "Added buffer " << buffer << " of size: " << size
                      << " to deallocation list. Internal CacheSize is now: " << mCurrentCacheSize << "\n";
    mAllocated.erase(handedOut);
    if (mCurrentCacheSize > mMaxCacheSize)
        FreeDeallocated();
}

std::uint64_t TKMemoryPool::FreeDeallocated()
{
    TKCriticalSectionAutoBlock guard(mLock);
    // Newest first (a stable sort); among buffers given back within one tick
    // of the clock the one given back last ends up last and goes first.
    mCached.sort();
    std::uint64_t freed = 0;
    while (mCurrentCacheSize > mMaxCacheSize && !mCached.empty()) {
        const AllocationItem oldest = mCached.back();
        mCached.pop_back();
        mCurrentCacheSize -= oldest.size;
        if (Switchable())
            DebugStream() << "Remove memory from internal cache " << oldest.buffer << " of size: " << oldest.size
                          << " Internal CacheSize is now: " << mCurrentCacheSize << "\n";
        delete[] static_cast<char*>(oldest.buffer);
        ++mFreedCount;
        --mCachedPerSize[oldest.size];
        freed += oldest.size;
    }
    return freed;
}

void TKMemoryPool::SetMaxCacheSize(unsigned long bytes)
{
    TKCriticalSectionAutoBlock guard(mLock);
    mMaxCacheSize = bytes;
    FreeDeallocated();
}

std::uint64_t TKMemoryPool::GetMaxCacheSize() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    return mMaxCacheSize;
}

std::uint64_t TKMemoryPool::GetCurrentCacheSize() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    return mCurrentCacheSize;
}

void TKMemoryPool::Info() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    if (!logOn())
        return;
    TKLogFile& log = DebugStream();
    log << "Max cache size: " << mMaxCacheSize << " current cache size: " << mCurrentCacheSize << "\n";
    log << "Allocations: " << mAllocationCount << " Reused: " << mReuseCount << " Freed: " << mFreedCount << "\n";
    log << "Allocated buffers: " << std::uint64_t(mAllocated.size()) << "\n";
    for (const AllocationItem& item : mAllocated)
        log << "  buffer: " << item.buffer << " size: " << item.size << "\n";
    log << "Cached buffers: " << std::uint64_t(mCached.size()) << "\n";
    for (const AllocationItem& item : mCached)
        log << "  buffer: " << item.buffer << " size: " << item.size << "\n";
}

TKMemoryPoolInfo TKMemoryPool::GetInfoStruct() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    TKMemoryPoolInfo info{mReuseCount, mAllocationCount, mFreedCount, mMaxCacheSize, mCurrentCacheSize, {}, {}};
    for (const AllocationItem& item : mAllocated)
        info.allocated.push_back(line(item));
    for (const AllocationItem& item : mCached)
        info.cached.push_back(line(item));
    return info;
}
