// An object whose memory may be purged between uses: a lock count keeps it
// present (and retained) while somebody works with it.
#pragma once

#include "HCRetainCountIF.h"

class HC_EXPORT HCTransientIF : public virtual HCRetainCountIF {
public:
    ~HCTransientIF() noexcept(false) override;
    // mustExist non-zero: fail when the object is purged instead of restoring.
    virtual std::uint32_t Lock(int mustExist) = 0;
    virtual std::uint32_t Unlock() = 0;
    virtual bool IsLocked() const = 0;
    virtual std::uint32_t GetLockCount() const = 0;
    virtual bool IsPurged() const = 0;
    // Both answer the bytes purged or restored.
    virtual std::uint64_t Purge() = 0;
    virtual std::uint64_t Restore() = 0;
    virtual void LockSelf() = 0;
    virtual void UnlockSelf() = 0;
};

// Locks a transient for its lifetime. When the lock fails (the object is
// going) the guard holds nothing and unlocks nothing.
class HC_EXPORT HCTransientAutoLock {
public:
    explicit HCTransientAutoLock(HCTransientIF& object);
    virtual ~HCTransientAutoLock();
    HCTransientAutoLock(const HCTransientAutoLock&) = delete;
    HCTransientAutoLock& operator=(const HCTransientAutoLock&) = delete;

    bool Holds() const { return mLocked; }

private:
    HCTransientIF& mObject;
    bool mLocked;
};
