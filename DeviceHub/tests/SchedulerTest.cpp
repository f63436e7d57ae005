#include "HCTestCorrection.h"
#include "HCTestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <random>
#include <set>
#include <vector>

namespace {

// A job whose data's presence in memory the test decides.
class FlaggedJob final : public HCCorrectionJob {
public:
    FlaggedJob(HCCorrectionData* data, const TKList<unsigned>& types, HCCorrectionCallbackIF& callback, int priority,
               bool inCache)
        : HCDebug("FlaggedJob", "")
        , HCCorrectionJob(data, types, callback, JobPriority(priority))
        , mInCache(inCache)
    {
    }
    bool IsInCache() const override { return mInCache || IsCacheKeeped(); }

private:
    const bool mInCache;
};

// Records the order in which jobs start and whether a job started while
// another had started and not finished.
class RecordingQueue final : public TestCorrectionQueue {
public:
    explicit RecordingQueue(unsigned threads)
        : HCDebug("RecordingQueue", "")
        , TestCorrectionQueue(threads)
    {
    }
    ~RecordingQueue() noexcept(false) override { StopThreads(); }
    void Prepare(HCJobIF& job, HCWorkerIF& worker) override
    {
        {
            std::lock_guard<std::mutex> hold(mLock);
            if (mActive.insert(job.GetDataID()).second) {
                mStarts.push_back(job.GetDataID());
                if (mActive.size() > 1)
                    ++mOverlaps;
            }
        }
        TestCorrectionQueue::Prepare(job, worker);
    }
    void JobDone(HCJobIF& job) override
    {
        {
            std::lock_guard<std::mutex> hold(mLock);
            mActive.erase(job.GetDataID());
        }
        TestCorrectionQueue::JobDone(job);
    }
    std::vector<std::uint64_t> TakeStarts()
    {
        std::lock_guard<std::mutex> hold(mLock);
        std::vector<std::uint64_t> starts;
        starts.swap(mStarts);
        return starts;
    }
    int Overlaps()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mOverlaps;
    }

private:
    std::mutex mLock;
    std::set<std::uint64_t> mActive;
    std::vector<std::uint64_t> mStarts;
    int mOverlaps = 0;
};

struct ModelJob {
    std::uint64_t id;
    int priority;
    bool inCache;
    bool runs; // ready when the running job ends
};

// The order a queue must start the jobs in that were appended while another
// job ran: highest priority first; among equal priorities the newest whose
// data is in memory, or the newest when none is.
std::vector<std::uint64_t> ModelOrder(std::vector<ModelJob> waiting)
{
    std::vector<std::uint64_t> order;
    for (;;) {
        const ModelJob* best = nullptr;
        for (const ModelJob& job : waiting) {
            if (!job.runs)
                continue;
            const bool better = best == nullptr || job.priority > best->priority
                || (job.priority == best->priority && job.inCache && !best->inCache)
                || (job.priority == best->priority && job.inCache == best->inCache && job.id > best->id);
            if (better)
                best = &job;
        }
        if (best == nullptr)
            return order;
        order.push_back(best->id);
        waiting.erase(waiting.begin() + (best - waiting.data()));
    }
}

class Scheduler : public ::testing::Test {
protected:
    void SetUp() override
    {
        mQueue = std::make_unique<RecordingQueue>(3);
        mBlemish = std::make_unique<TestWorker>(*mQueue, eHCWorkerBlemish, 1);
        mShading = std::make_unique<TestWorker>(*mQueue, eHCWorkerShading, 2);
        mGate = std::make_unique<TestWorker>(*mQueue, eHCWorkerStitch, 1);
        // The gate's work holds its job running until the test opens it.
        mGate->onWork = [this](unsigned) {
            std::unique_lock<std::mutex> hold(mGateLock);
            mGateRunning = true;
            mGateChanged.notify_all();
            mGateChanged.wait(hold, [this] { return mGateOpen; });
            return 0;
        };
        for (TestWorker* worker : {mBlemish.get(), mShading.get(), mGate.get()})
            mQueue->Append(*worker);
        mCallback = new TestCorrectionCallback;
    }
    void TearDown() override
    {
        mQueue->StopThreads();
        for (HCCorrectionData* data : mDatas)
            data->Release();
        mCallback->Release();
    }

