#include "TKObject.h"

namespace {
constexpr std::uint32_t kMaxHolds = 0xFFFFFFFFu;
}

TKObject::TKObject(bool autoDestroy) : mFlags(autoDestroy ? kAutoDestroy : 0), mHoldCount(0) {}

TKObject::TKObject(const TKObject& other) : TKMonitor(other), mFlags(0), mHoldCount(0)
{
    TKCriticalSectionAutoBlock guard(other.mObjectLock);
    mFlags = other.mFlags;
}

TKObject::~TKObject() = default;

std::uint32_t TKObject::AddHold() const
{
    TKCriticalSectionAutoBlock guard(MonitorLock());
    const std::uint32_t before = mHoldCount;
    if (mHoldCount != kMaxHolds)
        ++mHoldCount;
    return before;
}

void TKObject::LockSelf() const { AddHold(); }
void TKObject::Hold() const { AddHold(); }

void TKObject::UnlockSelf() const
{
    TKCriticalSectionAutoBlock guard(MonitorLock());
    if (mHoldCount > 0)
        --mHoldCount;
}

void TKObject::Release()
{
    bool last;
    {
        TKCriticalSectionAutoBlock objectGuard(mObjectLock);
        TKCriticalSectionAutoBlock guard(MonitorLock());
        if (mHoldCount > 0)
            --mHoldCount;
        last = mHoldCount == 0 && (mFlags & kAutoDestroy) != 0;
    }
    if (last)
        delete this;
}

std::uint32_t TKObject::GetHoldCount() const
{
    TKCriticalSectionAutoBlock guard(MonitorLock());
    return mHoldCount;
}

bool TKObject::IsAutoDestroy() const
{
    TKCriticalSectionAutoBlock guard(mObjectLock);
    return (mFlags & kAutoDestroy) != 0;
}
