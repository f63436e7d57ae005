#include "TKMonitor.h"

namespace {
constexpr std::uint64_t kMaxCount = 0xFFFFFFFFu;
}

TKMonitorRep::TKMonitorRep() : mCount(0) {}
TKMonitorRep::TKMonitorRep(const TKMonitorRep&) : mCount(0) {}

int TKMonitorRep::Lock(const TKMonitor* monitor) const
{
    TKCriticalSectionAutoBlock guard(mCountLock);
    if (mCount < kMaxCount && mCount++ == 0) {
        // A LockSelf that fails leaves no holder behind, so that the next
        // taker tries again.
        try {
            monitor->LockSelf();
        } catch (...) {
            --mCount;
            throw;
        }
    }
    return 0;
}

void TKMonitorRep::Unlock(const TKMonitor* monitor) const
{
    TKCriticalSectionAutoBlock guard(mCountLock);
    if (mCount > 0)
        --mCount;
    if (mCount == 0)
        monitor->UnlockSelf();
}

std::uint64_t TKMonitorRep::GetCount() const
{
    TKCriticalSectionAutoBlock guard(mCountLock);
    return mCount;
}

TKMonitor::TKMonitor() = default;
TKMonitor::TKMonitor(const TKMonitor&) : mRep(), mLock() {}
TKMonitor::~TKMonitor() = default;

void TKMonitor::LockSelf() const {}
void TKMonitor::UnlockSelf() const {}

int TKMonitor::ReadLock(unsigned int) const
{
    TKCriticalSectionAutoBlock guard(mLock);
    return mRep.Lock(this);
}

int TKMonitor::WriteLock(unsigned int)
{
    TKCriticalSectionAutoBlock guard(mLock);
    return mRep.Lock(this);
}

void TKMonitor::ReadUnlock() const
{
    TKCriticalSectionAutoBlock guard(mLock);
    mRep.Unlock(this);
}

void TKMonitor::WriteUnlock()
{
    TKCriticalSectionAutoBlock guard(mLock);
    mRep.Unlock(this);
}
