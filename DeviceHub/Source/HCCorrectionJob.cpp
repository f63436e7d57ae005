#include "HCCorrectionJob.h"

#include "HCCorrectionData.h"
#include "HCCorrectionIF.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCPrintLayout.h"

#include <cstdio>
#include <string>

HCJobIF::~HCJobIF() noexcept(false) = default;

std::atomic<int> HCCorrectionJob::runningCorrections{0};

HCCorrectionJob::HCCorrectionJob(HCCorrectionData* data, const TKList<unsigned int>& subActions,
                                 HCCorrectionCallbackIF& callback, JobPriority priority)
    : HCDebug("HCCorrectionJob", "")
    , mSubActions(subActions)
    , mCorrectionData(data)
    , mCallback(&callback)
    , mPriority(priority)
{
    if (mCorrectionData == nullptr)
        HCRaiseAssertion("mCorrectionData", __FILE__, __LINE__);
    mCallback->Retain();
    mCorrectionData->Retain();
}

HCCorrectionJob::~HCCorrectionJob() noexcept(false)
{
    mCallback->Release();
    Reset();
    HCCorrectionData* const data = mCorrectionData;
    mCorrectionData = nullptr;
    data->Release();
}

void HCCorrectionJob::Reset()
{
    if (mCorrectionData == nullptr)
        return;
    if (IsStarted())
        --runningCorrections;
    TKCriticalSectionAutoBlock block(mCacheLock);
    if (mCacheKeeped) {
        mCacheKeeped = false;
        mCorrectionData->Unlock();
    }
}

HCCorrectionJob& HCCorrectionJob::GetCorrectionJob(HCJobIF& job)
{
    auto* const theHCCorrectionJob = dynamic_cast<HCCorrectionJob*>(&job);
    if (theHCCorrectionJob == nullptr)
        HCRaiseAssertion("theHCCorrectionJob", __FILE__, __LINE__);
    return *theHCCorrectionJob;
}

void* HCCorrectionJob::GetData() const { return mCorrectionData; }

std::uint64_t HCCorrectionJob::GetDataID() const
{
    return mCorrectionData != nullptr ? mCorrectionData->GetContext() : ~std::uint64_t(0);
}

HCMemoryIF* HCCorrectionJob::GetDataContent() const
{
    HCImage* const image = mCorrectionData != nullptr ? mCorrectionData->GetImage() : nullptr;
    return image != nullptr ? &image->GetMemory() : nullptr;
}

TKString HCCorrectionJob::GetDataDescription() const
{
    HCImage* const image = mCorrectionData != nullptr ? mCorrectionData->GetImage() : nullptr;
    if (image == nullptr)
        return TKString("void");
    const HCRawImage_v1& raw = image->GetRawImage();
    const unsigned width = raw.Info.ImageDim.Dim.width;
    const unsigned height = raw.Info.ImageDim.Dim.height;
    // The binning factors in x and y.
    const unsigned binX = raw.MetaData.Spare16[0];
    const unsigned binY = raw.MetaData.Spare16[1];
    const double seconds = raw.MetaData.IntegrationTime;
    char text[160];
    switch (image->GetType()) {
    case HCImage::kTypeBlackRef:
        std::snprintf(text, sizeof text, "br_%u(%u)x%u(%u)_%.3fs", width, binX, height, binY, seconds);
        break;
    case HCImage::kTypeBlackRef0:
        std::snprintf(text, sizeof text, "br0_%u(%u)x%u(%u)_%.3fs", width, binX, height, binY, seconds);
        break;
    default:
        if (raw.MetaData.NumShots == 1)
            std::snprintf(text, sizeof text, "%u(%u)x%u(%u)_%.3fs", width, binX, height, binY, seconds);
        else
            std::snprintf(text, sizeof text, "%u_%u(%u)x%u(%u)_%.3fs", raw.MetaData.MultiShotIndex, width, binX,
                          height, binY, seconds);
        break;
    }
    return TKString(text);
}

int HCCorrectionJob::GetState() const
{
    TKCriticalSectionAutoBlock block(mStateLock);
    return mState;
}

