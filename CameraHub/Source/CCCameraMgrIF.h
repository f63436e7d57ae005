// The camera manager as the hardware layer sees it, and the callback through
// which it hears of new and removed cameras.
#pragma once

#include "CCExport.h"
#include "QVPData.h"

class CCCameraIF;
class TKPath;
class TKString;

class CC_EXPORT CCCameraMgrCallbackIF {
public:
    virtual void NewCamera(CCCameraIF& camera) = 0;
    // The camera is destroyed after this returns.
    virtual void CameraRemoved(CCCameraIF& camera) = 0;
    virtual ~CCCameraMgrCallbackIF();
};

class CC_EXPORT CCCameraMgrIF {
public:
    // The camera of a GUID, connected. Throws std::logic_error when there is
    // none, when it is connected already, or when connecting fails.
    virtual CCCameraIF* ConnectCamera(UInt64 guid) = 0;
    virtual void DisconnectCamera(CCCameraIF* camera) = 0;
    // Answers the previous callback; a new callback hears NewCamera for every
    // camera that exists.
    virtual CCCameraMgrCallbackIF* SetCallback(CCCameraMgrCallbackIF* callback) = 0;
    virtual UInt32 GetNumCameras() const = 0;
    virtual CCCameraIF* GetCameraByIndex(UInt32 index) const = 0;
    virtual UInt32 GetNumBodyTypes() const = 0;
    virtual TKType GetBodyTypeByIndex(UInt32 index, TKString& name) const = 0;
    virtual UInt32 GetNumBackTypes() const = 0;
    virtual TKType GetBackTypeByIndex(UInt32 index, TKString& name) const = 0;
    virtual bool GetApertureDescByValue(UInt32 type, TKURat32_t value, TKString& text) const = 0;
    virtual bool GetExposureTimeDescByValue(UInt32 type, TKURat32_t value, TKString& text) const = 0;
    virtual bool GetSensitivityDescByValue(UInt32 type, UInt32 value, TKString& text) const = 0;
    virtual bool MountPath(TKPath& path) = 0;
    virtual bool UnmountPath(TKPath& path) = 0;
    virtual ~CCCameraMgrIF();
};
