#include "HCCameraMgr.h"

#include "CCLayer.h"
#include "HCCamera.h"
#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

std::atomic<HCCameraMgr*> sInstance{nullptr};

void logCamera(const char* file, int line, const char* signature, CCCameraIF& camera)
{
    if (!HCDebugOn(eHCDebugCameraMgr))
        return;
    char text[512];
    std::snprintf(text, sizeof text, "%s(%d): %s: guid=0x%" PRIx64 "\n", file, line, signature,
                  static_cast<std::uint64_t>(camera.GetGUID()));
    DebugStream() << text;
}

} // namespace

HCCameraMgrCallbackIF::~HCCameraMgrCallbackIF() = default;
HCCameraMgrIF::~HCCameraMgrIF() noexcept(false) = default;

HCCameraMgr::HCCameraMgr()
    : HCCameraMgr(CCLayer::GetCameraMgr())
{
}

HCCameraMgr::HCCameraMgr(CCCameraMgrIF& core)
    : HCDebug("HCCameraMgr", "")
    , mCore(core)
{
    HCCameraMgr* expected = nullptr;
    if (!sInstance.compare_exchange_strong(expected, this))
        HCRaiseAssertion("! sInstance", __FILE__, __LINE__);
    Register(*this);
    try {
        // The camera core reports every camera it knows during this call.
        mCore.SetCallback(this);
    } catch (...) {
        Unregister(*this);
        sInstance = nullptr;
        throw;
    }
}

HCCameraMgr::~HCCameraMgr() noexcept
{
    try {
        // Nothing more from the camera core reaches a manager that goes.
        mCore.SetCallback(nullptr);
    } catch (const std::exception& exception) {
        LogException(exception, __FILE__, __LINE__);
    }
    // Hold each camera for the walk: releasing the creation reference may end
    // it, and an ending camera leaves the list.
    std::vector<HCCamera*> cameras;
    {
        TKCriticalSectionAutoBlock block(GraphLock());
        for (HCCamera* camera : mCameras)
            if (camera->Retain() != 0)
                cameras.push_back(camera);
    }
    for (HCCamera* camera : cameras) {
        try {
            camera->AbortCorrection(true);
            camera->ResetCamera();
            camera->ReleaseCreationReference();
        } catch (const std::exception& exception) {
            LogException(exception, __FILE__, __LINE__);
        }
        camera->Release();
    }
    mCallback = nullptr;
    try {
        UnlinkAll();
    } catch (...) {
        // The failed unlink has logged its assertion.
    }
    Unregister(*this);
    sInstance = nullptr;
}

HCCameraMgr* HCCameraMgr::Current()
{
    return sInstance.load();
}

HCCameraMgrCallbackIF* HCCameraMgr::GetCallback()
{
    return mCallback.load();
}

HCCameraMgrCallbackIF* HCCameraMgr::SetCallback(HCCameraMgrCallbackIF* callback)
{
    HCCameraMgrCallbackIF* const previous = mCallback.exchange(callback);
    if (callback != nullptr) {
        TKCriticalSectionAutoBlock block(GraphLock());
        for (std::size_t i = 0; i < mCameras.size(); ++i)
            callback->NewCamera(*mCameras[i]);
    }
    return previous;
}

UInt32 HCCameraMgr::Count() const
{
    TKCriticalSectionAutoBlock block(GraphLock());
    return static_cast<UInt32>(mCameras.size());
}

HCCamera& HCCameraMgr::CameraAt(std::size_t index) const
{
    if (index >= mCameras.size())
        HCRaiseAssertion("iIndex < mLinks.Count()", __FILE__, __LINE__);
    return *mCameras[index];
}

HCCameraIF& HCCameraMgr::Get(UInt32 index)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    return CameraAt(index);
}

HCCameraIF& HCCameraMgr::Get(UInt64 guid)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    for (HCCamera* camera : mCameras)
        if (camera->GetGUID() == guid)
            return *camera;
    HCRaiseAssertion("theCamera", __FILE__, __LINE__);
}

