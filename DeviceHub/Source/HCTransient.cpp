#include "HCTransient.h"

#include "HCPrintLayout.h"
#include "TKLogFile.h"
#include "XDebug.h"

#include <cstdio>

namespace {


// A refused lock is no broken rule: it goes to the default context only.
void logLockFailure(const char* file, int line, const char* reason)
{
    if (!tk_debug_on(0, 0))
        return;
    char text[512];
    std::snprintf(text, sizeof text, "%s(%d): ERROR: Lock failed, coz %s\n", file, line, reason);
    DebugStream() << text;
}

} // namespace

HCTransientIF::~HCTransientIF() noexcept(false) = default;

HCTransientAutoLock::HCTransientAutoLock(HCTransientIF& object)
    : mObject(object)
    , mLocked(object.Lock(0) != 0)
{
}

HCTransientAutoLock::~HCTransientAutoLock()
{
    if (!mLocked)
        return;
    try {
        mObject.Unlock();
    } catch (...) {
        // The unlock has logged its assertion; a destructor throws nothing.
    }
}

HCTransient::HCTransient()
    : HCDebug("HCTransient", "")
{
    // The first lock's reference.
    HCRetainCount::Retain();
    HCTraceCount(__FILE__, __LINE__, "HCTransient", this, "lck", 1);
}

HCTransient::~HCTransient() noexcept(false)
{
    if (mLockCount.load() != 0)
        HCLogAssertion("! mLockCount", __FILE__, __LINE__);
}

std::uint32_t HCTransient::Lock(int mustExist)
{
    std::uint32_t count = 0;
    {
        TKCriticalSectionAutoBlock block(mLock);
        if (IsAlive() == 0) {
            logLockFailure(__FILE__, __LINE__, "object is in destruction.");
            return 0;
        }
        if (mustExist != 0 && IsPurged()) {
            logLockFailure(__FILE__, __LINE__, "object is purged but must really exist.");
            return 0;
        }
        if (mLockCount.load() == 0) {
            // The last release may have begun since the check above.
            if (Retain() == 0) {
                logLockFailure(__FILE__, __LINE__, "object is in destruction.");
                return 0;
            }
            mLockCount.store(1);
            LockSelf();
            count = 1;
        } else {
            count = mLockCount.fetch_add(1) + 1;
        }
    }
    HCTraceCount(__FILE__, __LINE__, "Lock", this, "lck", count);
    return count;
}

std::uint32_t HCTransient::Unlock()
{
    std::uint32_t count = 0;
    {
        TKCriticalSectionAutoBlock block(mLock);
        HC_ASSERT(IsAlive() && mLockCount);
        count = mLockCount.fetch_sub(1) - 1;
        if (count == 0)
            UnlockSelf();
    }
    HCTraceCount(__FILE__, __LINE__, "Unlock", this, "lck", count);
    if (count == 0)
        Release();
    return count;
}

bool HCTransient::IsLocked() const
{
    return mLockCount.load() != 0;
}

std::uint32_t HCTransient::GetLockCount() const
{
    return mLockCount.load();
}

void HCTransient::LockSelf()
{
    if (IsPurged())
        Restore();
}

void HCTransient::UnlockSelf()
{
}

void HCTransient::Print(const TKList<TKString>& params, int level)
{
    HCPrintLayout out("HCTransient", this, level);
    HCDebug::Print(params, level + 1);
    out.Member("mLockCount", static_cast<unsigned long long>(GetLockCount()));
}
