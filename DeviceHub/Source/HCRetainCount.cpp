#include "HCRetainCount.h"

#include "HCPrintLayout.h"
#include "TKLogFile.h"
#include "XDebug.h"

#include <cstdio>

HCRetainCountIF::~HCRetainCountIF() noexcept(false) = default;

HCRetainCountAutoRetain::HCRetainCountAutoRetain(HCRetainCountIF& object)
    : mObject(object)
    , mRetained(object.Retain() != 0)
{
}

HCRetainCountAutoRetain::~HCRetainCountAutoRetain()
{
    if (!mRetained)
        return;
    try {
        mObject.Release();
    } catch (...) {
        // The release has logged its assertion; a destructor throws nothing.
    }
}

HCRetainCount::HCRetainCount()
    : HCDebug("HCRetainCount", "")
{
}

HCRetainCount::~HCRetainCount() noexcept(false)
{
    TKCriticalSectionAutoBlock block(mLock);
    if (mRetainCount != 1)
        HCLogAssertion("1 == mRetainCount", __FILE__, __LINE__);
    mRetainCount = 0;
}

std::uint32_t HCRetainCount::GetRetainCount() const
{
    TKCriticalSectionAutoBlock block(mLock);
    return mIsAlive != 0 ? mRetainCount : 0;
}

std::uint32_t HCRetainCount::IsAlive() const
{
    TKCriticalSectionAutoBlock block(mLock);
    return mIsAlive;
}

std::uint32_t HCRetainCount::Retain()
{
    std::uint32_t count = 0;
    {
        TKCriticalSectionAutoBlock block(mLock);
        HC_ASSERT(mRetainCount);
        if (mIsAlive == 0)
            return 0;
        count = ++mRetainCount;
    }
    HCTraceCount(__FILE__, __LINE__, "Retain", this, "cnt", count);
    return count;
}

std::uint32_t HCRetainCount::Release()
{
    std::uint32_t count = 0;
    {
        TKCriticalSectionAutoBlock block(mLock);
        HC_ASSERT(mIsAlive && mRetainCount);
        if (mRetainCount > 1)
            count = --mRetainCount;
        else
            mIsAlive = 0;
    }
    HCTraceCount(__FILE__, __LINE__, "Release", this, "cnt", count);
    if (count == 0)
        DestroySelf();
    return count;
}

void HCRetainCount::DestroySelf()
{
    {
        TKCriticalSectionAutoBlock block(mLock);
        HC_ASSERT(mRetainCount);
    }
    delete static_cast<HCRetainCountIF*>(this);
}

void HCRetainCount::Print(const TKList<TKString>& params, int level)
{
    HCPrintLayout out("HCRetainCount", this, level);
    HCDebug::Print(params, level + 1);
    out.Member("mRetainCount", static_cast<unsigned long long>(GetRetainCount()));
    out.Member("mIsAlive", static_cast<unsigned long long>(IsAlive()));
}
