#include "HCCCLayerCallback.h"
#include "HCCameraMgr.h"
#include "HCMemoryMgr.h"

#include "TKString.h"

#include <unistd.h>

template <> std::unique_ptr<HCCCLayerCallback>& HCSingleton<HCCCLayerCallback>::Slot()
{
    static std::unique_ptr<HCCCLayerCallback> sInstance;
    return sInstance;
}

template <> std::unique_ptr<HCCameraMgr>& HCSingleton<HCCameraMgr>::Slot()
{
    static std::unique_ptr<HCCameraMgr> sInstance;
    return sInstance;
}

template <> std::unique_ptr<HCMemoryMgr>& HCSingleton<HCMemoryMgr>::Slot()
{
    static std::unique_ptr<HCMemoryMgr> sInstance;
    return sInstance;
}

HCLayerCallbackIF::~HCLayerCallbackIF() = default;
HCMemoryMgrIF::~HCMemoryMgrIF() noexcept(false) = default;

HCCCLayerCallback::~HCCCLayerCallback() = default;

bool HCCCLayerCallback::GetPathForCameraBackPlugIns(TKString& path) const
{
    if (mCallback != nullptr)
        return mCallback->GetPathForCameraBackPlugIns(path);
    path.Clear();
    return false;
}

bool HCCCLayerCallback::GetPathForCameraBodyPlugIns(TKString& path) const
{
    if (mCallback != nullptr)
        return mCallback->GetPathForCameraBodyPlugIns(path);
    path.Clear();
    return false;
}

HCLayerCallbackIF* HCCCLayerCallback::SetCallback(HCLayerCallbackIF* callback)
{
    HCLayerCallbackIF* const previous = mCallback;
    mCallback = callback;
    return previous;
}

HCMemoryMgr::HCMemoryMgr()
    : HCDebug("HCMemoryMgr", "")
{
    Register(*this);
}

HCMemoryMgr::~HCMemoryMgr() noexcept(false)
{
    Unregister(*this);
    EmptyDeletionQueue();
    if (mFolderHandle >= 0)
        ::close(mFolderHandle);
}
