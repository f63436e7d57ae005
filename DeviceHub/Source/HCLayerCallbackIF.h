// What the application core tells the hardware layer when it starts it: the
// folders of the camera-back and camera-body plug-ins.
#pragma once

#include "HCExport.h"

class TKString;

class HC_EXPORT HCLayerCallbackIF {
public:
    virtual bool GetPathForCameraBackPlugIns(TKString& path) const = 0;
    virtual bool GetPathForCameraBodyPlugIns(TKString& path) const = 0;
    virtual ~HCLayerCallbackIF();
};
