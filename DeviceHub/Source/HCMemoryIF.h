// A purgeable, reference-counted buffer of image data as its users see it.
#pragma once

#include "HCBufferIF.h"
#include "HCRecords.h"
#include "HCTransientIF.h"
#include "TKTypes.h"

#include <cstdint>

class HC_EXPORT HCMemoryIF : public virtual HCTransientIF, public virtual HCBufferIF {
public:
    ~HCMemoryIF() noexcept(false) override;

    virtual HCBuffer* GetHCBuffer() = 0;
    virtual void* GetBuffer() const = 0;
    virtual std::uint64_t GetSize() const = 0;
    virtual TKType GetType() const = 0;
    virtual bool IsRetained() const = 0;
    virtual void Cache() = 0;
    virtual void UnCache() = 0;
    virtual bool IsFIFO() const = 0;
    // The purge key: least recently used objects have the lowest.
    virtual std::int64_t GetSeverity() const = 0;
    virtual bool IsValid() const = 0;
    virtual void SetValid() = 0;
    virtual void SetInvalid() = 0;
    virtual void* Alloc(std::uint64_t size) = 0;
    virtual void Free() = 0;
    virtual bool operator==(const HCMemoryIF& other) const = 0;
    virtual bool operator<(const HCMemoryIF& other) const = 0;
    virtual bool operator>(const HCMemoryIF& other) const = 0;
    bool operator!=(const HCMemoryIF& other) const { return !(*this == other); }
    bool operator<=(const HCMemoryIF& other) const { return !(*this > other); }
    bool operator>=(const HCMemoryIF& other) const { return !(*this < other); }
    virtual void UseMemMapFile(bool use) const = 0;
    virtual void* AllocSelf(std::uint64_t size) = 0;
    virtual void FreeSelf() = 0;
};

// A hook that saves and brings back a memory object's data in place of the
// object itself; both answer the bytes handled.
class HC_EXPORT HCMemoryRestoreIF {
public:
    virtual std::uint64_t Purge(HCMemoryIF& memory) = 0;
    virtual std::uint64_t Restore(HCMemoryIF& memory) = 0;
    virtual ~HCMemoryRestoreIF() noexcept(false);
};
