#include "HCCapture.h"

#include "HCCamera.h"

HCCaptureIF::~HCCaptureIF() noexcept(false) = default;

HCCapture* HCCapture::Create(HCCamera& camera)
{
    return new HCCapture(camera);
}

HCCapture::HCCapture(HCCamera& camera)
    : HCDebug("HCCapture", "")
    , HCCameraState(camera)
    , mCamera(camera)
{
    // The hooks of the bits already set fire now.
    CameraChanged(camera);
    Register(*this);
}

HCCapture::~HCCapture() noexcept(false)
{
    Unregister(*this);
}
