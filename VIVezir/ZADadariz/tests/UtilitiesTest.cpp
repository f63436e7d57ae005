#include "CAutoMutex.h"
#include "CIDHandler.h"
#include "CMutexAddon.h"
#include "CSwapBytesAddon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

TEST(SwapBytes, ReversesEachWidthOnlyWhenAsked)
{
    const CSwapBytesAddon swapper;
    unsigned int word = 0;
    const unsigned char bytes[4] = {1, 2, 3, 4};
    std::memcpy(&word, bytes, 4);
    const unsigned int untouched = swapper.Swap(word, false);
    EXPECT_EQ(std::memcmp(&word, bytes, 4), 0);
    EXPECT_EQ(untouched, word);
    const unsigned int swapped = swapper.Swap(word, true);
    unsigned char after[4];
    std::memcpy(after, &word, 4);
    EXPECT_EQ(after[0], 4);
    EXPECT_EQ(after[3], 1);
    EXPECT_EQ(swapped, word);

    short s = 0x0102;
    EXPECT_EQ(swapper.Swap(s, true), 0x0201);
    long long l = 0x0102030405060708LL;
    EXPECT_EQ(swapper.Swap(l, true), 0x0807060504030201LL);
    int negative = -2; // FF FF FF FE reversed
    EXPECT_EQ(static_cast<unsigned int>(swapper.Swap(negative, true)), 0xFEFFFFFFu);
}

TEST(SwapBytes, ArrayFormsSwapExactlyCountValues)
{
    const CSwapBytesAddon swapper;
    std::vector<unsigned short> shorts = {0x0102, 0x0304, 0x0506};
    swapper.Swap(shorts.data(), 2, true);
    EXPECT_EQ(shorts, (std::vector<unsigned short>{0x0201, 0x0403, 0x0506}));
    swapper.Swap(shorts.data(), 0, true);
    swapper.Swap(shorts.data(), 3, false);
    EXPECT_EQ(shorts, (std::vector<unsigned short>{0x0201, 0x0403, 0x0506}));
    std::vector<unsigned long long> longs = {0x0102030405060708ULL};
    swapper.Swap(longs.data(), 1, true);
    EXPECT_EQ(longs[0], 0x0807060504030201ULL);
}

TEST(IDHandler, HandsOutConsecutiveIdsAndRestartsAfterStartID)
{
    // Ids only grow within a process, so the test reads them relative to one
    // another; a fresh process starts at 2 (see the first-object test below).
    CIDHandler::StartID(100);
    const CIDHandler a;
    const CIDHandler b;
    EXPECT_EQ(a.GetID(), 101u);
    EXPECT_EQ(b.GetID(), 102u);
}

TEST(IDHandler, ObjectsMadeOnManyThreadsNeverShareAnId)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::vector<unsigned long long>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&ids, t] {
            for (int i = 0; i < kPerThread; ++i)
                ids[static_cast<std::size_t>(t)].push_back(std::make_unique<CIDHandler>()->GetID());
        });
    for (auto& thread : threads)
        thread.join();
    std::set<unsigned long long> all;
    for (const auto& list : ids)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kPerThread));
}

TEST(AutoMutex, FlagFalseOnAHeldLockNeitherWaitsNorReleasesIt)
{
    CMutexAddon mutex;
    mutex.lock();
    {
        const CAutoMutex guard(&mutex, false); // locking here would block for ever
    }
    // The lock is still this thread's: a guard that takes it must wait until
    // this thread gives it back.
    std::atomic<bool> entered{false};
    std::thread other([&] {
        const CAutoMutex guard(&mutex);
        entered = true;
    });
    EXPECT_FALSE(entered);
    mutex.unlock();
    other.join();
    EXPECT_TRUE(entered);
    const CAutoMutex nothing(nullptr);
}

TEST(IDHandlerDeathTest, AFreshProcessStartsAtTwo)
{
    // The threadsafe style runs the test in a newly started process, whose
    // counter nothing has drawn from yet.
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(
        {
            const CIDHandler first;
            const CIDHandler second;
            const CIDHandler third;
            std::exit(first.GetID() == 2 && second.GetID() == 3 && third.GetID() == 4 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
