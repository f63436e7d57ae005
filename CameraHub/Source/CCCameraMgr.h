// The camera core's one camera manager: a camera object for every back a back
// plug-in reports attached, keyed by the back's GUID; the back and body types
// the plug-ins serve; storage folders handed to the back plug-ins; and the
// display texts of aperture, exposure-time and sensitivity values, from the
// plug-ins when they know the type, else from the manager's own tables.
//
// Host functions that plug-ins call for a camera go through EnterCamera and
// LeaveCamera: a camera is destroyed only after the host calls running for it
// have returned, and a call for a destroyed camera is refused.
#pragma once

#include "CCCameraMgrIF.h"
#include "CCExport.h"
#include "TKCriticalSection.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CCBackPlugIn;
class CCBodyPlugIn;
class CCCamera;

class CC_EXPORT CCCameraMgr : public CCCameraMgrIF {
public:
    static CCCameraMgr& GetInstance();

    CCCameraIF* ConnectCamera(UInt64 guid) override;
    void DisconnectCamera(CCCameraIF* camera) override;
    CCCameraMgrCallbackIF* SetCallback(CCCameraMgrCallbackIF* callback) override;
    UInt32 GetNumCameras() const override;
    CCCameraIF* GetCameraByIndex(UInt32 index) const override;
    UInt32 GetNumBodyTypes() const override;
    TKType GetBodyTypeByIndex(UInt32 index, TKString& name) const override;
    UInt32 GetNumBackTypes() const override;
    TKType GetBackTypeByIndex(UInt32 index, TKString& name) const override;
    bool GetApertureDescByValue(UInt32 type, TKURat32_t value, TKString& text) const override;
    bool GetExposureTimeDescByValue(UInt32 type, TKURat32_t value, TKString& text) const override;
    bool GetSensitivityDescByValue(UInt32 type, UInt32 value, TKString& text) const override;
    bool MountPath(TKPath& path) override;
    bool UnmountPath(TKPath& path) override;
    ~CCCameraMgr() override;

    // A back plug-in reports a removed back: the hardware layer hears of it,
    // then the camera is destroyed.
    virtual void CameraRemoved(UInt64 guid);
    // A back plug-in reports an attached back: a camera is made unless one
    // exists for the GUID, and the hardware layer hears of it.
    virtual void NewCamera(UInt64 guid, CCBackPlugIn& backPlugIn);

    CCCamera* GetCamera(UInt64 guid) const;
    // Throws std::logic_error when a camera exists for the GUID.
    CCCamera* CreateCamera(UInt64 guid, CCBackPlugIn& backPlugIn);
    void DestroyCamera(CCCamera* camera);
    void DestroyCameras();
    void ResetCameraCallbacks();
    // The first body plug-in (the built-in body first) that serves the type.
    CCBodyPlugIn* GetBodyForType(UInt32 type) const;

    // The start of a host call for a camera: the camera, kept alive until
    // LeaveCamera, or null when the context is no live camera.
    CCCamera* EnterCamera(const void* context);
    void LeaveCamera(CCCamera* camera);

private:
    CCCameraMgr();

    // Waits until no other thread runs a host call for the camera. Answers
    // false when this thread is inside one itself: the last such call then
    // destroys the camera as it leaves.
    bool Retire(std::unique_ptr<CCCamera>& camera);

    bool GetApertureDescByValue_FromBack(UInt32 type, TKURat32_t value, TKString& text) const;
    bool GetApertureDescByValue_FromBody(UInt32 type, TKURat32_t value, TKString& text) const;
    bool GetApertureDescByValue_Simple(TKURat32_t value, TKString& text) const;
    bool GetApertureDescByValue_Default(TKURat32_t value, TKString& text) const;
    bool GetExposureTimeDescByValue_FromBack(UInt32 type, TKURat32_t value, TKString& text) const;
    bool GetExposureTimeDescByValue_FromBody(UInt32 type, TKURat32_t value, TKString& text) const;
    bool GetExposureTimeDescByValue_Default(TKURat32_t value, TKString& text) const;
    bool GetSensitivityDescByValue_FromBack(UInt32 type, UInt32 value, TKString& text) const;
    bool GetSensitivityDescByValue_FromBody(UInt32 type, UInt32 value, TKString& text) const;
    bool GetSensitivityDescByValue_Default(UInt32 value, TKString& text) const;

    struct Use {
        int users = 0;
        bool retired = false;
        std::unique_ptr<CCCamera> deferred;
    };

    std::vector<std::unique_ptr<CCCamera>> mCameras;
    // Held by pointer: the lock's destructor may throw, the manager's may not.
    const std::unique_ptr<TKCriticalSection> mLock;
    std::atomic<CCCameraMgrCallbackIF*> mCallback{nullptr};

    std::mutex mLiveLock;
    std::condition_variable mLiveChanged;
    std::map<const void*, Use> mLive;
};