UInt32 HCCameraMgr::GetNumBodyTypes() const
{
    return mCore.GetNumBodyTypes();
}

TKType HCCameraMgr::GetBodyTypeByIndex(UInt32 index, TKString& name) const
{
    return mCore.GetBodyTypeByIndex(index, name);
}

UInt32 HCCameraMgr::GetNumBackTypes() const
{
    return mCore.GetNumBackTypes();
}

TKType HCCameraMgr::GetBackTypeByIndex(UInt32 index, TKString& name) const
{
    return mCore.GetBackTypeByIndex(index, name);
}

bool HCCameraMgr::GetApertureDescByValue(TKType bodyType, TKURat32_t value, TKString& description) const
{
    return mCore.GetApertureDescByValue(bodyType, value, description);
}

bool HCCameraMgr::GetExposureTimeDescByValue(TKType bodyType, TKURat32_t value, TKString& description) const
{
    return mCore.GetExposureTimeDescByValue(bodyType, value, description);
}

bool HCCameraMgr::GetSensitivityDescByValue(TKType bodyType, UInt32 value, TKString& description) const
{
    return mCore.GetSensitivityDescByValue(bodyType, value, description);
}

bool HCCameraMgr::MountPath(TKPath& path)
{
    return mCore.MountPath(path);
}

bool HCCameraMgr::UnmountPath(TKPath& path)
{
    return mCore.UnmountPath(path);
}

HCCamera& HCCameraMgr::GetCamera(CCCameraIF& camera)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    for (HCCamera* existing : mCameras)
        if (existing->IsEqual(camera))
            return *existing;
    // The camera's constructor links it into this list.
    return *HCCamera::Create(camera);
}

CCCameraIF& HCCameraMgr::GetCamera(UInt64 guid)
{
    const UInt32 count = mCore.GetNumCameras();
    for (UInt32 i = 0; i < count; ++i) {
        CCCameraIF* const theCamera = mCore.GetCameraByIndex(i);
        if (theCamera == nullptr)
            HCRaiseAssertion("theCamera = CCLayer::GetCameraMgr().GetCameraByIndex( i )", __FILE__, __LINE__);
        if (theCamera->GetGUID() == guid)
            return *theCamera;
    }
    HCRaiseAssertion("theCamera", __FILE__, __LINE__);
}

void HCCameraMgr::NewCamera(CCCameraIF& camera)
{
    logCamera(__FILE__, __LINE__, "virtual void HCCameraMgr::NewCamera(CCCameraIF &)", camera);
    HCCamera& theCamera = GetCamera(camera);
    if (HCCameraMgrCallbackIF* const callback = mCallback.load())
        callback->NewCamera(theCamera);
}

void HCCameraMgr::CameraRemoved(CCCameraIF& camera)
{
    logCamera(__FILE__, __LINE__, "virtual void HCCameraMgr::CameraRemoved(CCCameraIF &)", camera);
    HCCamera& theCamera = GetCamera(camera);
    theCamera.StorageRemovedHandling();
    if (HCCameraMgrCallbackIF* const callback = mCallback.load())
        callback->CameraRemoved(theCamera);
}

void HCCameraMgr::Link(HCLinkIF& partner)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    HCLink::Link(partner);
    if (auto* const camera = dynamic_cast<HCCamera*>(&partner))
        mCameras.push_back(camera);
}

void HCCameraMgr::Unlink(HCLinkIF& partner)
{
    TKCriticalSectionAutoBlock block(GraphLock());
    HCLink::Unlink(partner);
    const auto found = std::find_if(mCameras.begin(), mCameras.end(),
                                    [&](HCCamera* camera) { return static_cast<HCLinkIF*>(camera) == &partner; });
    if (found != mCameras.end())
        mCameras.erase(found);
}

void HCCameraMgr::LinkChanged(HCLinkIF&) {}
