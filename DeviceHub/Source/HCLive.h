// The live-view object of one camera: the object behind HCLiveIF. It watches
// its camera's status and keeps the buffer sizes the camera reports for the
// overview and the detail; the frame loop is not built yet.
#pragma once

#include "HCCameraState.h"
#include "HCLiveIF.h"

#include <atomic>

class HCCamera;

class HC_EXPORT HCLive final : public HCLiveIF, public HCCameraState {
public:
    // A new object linked with the camera, holding one reference for the caller.
    static HCLive* Create(HCCamera& camera);

    HCCamera& GetCamera() const { return mCamera; }

    // The bytes one frame needs, reported while the camera is in mode "Live"
    // or in mode "Detl".
    void LiveBufferSizeChanged(unsigned long size) { mBufferSize = size; }
    void DetailBufferSizeChanged(unsigned long size) { mDetailBufferSize = size; }
    unsigned long GetBufferSize() const { return mBufferSize; }
    unsigned long GetDetailBufferSize() const { return mDetailBufferSize; }

private:
    explicit HCLive(HCCamera& camera);
    ~HCLive() noexcept(false) override;

    HCCamera& mCamera;
    std::atomic<unsigned long> mBufferSize{0};
    std::atomic<unsigned long> mDetailBufferSize{0};
};
