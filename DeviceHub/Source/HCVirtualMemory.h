// A memory object for camera frames: its first buffers are wired blocks of
// whole pages, recycled through the manager's pool; once its data has been
// purged and restored it takes buffers of the Toolkit's memory pool instead.
#pragma once

#include "HCMemory.h"

#include <atomic>
#include <memory>

class TKVirtualMemory;

class HC_EXPORT HCVirtualMemory final : public HCMemory {
public:
    static constexpr TKType kType = 0x56697274; // 'Virt'

    // A new object, locked once and retained twice, with a buffer of the
    // given size (none for 0); the flag is unused.
    static HCVirtualMemory* Create(std::uint64_t size, int severity, int flag, HCMemoryRestoreIF* restore);

    ~HCVirtualMemory() noexcept(false) override;

    void* GetBuffer() const override;
    std::uint64_t GetSize() const override;
    void* AllocSelf(std::uint64_t size) override;
    void FreeSelf() override;
    std::uint64_t Restore() override;
    using HCMemory::Restore;

    // Whether the buffers now come from the Toolkit's pool.
    bool UsesPool() const { return mUsePool.load(); }
    // Whether the buffer held is a wired block.
    bool IsWired() const;

private:
    HCVirtualMemory(int severity, int flag, HCMemoryRestoreIF* restore);

    std::unique_ptr<TKVirtualMemory> mVirtualMemory;
    // Address and size of the block and of the pool buffer, readable
    // without the object's lock by the manager's reports.
    std::atomic<void*> mBlockBuffer{nullptr};
    std::atomic<std::uint64_t> mBlockSize{0};
    std::atomic<void*> mPoolBuffer{nullptr};
    std::atomic<std::uint64_t> mPoolSize{0};
    std::atomic<bool> mUsePool{false};
};
