// The application core's handle on the images a back keeps on its own storage. Its operations come
// with the object behind it; for now only its lifetime is reached through it.
#pragma once

#include "HCExport.h"

class HC_EXPORT HCStorageIF {
public:
    virtual ~HCStorageIF() noexcept(false);
};
