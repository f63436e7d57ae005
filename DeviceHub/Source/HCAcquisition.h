// The camera's acquisition part: takes the shots that the queue's thread asks
// for. Capture sequencing is not built yet; this part triggers one shot.
#pragma once

#include "HCCameraBase.h"

class HCCapture;

class HC_EXPORT HCAcquisition : public virtual HCCameraBase {
public:
    void SetCapture(HCCapture* capture) { mCaptureObject = capture; }

protected:
    HCAcquisition()
        : HCDebug("HCAcquisition", "")
    {
    }
    ~HCAcquisition() noexcept override = default;

    // Restarts the stopwatch of the last shot and asks the camera core to shoot.
    void DoCapture() override;

private:
    HCCapture* mCaptureObject = nullptr;
};
