// Waiting in tests without fixed sleeps: polls a condition until it holds or
// a generous limit passes.
#pragma once

#include <chrono>
#include <thread>

// How long a test waits for something that must happen before it counts as
// hung: only a guard, never a bound on how fast the code must be (a loaded
// two-core machine under a sanitizer may need many times the usual time).
constexpr std::chrono::milliseconds kHangGuard{120000};

template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds limit = kHangGuard)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
