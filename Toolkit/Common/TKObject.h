// A reference-counted object: one hold count, raised while the object is in
// use (through its monitor, LockSelf or Hold) and given back with Release,
// and an optional auto-destroy mode in which the Release that leaves no hold
// deletes the object. An object that is not auto-destroying is deleted by its
// owner.
#pragma once

#include "TKExport.h"
#include "TKMonitor.h"

#include <cstdint>

class TK_EXPORT TKObject : public TKMonitor {
public:
    static constexpr std::uint32_t kAutoDestroy = 0x80000000u;

    explicit TKObject(bool autoDestroy);
    // A fresh monitor, lock and hold count; the flags word is copied.
    TKObject(const TKObject& other);
    TKObject& operator=(const TKObject&) = delete;
    ~TKObject() override;

    // One hold more (the count stops at 4,294,967,295).
    void LockSelf() const override;
    // One hold less; never deletes.
    void UnlockSelf() const override;

    // The same as LockSelf.
    void Hold() const;
    // One hold less; an auto-destroying object left without a hold deletes
    // itself.
    void Release();

    std::uint32_t GetHoldCount() const;
    bool IsAutoDestroy() const;

protected:
    // Guards the flags word.
    TKCriticalSection& ObjectLock() const { return mObjectLock; }
    std::uint32_t mFlags;

    // One hold more; answers the count before it.
    std::uint32_t AddHold() const;

private:
    mutable TKCriticalSection mObjectLock;
    mutable std::uint32_t mHoldCount;
};
