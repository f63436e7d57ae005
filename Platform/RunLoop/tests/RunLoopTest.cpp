#include "RunLoop.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs a loop on its own thread for the length of a test.
class LoopThread {
public:
    LoopThread() : mThread([this] { loop.Run(); }) {}
    ~LoopThread()
    {
        loop.Stop();
        mThread.join();
    }
    RunLoop loop;

private:
    std::thread mThread;
};

TEST(RunLoop, PostedTasksRunInOrderOnTheLoopThread)
{
    LoopThread t;
    std::mutex m;
    std::vector<int> order;
    std::atomic<bool> onLoop{true};
    for (int i = 0; i < 100; ++i)
        t.loop.Post([&, i] {
            if (!t.loop.IsLoopThread())
                onLoop = false;
            std::lock_guard<std::mutex> lock(m);
            order.push_back(i);
        });
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(m);
        return order.size() == 100;
    }));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_TRUE(onLoop);
    EXPECT_FALSE(t.loop.IsLoopThread());
}

TEST(RunLoop, PeriodicTimerKeepsFiringAndOneShotWaitsForRearm)
{
    LoopThread t;
    std::atomic<int> periodic{0}, oneShot{0};
    t.loop.AddTimer(RunLoop::Clock::now(), 2ms, [&] { ++periodic; });
    const auto id = t.loop.AddTimer(RunLoop::kFarFuture, RunLoop::Clock::duration::zero(), [&] { ++oneShot; });
    ASSERT_TRUE(WaitUntil([&] { return periodic >= 5; }));
    EXPECT_EQ(oneShot, 0);
    t.loop.SetTimerNextFire(id, RunLoop::Clock::now() + 1ms);
    ASSERT_TRUE(WaitUntil([&] { return oneShot == 1; }));
    const int seen = periodic;
    ASSERT_TRUE(WaitUntil([&] { return periodic > seen + 3; }));
    EXPECT_EQ(oneShot, 1);
    t.loop.SetTimerNextFire(id, RunLoop::Clock::now());
    ASSERT_TRUE(WaitUntil([&] { return oneShot == 2; }));
}

TEST(RunLoop, ReadSourceRunsWhenItsDescriptorIsReadable)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    LoopThread t;
    std::atomic<int> bytes{0};
    const auto source = t.loop.AddReadSource(fds[0], [&] {
        char c;
        if (read(fds[0], &c, 1) == 1)
            ++bytes;
    });
    ASSERT_EQ(write(fds[1], "~~~", 3), 3);
    ASSERT_TRUE(WaitUntil([&] { return bytes == 3; }));
    t.loop.RemoveSource(source);
    close(fds[0]);
    close(fds[1]);
}

TEST(RunLoop, StopFromInsideATaskEndsRunAndStopBeforeRunReturnsAtOnce)
{
    RunLoop loop;
    int ran = 0;
    loop.Post([&] {
        ++ran;
        loop.Stop();
    });
    loop.Run();
    EXPECT_EQ(ran, 1);
    loop.Stop();
    loop.Run();
    EXPECT_EQ(ran, 1);
}

TEST(RunLoop, RemovedTimerDoesNotFireAgain)
{
    LoopThread t;
    std::atomic<int> fired{0};
    std::atomic<RunLoop::TimerId> self{0};
    std::atomic<int> ticks{0};
    self = t.loop.AddTimer(RunLoop::Clock::now() + 5ms, 1ms, [&] {
        ++fired;
        t.loop.RemoveTimer(self);
    });
    ASSERT_TRUE(WaitUntil([&] { return fired == 1; }));
    // Let the loop run a number of further passes before looking again.
    t.loop.AddTimer(RunLoop::Clock::now(), 1ms, [&] { ++ticks; });
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 10; }));
    EXPECT_EQ(fired, 1);
}

} // namespace
