#include "HCLive.h"

#include "HCCamera.h"

HCLiveIF::~HCLiveIF() noexcept(false) = default;

HCLive* HCLive::Create(HCCamera& camera)
{
    return new HCLive(camera);
}

HCLive::HCLive(HCCamera& camera)
    : HCDebug("HCLive", "")
    , HCCameraState(camera)
    , mCamera(camera)
{
    CameraChanged(camera);
    Register(*this);
}

HCLive::~HCLive() noexcept(false)
{
    Unregister(*this);
}
