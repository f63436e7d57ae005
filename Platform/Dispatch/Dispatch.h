// A blocking concurrent dispatcher: jobs scheduled on it run on a fixed,
// process-wide pool of workers (as many as there are available processors,
// started on first use); its destructor waits until its own jobs have
// finished. A wait made on a pool worker runs queued jobs itself, so jobs
// that schedule and wait for jobs of their own never starve the pool.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#define DISPATCH_EXPORT __attribute__((visibility("default")))

namespace Async {

struct DispatchGroup;

class DISPATCH_EXPORT BlockingConcurrentDispatch {
public:
    explicit BlockingConcurrentDispatch(const char* label);
    BlockingConcurrentDispatch(const BlockingConcurrentDispatch&) = delete;
    BlockingConcurrentDispatch& operator=(const BlockingConcurrentDispatch&) = delete;
    // Waits, without time limit, for every job scheduled here.
    virtual ~BlockingConcurrentDispatch();

    // An exception that leaves the job is logged on channel 0 and kept; the
    // job then counts as finished.
    void Schedule(std::function<void()> job);
    // Waits for every job scheduled so far.
    void Wait();
    // Waits, then answers the first exception a job let escape, or null.
    std::exception_ptr FirstError();

    const std::string& GetLabel() const { return mLabel; }
    // The number of pool workers (started on first use).
    static std::uint32_t GetWorkerCount();
    // True on a pool worker.
    static bool OnWorker();

private:
    std::string mLabel;
    std::shared_ptr<DispatchGroup> mGroup;
};

} // namespace Async
