// An event loop for one thread: posted tasks, timers and readable-descriptor
// sources, all run on the thread inside Run(), one at a time.
//
// Every member but Run() may be called from any thread. A task, timer or
// source callback runs without any lock of the loop held, so it may call the
// loop again (post, add or remove timers and sources, stop). A timer or source
// removed from another thread may still run once if its callback was already
// taken out for the current pass; callers that need a hard stop hold their
// own lock against the loop thread (as the FireWire library does).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#define RUNLOOP_EXPORT __attribute__((visibility("default")))

class RUNLOOP_EXPORT RunLoop {
public:
    using Clock = std::chrono::steady_clock;
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;
    using SourceId = std::uint64_t;

    // A timer whose next firing lies here never fires until it is re-armed.
    static constexpr Clock::time_point kFarFuture = Clock::time_point::max();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Runs the loop on the calling thread until Stop(). A Stop() that came
    // before Run() makes Run() return at once.
    void Run();
    void Stop();
    bool IsLoopThread() const;

    // Runs task on the loop thread; tasks run in the order they were posted.
    void Post(Task task);

    // A timer fires first at firstFire and then every interval; an interval of
    // zero makes a one-shot timer that stays registered with its next firing
    // at kFarFuture until SetTimerNextFire arms it again.
    TimerId AddTimer(Clock::time_point firstFire, Clock::duration interval, Task task);
    void SetTimerNextFire(TimerId timer, Clock::time_point when);
    void RemoveTimer(TimerId timer);

    // Calls onReadable on the loop thread whenever fd can be read.
    SourceId AddReadSource(int fd, Task onReadable);
    void RemoveSource(SourceId source);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};
