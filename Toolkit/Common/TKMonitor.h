// A holder count: the first holder of a monitor calls the object's LockSelf,
// the last one its UnlockSelf. Readers and writers are counted alike; the
// monitor excludes nobody. In TKMonitor both hooks do nothing; TKObject makes
// them take and give back one hold.
#pragma once

#include "TKCriticalSection.h"
#include "TKExport.h"

#include <cstdint>

class TKMonitor;

class TK_EXPORT TKMonitorRep {
public:
    TKMonitorRep();
    // A copy starts with no holders.
    TKMonitorRep(const TKMonitorRep&);
    TKMonitorRep& operator=(const TKMonitorRep&) = delete;

    // Adds a holder (the count stops at 4,294,967,295); the first calls the
    // monitor's LockSelf, and when that throws the holder is taken off again
    // before the exception passes on. Answers 0.
    int Lock(const TKMonitor* monitor) const;
    // Takes a holder off; at 0 (also when already 0) calls UnlockSelf.
    void Unlock(const TKMonitor* monitor) const;
    std::uint64_t GetCount() const;

private:
    mutable std::uint64_t mCount;
    mutable TKCriticalSection mCountLock;
};

class TK_EXPORT TKMonitor {
public:
    TKMonitor();
    TKMonitor(const TKMonitor&);
    TKMonitor& operator=(const TKMonitor&) = delete;
    virtual ~TKMonitor();

    virtual void LockSelf() const;
    virtual void UnlockSelf() const;

    // The time-out is not used (callers pass 0x7FFFFFFF); both answer 0.
    int ReadLock(unsigned int ms = 0x7FFFFFFF) const;
    int WriteLock(unsigned int ms = 0x7FFFFFFF);
    void ReadUnlock() const;
    void WriteUnlock();
    std::uint64_t GetHolderCount() const { return mRep.GetCount(); }

protected:
    // Guards taking and giving back the holder count, and TKObject's hold count.
    TKCriticalSection& MonitorLock() const { return mLock; }

private:
    TKMonitorRep mRep;
    mutable TKCriticalSection mLock;
};
