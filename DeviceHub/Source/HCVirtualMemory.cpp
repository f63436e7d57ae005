#include "HCVirtualMemory.h"

#include "HCMemoryMgr.h"
#include "HCPoolBuffer.h"
#include "TKVirtualMemory.h"

HCVirtualMemory* HCVirtualMemory::Create(std::uint64_t size, int severity, int flag, HCMemoryRestoreIF* restore)
{
    auto* const memory = new HCVirtualMemory(severity, flag, restore);
    if (size != 0)
        memory->Alloc(size);
    return memory;
}

HCVirtualMemory::HCVirtualMemory(int severity, int flag, HCMemoryRestoreIF* restore)
    : HCDebug("HCVirtualMemory", "")
    , HCMemory(kType, severity, flag, 0, restore)
{
    Register(*this);
    RegisterWithManager();
}

HCVirtualMemory::~HCVirtualMemory() noexcept(false)
{
    Unregister(*this);
    Free();
}

void* HCVirtualMemory::GetBuffer() const
{
    return mUsePool.load() ? mPoolBuffer.load() : mBlockBuffer.load();
}

std::uint64_t HCVirtualMemory::GetSize() const
{
    return mUsePool.load() ? mPoolSize.load() : mBlockSize.load();
}

bool HCVirtualMemory::IsWired() const
{
    const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
    return !mUsePool.load() && mVirtualMemory && mVirtualMemory->IsWired();
}

void* HCVirtualMemory::AllocSelf(std::uint64_t size)
{
    const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
    if (mUsePool.load())
        return AllocatePoolBuffer(size, mPoolBuffer, mPoolSize);
    std::unique_ptr<TKVirtualMemory> block = HCMemoryMgr::GetInstance().GetVirtualMemory(size);
    if (block->Buffer() == nullptr)
        return nullptr;
    mVirtualMemory = std::move(block);
    mBlockSize = mVirtualMemory->Size();
    mBlockBuffer = mVirtualMemory->Buffer();
    return mVirtualMemory->Buffer();
}

void HCVirtualMemory::FreeSelf()
{
    const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
    if (mUsePool.load())
        FreePoolBuffer(mPoolBuffer, mPoolSize);
    if (mVirtualMemory) {
        mBlockBuffer = nullptr;
        mBlockSize = 0;
        // Without a manager (the layer went down) the block is simply freed.
        if (HCMemoryMgr::HasInstance())
            HCMemoryMgr::GetInstance().PutVirtualMemory(std::move(mVirtualMemory));
        mVirtualMemory.reset();
    }
}

std::uint64_t HCVirtualMemory::Restore()
{
    const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
    // Restored data lives in pool buffers from now on, never in wired ones.
    if (IsPurged())
        mUsePool = true;
    return HCMemory::Restore();
}
