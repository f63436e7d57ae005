// The camera manager as the application core reaches it, and the application
// core's receiver of new and removed cameras.
#pragma once

#include "HCExport.h"
#include "TKTypes.h"

class HCCameraIF;
class TKPath;
class TKString;

class HC_EXPORT HCCameraMgrCallbackIF {
public:
    virtual void NewCamera(HCCameraIF& camera) = 0;
    virtual void CameraRemoved(HCCameraIF& camera) = 0;
    virtual ~HCCameraMgrCallbackIF();
};

class HC_EXPORT HCCameraMgrIF {
public:
    virtual HCCameraMgrCallbackIF* GetCallback() = 0;
    // Answers the previous callback; a new one hears NewCamera for every camera.
    virtual HCCameraMgrCallbackIF* SetCallback(HCCameraMgrCallbackIF* callback) = 0;
    virtual UInt32 Count() const = 0;
    virtual HCCameraIF& Get(UInt32 index) = 0;
    virtual HCCameraIF& Get(UInt64 guid) = 0;
    virtual UInt32 GetNumBodyTypes() const = 0;
    virtual TKType GetBodyTypeByIndex(UInt32 index, TKString& name) const = 0;
    virtual UInt32 GetNumBackTypes() const = 0;
    virtual TKType GetBackTypeByIndex(UInt32 index, TKString& name) const = 0;
    virtual bool GetApertureDescByValue(TKType bodyType, TKURat32_t value, TKString& description) const = 0;
    virtual bool GetExposureTimeDescByValue(TKType bodyType, TKURat32_t value, TKString& description) const = 0;
    virtual bool GetSensitivityDescByValue(TKType bodyType, UInt32 value, TKString& description) const = 0;
    virtual bool MountPath(TKPath& path) = 0;
    virtual bool UnmountPath(TKPath& path) = 0;
    virtual ~HCCameraMgrIF() noexcept(false);
};
