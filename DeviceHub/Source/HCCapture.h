// The capture object of one camera: the object behind HCCaptureIF. It watches
// its camera's status; taking, correcting and handing over pictures is not
// built yet.
#pragma once

#include "HCCameraState.h"
#include "HCCaptureIF.h"

class HCCamera;

class HC_EXPORT HCCapture final : public HCCaptureIF, public HCCameraState {
public:
    // A new object linked with the camera, holding one reference for the caller.
    static HCCapture* Create(HCCamera& camera);

    HCCamera& GetCamera() const { return mCamera; }

private:
    explicit HCCapture(HCCamera& camera);
    ~HCCapture() noexcept(false) override;

    HCCamera& mCamera;
};
