// The worker of type 'Blem': corrects the sensor's defective pixels and
// columns in a raw image, in place, with the defect list the camera back
// keeps. The list is read from the camera whenever the camera's data become
// valid and held, parsed, by a defect facade of the processing library,
// which also corrects. A readout reduced in either direction (binning or a
// second reduction) gets only its column defects corrected.
//
// A reload parses the list into a new facade and puts it in place of the
// current one under a lock; a correction takes the current facade when it
// begins and keeps it to its end, so a reload never changes the list under
// a running correction. A list that does not parse leaves the current one.
#pragma once

#include "HCCameraState.h"
#include "HCInPlaceWorker.h"

#include <cstdint>
#include <memory>
#include <mutex>

class CCAP_Blemishes;
class HCCameraBase;

class HC_EXPORT HCBlemish : public HCInPlaceWorker, public HCCameraState, public virtual HCDebug {
public:
    // Loads the list at once when the camera's data are already valid.
    HCBlemish(HCCameraBase& camera, HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCBlemish() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerBlemish; }
    int Work(unsigned int threadIndex) override;

    void OnValidCameraData() override { Update(); }
    // Reads the camera's defect list; a camera without one keeps the list.
    void Update();

    void Print(const TKList<TKString>& params, int level) override;

private:
    HCCameraBase& mCamera;
    int mIsConnected = 0;
    mutable std::mutex mFacadeLock;
    std::shared_ptr<CCAP_Blemishes> mCCAPBlemish;
};
