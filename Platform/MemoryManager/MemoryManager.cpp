#include "MemoryManager.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A pointer block starts after a header that holds its size; the header keeps
// the block aligned for any type.
constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(Size), "the header holds the size");

// What a handle points into: the block's address comes first, so that the
// handle is the address of the master record.
struct Master {
    char* block;
    Size size;
    bool locked;
};

Master* master(Handle handle) { return reinterpret_cast<Master*>(handle); }

} // namespace

Ptr NewPtr(Size size)
{
    if (size < 0 || std::size_t(size) > std::size_t(-1) - kHeader)
        return nullptr;
    auto* raw = static_cast<char*>(std::malloc(kHeader + std::size_t(size)));
    if (raw == nullptr)
        return nullptr;
    std::memcpy(raw, &size, sizeof size);
    return raw + kHeader;
}

Ptr NewPtrClear(Size size)
{
    Ptr block = NewPtr(size);
    if (block != nullptr)
        std::memset(block, 0, std::size_t(size));
    return block;
}

void DisposePtr(Ptr block)
{
    if (block != nullptr)
        std::free(block - kHeader);
}

Size GetPtrSize(Ptr block)
{
    if (block == nullptr)
        return 0;
    Size size;
    std::memcpy(&size, block - kHeader, sizeof size);
    return size;
}

Handle NewHandle(Size size)
{
    auto* m = new (std::nothrow) Master{nullptr, 0, false};
    if (m == nullptr)
        return nullptr;
    auto handle = reinterpret_cast<Handle>(m);
    ReallocateHandle(handle, size);
    if (m->block == nullptr) {
        delete m;
        return nullptr;
    }
    return handle;
}

void DisposeHandle(Handle handle)
{
    if (handle == nullptr)
        return;
    EmptyHandle(handle);
    delete master(handle);
}

Size GetHandleSize(Handle handle) { return handle != nullptr ? master(handle)->size : 0; }

void HLock(Handle handle)
{
    if (handle != nullptr)
        master(handle)->locked = true;
}

void HUnlock(Handle handle)
{
    if (handle != nullptr)
        master(handle)->locked = false;
}

bool HIsLocked(Handle handle) { return handle != nullptr && master(handle)->locked; }

void ReallocateHandle(Handle handle, Size size)
{
    if (handle == nullptr)
        return;
    EmptyHandle(handle);
    if (size < 0)
        return;
    // A block of no bytes still has an address, so that it reads as not purged.
    Master* m = master(handle);
    m->block = static_cast<char*>(std::malloc(size > 0 ? std::size_t(size) : 1));
    m->size = m->block != nullptr ? size : 0;
}

void EmptyHandle(Handle handle)
{
    if (handle == nullptr)
        return;
    Master* m = master(handle);
    std::free(m->block);
    m->block = nullptr;
    m->size = 0;
}
