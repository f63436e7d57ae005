// The memory manager as the application core reaches it.
#pragma once

#include "HCExport.h"

class HC_EXPORT HCMemoryMgrIF {
public:
    virtual ~HCMemoryMgrIF() noexcept(false);
};