int HCCorrectionJob::SetState(int state)
{
    TKCriticalSectionAutoBlock block(mStateLock);
    if (state == kJobRunning && mStarted == 0)
        SetStarted();
    const int previous = mState;
    mState = state;
    return previous;
}

int HCCorrectionJob::IsStarted() const
{
    TKCriticalSectionAutoBlock block(mStateLock);
    return mStarted;
}

void HCCorrectionJob::SetStarted()
{
    {
        TKCriticalSectionAutoBlock block(mStateLock);
        if (mStarted != 0)
            return;
        mStarted = 1;
        if (mCorrectionData->mIsMultishot)
            mCorrectionData->mIsMultishotStarted = true;
    }
    const int running = ++runningCorrections;
    if (HCDebugOn(eHCDebugPerfTimes)) {
        const std::string line = "Start correction for context " + std::to_string(imageID())
            + " currently running count: " + std::to_string(running);
        HCLogLine(eHCDebugPerfTimes, line.c_str());
    }
    mStopwatch.Start();
}

std::uint64_t HCCorrectionJob::imageID() const
{
    HCImage* const image = mCorrectionData->GetImage();
    return image != nullptr ? image->GetImageID() : 0;
}

bool HCCorrectionJob::IsInCache() const
{
    if (mCorrectionData == nullptr)
        HCRaiseAssertion("mCorrectionData", __FILE__, __LINE__);
    return IsCacheKeeped() || mCorrectionData->IsInCache();
}

bool HCCorrectionJob::IsCacheKeeped() const
{
    TKCriticalSectionAutoBlock block(mCacheLock);
    return mCacheKeeped;
}

void HCCorrectionJob::KeepInChache()
{
    TKCriticalSectionAutoBlock block(mCacheLock);
    if (mCacheKeeped)
        return;
    mCorrectionData->Lock();
    mCacheKeeped = true;
}

bool HCCorrectionJob::IsStoppable() const
{
    TKCriticalSectionAutoBlock block(mStateLock);
    if (mStarted != 0)
        return false;
    return mCorrectionData == nullptr || !mCorrectionData->mIsMultishot || mCorrectionData->mIsMultishotStarted;
}

TKList<unsigned int> HCCorrectionJob::GetSubActions(int selector) const
{
    TKCriticalSectionAutoBlock block(mSubActionLock);
    switch (selector) {
    case kPendingSubActions:
        return mSubActions;
    case kDoneSubActions:
        return mDoneSubActions;
    case kAllSubActions: {
        TKList<unsigned int> all(mSubActions);
        for (std::uint64_t i = 0; i < mDoneSubActions.Count(); ++i)
            all.Append(*mDoneSubActions.Get(i));
        return all;
    }
    default:
        return TKList<unsigned int>();
    }
}

unsigned int HCCorrectionJob::Count(unsigned int type) const
{
    TKCriticalSectionAutoBlock block(mSubActionLock);
    if (type == 0)
        return static_cast<unsigned int>(mSubActions.Count());
    unsigned int count = 0;
    for (std::uint64_t i = 0; i < mSubActions.Count(); ++i)
        if (*mSubActions.Get(i) == type)
            ++count;
    return count;
}

unsigned int HCCorrectionJob::Get(unsigned int index) const
{
    TKCriticalSectionAutoBlock block(mSubActionLock);
    if (index >= mSubActions.Count())
        HCRaiseAssertion("iIndex < mSubActions.Count()", __FILE__, __LINE__);
    return *mSubActions.Get(index);
}

HCJobIF& HCCorrectionJob::Append(unsigned int type)
{
    TKCriticalSectionAutoBlock block(mSubActionLock);
    mSubActions.Append(type);
    return *this;
}

HCJobIF& HCCorrectionJob::Prepend(unsigned int type)
{
    TKCriticalSectionAutoBlock block(mSubActionLock);
    mSubActions.Prepend(type);
    return *this;
}

