// The application core's handle on live view. Its operations come
// with the object behind it; for now only its lifetime is reached through it.
#pragma once

#include "HCExport.h"

class HC_EXPORT HCLiveIF {
public:
    virtual ~HCLiveIF() noexcept(false);
};
