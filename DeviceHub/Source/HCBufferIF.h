// The samples of a memory object as a raw image record points to them.
#pragma once

#include "HCExport.h"

#include <cstdint>

class HC_EXPORT HCBufferIF {
public:
    virtual ~HCBufferIF() noexcept(false);
    virtual void* Buffer() const = 0;
    virtual std::uint64_t Size() const = 0;
    // A counted buffer keeps its bytes present while locked and alive while
    // retained; a plain buffer that counts nothing keeps these as they are.
    virtual void LockBuffer() {}
    virtual void UnlockBuffer() {}
    virtual void RetainBuffer() {}
    virtual void ReleaseBuffer() {}
};
