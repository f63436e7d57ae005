#include "HCInternalMemory.h"

#include "HCPoolBuffer.h"

HCInternalMemory* HCInternalMemory::Create(std::uint64_t size, int severity, int flag, HCMemoryRestoreIF* restore)
{
    auto* const memory = new HCInternalMemory(severity, flag, restore);
    if (size != 0)
        memory->Alloc(size);
    return memory;
}

HCInternalMemory::HCInternalMemory(int severity, int flag, HCMemoryRestoreIF* restore)
    : HCDebug("HCInternalMemory", "")
    , HCMemory(kType, severity, flag, 0, restore)
{
    Register(*this);
    RegisterWithManager();
}

HCInternalMemory::~HCInternalMemory() noexcept(false)
{
    Unregister(*this);
    Free();
}

void* HCInternalMemory::AllocSelf(std::uint64_t size)
{
    return AllocatePoolBuffer(size, mPoolBuffer, mPoolSize);
}

void HCInternalMemory::FreeSelf()
{
    FreePoolBuffer(mPoolBuffer, mPoolSize);
}
