#include "TKCommonTime.h"
#include "TKTimer.h"
#include "TestSupport.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

// Timing tests run on busy machines, where any call may come late: they check
// order and the earliest time of each call, never how soon a call comes.

namespace {

using Clock = std::chrono::steady_clock;

// Records the time of every call, relative to the start.
struct Calls {
    Clock::time_point start = Clock::now();
    std::mutex mutex;
    std::vector<double> times;
    std::atomic<int> count{0};
    int cancelAt = 0;        // answer 1 at this call
    int slowCall = 0;        // this call sleeps slowMs
    unsigned long slowMs = 0;
    TKTimer_t* cancelOwnTimer = nullptr; // tk_timer_cancel from inside the first call
    std::atomic<int> ownCancelResult{-1};

    int Call()
    {
        const int n = ++count;
        {
            std::lock_guard<std::mutex> lock(mutex);
            times.push_back(msSince(start));
        }
        if (n == 1 && cancelOwnTimer != nullptr)
            ownCancelResult = tk_timer_cancel(cancelOwnTimer);
        if (n == slowCall)
            tk_sleep_ms(slowMs);
        return n == cancelAt ? 1 : 0;
    }
    std::vector<double> Times()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return times;
    }
    static int Callback(void* data) { return static_cast<Calls*>(data)->Call(); }
};

class CountingTimer : public TKTimer {
public:
    std::atomic<int> calls{0};
    std::atomic<bool>* gone = nullptr;
    bool deleteSelf = false;
    int SpendTime() override
    {
        ++calls;
        if (deleteSelf)
            delete this;
        return 0;
    }
    ~CountingTimer() noexcept(false) override
    {
        if (gone != nullptr)
            *gone = true;
    }
};

} // namespace

TEST(TKTimer, OneShotFiresOnceAndFiresAgainAfterRestart)
{
    Calls calls;
    TKTimer_t timer{};
    ASSERT_EQ(tk_timer_create(&timer, 100, Calls::Callback, &calls), 0);
    ASSERT_TRUE(WaitUntil([&] { return calls.count.load() == 1; }));
    tk_sleep_ms(250);
    EXPECT_EQ(calls.count.load(), 1);
    const auto restarted = Clock::now();
    EXPECT_EQ(tk_timer_restart(&timer), 0);
    ASSERT_TRUE(WaitUntil([&] { return calls.count.load() == 2; }));
    EXPECT_GE(msSince(restarted), 90.0);
    EXPECT_GE(calls.Times()[0], 90.0);
    EXPECT_EQ(tk_timer_destroy(&timer), 0);
}

TEST(TKTimer, RepeatingTimerStopsWhenItsCallbackAnswersNonZero)
{
    Calls calls;
    calls.cancelAt = 3;
    TKTimer_t timer{};
    ASSERT_EQ(tk_timer_create_repeative(&timer, 50, Calls::Callback, &calls), 0);
    ASSERT_TRUE(WaitUntil([&] { return calls.count.load() == 3; }));
    tk_sleep_ms(200);
    EXPECT_EQ(calls.count.load(), 3);
    EXPECT_EQ(tk_timer_destroy(&timer), 0);
}

TEST(TKTimer, ASlowCallDelaysTheNextAndTheScheduleKeepsItsStart)
{
    Calls calls;
    calls.slowCall = 1;
    calls.slowMs = 350;
    TKTimer_t timer{};
    ASSERT_EQ(tk_timer_create_repeative(&timer, 100, Calls::Callback, &calls), 0);
    ASSERT_TRUE(WaitUntil([&] { return calls.count.load() >= 6; }));
    ASSERT_EQ(tk_timer_destroy(&timer), 0);
    const std::vector<double> t = calls.Times();
    // The first call at 100 ms takes 350 ms; the calls never overlap, and
    // none comes before its expiry on the schedule counted from the start
    // (the missed ones at 200, 300 and 400 ms come when the slow one returns).
    EXPECT_GE(t[1] - t[0], 340.0);
    for (std::size_t k = 0; k < t.size(); ++k)
        EXPECT_GE(t[k], 100.0 * double(k + 1) - 10.0) << "call " << k;
    for (std::size_t k = 1; k < t.size(); ++k)
        EXPECT_GE(t[k], t[k - 1]) << "call " << k;
}

