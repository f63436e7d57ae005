// What the hardware layer tells the camera core when it starts it: the
// folders of the back and body plug-ins.
#pragma once

#include "CCExport.h"

class TKString;

class CC_EXPORT CCLayerCallbackIF {
public:
    // True and the folder of the back plug-ins, or false when there is none.
    virtual bool GetPathForCameraBackPlugIns(TKString& path) const = 0;
    // The same for the body plug-ins.
    virtual bool GetPathForCameraBodyPlugIns(TKString& path) const = 0;
    virtual ~CCLayerCallbackIF();
};
