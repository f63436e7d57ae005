// A memory object whose buffers come from the process-wide memory pool.
#pragma once

#include "HCMemory.h"

class HC_EXPORT HCInternalMemory final : public HCMemory {
public:
    static constexpr TKType kType = 0x496e746e; // 'Intn'

    // A new object, locked once and retained twice, with a buffer of the
    // given size (none for 0).
    static HCInternalMemory* Create(std::uint64_t size, int severity, HCMemoryRestoreIF* restore);

    ~HCInternalMemory() noexcept(false) override;

    void* GetBuffer() const override;
    std::uint64_t GetSize() const override;
    void* AllocSelf(std::uint64_t size) override;
    void FreeSelf() override;

private:
    HCInternalMemory(int severity, HCMemoryRestoreIF* restore);
    void* mPoolBuffer = nullptr;
    std::uint64_t mPoolSize = 0;
};
