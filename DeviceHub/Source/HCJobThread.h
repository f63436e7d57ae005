// One thread of a job queue's pool: each pass of its loop is one RunJob of
// the queue.
#pragma once

#include "HCDebug.h"
#include "TKThread.h"

class HCJobQueue;

class HC_EXPORT HCJobThread : public TKThread, public virtual HCDebug {
public:
    explicit HCJobThread(HCJobQueue& queue);
    ~HCJobThread() noexcept(false) override;

    HCJobThread(const HCJobThread&) = delete;
    HCJobThread& operator=(const HCJobThread&) = delete;

    int DoWork() override;

private:
    HCJobQueue& mQueue;
};
