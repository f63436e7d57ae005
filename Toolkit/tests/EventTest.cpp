#include "TKEvent.h"
#include "TKReadWriteLock.h"
#include "TestSupport.h"
#include "WaitUntil.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

namespace {

// An event with a condition of its own and counts of the hooks it ran.
class Gate : public TKEvent {
public:
    std::atomic<int> registered{0};
    std::atomic<int> unregistered{0};
    std::atomic<int> after{0};
    int refuse = 0;       // what DoDoBefore answers
    bool open = false;    // the condition waiters test
    bool useCondition = false;

    int DoDoBefore(void* data) override
    {
        if (data != nullptr)
            open = *static_cast<bool*>(data);
        if (useCondition)
            return open ? 0 : 1;
        return refuse;
    }
    int DoHaveToWait(void* data, int wakeups) override
    {
        return useCondition ? !open : TKEvent::DoHaveToWait(data, wakeups);
    }
    int DoDoRegister(void*) override { return ++registered, 0; }
    int DoDoUnregister(void*) override { return ++unregistered, 0; }
    int DoDoAfter(void*) override { return ++after, 0; }
};

} // namespace

TEST(TKEvent, SetLeavesOneWakeUpPendingHoweverOftenItIsCalled)
{
    TKEvent event;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(event.Set(), 0);
    EXPECT_EQ(event.Wait(0UL), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(event.Wait(50UL), ETIMEDOUT);
    EXPECT_GE(msSince(start), 45.0);
}

TEST(TKEvent, SetAllWithNobodyWaitingLeavesNothingPending)
{
    TKEvent event;
    ASSERT_EQ(event.SetAll(), 0);
    EXPECT_EQ(event.Wait(50UL), ETIMEDOUT);
}

TEST(TKEvent, SetAllReleasesEveryWaiter)
{
    Gate gate;
    std::atomic<int> passed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (gate.Wait() == 0)
                ++passed;
        });
    ASSERT_TRUE(WaitUntil([&] { return gate.registered.load() == 3; }));
    EXPECT_EQ(gate.SetAll(), 0);
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(passed.load(), 3);
    EXPECT_EQ(gate.after.load(), 3);
    // Every wake-up was consumed.
    EXPECT_EQ(gate.Wait(0UL), ETIMEDOUT);
}

TEST(TKEvent, RefusingBeforeHookWakesNobody)
{
    Gate gate;
    gate.refuse = 5;
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = gate.Wait(150UL); });
    ASSERT_TRUE(WaitUntil([&] { return gate.registered.load() == 1; }));
    EXPECT_EQ(gate.Set(), 5);
    waiter.join();
    EXPECT_EQ(result.load(), ETIMEDOUT);
    // A timed-out wait unregisters once for its last wait and never passes.
    EXPECT_EQ(gate.unregistered.load(), 1);
    EXPECT_EQ(gate.after.load(), 0);
}

TEST(TKEvent, WaiterWhoseConditionHoldsPassesWithoutWaitingOrConsuming)
{
    Gate gate;
    gate.useCondition = true;
    gate.open = true;
    EXPECT_EQ(gate.Wait(), 0);
    EXPECT_EQ(gate.registered.load(), 0);
    EXPECT_EQ(gate.after.load(), 1);
}

TEST(TKEvent, ConditionWaitersSleepThroughRefusedSetsAndPassAtTheFirstAcceptedOne)
{
    Gate gate;
    gate.useCondition = true;
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        gate.Wait();
        passed = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return gate.registered.load() == 1; }));
    bool closed = false;
    EXPECT_EQ(gate.Set(&closed), 1);
    EXPECT_EQ(gate.Set(&closed), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(passed.load());
    bool open = true;
    EXPECT_EQ(gate.Set(&open), 0);
    waiter.join();
    EXPECT_TRUE(passed.load());
}

TEST(TKEvent, CLayerRefusesNullRecordAndClassRefusesCopies)
{
    EXPECT_THROW(tk_event_set(nullptr, nullptr, nullptr), XAssertion);
    EXPECT_THROW(tk_event_wait(nullptr, nullptr, nullptr, nullptr), XAssertion);
    TKEvent event;
    try {
        TKEvent copy(event);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "TKEvent::TKEvent(const TKEvent&) is not allowed!");
    }
}

namespace {

// The number of threads waiting in one role, read under the lock's mutex: the
// handshake that tells the test a thread has reached its wait.
std::int32_t waitingIn(TKReadWriteLock_t& lock, std::int32_t TKReadWriteLock_t::*role)
{
    pthread_mutex_lock(&lock.event.mutex);
    const std::int32_t n = lock.*role;
    pthread_mutex_unlock(&lock.event.mutex);
    return n;
}

} // namespace

TEST(TKReadWriteLock, WaitingWriterGoesBeforeLaterReaders)
{
    TKReadWriteLock_t lock;
    ASSERT_EQ(tk_readwritelock_create(&lock), 0);
    ASSERT_EQ(tk_readwritelock_readlock(&lock), 0);
    ASSERT_EQ(tk_readwritelock_readlock(&lock), 0);
    std::atomic<bool> writing{false};
    std::atomic<bool> reading{false};
    std::thread writer([&] {
        tk_readwritelock_writelock(&lock);
        writing = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return waitingIn(lock, &TKReadWriteLock_t::waitingWriters) == 1; }));
    // A reader that comes while the writer waits queues behind it.
    std::thread reader([&] {
        tk_readwritelock_readlock(&lock);
        reading = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return waitingIn(lock, &TKReadWriteLock_t::waitingReaders) == 1; }));
    EXPECT_FALSE(writing.load());
    EXPECT_FALSE(reading.load());

    // One reader still holds it: the writer keeps waiting.
    EXPECT_EQ(tk_readwritelock_unlock(&lock), 0);
    EXPECT_EQ(waitingIn(lock, &TKReadWriteLock_t::waitingWriters), 1);
    EXPECT_FALSE(writing.load());
    EXPECT_EQ(tk_readwritelock_unlock(&lock), 0);
    writer.join();
    EXPECT_TRUE(writing.load());
    // The writer holds it now; the reader, woken by the release, waits again.
    ASSERT_TRUE(WaitUntil([&] { return waitingIn(lock, &TKReadWriteLock_t::waitingReaders) == 1; }));
    EXPECT_FALSE(reading.load());

    EXPECT_EQ(tk_readwritelock_unlock(&lock), 0); // the writer's hold
    reader.join();
    EXPECT_TRUE(reading.load());
    EXPECT_EQ(tk_readwritelock_unlock(&lock), 0);
    EXPECT_EQ(tk_readwritelock_unlock(&lock), EINVAL);
    EXPECT_EQ(tk_readwritelock_destroy(&lock), 0);
}

TEST(TKReadWriteLock, ExcludesWritersFromEachOtherAndFromReaders)
{
    TKReadWriteLock lock;
    long shared = 0;
    std::vector<std::thread> threads;
    std::atomic<bool> torn{false};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if ((i + t) % 4 == 0) {
                    lock.WriteLock();
                    shared += 1;
                    shared += 1;
                    lock.Unlock();
                } else {
                    lock.ReadLock();
                    if (shared % 2 != 0)
                        torn = true;
                    lock.Unlock();
                }
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(torn.load());
    EXPECT_EQ(shared, 2 * 2000);
    EXPECT_EQ(tk_readwritelock_unlock(nullptr), EINVAL);
}
