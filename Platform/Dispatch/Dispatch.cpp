#include "Dispatch.h"

#include "TKGestalt.h"
#include "TKLogFile.h"
#include "XDebug.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Async {

// The jobs of one dispatcher still to finish, and the first error.
struct DispatchGroup {
    std::uint64_t pending = 0;
    std::exception_ptr error;
};

namespace {

struct Job {
    std::function<void()> run;
    std::shared_ptr<DispatchGroup> group;
};

thread_local bool tOnWorker = false;

void Log(const std::string& text)
{
    if (tk_debug_on(0, 0))
        DebugStream() << text.c_str() << "\n";
}

// One queue and one lock for all dispatchers; the condition wakes idle
// workers for a new job and waiters for a finished group.
class Pool {
public:
    static Pool& Get()
    {
        static Pool pool;
        return pool;
    }

    ~Pool()
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mStopping = true;
        }
        mChanged.notify_all();
        for (std::thread& worker : mWorkers)
            worker.join();
    }

    std::uint32_t WorkerCount() const { return std::uint32_t(mWorkers.size()); }

    void Submit(Job job)
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            ++job.group->pending;
            mQueue.push_back(std::move(job));
        }
        mChanged.notify_all();
    }

    // Until the group has no job left; a worker runs queued jobs meanwhile.
    void Wait(DispatchGroup& group)
    {
        std::unique_lock<std::mutex> lock(mLock);
        while (group.pending != 0) {
            if (tOnWorker && !mQueue.empty()) {
                RunOne(lock);
                continue;
            }
            mChanged.wait(lock);
        }
    }

private:
    Pool()
    {
        int count = 1;
        try {
            count = TKGetNumAvailableCPUs();
        } catch (...) {
            count = 1;
        }
        if (count < 1)
            count = 1;
        for (int i = 0; i < count; ++i)
            mWorkers.emplace_back([this] { Work(); });
    }

    void Work()
    {
        tOnWorker = true;
        std::unique_lock<std::mutex> lock(mLock);
        for (;;) {
            if (!mQueue.empty()) {
                RunOne(lock);
                continue;
            }
            if (mStopping)
                return;
            mChanged.wait(lock);
        }
    }

    // Takes the front job and runs it with the lock released.
    void RunOne(std::unique_lock<std::mutex>& lock)
    {
        Job job = std::move(mQueue.front());
        mQueue.pop_front();
        lock.unlock();
        std::exception_ptr error;
        try {
            job.run();
        } catch (const std::exception& e) {
            Log(std::string("Standard exception caught during concurrent dispatch: ") + e.what());
            error = std::current_exception();
        } catch (...) {
            Log("Unrecognized exception caught during concurrent dispatch. ");
            error = std::current_exception();
        }
        job.run = nullptr;
        lock.lock();
        if (error && !job.group->error)
            job.group->error = error;
        --job.group->pending;
        mChanged.notify_all();
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::deque<Job> mQueue;
    std::vector<std::thread> mWorkers;
    bool mStopping = false;
};

} // namespace

BlockingConcurrentDispatch::BlockingConcurrentDispatch(const char* label)
    : mLabel(label != nullptr ? label : ""), mGroup(std::make_shared<DispatchGroup>())
{
}

BlockingConcurrentDispatch::~BlockingConcurrentDispatch() { Wait(); }

void BlockingConcurrentDispatch::Schedule(std::function<void()> job)
{
    Pool::Get().Submit(Job{std::move(job), mGroup});
}

void BlockingConcurrentDispatch::Wait() { Pool::Get().Wait(*mGroup); }

std::exception_ptr BlockingConcurrentDispatch::FirstError()
{
    Wait();
    return mGroup->error;
}

std::uint32_t BlockingConcurrentDispatch::GetWorkerCount() { return Pool::Get().WorkerCount(); }

bool BlockingConcurrentDispatch::OnWorker() { return tOnWorker; }

} // namespace Async
