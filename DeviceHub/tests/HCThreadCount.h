// The threads of this process, counted from /proc: tests wait for a camera's
// own threads (timer, messages, correction jobs) to end, since a job thread
// may hold the camera's last reference and end it after the test let go.
#pragma once

#include "HCWatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <dirent.h>
#include <thread>

inline std::size_t ThreadCount()
{
    std::size_t count = 0;
    if (DIR* const dir = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(dir))
            count += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return count;
}

// Waits until no more threads run than `baseline`; the watchdog's limit is a
// safety net against a hang, not a timing check.
inline void WaitForThreadsToEnd(std::size_t baseline)
{
    const auto giveUp = std::chrono::steady_clock::now() + WatchdogLimit();
    while (ThreadCount() > baseline) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the camera's threads did not end";
            return;
        }
        std::this_thread::yield();
    }
}