HCJobIF& HCCorrectionJob::Insert(unsigned int type, unsigned int index)
{
    TKCriticalSectionAutoBlock block(mSubActionLock);
    if (index > mSubActions.Count())
        HCRaiseAssertion("iIndex <= mSubActions.Count()", __FILE__, __LINE__);
    mSubActions.Insert(type, index);
    return *this;
}

HCJobIF& HCCorrectionJob::DeleteByIndex(unsigned int index)
{
    TKCriticalSectionAutoBlock block(mSubActionLock);
    if (index >= mSubActions.Count())
        HCRaiseAssertion("iIndex < mSubActions.Count()", __FILE__, __LINE__);
    mSubActions.Delete(index);
    return *this;
}

HCJobIF& HCCorrectionJob::DeleteByType(unsigned int type, unsigned int index)
{
    TKCriticalSectionAutoBlock block(mSubActionLock);
    if (mSubActions.Count() == 0)
        HCRaiseAssertion("iIndex < theIndex", __FILE__, __LINE__);
    if (index == kAllOccurrences) {
        for (std::uint64_t i = mSubActions.Count(); i-- > 0;)
            if (*mSubActions.Get(i) == type)
                mSubActions.Delete(i);
        return *this;
    }
    unsigned int theIndex = 0;
    for (std::uint64_t i = 0; i < mSubActions.Count(); ++i) {
        if (*mSubActions.Get(i) != type)
            continue;
        if (theIndex == index) {
            mSubActions.Delete(i);
            return *this;
        }
        ++theIndex;
    }
    HCRaiseAssertion("iIndex < theIndex", __FILE__, __LINE__);
}

void HCCorrectionJob::Completed()
{
    TKCriticalSectionAutoBlock state(mStateLock);
    TKCriticalSectionAutoBlock block(mSubActionLock);
    if (mSubActions.Count() == 0)
        HCRaiseAssertion("mSubActions.Count()", __FILE__, __LINE__);
    mDoneSubActions.Append(*mSubActions.Get(0));
    mSubActions.Delete(0);
    if (mState != kJobAborted)
        mState = kJobStepDone;
}

bool HCCorrectionJob::CorrectionReady(unsigned int status, unsigned int progress, unsigned int total) const
{
    HCImage* const image = mCorrectionData->GetImage();
    if (image == nullptr)
        HCRaiseAssertion("mCorrectionData->GetImage()", __FILE__, __LINE__);
    const bool final = status == 0x1FF;
    if (final && HCDebugOn(eHCDebugPerfTimes)) {
        const std::string line = "Send correction ready context " + std::to_string(image->GetImageID());
        HCLogLine(eHCDebugPerfTimes, line.c_str());
    }
    TKTimeKeeper inCallback;
    const bool answer = mCallback->CorrectionReady(mCorrectionData->GetContext(), *image, *mCorrectionData, status,
                                                   progress, total);
    mCallbackTime += static_cast<std::int64_t>(inCallback.Elapsed() * 1000.0);
    if (final && HCDebugOn(eHCDebugPerfTimes)) {
        const double elapsed = mStopwatch.Elapsed();
        const double inCallbacks = double(mCallbackTime.load()) / 1000.0;
        char text[256];
        std::snprintf(text, sizeof text,
                      "Correction ready context %llu time needed (include locking) %fms, time in callback %f %f%%",
                      static_cast<unsigned long long>(image->GetImageID()), elapsed, inCallbacks,
                      elapsed > 0.0 ? inCallbacks * 100.0 / elapsed : 0.0);
        HCLogLine(eHCDebugPerfTimes, text);
    }
    return answer;
}

void HCCorrectionJob::Print(const TKList<TKString>& params, int level)
{
    HCPrintLayout out("HCCorrectionJob", this, level);
    HCDebug::Print(params, level + 1);
    out.Member("mStarted", static_cast<long long>(IsStarted()));
    out.Member("mState", static_cast<long long>(GetState()));
    out.Member("mSubActions", static_cast<unsigned long long>(Count(0)));
    out.Member("mPriority", static_cast<long long>(GetPriority()));
    out.Member("mCacheKeeped", static_cast<long long>(IsCacheKeeped()));
}
