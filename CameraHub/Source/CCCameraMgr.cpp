#include "CCCameraMgr.h"

#include "CCBackPlugIn.h"
#include "CCBackPlugInMgr.h"
#include "CCBodyPlugIn.h"
#include "CCBodyPlugInMgr.h"
#include "CCCamera.h"
#include "CCDebug.h"
#include "TKLogFile.h"
#include "TKPath.h"
#include "XErr.h"

#include <algorithm>
#include <functional>

namespace {
constexpr const char* kSourceFile = "Source/CCCameraMgr";

// The cameras this thread is inside a host call for, innermost last.
thread_local std::vector<const void*> tCamerasInUse;

// Walks the types of a list of plug-ins in order, each type answered and not
// 0; stops when visit answers true.
template <class Manager>
void ForEachType(const Manager& manager, const std::function<bool(CCPlugIn&, UInt32 index, UInt32 type)>& visit)
{
    for (UInt32 p = 0; p < manager.GetNumPlugIns(); ++p) {
        CCPlugIn* const plugIn = manager.GetPlugIn(p);
        if (plugIn == nullptr)
            continue;
        const UInt32 count = plugIn->GetNumPlugInTypes();
        for (UInt32 i = 0; i < count; ++i) {
            UInt32 type = 0;
            if (plugIn->GetPlugInType(&type, i) && type != 0 && visit(*plugIn, i, type))
                return;
        }
    }
}

// The n-th type of the walk with its name, 0 when there is none.
template <class Manager>
TKType TypeByIndex(const Manager& manager, UInt32 n, TKString& name)
{
    TKType found = 0;
    ForEachType(manager, [&](CCPlugIn& plugIn, UInt32 index, UInt32 type) {
        if (n-- != 0)
            return false;
        found = type;
        plugIn.GetPlugInName(name, index);
        return true;
    });
    return found;
}

template <class Manager>
UInt32 CountTypes(const Manager& manager)
{
    UInt32 count = 0;
    ForEachType(manager, [&count](CCPlugIn&, UInt32, UInt32) {
        ++count;
        return false;
    });
    return count;
}

} // namespace

CCCameraMgr& CCCameraMgr::GetInstance()
{
    static CCCameraMgr instance;
    return instance;
}

CCCameraMgr::CCCameraMgr() : mLock(std::make_unique<TKCriticalSection>()) {}

CCCameraMgr::~CCCameraMgr() { DestroyCameras(); }

CCCameraIF* CCCameraMgr::ConnectCamera(UInt64 guid)
{
    CCCamera* const camera = GetCamera(guid);
    if (camera == nullptr)
        tk_raise(std::logic_error("There is no camera object for this GUID"), kSourceFile, __LINE__);
    if (camera->GetConnected())
        tk_raise(std::logic_error("Found the camera object but the camera object is already connected for this GUID"),
                 kSourceFile, __LINE__);
    if (!camera->ConnectCamera())
        tk_raise(std::logic_error("Found the camera object but could not connect for this GUID"), kSourceFile,
                 __LINE__);
    return camera;
}

void CCCameraMgr::DisconnectCamera(CCCameraIF* camera)
{
    if (camera == nullptr || !camera->GetConnected())
        return;
    const TKStatus status = camera->DisconnectCamera();
    if (CCDebugOn(status == 0 ? 2 : 0))
        DebugStream() << "virtual void CCCameraMgr::DisconnectCamera(CCCameraIF *)" << " with status " << status
                      << "\n";
}

CCCameraMgrCallbackIF* CCCameraMgr::SetCallback(CCCameraMgrCallbackIF* callback)
{
    CCCameraMgrCallbackIF* const previous = mCallback.exchange(callback);
    if (callback != nullptr) {
        TKCriticalSectionAutoBlock lock(*mLock);
        for (const auto& camera : mCameras) {
            if (CCDebugOn(2))
                DebugStream() << "virtual CCCameraMgrCallbackIF *CCCameraMgr::SetCallback(CCCameraMgrCallbackIF *)"
                              << " NewCamera callback called after SetCallback for " << static_cast<void*>(camera.get())
                              << "\n";
            callback->NewCamera(*camera);
        }
    }
    return previous;
}

UInt32 CCCameraMgr::GetNumCameras() const
{
    TKCriticalSectionAutoBlock lock(*mLock);
    return static_cast<UInt32>(mCameras.size());
}

