// A watcher of one camera's status bits: it follows the camera's change
// signal and calls a hook for each watched bit that changed.
#pragma once

#include "HCLink.h"

class HCCameraBase;

class HC_EXPORT HCCameraState : public HCLink {
public:
    explicit HCCameraState(HCCameraBase& camera);
    ~HCCameraState() noexcept(false) override;

    // Links the watcher with the camera, both ways.
    void InitLink(HCCameraBase& camera);

    virtual void CameraChanged(HCCameraBase& camera);
    virtual void OnConnect() {}
    virtual void OnDisconnect() {}
    virtual void OnValidCameraData() {}
    virtual void OnInvalidCameraData() {}
    virtual void OnCorrectionUsed() {}
    virtual void OnCorrectionUnused() {}

    void LinkChanged(HCLinkIF& partner) override;

private:
    int mLastStatus = 0;
};
