// A safety net for tests whose threads wait on each other: a scenario that
// has not ended within the limit ends the program with a message, so that a
// thread left waiting cannot hang the run. It measures nothing: the limit is
// 30 s on an uninstrumented build with 8 cores or more and stretches with the
// sanitizers and with fewer cores, so that a slow run is never taken for a
// stuck one.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

inline std::chrono::seconds WatchdogLimit()
{
    long factor = 1;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    factor *= 4;
#endif
    const long cores = std::max(1L, static_cast<long>(std::thread::hardware_concurrency()));
    factor *= std::max(1L, (8 + cores - 1) / cores);
    return std::chrono::seconds(30 * factor);
}

class Watchdog {
public:
    explicit Watchdog(std::string scenario)
        : mScenario(std::move(scenario))
        , mThread([this] {
            std::unique_lock<std::mutex> lock(mLock);
            const auto limit = WatchdogLimit();
            if (!mDone.wait_for(lock, limit, [this] { return mFinished; })) {
                std::fprintf(stderr, "watchdog: \"%s\" did not end within %lld s\n", mScenario.c_str(),
                             static_cast<long long>(limit.count()));
                std::abort();
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mFinished = true;
        }
        mDone.notify_all();
        mThread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string mScenario;
    std::mutex mLock;
    std::condition_variable mDone;
    bool mFinished = false;
    std::thread mThread;
};

