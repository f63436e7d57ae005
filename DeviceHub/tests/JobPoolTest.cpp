// The job queue's pool of threads under load: workers that use 1 to 8
// threads, work of random length, and work, starts and completions that
// throw. Built for the thread sanitizer too.
#include "HCTestCorrection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr unsigned kThreads = 8;

// What the workers saw of each step: the thread indexes that worked on it
// and how often it completed.
struct StepLog {
    std::mutex lock;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::multiset<unsigned>> work; // (job, step) -> indexes
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> completions;

    static std::pair<std::uint64_t, std::uint64_t> Key(HCJobIF& job)
    {
        return {job.GetDataID(), job.GetSubActions(HCJobIF::kDoneSubActions).Count()};
    }
};

// Which part of a step throws for a job: decided by its id.
enum class Throws { kNothing, kWork, kStarted, kCompleted };
Throws ThrowsFor(std::uint64_t id)
{
    if (id % 97 == 0)
        return Throws::kWork;
    if (id % 89 == 0)
        return Throws::kStarted;
    if (id % 83 == 0)
        return Throws::kCompleted;
    return Throws::kNothing;
}

class JobPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        mQueue = std::make_unique<TestCorrectionQueue>(kThreads);
        mCallback = new TestCorrectionCallback;
    }
    void TearDown() override
    {
        mQueue->StopThreads();
        mWorkers.clear();
        for (HCCorrectionData* data : mDatas)
            data->Release();
        mCallback->Release();
    }
    HCJobIF* Job(std::uint64_t id, const TKList<unsigned>& types)
    {
        auto* const data = new HCCorrectionData;
        data->SetContext(id);
        mDatas.push_back(data);
        return new HCCorrectionJob(data, types, *mCallback, HCCorrectionJob::kPriorityImage);
    }

    std::unique_ptr<TestCorrectionQueue> mQueue;
    std::vector<std::unique_ptr<TestWorker>> mWorkers;
    TestCorrectionCallback* mCallback = nullptr;
    std::vector<HCCorrectionData*> mDatas;
};

TEST_F(JobPool, EveryStepRunsOnItsNeedAndEveryJobEndsOnce)
{
    StepLog log;
    for (unsigned need = 1; need <= 8; ++need) {
        auto worker = std::make_unique<TestWorker>(*mQueue, tk_fourcc("Tst0") + need, need);
        TestWorker* const w = worker.get();
        w->onWork = [w, &log](unsigned index) {
            HCJobIF& job = *w->GetJob();
            {
                std::lock_guard<std::mutex> hold(log.lock);
                log.work[StepLog::Key(job)].insert(index);
            }
            thread_local std::mt19937 random(std::random_device{}());
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20));
            if (ThrowsFor(job.GetDataID()) == Throws::kWork && index == 0)
                throw std::runtime_error("work failed");
            return 0;
        };
        w->onStarted = [w] {
            if (ThrowsFor(w->GetJob()->GetDataID()) == Throws::kStarted)
                throw std::runtime_error("start failed");
        };
        w->onCompleted = [w, &log] {
            HCJobIF& job = *w->GetJob();
            {
                std::lock_guard<std::mutex> hold(log.lock);
                ++log.completions[StepLog::Key(job)];
            }
            if (ThrowsFor(job.GetDataID()) == Throws::kCompleted)
                throw std::runtime_error("completion failed");
        };
        mQueue->Append(*w);
        mWorkers.push_back(std::move(worker));
    }

    constexpr std::uint64_t kJobs = 10000;
    constexpr std::uint64_t kWindow = 16;
    std::mt19937 random(20261217);
    std::map<std::uint64_t, std::vector<unsigned>> needs;
    for (std::uint64_t id = 1; id <= kJobs; ++id) {
        TKList<unsigned> types;
        for (unsigned n = 1 + random() % 3; n > 0; --n) {
            const unsigned need = 1 + random() % 8;
            types.Append(tk_fourcc("Tst0") + need);
            needs[id].push_back(need);
        }
        // A window of queued jobs, as a camera keeps: the choice of the next
        // job looks at every queued one.
        if (id > kWindow)
            mQueue->WaitForDone(id - kWindow);
        *mQueue += *Job(id, types);
    }
    mQueue->WaitForDone(kJobs);

    const std::vector<std::uint64_t> done = mQueue->DoneOrder();
    EXPECT_EQ(std::set<std::uint64_t>(done.begin(), done.end()).size(), kJobs) << "every job ends once";
    EXPECT_EQ(mQueue->JobCount(), 0u);
    std::lock_guard<std::mutex> hold(log.lock);
    for (const auto& [id, steps] : needs) {
        for (std::uint64_t step = 0; step < steps.size(); ++step) {
            const std::multiset<unsigned>& indexes = log.work[{id, step}];
            std::multiset<unsigned> expected;
            // A start that throws keeps its thread (index 0) from working.
            for (unsigned i = ThrowsFor(id) == Throws::kStarted ? 1 : 0; i < steps[step]; ++i)
                expected.insert(i);
            ASSERT_EQ(indexes, expected) << "job " << id << " step " << step;
            ASSERT_EQ((log.completions[{id, step}]), 1) << "job " << id << " step " << step;
        }
    }
}

// A step with a need of 3 on a queue of 8 threads runs on 3 threads at
// once; only the last of them to leave advances the job.
TEST_F(JobPool, AStepRunsOnItsThreadsAtOnce)
{
    auto worker = std::make_unique<TestWorker>(*mQueue, tk_fourcc("Tst3"), 3);
    std::mutex lock;
    std::condition_variable changed;
    int inside = 0;
    std::set<unsigned> indexes;
    worker->onWork = [&](unsigned index) {
        std::unique_lock<std::mutex> hold(lock);
        // Each step's three threads meet before any of them leaves.
        const int stepEnd = (inside / 3 + 1) * 3;
        ++inside;
        indexes.insert(index);
        changed.notify_all();
        changed.wait(hold, [&] { return inside >= stepEnd; });
        return 0;
    };
    mQueue->Append(*worker);
    TKList<unsigned> types;
    types.Append(tk_fourcc("Tst3"));
    types.Append(tk_fourcc("Tst3"));
    *mQueue += *Job(1, types);
    mQueue->WaitForDone(1);
    EXPECT_EQ(indexes, (std::set<unsigned>{0, 1, 2}));
    EXPECT_EQ(worker->CompletedCount(), 2);
    EXPECT_EQ(worker->GetState(), HCWorkerIF::kWorkerIdle);
    mWorkers.push_back(std::move(worker));
}

TEST_F(JobPool, StopThreadsWakesWaitingThreads)
{
    auto worker = std::make_unique<TestWorker>(*mQueue, tk_fourcc("Tst8"), kThreads);
    mQueue->Append(*worker);
    TKList<unsigned> types;
    types.Append(tk_fourcc("Tst8"));
    *mQueue += *Job(1, types);
    mQueue->WaitForDone(1); // every thread has run and waits again
    mQueue->StopThreads();
    EXPECT_EQ(mQueue->ThreadCount(), 0u);
    EXPECT_EQ(mQueue->GetState(), HCJobQueue::kQueueStopping);
    EXPECT_EQ(mQueue->RunJob(), 0);
    mWorkers.push_back(std::move(worker));
}

} // namespace
