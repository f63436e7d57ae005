#include "HCCCLayerCallback.h"
#include "HCCameraMgr.h"
#include "HCMemoryMgr.h"

#include "TKString.h"

template <> std::atomic<HCCCLayerCallback*>& HCSingleton<HCCCLayerCallback>::Slot()
{
    static std::atomic<HCCCLayerCallback*> sInstance{nullptr};
    return sInstance;
}

template <> std::atomic<HCCameraMgr*>& HCSingleton<HCCameraMgr>::Slot()
{
    static std::atomic<HCCameraMgr*> sInstance{nullptr};
    return sInstance;
}

template <> std::atomic<HCMemoryMgr*>& HCSingleton<HCMemoryMgr>::Slot()
{
    static std::atomic<HCMemoryMgr*> sInstance{nullptr};
    return sInstance;
}

HCLayerCallbackIF::~HCLayerCallbackIF() = default;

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
