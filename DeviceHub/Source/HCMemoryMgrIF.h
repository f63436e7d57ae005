// The memory manager as the application core reaches it.
#pragma once

#include "HCExport.h"
#include "TKString.h"

#include <cstdint>

class HCBufferIF;
class HCMemoryMgrCallbackIF;

class HC_EXPORT HCMemoryMgrIF {
public:
    virtual HCMemoryMgrCallbackIF* GetCallback() const = 0;
    // Answers the callback set before; null removes it.
    virtual HCMemoryMgrCallbackIF* SetCallback(HCMemoryMgrCallbackIF* callback) = 0;
    // The bound takes effect when the manager's thread next runs.
    virtual void SetCacheSize(std::uint64_t size) = 0;
    virtual std::uint64_t GetCacheSize() const = 0;
    virtual std::uint64_t GetUsedMemorySize() const = 0;
    // Asks the manager's thread to purge at least this many bytes (0: all
    // that can be purged) and answers 0 at once.
    virtual std::uint64_t PurgeMemory(std::uint64_t bytes) = 0;
    virtual TKString GetTemporaryFolder() = 0;
    // The optimum in the first two, the maximum in the third.
    virtual void GetCacheSizeHint(std::uint64_t& optimum, std::uint64_t& optimumAgain, std::uint64_t& maximum) = 0;
    // The buffer of a new alien memory object of this size, lent by the
    // callback.
    virtual HCBufferIF* GetAlienMemory(std::uint64_t size) = 0;
    virtual ~HCMemoryMgrIF() noexcept(false);
};
