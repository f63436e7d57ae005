// The retain count every long-lived object of the layer is built on.
//
// The creator holds the first reference. The release that finds a count of 1
// marks the object dead, leaves the lock and calls DestroySelf(); from then on
// Retain answers 0, so no reference can be taken back from a going object.
// Objects using it are always made on the free store.
#pragma once

#include "HCDebug.h"
#include "HCRetainCountIF.h"
#include "TKCriticalSection.h"

class HC_EXPORT HCRetainCount : public virtual HCRetainCountIF, public virtual HCDebug {
public:
    HCRetainCount();
    ~HCRetainCount() noexcept(false) override;

    std::uint32_t GetRetainCount() const override;
    std::uint32_t Retain() override;
    std::uint32_t Release() override;
    void DestroySelf() override;

    std::uint32_t IsAlive() const;
    void Print(const TKList<TKString>& params, int level) override;

private:
    mutable TKDbgCriticalSection mLock;
    std::uint32_t mIsAlive = 1;
    std::uint32_t mRetainCount = 1;
};
