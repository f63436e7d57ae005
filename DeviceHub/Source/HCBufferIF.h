// The samples of a memory object as a raw image record points to them.
#pragma once

#include "HCExport.h"

#include <cstdint>

class HC_EXPORT HCBufferIF {
public:
    virtual ~HCBufferIF();
    virtual void* Buffer() const = 0;
    virtual std::uint64_t Size() const = 0;
};