TEST(TKTimer, ShorterIntervalTakesEffectOnACountingTimer)
{
    Calls calls;
    TKTimer_t timer{};
    // Far beyond the wait below: only the new interval can fire it.
    ASSERT_EQ(tk_timer_create(&timer, 600000, Calls::Callback, &calls), 0);
    tk_sleep_ms(150);
    EXPECT_EQ(tk_timer_set_time(&timer, 200), 0);
    ASSERT_TRUE(WaitUntil([&] { return calls.count.load() == 1; }));
    EXPECT_GE(calls.Times()[0], 190.0);
    EXPECT_EQ(tk_timer_destroy(&timer), 0);
}

TEST(TKTimer, CancelFromInsideTheCallbackAnswersAtOnceAndStopsTheTimer)
{
    Calls calls;
    TKTimer_t timer{};
    calls.cancelOwnTimer = &timer;
    ASSERT_EQ(tk_timer_create_repeative(&timer, 30, Calls::Callback, &calls), 0);
    ASSERT_TRUE(WaitUntil([&] { return calls.ownCancelResult.load() != -1; }));
    EXPECT_EQ(calls.ownCancelResult.load(), 0);
    tk_sleep_ms(150);
    EXPECT_EQ(calls.count.load(), 1);
    EXPECT_EQ(tk_timer_destroy(&timer), 0);
}

TEST(TKTimer, CancelWaitsUntilInactiveAndRestartResumes)
{
    Calls calls;
    TKTimer_t timer{};
    ASSERT_EQ(tk_timer_create_repeative(&timer, 40, Calls::Callback, &calls), 0);
    EXPECT_EQ(tk_timer_cancel(&timer), 0);
    const int frozen = calls.count.load();
    tk_sleep_ms(150);
    EXPECT_EQ(calls.count.load(), frozen);
    EXPECT_EQ(tk_timer_restart(&timer), 0);
    ASSERT_TRUE(WaitUntil([&] { return calls.count.load() >= frozen + 2; }));
    EXPECT_EQ(tk_timer_destroy(&timer), 0);
}

TEST(TKTimer, CLayerChecksArguments)
{
    TKTimer_t timer{};
    EXPECT_EQ(tk_timer_create(nullptr, 10, Calls::Callback, nullptr), EINVAL);
    EXPECT_EQ(tk_timer_create(&timer, 10, nullptr, nullptr), EINVAL);
    EXPECT_EQ(tk_timer_cancel(nullptr), EINVAL);
    EXPECT_EQ(tk_timer_destroy(nullptr), EINVAL);
}

TEST(TKTimer, UnarmedTimerRefusesRequests)
{
    CountingTimer timer;
    EXPECT_EQ(timer.Cancel(), EINVAL);
    EXPECT_EQ(timer.Restart(), EINVAL);
    EXPECT_EQ(timer.Destroy(), EINVAL);
}

TEST(TKTimer, ArmRestartsAnArmedTimerWithTheNewInterval)
{
    CountingTimer timer;
    ASSERT_EQ(timer.Arm(30, 1), 0);
    ASSERT_TRUE(WaitUntil([&] { return timer.calls.load() >= 2; }));
    const auto rearmed = Clock::now();
    ASSERT_EQ(timer.Arm(300, 1), 0);
    const int before = timer.calls.load();
    ASSERT_TRUE(WaitUntil([&] { return timer.calls.load() > before; }));
    EXPECT_GE(msSince(rearmed), 280.0);
    EXPECT_EQ(timer.Destroy(), 0);
    EXPECT_EQ(timer.Cancel(), EINVAL);
}

TEST(TKTimer, TimerDeletedFromItsOwnCallbackEndsCleanly)
{
    std::atomic<bool> gone{false};
    auto* timer = new CountingTimer;
    timer->gone = &gone;
    timer->deleteSelf = true;
    ASSERT_EQ(timer->Arm(20, 1), 0);
    EXPECT_TRUE(WaitUntil([&] { return gone.load(); }));
}
