// Ends the program with a failure when a scenario has not finished after 30
// seconds: a thread left waiting must not hang the run. A safety net, not a
// timing check.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class Watchdog {
public:
    explicit Watchdog(std::string scenario)
        : mScenario(std::move(scenario))
        , mThread([this] {
            std::unique_lock<std::mutex> lock(mLock);
            if (!mDone.wait_for(lock, std::chrono::seconds(30), [this] { return mFinished; })) {
                std::fprintf(stderr, "watchdog: \"%s\" did not end within 30 s\n", mScenario.c_str());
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
