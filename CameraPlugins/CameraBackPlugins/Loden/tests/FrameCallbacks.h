// Collects the frame callbacks of a device handle's acquisitions.
#pragma once

#include "WaitUntil.h"

#include "Camera.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct Frames {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<fuint> statuses;
    std::vector<std::uint8_t> firstBytes; // the last frame delivered
    std::vector<bool> acquiringSeen;
    Camera* camera = nullptr;

    // The statuses that end an acquisition: the frame delivered (5, or the
    // last block 52 that the back names when it sends a frame), aborted (6)
    // or failed (7). Only these hand the buffer over; with a progress report
    // IsoCam may still be writing into it.
    static bool IsFinal(fuint status) { return status == 5 || status == 6 || status == 7 || status == 52; }

    static void Callback(fuint status, fusrval user, PFireC_BUFFER buffer)
    {
        auto* self = static_cast<Frames*>(user);
        std::lock_guard<std::mutex> guard(self->lock);
        self->statuses.push_back(status);
        self->acquiringSeen.push_back(self->camera && self->camera->IsAcquiring());
        if (IsFinal(status) && buffer && buffer->data)
            self->firstBytes.assign(buffer->data, buffer->data + buffer->size);
        self->changed.notify_all();
    }
    bool WaitFor(std::size_t n)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, kHangGuard, [&] { return statuses.size() >= n; });
    }
    // Waits for a status that ends the acquisition.
    bool WaitForEnd()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, kHangGuard,
                                [&] { return std::any_of(statuses.begin(), statuses.end(), IsFinal); });
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        statuses.clear();
        firstBytes.clear();
        acquiringSeen.clear();
    }
};
