// What the application core gives the memory manager: buffers it lends to
// alien memory objects, and the place where the cache-size hint goes.
#pragma once

#include "HCExport.h"
#include "HCRecords.h"

#include <cstdint>

class HC_EXPORT HCMemoryMgrCallbackIF {
public:
    // On entry Size holds the wanted bytes and Buffer is null; a lender that
    // has a buffer sets Buffer, one that has none sets both to 0.
    virtual void AllocateImageBuffer(HCBuffer& buffer) = 0;
    // Takes a lent buffer back.
    virtual void FreeImageBuffer(HCBuffer& buffer) = 0;
    // The bytes all memory objects would need in memory (twice) and the
    // largest need.
    virtual void CacheSizeHint(std::uint64_t optimum, std::uint64_t optimumAgain, std::uint64_t maximum) = 0;
    virtual ~HCMemoryMgrCallbackIF() noexcept(false);
};
