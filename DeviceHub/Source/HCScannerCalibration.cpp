#include "HCScannerCalibration.h"

#include "HCCamera.h"

HCScannerCalibrationIF::~HCScannerCalibrationIF() noexcept(false) = default;

HCScannerCalibration* HCScannerCalibration::Create(HCCamera& camera)
{
    return new HCScannerCalibration(camera);
}

HCScannerCalibration::HCScannerCalibration(HCCamera& camera)
    : HCDebug("HCScannerCalibration", "")
    , HCCameraState(camera)
    , mCamera(camera)
{
    CameraChanged(camera);
    Register(*this);
}

HCScannerCalibration::~HCScannerCalibration() noexcept(false)
{
    Unregister(*this);
}
