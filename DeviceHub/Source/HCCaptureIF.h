// The application core's handle on taking pictures with a tethered back. Its operations come
// with the object behind it; for now only its lifetime is reached through it.
#pragma once

#include "HCExport.h"

class HC_EXPORT HCCaptureIF {
public:
    virtual ~HCCaptureIF() noexcept(false);
};
