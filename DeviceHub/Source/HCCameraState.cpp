#include "HCCameraState.h"

#include "HCCameraBase.h"

namespace {

// The bits whose being set means that a correction uses the camera.
constexpr int kCorrectionBits = eHCStatusAcquisitionEnabled | eHCStatusStorageTransfer | eHCStatusCorrectionRunning;

} // namespace

HCCameraState::HCCameraState(HCCameraBase& camera)
    : HCDebug("HCCameraState", "")
{
    InitLink(camera);
}

HCCameraState::~HCCameraState() noexcept(false)
{
    mLastStatus = 0;
}

void HCCameraState::InitLink(HCCameraBase& camera)
{
    camera.Link(*this);
    Link(camera);
}

void HCCameraState::LinkChanged(HCLinkIF& partner)
{
    if (auto* const camera = dynamic_cast<HCCameraBase*>(&partner))
        CameraChanged(*camera);
}

void HCCameraState::CameraChanged(HCCameraBase& camera)
{
    const int now = camera.GetStatus();
    const int before = mLastStatus;
    mLastStatus = now;
    const int changed = before ^ now;
    if (changed & eHCStatusConnected) {
        if (now & eHCStatusConnected)
            OnConnect();
        else
            OnDisconnect();
    }
    if (changed & eHCStatusCameraDataValid) {
        if (now & eHCStatusCameraDataValid)
            OnValidCameraData();
        else
            OnInvalidCameraData();
    }
    const bool usedBefore = (before & kCorrectionBits) != 0;
    const bool usedNow = (now & kCorrectionBits) != 0;
    if (usedBefore != usedNow) {
        if (usedNow)
            OnCorrectionUsed();
        else
            OnCorrectionUnused();
    }
}
