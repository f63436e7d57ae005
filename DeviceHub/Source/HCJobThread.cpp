#include "HCJobThread.h"

#include "HCJobQueue.h"

HCJobThread::HCJobThread(HCJobQueue& queue)
    : HCDebug("HCJobThread", "")
    , mQueue(queue)
{
    Register(*this);
}

HCJobThread::~HCJobThread() noexcept(false) { Unregister(*this); }

int HCJobThread::DoWork() { return mQueue.RunJob(); }
