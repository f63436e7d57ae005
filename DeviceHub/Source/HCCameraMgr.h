// The camera manager: one per running layer. It keeps one camera object per
// camera-core camera, in the order they were linked, and reports new and
// removed cameras to the application core.
//
// Each camera is created with one reference, the creation reference. The
// camera core's DestroyCamera gives it up; the manager's destruction gives up
// only those creation references that are still held, and unbinds every
// camera from its camera-core camera first, because the camera core frees
// its cameras unannounced when it exits while the application core may still
// hold and call a camera.
#pragma once

#include "CCCameraMgrIF.h"
#include "HCCameraMgrIF.h"
#include "HCDebug.h"
#include "HCLink.h"
#include "HCSingleton.h"

#include <atomic>
#include <vector>

class HCCamera;

class HC_EXPORT HCCameraMgr final : public HCCameraMgrIF,
                                    public CCCameraMgrCallbackIF,
                                    public virtual HCLink,
                                    public virtual HCDebug,
                                    public HCSingleton<HCCameraMgr> {
public:
    // Registers with the camera core's camera manager.
    HCCameraMgr();
    explicit HCCameraMgr(CCCameraMgrIF& core);
    ~HCCameraMgr() noexcept override;

    // The manager that exists, if any (set from construction to destruction).
    static HCCameraMgr* Current();

    HCCameraMgrCallbackIF* GetCallback() override;
    HCCameraMgrCallbackIF* SetCallback(HCCameraMgrCallbackIF* callback) override;
    UInt32 Count() const override;
    HCCameraIF& Get(UInt32 index) override;
    HCCameraIF& Get(UInt64 guid) override;
    UInt32 GetNumBodyTypes() const override;
    TKType GetBodyTypeByIndex(UInt32 index, TKString& name) const override;
    UInt32 GetNumBackTypes() const override;
    TKType GetBackTypeByIndex(UInt32 index, TKString& name) const override;
    bool GetApertureDescByValue(TKType bodyType, TKURat32_t value, TKString& description) const override;
    bool GetExposureTimeDescByValue(TKType bodyType, TKURat32_t value, TKString& description) const override;
    bool GetSensitivityDescByValue(TKType bodyType, UInt32 value, TKString& description) const override;
    bool MountPath(TKPath& path) override;
    bool UnmountPath(TKPath& path) override;

    void NewCamera(CCCameraIF& camera) override;
    void CameraRemoved(CCCameraIF& camera) override;

    // The camera of a camera-core camera, made when there is none.
    HCCamera& GetCamera(CCCameraIF& camera);
    // The camera-core camera with this GUID.
    CCCameraIF& GetCamera(UInt64 guid);

    // A camera joins the list when it links the manager.
    void Link(HCLinkIF& partner) override;
    void Unlink(HCLinkIF& partner) override;
    void LinkChanged(HCLinkIF& partner) override;

private:
    HCCamera& CameraAt(std::size_t index) const;

    CCCameraMgrIF& mCore;
    std::atomic<HCCameraMgrCallbackIF*> mCallback{nullptr};
    // Guarded by the link graph's lock.
    std::vector<HCCamera*> mCameras;
};
