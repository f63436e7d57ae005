#include "HCInternalMemory.h"

#include "TKMemoryPool.h"

#include <limits>

HCInternalMemory* HCInternalMemory::Create(std::uint64_t size, int severity, HCMemoryRestoreIF* restore)
{
    auto* const memory = new HCInternalMemory(severity, restore);
    if (size != 0)
        memory->Alloc(size);
    return memory;
}

HCInternalMemory::HCInternalMemory(int severity, HCMemoryRestoreIF* restore)
    : HCDebug("HCInternalMemory", "")
    , HCMemory(kType, severity, 0, 0, restore)
{
    Register(*this);
}

HCInternalMemory::~HCInternalMemory() noexcept(false)
{
    Unregister(*this);
    Free();
}

void* HCInternalMemory::GetBuffer() const
{
    return mPoolBuffer;
}

std::uint64_t HCInternalMemory::GetSize() const
{
    return mPoolSize;
}

void* HCInternalMemory::AllocSelf(std::uint64_t size)
{
    if (size > std::numeric_limits<unsigned long>::max())
        return nullptr;
    mPoolBuffer = TKMemoryPool::GetInstance().Allocate(static_cast<unsigned long>(size));
    mPoolSize = mPoolBuffer != nullptr ? size : 0;
    return mPoolBuffer;
}

void HCInternalMemory::FreeSelf()
{
    TKMemoryPool::GetInstance().Deallocate(mPoolBuffer);
    mPoolBuffer = nullptr;
    mPoolSize = 0;
}
