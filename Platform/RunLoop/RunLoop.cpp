#include "RunLoop.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Timer {
    RunLoop::Clock::time_point next;
    RunLoop::Clock::duration interval;
    std::shared_ptr<RunLoop::Task> task;
};

struct Source {
    int fd;
    std::shared_ptr<RunLoop::Task> task;
};

int PollTimeoutMs(RunLoop::Clock::time_point now, RunLoop::Clock::time_point next)
{
    if (next == RunLoop::kFarFuture)
        return -1;
    if (next <= now)
        return 0;
    // Round up so that the loop never wakes a little before a timer is due.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
    return int(std::min<long long>(ms, 60000));
}

} // namespace

struct RunLoop::Impl {
    mutable std::mutex mutex;
    int wake[2] = {-1, -1};
    bool stopRequested = false;
    std::thread::id loopThread;
    std::deque<Task> posted;
    std::map<TimerId, Timer> timers;
    std::map<SourceId, Source> sources;
    std::uint64_t nextId = 1;

    void Wake() const
    {
        const char byte = 0;
        // A full pipe already means a pending wake-up.
        while (write(wake[1], &byte, 1) < 0 && errno == EINTR) {
        }
    }

    void DrainWake() const
    {
        char buffer[256];
        while (read(wake[0], buffer, sizeof buffer) > 0) {
        }
    }

    // Runs every timer that is due now, each at most once per pass.
    void RunDueTimers()
    {
        const auto now = Clock::now();
        std::vector<TimerId> due;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (const auto& [id, timer] : timers)
                if (timer.next <= now)
                    due.push_back(id);
        }
        for (const TimerId id : due) {
            std::shared_ptr<Task> task;
            {
                std::lock_guard<std::mutex> lock(mutex);
                const auto it = timers.find(id);
                if (it == timers.end() || it->second.next > now)
                    continue;
                Timer& timer = it->second;
                if (timer.interval > Clock::duration::zero()) {
                    timer.next += timer.interval;
                    if (timer.next <= now)
                        timer.next = now + timer.interval;
                } else {
                    timer.next = kFarFuture;
                }
                task = timer.task;
            }
            (*task)();
        }
    }
};

RunLoop::RunLoop() : mImpl(std::make_unique<Impl>())
{
    if (pipe2(mImpl->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("RunLoop: cannot create its wake-up pipe");
}

RunLoop::~RunLoop()
{
    close(mImpl->wake[0]);
    close(mImpl->wake[1]);
}

void RunLoop::Run()
{
    Impl& d = *mImpl;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.loopThread = std::this_thread::get_id();
    }
    std::vector<pollfd> fds;
    std::vector<SourceId> fdSources;
    for (;;) {
        Clock::time_point next = kFarFuture;
        fds.clear();
        fdSources.clear();
        fds.push_back({d.wake[0], POLLIN, 0});
        fdSources.push_back(0);
        {
            std::lock_guard<std::mutex> lock(d.mutex);
            if (d.stopRequested)
                break;
            for (const auto& [id, timer] : d.timers)
                next = std::min(next, timer.next);
            if (!d.posted.empty())
                next = Clock::time_point::min();
            for (const auto& [id, source] : d.sources) {
                fds.push_back({source.fd, POLLIN, 0});
                fdSources.push_back(id);
            }
        }
        const int timeout = next == Clock::time_point::min() ? 0 : PollTimeoutMs(Clock::now(), next);
        const int ready = poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[0].revents != 0)
            d.DrainWake();

        d.RunDueTimers();

        // Only the tasks posted before this pass, so a task that posts
        // again cannot keep the loop from its timers and sources.
        std::size_t count;
        {
            std::lock_guard<std::mutex> lock(d.mutex);
            count = d.posted.size();
        }
        for (std::size_t i = 0; i < count; ++i) {
            Task task;
            {
                std::lock_guard<std::mutex> lock(d.mutex);
                if (d.posted.empty())
                    break;
                task = std::move(d.posted.front());
                d.posted.pop_front();
            }
            task();
        }

        for (std::size_t i = 1; ready > 0 && i < fds.size(); ++i) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            std::shared_ptr<Task> task;
            {
                std::lock_guard<std::mutex> lock(d.mutex);
                const auto it = d.sources.find(fdSources[i]);
                if (it == d.sources.end())
                    continue;
                task = it->second.task;
            }
            (*task)();
        }
    }
    std::lock_guard<std::mutex> lock(d.mutex);
    d.stopRequested = false;
    d.loopThread = std::thread::id();
}

void RunLoop::Stop()
{
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    mImpl->stopRequested = true;
    mImpl->Wake();
}

bool RunLoop::IsLoopThread() const
{
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    return mImpl->loopThread == std::this_thread::get_id();
}

void RunLoop::Post(Task task)
{
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    mImpl->posted.push_back(std::move(task));
    mImpl->Wake();
}

RunLoop::TimerId RunLoop::AddTimer(Clock::time_point firstFire, Clock::duration interval, Task task)
{
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    const TimerId id = mImpl->nextId++;
    mImpl->timers.emplace(id, Timer{firstFire, interval, std::make_shared<Task>(std::move(task))});
    mImpl->Wake();
    return id;
}

void RunLoop::SetTimerNextFire(TimerId timer, Clock::time_point when)
{
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    const auto it = mImpl->timers.find(timer);
    if (it == mImpl->timers.end())
        return;
    it->second.next = when;
    mImpl->Wake();
}

void RunLoop::RemoveTimer(TimerId timer)
{
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    mImpl->timers.erase(timer);
}

RunLoop::SourceId RunLoop::AddReadSource(int fd, Task onReadable)
{
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    const SourceId id = mImpl->nextId++;
    mImpl->sources.emplace(id, Source{fd, std::make_shared<Task>(std::move(onReadable))});
    mImpl->Wake();
    return id;
}

void RunLoop::RemoveSource(SourceId source)
{
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    mImpl->sources.erase(source);
    mImpl->Wake();
}
