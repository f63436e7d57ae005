#include "TKVirtualMemory.h"

#include "TKLogFile.h"
#include "XDebug.h"

#include <atomic>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::atomic<bool> sWiringRefusalLogged{false};

void clear(TKVirtualMemory_t* memory)
{
    memory->address = nullptr;
    memory->size = 0;
    memory->wired = 0;
}

bool missing(const TKVirtualMemory_t* memory)
{
    return memory == nullptr || memory->address == nullptr || memory->size == 0;
}

} // namespace

extern "C" int tk_virtualmemory_create(TKVirtualMemory_t* memory, unsigned long size)
{
    if (memory == nullptr || size == 0)
        return 1;
    memory->wired = 0;
    const unsigned long page = static_cast<unsigned long>(getpagesize());
    if (page == 0)
        return 2;
    if (size > ~0UL - (page - 1)) {
        clear(memory);
        return ENOMEM;
    }
    memory->size = (size + page - 1) / page * page;
    void* const address = mmap(nullptr, memory->size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) {
        const int err = errno;
        clear(memory);
        return err;
    }
    memory->address = address;
    return 0;
}

extern "C" int tk_virtualmemory_destroy(TKVirtualMemory_t* memory)
{
    if (missing(memory))
        return 1;
    if (memory->wired && munlock(memory->address, memory->size) != 0) {
        const int saved = errno;
        munmap(memory->address, memory->size);
        clear(memory);
        errno = saved;
        return -1;
    }
    memory->wired = 0;
    if (munmap(memory->address, memory->size) != 0)
        return errno;
    clear(memory);
    return 0;
}

extern "C" int tk_virtualmemory_lock(TKVirtualMemory_t* memory)
{
    if (missing(memory) || memory->wired)
        return 1;
    if (mlock(memory->address, memory->size) != 0)
        return -1;
    memory->wired = 1;
    return 0;
}

extern "C" int tk_virtualmemory_unlock(TKVirtualMemory_t* memory)
{
    if (missing(memory) || !memory->wired)
        return 1;
    if (munlock(memory->address, memory->size) != 0)
        return -1;
    memory->wired = 0;
    return 0;
}

extern "C" int tk_virtualmemory_get_buffer(TKVirtualMemory_t* memory, void** address)
{
    if (memory == nullptr || address == nullptr)
        return 1;
    *address = memory->address;
    return 0;
}

extern "C" int tk_virtualmemory_get_size(TKVirtualMemory_t* memory, std::uint64_t* size)
{
    if (memory == nullptr || size == nullptr)
        return 1;
    *size = memory->size;
    return 0;
}

extern "C" int tk_virtualmemory_get_lock_state(TKVirtualMemory_t* memory, std::int32_t* wired)
{
    if (memory == nullptr || wired == nullptr)
        return 1;
    *wired = memory->wired;
    return 0;
}

TKVirtualMemory::TKVirtualMemory() : mMemory() {}

TKVirtualMemory::~TKVirtualMemory() { Free(); }

void* TKVirtualMemory::malloc(unsigned long n)
{
    if (n == 0 || tk_virtualmemory_create(&mMemory, n) != 0)
        return nullptr;
    if (tk_virtualmemory_lock(&mMemory) != 0) {
        const int err = errno;
        if (!sWiringRefusalLogged.exchange(true) && tk_debug_on(0, 0))
            DebugStream() << "TKVirtualMemory::malloc() wiring refused (errno " << err
                          << "), buffers stay unwired\n";
    }
    return mMemory.address;
}

void TKVirtualMemory::free(void* buffer)
{
    if (buffer != nullptr && buffer == mMemory.address)
        tk_virtualmemory_destroy(&mMemory);
}
