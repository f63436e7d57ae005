#include "TKCommonTime.h"
#include "TKMemTracker.h"
#include "TKMemory.h"
#include "TKMemoryPool.h"
#include "TKTransient.h"
#include "TKVirtualMemory.h"
#include "TestSupport.h"

#include <MemoryManager.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

int gReleased = 0;
void countRelease(void*) { ++gReleased; }

// A transient whose content is a counting pattern; counts its refills.
class Pattern : public TKTransient {
public:
    mutable int restores = 0;
    unsigned long GetBufferSize() const override { return 64; }
    void Restore(char* buffer) const override
    {
        ++restores;
        for (int i = 0; i < 64; ++i)
            buffer[i] = char(i);
    }
};

// Waits until the clock's whole second changes, so that the next buffers
// given back to the pool carry a later time than the ones before.
void nextTick()
{
    const TKAbsoluteTime now = TKGetCurrentAbsoluteTime();
    while (TKGetCurrentAbsoluteTime() == now)
        tk_sleep_ms(5);
}

} // namespace

TEST(TKMemory, AllocFreeAndBorrowedBuffers)
{
    TKMemory block(16);
    EXPECT_TRUE(block.IsOwner());
    void* const first = block.Buffer();
    EXPECT_EQ(block.Alloc(16), 0);
    EXPECT_EQ(block.Buffer(), first); // the same size changes nothing
    EXPECT_EQ(block.Alloc(0), 0);
    EXPECT_EQ(block.Buffer(), nullptr);
    EXPECT_EQ(block.Size(), 0UL);

    char borrowed[8] = {};
    gReleased = 0;
    block.setBuffer(borrowed, sizeof borrowed, countRelease);
    EXPECT_FALSE(block.IsOwner());
    EXPECT_EQ(block.Alloc(8), 0);
    EXPECT_EQ(block.Buffer(), static_cast<void*>(borrowed));
    EXPECT_EQ(gReleased, 0);
    EXPECT_EQ(block.speicher(32), 0);
    EXPECT_EQ(gReleased, 1);
    EXPECT_TRUE(block.IsOwner());
    block.speichfrei();
    EXPECT_EQ(block.Buffer(), nullptr);
}

TEST(TKMemory, CopyFromGrowsASmallerBlockOnly)
{
    TKMemory small(10);
    std::memset(small.Buffer(), 'a', 10);
    TKMemory large(100);
    std::memset(large.Buffer(), 'b', 100);
    large.CopyFrom(small);
    EXPECT_EQ(large.Size(), 100UL);
    EXPECT_EQ(static_cast<char*>(large.Buffer())[9], 'a');
    EXPECT_EQ(static_cast<char*>(large.Buffer())[10], 'b');
    TKMemory empty;
    empty.CopyFrom(small);
    EXPECT_EQ(empty.Size(), 10UL);
    std::unique_ptr<TKMemory> clone(large.Clone());
    EXPECT_EQ(clone->Size(), 100UL);
    EXPECT_EQ(std::memcmp(clone->Buffer(), large.Buffer(), 100), 0);
    EXPECT_THROW(TKMemory copy(large), std::logic_error);
}