CCCameraIF* CCCameraMgr::GetCameraByIndex(UInt32 index) const
{
    TKCriticalSectionAutoBlock lock(*mLock);
    return index < mCameras.size() ? mCameras[index].get() : nullptr;
}

CCCamera* CCCameraMgr::GetCamera(UInt64 guid) const
{
    TKCriticalSectionAutoBlock lock(*mLock);
    const auto it = std::find_if(mCameras.begin(), mCameras.end(),
                                 [guid](const std::unique_ptr<CCCamera>& camera) { return camera->GetGUID() == guid; });
    return it == mCameras.end() ? nullptr : it->get();
}

CCCamera* CCCameraMgr::CreateCamera(UInt64 guid, CCBackPlugIn& backPlugIn)
{
    TKCriticalSectionAutoBlock lock(*mLock);
    if (GetCamera(guid) != nullptr)
        tk_raise(std::logic_error("There is already a camera object for this GUID"), kSourceFile, __LINE__);
    auto camera = std::make_unique<CCCamera>(guid, backPlugIn);
    CCCamera* const created = camera.get();
    {
        const std::lock_guard<std::mutex> live(mLiveLock);
        mLive[created] = Use{};
    }
    mCameras.push_back(std::move(camera));
    if (CCDebugOn(2)) {
        TKString name;
        TKType type = 0;
        created->GetBackPlugInName(name, 0);
        created->GetBackPlugInType(&type, 0);
        DebugStream() << "CCCamera *CCCameraMgr::CreateCamera(UInt64, CCBackPlugIn &)" << " camera for " << name << " "
                      << TKFourCharCode(type) << " GUID";
        CCLogGUID(guid);
        DebugStream() << "\n";
    }
    return created;
}

void CCCameraMgr::NewCamera(UInt64 guid, CCBackPlugIn& backPlugIn)
{
    TKCriticalSectionAutoBlock lock(*mLock);
    if (GetCamera(guid) != nullptr) {
        if (CCDebugOn(2)) {
            DebugStream() << "virtual void CCCameraMgr::NewCamera(UInt64, CCBackPlugIn &)"
                          << " There is already a camera object for GUID";
            CCLogGUID(guid);
            DebugStream() << "\n";
        }
        return;
    }
    CCCamera* const camera = CreateCamera(guid, backPlugIn);
    if (camera == nullptr) {
        LogAssertion(XAssertion("camera"), kSourceFile, __LINE__);
        return;
    }
    if (CCCameraMgrCallbackIF* const callback = mCallback.load())
        callback->NewCamera(*camera);
}

void CCCameraMgr::CameraRemoved(UInt64 guid)
{
    CCCamera* const camera = GetCamera(guid);
    if (camera == nullptr) {
        LogAssertion(XAssertion("camera"), kSourceFile, __LINE__);
        return;
    }
    if (CCCameraMgrCallbackIF* const callback = mCallback.load())
        callback->CameraRemoved(*camera);
    DestroyCamera(camera);
}

void CCCameraMgr::DestroyCamera(CCCamera* camera)
{
    std::unique_ptr<CCCamera> owned;
    {
        TKCriticalSectionAutoBlock lock(*mLock);
        const auto it = std::find_if(mCameras.begin(), mCameras.end(),
                                     [camera](const std::unique_ptr<CCCamera>& c) { return c.get() == camera; });
        if (it == mCameras.end())
            return;
        owned = std::move(*it);
        mCameras.erase(it);
    }
    if (Retire(owned))
        owned.reset();
}

void CCCameraMgr::DestroyCameras()
{
    std::vector<std::unique_ptr<CCCamera>> cameras;
    {
        TKCriticalSectionAutoBlock lock(*mLock);
        cameras.swap(mCameras);
    }
    for (auto& camera : cameras)
        if (Retire(camera))
            camera.reset();
}

void CCCameraMgr::ResetCameraCallbacks()
{
    TKCriticalSectionAutoBlock lock(*mLock);
    for (const auto& camera : mCameras)
        camera->SetCallback(nullptr);
    if (CCDebugOn(2))
        DebugStream() << "void CCCameraMgr::ResetCameraCallbacks()" << " Camera callback(s) reseted\n";
}

CCCamera* CCCameraMgr::EnterCamera(const void* context)
{
    const std::lock_guard<std::mutex> lock(mLiveLock);
    const auto it = mLive.find(context);
    if (it == mLive.end() || it->second.retired)
        return nullptr;
    ++it->second.users;
    tCamerasInUse.push_back(context);
    return static_cast<CCCamera*>(const_cast<void*>(context));
}

