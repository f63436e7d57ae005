#include "TKCommonTime.h"
#include "TKThread.h"
#include "TestSupport.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace {

class Worker : public TKThread {
public:
    explicit Worker(bool autoDestroy = false) : TKThread(autoDestroy) {}
    ~Worker() noexcept(false) override { Stop(); }

    std::atomic<int> units{0};
    std::atomic<int> stopOwnAfter{-1};   // Stop() from the work after this many units
    std::atomic<int> deleteSelfAfter{-1}; // delete this from the work after this many units
    std::atomic<bool>* deleted = nullptr;

    int DoWork() override
    {
        const int done = ++units;
        if (done == stopOwnAfter)
            Stop();
        if (deleteSelfAfter >= 0 && done >= deleteSelfAfter) {
            delete this;
            return 0;
        }
        tk_sleep_ms(1);
        return 0;
    }
};

class Flagged : public Worker {
public:
    using Worker::Worker;
    std::atomic<bool>* gone = nullptr;
    ~Flagged() noexcept(false) override { *gone = true; }
};

// A worker whose start hook never reports running.
class Mute : public Worker {
public:
    void DoThreadStarted() override {}
};

extern "C" int returnSeven(void*) { return 7; }

} // namespace

TEST(TKThread, StartsRunsAndStopsWithExitCode)
{
    Worker worker;
    EXPECT_EQ(worker.Status(), kTKThreadStopped);
    EXPECT_EQ(worker.Start(), 0);
    EXPECT_EQ(worker.Status(), kTKThreadRunning);
    EXPECT_EQ(worker.Start(), 0); // already running: nothing new
    ASSERT_TRUE(WaitUntil([&] { return worker.units.load() > 2; }));
    int exitCode = -1;
    EXPECT_EQ(worker.Stop(exitCode), 0);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(worker.Status(), kTKThreadStopped);
    // It can run again.
    EXPECT_EQ(worker.Start(), 0);
    EXPECT_EQ(worker.Stop(), 0);
}

TEST(TKThread, StopOfAThreadNeverStartedAnswersAtOnce)
{
    Worker worker;
    EXPECT_EQ(worker.Stop(), 0);
    EXPECT_EQ(worker.WaitForStop(1000), 0);
    EXPECT_EQ(worker.WaitForStart(1000), 1);
    // A wait whose time is up before it looks answers time-out.
    EXPECT_EQ(worker.WaitForStop(0), 2);
}

TEST(TKThread, StartReportsTimeOutWhenTheThreadNeverRuns)
{
    Mute mute;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mute.Start(), 2);
    EXPECT_GE(msSince(start), 4500.0);
    mute.mStatus = kTKThreadStopping;
    EXPECT_EQ(mute.WaitForStop(5000), 0);
}

TEST(TKThread, OwnerEndsTheLoopBySettingTheStatus)
{
    Worker worker;
    ASSERT_EQ(worker.Start(), 0);
    worker.mStatus = kTKThreadStopping;
    EXPECT_EQ(worker.WaitForStop(5000), 0);
    EXPECT_EQ(worker.Start(), 0); // the ended thread is joined, a new one runs
    EXPECT_EQ(worker.Status(), kTKThreadRunning);
}

TEST(TKThread, StopFromItsOwnWorkEndsTheLoopWithoutWaiting)
{
    Worker worker;
    worker.stopOwnAfter = 3;
    // The loop may end before Start has seen it running; Start then answers 1.
    const int started = worker.Start();
    ASSERT_TRUE(started == 0 || started == 1) << started;
    ASSERT_TRUE(WaitUntil([&] { return worker.Status() == kTKThreadStopped; }));
    EXPECT_EQ(worker.units.load(), 3);
    EXPECT_EQ(worker.Start(), 0);
    EXPECT_EQ(worker.Stop(), 0);
}

TEST(TKThread, DestroyedFromItsOwnWorkLeavesTheObjectAlone)
{
    std::atomic<bool> gone{false};
    auto* worker = new Flagged;
    worker->gone = &gone;
    ASSERT_EQ(worker->Start(), 0);
    // Only once Start has returned: nobody else may use the object then.
    worker->deleteSelfAfter = 2;
    EXPECT_TRUE(WaitUntil([&] { return gone.load(); }));
}

TEST(TKThread, AutoDestroyingThreadDeletesItselfWhenItsLoopEnds)
{
    std::atomic<bool> gone{false};
    auto* worker = new Flagged(true);
    worker->gone = &gone;
    ASSERT_EQ(worker->Start(), 0);
    ASSERT_TRUE(WaitUntil([&] { return worker->units.load() > 0; }));
    worker->mStatus = kTKThreadStopping;
    EXPECT_TRUE(WaitUntil([&] { return gone.load(); }));
}

TEST(TKThread, CLayerJoinsWithExitCodeAndChecksArguments)
{
    TKThread_t thread{};
    ASSERT_EQ(tk_thread_create(&thread, returnSeven, nullptr), 0);
    int exitCode = 0;
    EXPECT_EQ(tk_thread_destroy(&thread, &exitCode, nullptr, nullptr), 0);
    EXPECT_EQ(exitCode, 7);

    EXPECT_EQ(tk_thread_create(nullptr, returnSeven, nullptr), EINVAL);
    EXPECT_EQ(tk_thread_create(&thread, nullptr, nullptr), EINVAL);
    EXPECT_EQ(tk_thread_destroy(nullptr, nullptr, nullptr, nullptr), EINVAL);
    EXPECT_EQ(tk_thread_get_id(nullptr), ~0UL);

    int priority = 0;
    EXPECT_EQ(tk_thread_get_priority_min(4, &priority), 1);
    EXPECT_EQ(tk_thread_get_priority_min(-1, &priority), 1);
    EXPECT_EQ(tk_thread_get_priority_min(0, nullptr), EINVAL);
    EXPECT_EQ(tk_thread_get_priority_max(0, &priority), 0);
    EXPECT_GT(priority, 0);
}

TEST(TKThread, CancelCallbackThatReportsNotStoppedPreventsTheJoin)
{
    TKThread_t thread{};
    std::atomic<bool> release{false};
    ASSERT_EQ(tk_thread_create(
                  &thread,
                  [](void* flag) {
                      while (!static_cast<std::atomic<bool>*>(flag)->load())
                          tk_sleep_ms(1);
                      return 0;
                  },
                  &release),
              0);
    EXPECT_EQ(tk_thread_destroy(&thread, nullptr, [](void*) { return 2; }, nullptr), 2);
    release = true;
    EXPECT_EQ(tk_thread_destroy(&thread, nullptr, nullptr, nullptr), 0);
}
