// The application core's receiver of one camera's reports. The hardware layer
// calls it on the thread on which the camera core reported.
#pragma once

#include "HCCameraNotifications.h"
#include "HCExport.h"
#include "QVPData.h"
#include "TKTypes.h"

class HCCameraIF;

#define HC_CALLBACK_SLOT(Name, CoreParams, Params) virtual void Name(HCCameraIF & camera, HC_UNPAREN Params) = 0;
#define HC_CALLBACK_PASS_SLOT(Name, CoreParams, Params, Args) HC_CALLBACK_SLOT(Name, CoreParams, Params)
#define HC_UNPAREN(...) __VA_ARGS__

class HC_EXPORT HCCameraCallbackIF {
public:
    // Never raised by the hardware layer.
    virtual void CameraDisconnected(HCCameraIF& camera) = 0;
    virtual void DestroyCamera(HCCameraIF& camera) = 0;
    HC_CAMERA_NOTIFICATIONS(HC_CALLBACK_PASS_SLOT, HC_CALLBACK_SLOT)
    virtual ~HCCameraCallbackIF();
};

#undef HC_CALLBACK_PASS_SLOT
#undef HC_CALLBACK_SLOT