TEST(TKVirtualMemory, RegionsArePageRoundedAndWiringIsOptional)
{
    TKVirtualMemory_t record{};
    ASSERT_EQ(tk_virtualmemory_create(&record, 1), 0);
    EXPECT_EQ(record.size, std::uint64_t(getpagesize()));
    const int wired = tk_virtualmemory_lock(&record);
    EXPECT_TRUE(wired == 0 || wired == -1);
    std::int32_t state = -1;
    EXPECT_EQ(tk_virtualmemory_get_lock_state(&record, &state), 0);
    EXPECT_EQ(state, wired == 0 ? 1 : 0);
    EXPECT_EQ(tk_virtualmemory_destroy(&record), 0);
    EXPECT_EQ(record.address, nullptr);
    EXPECT_EQ(tk_virtualmemory_create(&record, 0), 1);
    EXPECT_EQ(tk_virtualmemory_create(nullptr, 10), 1);
    EXPECT_EQ(tk_virtualmemory_destroy(&record), 1);
    EXPECT_EQ(tk_virtualmemory_get_size(&record, nullptr), 1);

    // More than the locked-memory allowance still gives a usable block.
    TKVirtualMemory block;
    ASSERT_EQ(block.Alloc(64UL << 20), 0);
    static_cast<char*>(block.Buffer())[(64UL << 20) - 1] = 1;
    block.free(&record); // not its region: ignored
    EXPECT_NE(block.Buffer(), nullptr);
}

TEST(TKTransient, RefillsOnlyAfterPurge)
{
    Pattern pattern;
    char* const a = pattern.LockBuffer();
    EXPECT_EQ(pattern.restores, 1);
    EXPECT_EQ(a[63], 63);
    EXPECT_EQ(pattern.LockBuffer(), a);
    EXPECT_EQ(pattern.restores, 1);
    pattern.UnlockBuffer();
    pattern.LockBuffer();
    EXPECT_EQ(pattern.restores, 1);
    pattern.PurgeBuffer();
    pattern.LockBuffer();
    EXPECT_EQ(pattern.restores, 2);
}

TEST(TKTransient, StaleBufferIsRefilledInPlaceAtTheNextLock)
{
    Pattern pattern;
    char* const a = pattern.LockBuffer();
    a[0] = 99;
    pattern.UnlockBuffer();
    pattern.MarkStale();
    char* const b = pattern.LockBuffer();
    EXPECT_EQ(pattern.restores, 2);
    EXPECT_EQ(b[0], 0);
    pattern.UnlockBuffer();
    pattern.LockBuffer();
    EXPECT_EQ(pattern.restores, 2);
}

TEST(TKMemoryPool, ReusesExactSizesOnlyAndCapsBuffersPerSize)
{
    TKMemoryPool pool;
    pool.SetDebugOutputEnabled(false);
    void* buffers[7];
    for (void*& buffer : buffers)
        buffer = pool.Allocate(1000);
    for (void* buffer : buffers)
        pool.Deallocate(buffer);
    EXPECT_EQ(pool.GetCurrentCacheSize(), 6000U);
    void* const reused = pool.Allocate(1000);
    EXPECT_EQ(pool.GetInfoStruct().reuseCount, 1U);
    void* const fresh = pool.Allocate(1001);
    EXPECT_EQ(pool.GetInfoStruct().allocationCount, 8U);
    pool.Deallocate(reused);
    pool.Deallocate(fresh);
    pool.Deallocate(nullptr);

    const TKMemoryPoolInfo info = pool.GetInfoStruct();
    EXPECT_EQ(info.cached.size(), 7U);
    EXPECT_TRUE(info.allocated.empty());
    EXPECT_NE(std::string(info.cached.front().GetCString()).find(" - 0 KB"), std::string::npos);
}

TEST(TKMemoryPool, CeilingEvictsTheOldestBuffersFirst)
{
    TKMemoryPool pool;
    pool.SetDebugOutputEnabled(false);
    pool.SetMaxCacheSize(2000);
    void* a = pool.Allocate(1000);
    void* b = pool.Allocate(1000);
    void* c = pool.Allocate(1000);
    pool.Deallocate(a);
    nextTick();
    pool.Deallocate(b);
    nextTick();
    pool.Deallocate(c);
    EXPECT_EQ(pool.GetInfoStruct().freedCount, 1U);
    // A went: the next two requests get C and B back.
    void* first = pool.Allocate(1000);
    void* second = pool.Allocate(1000);
    EXPECT_TRUE((first == b && second == c) || (first == c && second == b));
    pool.Deallocate(first);
    pool.Deallocate(second);

    // A buffer larger than the ceiling is cached and freed at once.
    void* huge = pool.Allocate(5000);
    pool.Deallocate(huge);
    EXPECT_EQ(pool.GetInfoStruct().freedCount, 2U);
    EXPECT_EQ(pool.GetCurrentCacheSize(), 2000U);

    pool.SetMaxCacheSize(0);
    EXPECT_EQ(pool.GetCurrentCacheSize(), 0U);
    EXPECT_EQ(pool.FreeDeallocated(), 0U);
}

