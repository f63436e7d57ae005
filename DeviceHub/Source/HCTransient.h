// The lock count of purgeable objects. A new transient starts locked once,
// and that lock holds a reference: each lock that raises the count from 0
// retains the object and restores it when purged, each unlock that brings it
// to 0 calls the unlock hook and gives the reference back.
#pragma once

#include "HCRetainCount.h"
#include "HCTransientIF.h"

class HC_EXPORT HCTransient : public virtual HCTransientIF, public virtual HCRetainCount, public virtual HCDebug {
public:
    HCTransient();
    ~HCTransient() noexcept(false) override;

    std::uint32_t Lock(int mustExist) override;
    std::uint32_t Unlock() override;
    bool IsLocked() const override;
    std::uint32_t GetLockCount() const override;
    void LockSelf() override;
    void UnlockSelf() override;

    void Print(const TKList<TKString>& params, int level) override;

private:
    mutable TKDbgCriticalSection mLock;
    std::atomic<std::uint32_t> mLockCount{1};
};
