// The scanner calibration of one multi-shot camera: the object behind
// HCScannerCalibrationIF. It watches its camera's status; the calibration
// runs are not built yet.
#pragma once

#include "HCCameraState.h"
#include "HCScannerCalibrationIF.h"

class HCCamera;

class HC_EXPORT HCScannerCalibration final : public HCScannerCalibrationIF, public HCCameraState {
public:
    // A new object linked with the camera, holding one reference for the caller.
    static HCScannerCalibration* Create(HCCamera& camera);

    HCCamera& GetCamera() const { return mCamera; }

private:
    explicit HCScannerCalibration(HCCamera& camera);
    ~HCScannerCalibration() noexcept(false) override;

    HCCamera& mCamera;
};