TEST(TKMemoryPool, RefusesToFreeWhatItDidNotHandOut)
{
    const DebugLogToFile log;
    TKMemoryPool pool;
    char foreign[16];
    pool.Deallocate(foreign);
    EXPECT_NE(log.contents().find("WARNING: Buffer not in allocation list. Free buffer :"), std::string::npos);
    EXPECT_EQ(pool.GetCurrentCacheSize(), 0U);
}

TEST(TKMemoryPool, SingleInstanceComesAndGoes)
{
    EXPECT_FALSE(TKMemoryPool::HasInstance());
    TKMemoryPool& pool = TKMemoryPool::GetInstance();
    EXPECT_EQ(&pool, &TKMemoryPool::GetInstance());
    pool.SetDebugOutputEnabled(false);
    pool.Deallocate(pool.Allocate(100));
    TKMemoryPool::DestroyInstance();
    EXPECT_FALSE(TKMemoryPool::HasInstance());
}

TEST(TKMemoryPool, ThreadsAskingAtOnceShareOnePool)
{
    EXPECT_FALSE(TKMemoryPool::HasInstance());
    constexpr int kThreads = 8;
    std::vector<TKMemoryPool*> seen(kThreads, nullptr);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            seen[std::size_t(i)] = &TKMemoryPool::GetInstance();
        });
    for (auto& thread : threads)
        thread.join();
    for (TKMemoryPool* pool : seen)
        EXPECT_EQ(pool, seen[0]);
    TKMemoryPool::DestroyInstance();
}

TEST(TKMemTracker, KeepsOneRecordPerAddressWithTheFileTail)
{
    TKMemTracker tracker;
    int x = 0;
    tracker.AddTrack(&x, "short.cpp", 1);
    tracker.AddTrack(&x, "a/very/long/path/to/some/source/file.cpp", 42);
    const auto tracks = tracker.GetTracks();
    ASSERT_EQ(tracks.size(), 1U);
    EXPECT_STREQ(tracks.front().file, "ng/path/to/some/source/file.cpp");
    EXPECT_EQ(std::strlen(tracks.front().file), 31U);
    EXPECT_EQ(tracks.front().line, 42);
    const DebugLogToFile log;
    tracker.DumpUnfreed();
    EXPECT_NE(log.contents().find("File: " + std::string(tracks.front().file) + " Line: 42\n"), std::string::npos);
    EXPECT_NE(log.contents().find("Tracked Memory:\n" + std::string(71, '-') + "\n"), std::string::npos);
    tracker.RemoveTrack(&x);
    EXPECT_TRUE(tracker.GetTracks().empty());
}

TEST(MemoryManager, PointerBlocksAndHandles)
{
    Ptr block = NewPtr(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GetPtrSize(block), 100);
    DisposePtr(block);
    EXPECT_EQ(NewPtr(-1), nullptr);
    DisposePtr(nullptr);

    Handle handle = NewHandle(10);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GetHandleSize(handle), 10);
    HLock(handle);
    EXPECT_TRUE(HIsLocked(handle));
    HUnlock(handle);
    EmptyHandle(handle);
    EXPECT_EQ(*handle, nullptr);
    ReallocateHandle(handle, 20);
    EXPECT_NE(*handle, nullptr);
    EXPECT_EQ(GetHandleSize(handle), 20);
    DisposeHandle(handle);
}