void CCCameraMgr::LeaveCamera(CCCamera* camera)
{
    std::unique_ptr<CCCamera> last;
    {
        const std::lock_guard<std::mutex> lock(mLiveLock);
        const auto mine = std::find(tCamerasInUse.rbegin(), tCamerasInUse.rend(), camera);
        if (mine != tCamerasInUse.rend())
            tCamerasInUse.erase(std::next(mine).base());
        const auto it = mLive.find(camera);
        if (it == mLive.end())
            return;
        --it->second.users;
        if (it->second.retired && it->second.users == 0 && it->second.deferred) {
            last = std::move(it->second.deferred);
            mLive.erase(it);
        }
    }
    mLiveChanged.notify_all();
    // A camera removed from inside one of its own host calls goes here, once
    // the last of them has returned.
    last.reset();
}

bool CCCameraMgr::Retire(std::unique_ptr<CCCamera>& camera)
{
    const void* const key = camera.get();
    const int own = static_cast<int>(std::count(tCamerasInUse.begin(), tCamerasInUse.end(), key));
    std::unique_lock<std::mutex> lock(mLiveLock);
    const auto it = mLive.find(key);
    if (it == mLive.end())
        return true;
    it->second.retired = true;
    mLiveChanged.wait(lock, [&] { return it->second.users <= own; });
    if (own > 0) {
        it->second.deferred = std::move(camera);
        return false;
    }
    mLive.erase(it);
    return true;
}

UInt32 CCCameraMgr::GetNumBodyTypes() const
{
    const UInt32 count = CountTypes(CCBodyPlugInMgr::GetInstance());
    return count > 0 ? count - 1 : 0;
}

TKType CCCameraMgr::GetBodyTypeByIndex(UInt32 index, TKString& name) const
{
    return index == ~UInt32(0) ? 0 : TypeByIndex(CCBodyPlugInMgr::GetInstance(), index + 1, name);
}

UInt32 CCCameraMgr::GetNumBackTypes() const { return CountTypes(CCBackPlugInMgr::GetInstance()); }

TKType CCCameraMgr::GetBackTypeByIndex(UInt32 index, TKString& name) const
{
    return TypeByIndex(CCBackPlugInMgr::GetInstance(), index, name);
}

CCBodyPlugIn* CCCameraMgr::GetBodyForType(UInt32 type) const
{
    const CCBodyPlugInMgr& bodies = CCBodyPlugInMgr::GetInstance();
    for (UInt32 p = 0; p < bodies.GetNumPlugIns(); ++p) {
        CCBodyPlugIn* const plugIn = bodies.GetPlugIn(p);
        if (plugIn == nullptr)
            continue;
        const UInt32 count = plugIn->GetNumPlugInTypes();
        for (UInt32 i = 0; i < count; ++i) {
            UInt32 answered = 0;
            if (plugIn->GetPlugInType(&answered, i) && answered == type)
                return plugIn;
        }
    }
    return nullptr;
}

bool CCCameraMgr::MountPath(TKPath& path)
{
    const TKString text = path.GetFilePath();
    const CCBackPlugInMgr& backs = CCBackPlugInMgr::GetInstance();
    if (text.IsEmpty() || backs.GetNumPlugIns() == 0)
        return false;
    bool mounted = false;
    for (UInt32 p = 0; p < backs.GetNumPlugIns(); ++p)
        mounted = backs.GetPlugIn(p)->MountPath(text.GetUniCharString()) || mounted;
    return mounted;
}

bool CCCameraMgr::UnmountPath(TKPath& path)
{
    const TKString text = path.GetFilePath();
    const CCBackPlugInMgr& backs = CCBackPlugInMgr::GetInstance();
    if (text.IsEmpty())
        return false;
    // True when a back plug-in took the folder back, as MountPath answers
    // true when one took it.
    bool unmounted = false;
    for (UInt32 p = 0; p < backs.GetNumPlugIns(); ++p) {
        CCBackPlugIn* const plugIn = backs.GetPlugIn(p);
        const TKStatus status = plugIn->UnmountPath(text.GetUniCharString());
        if (CCDebugOn(2)) {
            TKString name;
            plugIn->GetPlugInName(name, 0);
            DebugStream() << "virtual bool CCCameraMgr::UnmountPath(TKPath &) " << name << " with status " << status
                          << "\n";
        }
        unmounted = unmounted || status == eQVP_NoError;
    }
    return unmounted;
}
