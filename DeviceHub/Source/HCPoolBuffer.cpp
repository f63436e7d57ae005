#include "HCPoolBuffer.h"

#include "TKMemoryPool.h"

#include <limits>

void* AllocatePoolBuffer(std::uint64_t size, std::atomic<void*>& buffer, std::atomic<std::uint64_t>& bufferSize)
{
    void* const made = size <= std::numeric_limits<unsigned long>::max()
                           ? TKMemoryPool::GetInstance().Allocate(static_cast<unsigned long>(size))
                           : nullptr;
    buffer = made;
    bufferSize = made != nullptr ? size : 0;
    return made;
}

void FreePoolBuffer(std::atomic<void*>& buffer, std::atomic<std::uint64_t>& bufferSize)
{
    void* const held = buffer.exchange(nullptr);
    bufferSize = 0;
    if (held != nullptr)
        TKMemoryPool::GetInstance().Deallocate(held);
}
