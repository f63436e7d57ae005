// The camera manager as the application core reaches it.
#pragma once

#include "HCExport.h"

class HC_EXPORT HCCameraMgrIF {
public:
    virtual ~HCCameraMgrIF() noexcept(false);
};
