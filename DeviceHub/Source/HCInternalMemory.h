// A memory object whose buffers come from the process-wide memory pool.
#pragma once

#include "HCMemory.h"

#include <atomic>

class HC_EXPORT HCInternalMemory final : public HCMemory {
public:
    static constexpr TKType kType = 0x496e746e; // 'Intn'

    // A new object, locked once and retained twice, with a buffer of the
    // given size (none for 0); the flag is unused.
    static HCInternalMemory* Create(std::uint64_t size, int severity, int flag, HCMemoryRestoreIF* restore);

    ~HCInternalMemory() noexcept(false) override;

    void* GetBuffer() const override { return mPoolBuffer.load(); }
    std::uint64_t GetSize() const override { return mPoolSize.load(); }
    void* AllocSelf(std::uint64_t size) override;
    void FreeSelf() override;

private:
    HCInternalMemory(int severity, int flag, HCMemoryRestoreIF* restore);
    // Read without the object's lock by the manager's reports.
    std::atomic<void*> mPoolBuffer{nullptr};
    std::atomic<std::uint64_t> mPoolSize{0};
};
