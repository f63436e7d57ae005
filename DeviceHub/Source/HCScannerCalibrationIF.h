// The application core's handle on calibrating the sensor positions of a multi-shot back. Its operations come
// with the object behind it; for now only its lifetime is reached through it.
#pragma once

#include "HCExport.h"

class HC_EXPORT HCScannerCalibrationIF {
public:
    virtual ~HCScannerCalibrationIF() noexcept(false);
};
