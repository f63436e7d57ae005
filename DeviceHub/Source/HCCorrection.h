// The camera's correction part: its job queue. Only what the camera object and
// the manager need of it is built yet.
#pragma once

#include "HCCameraBase.h"

class HC_EXPORT HCCorrection : public virtual HCCameraBase {
public:
    // Ends the correction jobs; nothing is queued yet.
    void AbortCorrection(bool /*wait*/) {}

protected:
    HCCorrection()
        : HCDebug("HCCorrection", "")
    {
    }
    ~HCCorrection() noexcept override = default;
};
