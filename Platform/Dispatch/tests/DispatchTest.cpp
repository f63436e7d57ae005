#include "Dispatch.h"
#include "TestSupport.h"
#include "XDebug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using Async::BlockingConcurrentDispatch;

TEST(BlockingConcurrentDispatch, TheDestructorWaitsForEveryJobOfItsOwn)
{
    std::atomic<int> done{0};
    std::vector<int> slots(200, 0);
    {
        BlockingConcurrentDispatch dispatch("count");
        for (int i = 0; i < 200; ++i)
            dispatch.Schedule([&, i] {
                slots[std::size_t(i)] = i + 1;
                ++done;
            });
    }
    EXPECT_EQ(done.load(), 200);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(slots[std::size_t(i)], i + 1);
    EXPECT_GE(BlockingConcurrentDispatch::GetWorkerCount(), 1u);
    EXPECT_FALSE(BlockingConcurrentDispatch::OnWorker());
}

TEST(BlockingConcurrentDispatch, EscapingExceptionsAreLoggedKeptAndEndTheJob)
{
    const int oldFlag = gDBGFLAG.exchange(1);
    DebugLogToFile log;
    std::atomic<int> after{0};
    BlockingConcurrentDispatch dispatch("faults");
    dispatch.Schedule([] { throw std::runtime_error("disk on fire"); });
    dispatch.Wait();
    dispatch.Schedule([] { throw 42; });
    dispatch.Schedule([&] { ++after; });
    dispatch.Wait();
    EXPECT_EQ(after.load(), 1);
    const std::exception_ptr error = dispatch.FirstError();
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
    const std::string text = log.contents();
    EXPECT_NE(text.find("Standard exception caught during concurrent dispatch: disk on fire"), std::string::npos);
    EXPECT_NE(text.find("Unrecognized exception caught during concurrent dispatch. "), std::string::npos);
    gDBGFLAG.store(oldFlag);
}

// Every worker runs an outer job, and only once all of them are busy does
// each schedule inner jobs and wait for them: nothing but the waiting
// workers is left to run the inner jobs. A hang fails by the test timeout.
TEST(BlockingConcurrentDispatch, AWaitOnAWorkerRunsQueuedJobsItself)
{
    const std::uint32_t workers = BlockingConcurrentDispatch::GetWorkerCount();
    std::mutex lock;
    std::condition_variable allBusy;
    std::uint32_t busy = 0;
    std::atomic<int> inner{0};
    {
        BlockingConcurrentDispatch outer("outer");
        for (std::uint32_t w = 0; w < workers; ++w)
            outer.Schedule([&] {
                EXPECT_TRUE(BlockingConcurrentDispatch::OnWorker());
                {
                    std::unique_lock<std::mutex> guard(lock);
                    ++busy;
                    allBusy.notify_all();
                    allBusy.wait(guard, [&] { return busy == workers; });
                }
                BlockingConcurrentDispatch nested("inner");
                for (int i = 0; i < 4; ++i)
                    nested.Schedule([&] { ++inner; });
            });
    }
    EXPECT_EQ(inner.load(), int(workers) * 4);
}
