// Passes the camera core's questions for the plug-in folders on to the
// application core's callback; without one it answers an empty path and
// false.
#pragma once

#include "CCLayerCallbackIF.h"
#include "HCLayerCallbackIF.h"
#include "HCSingleton.h"

class HC_EXPORT HCCCLayerCallback : public CCLayerCallbackIF, public HCSingleton<HCCCLayerCallback> {
public:
    bool GetPathForCameraBackPlugIns(TKString& path) const override;
    bool GetPathForCameraBodyPlugIns(TKString& path) const override;
    ~HCCCLayerCallback() override;
    // Stores the callback and answers the previous one.
    virtual HCLayerCallbackIF* SetCallback(HCLayerCallbackIF* callback);

private:
    HCLayerCallbackIF* mCallback = nullptr;
};