    HCCorrectionData* Data(std::uint64_t id)
    {
        auto* const data = new HCCorrectionData;
        data->SetContext(id);
        mDatas.push_back(data);
        return data;
    }
    // Starts a job that runs until OpenGate.
    void CloseGate(std::uint64_t id)
    {
        {
            std::lock_guard<std::mutex> hold(mGateLock);
            mGateRunning = false;
            mGateOpen = false;
        }
        TKList<unsigned> types;
        types.Append(eHCWorkerStitch);
        *mQueue += *new FlaggedJob(Data(id), types, *mCallback, 0, true);
        std::unique_lock<std::mutex> hold(mGateLock);
        mGateChanged.wait(hold, [this] { return mGateRunning; });
    }
    void OpenGate()
    {
        std::lock_guard<std::mutex> hold(mGateLock);
        mGateOpen = true;
        mGateChanged.notify_all();
    }

    std::unique_ptr<RecordingQueue> mQueue;
    std::unique_ptr<TestWorker> mBlemish;
    std::unique_ptr<TestWorker> mShading;
    std::unique_ptr<TestWorker> mGate;
    TestCorrectionCallback* mCallback = nullptr;
    std::vector<HCCorrectionData*> mDatas;
    std::mutex mGateLock;
    std::condition_variable mGateChanged;
    bool mGateRunning = false;
    bool mGateOpen = false;
};

// Mixes of priorities, in-memory flags, stops and restarts queued behind a
// running job start in the model's order, one job at a time.
TEST_F(Scheduler, StartsJobsInTheModelsOrder)
{
    std::uint64_t nextID = 1;
    std::size_t done = 0;
    for (unsigned seed = 0; seed < 1000; ++seed) {
        std::mt19937 random(seed);
        const std::uint64_t gate = nextID++;
        CloseGate(gate);
        std::vector<ModelJob> model;
        std::vector<HCJobIF*> jobs;
        const int count = 1 + int(random() % 8);
        for (int i = 0; i < count; ++i) {
            TKList<unsigned> types;
            for (unsigned n = 1 + random() % 3; n > 0; --n)
                types.Append(random() % 2 != 0 ? eHCWorkerBlemish : eHCWorkerShading);
            const ModelJob job{nextID++, int(random() % 3), random() % 2 != 0, true};
            auto* const theJob = new FlaggedJob(Data(job.id), types, *mCallback, job.priority, job.inCache);
            const bool appendStopped = random() % 6 == 0;
            mQueue->Append(*theJob, appendStopped ? HCJobIF::kJobStopped : HCJobIF::kJobReady);
            model.push_back(job);
            model.back().runs = !appendStopped;
            jobs.push_back(theJob);
        }
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const unsigned action = random() % 4;
            if (action == 0 && jobs[i]->IsStoppable()) {
                jobs[i]->SetState(HCJobIF::kJobStopped);
                model[i].runs = false;
            } else if (action == 1 && jobs[i]->GetState() == HCJobIF::kJobStopped) {
                jobs[i]->SetState(HCJobIF::kJobReady);
                mQueue->Jobs2Worker(false);
                model[i].runs = true;
            }
        }
        const std::vector<std::uint64_t> expected = ModelOrder(model);
        OpenGate();
        done += 1 + expected.size();
        mQueue->WaitForDone(done);
        std::vector<std::uint64_t> starts = mQueue->TakeStarts();
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.front(), gate) << "seed " << seed;
        starts.erase(starts.begin());
        ASSERT_EQ(starts, expected) << "seed " << seed;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (!model[i].runs) {
                mQueue->Delete(*jobs[i]);
                delete jobs[i];
            }
        }
    }
    EXPECT_EQ(mQueue->Overlaps(), 0);
    EXPECT_EQ(mQueue->JobCount(), 0u);
}

TEST_F(Scheduler, StartsNothingWithoutAnIdleWorkerOfTheType)
{
    TKList<unsigned> types;
    types.Append(eHCWorkerBlemish);
    auto* const job = new FlaggedJob(Data(900), types, *mCallback, 0, true);
    mBlemish->SetState(HCWorkerIF::kWorkerStarted);
    EXPECT_FALSE(mQueue->StartWorker(job));
    *mQueue += *job;
    EXPECT_EQ(job->IsStarted(), 0);
    EXPECT_EQ(mQueue->TakeStarts().size(), 0u);
    mBlemish->SetState(HCWorkerIF::kWorkerIdle);
    mQueue->Jobs2Worker(false);
    mQueue->WaitForDone(1);
    EXPECT_EQ(mQueue->TakeStarts(), std::vector<std::uint64_t>{900});
    EXPECT_EQ(assertionText([this] { mQueue->GetJob(0); }), "iIndex < mJobs.Count()");
    EXPECT_EQ(assertionText([this] { mQueue->GetWorker(3); }), "iIndex < mWorkers.Count()");
    EXPECT_EQ(mQueue->ThreadCount(), 3u);
}

} // namespace
