// Page-aligned memory regions that can be wired (locked in RAM), for frame
// buffers that a device writes into. The C layer keeps one region in a
// caller-owned record; TKVirtualMemory is a TKMemory whose buffers are such
// regions. Regions are readable and writable, never executable.
//
// Wiring is limited by the process's locked-memory allowance (often 8 MiB).
// TKVirtualMemory logs the first refused wiring once and then hands out its
// regions unwired; the C layer reports every failure.
#pragma once

#include "TKExport.h"
#include "TKMemory.h"

#include <cstdint>

struct TKVirtualMemory_t {
    void* address;
    std::uint64_t size; // a whole number of pages
    std::int32_t wired;
};

extern "C" {
// 0 on success; 1 for a missing argument (or a wrong wiring state), 2 for a
// page size of 0, the system's error number when a region cannot be made or
// freed, and -1 (errno set) when wiring or unwiring fails.
TK_EXPORT int tk_virtualmemory_create(TKVirtualMemory_t* memory, unsigned long size);
TK_EXPORT int tk_virtualmemory_destroy(TKVirtualMemory_t* memory);
TK_EXPORT int tk_virtualmemory_lock(TKVirtualMemory_t* memory);
TK_EXPORT int tk_virtualmemory_unlock(TKVirtualMemory_t* memory);
TK_EXPORT int tk_virtualmemory_get_buffer(TKVirtualMemory_t* memory, void** address);
TK_EXPORT int tk_virtualmemory_get_size(TKVirtualMemory_t* memory, std::uint64_t* size);
TK_EXPORT int tk_virtualmemory_get_lock_state(TKVirtualMemory_t* memory, std::int32_t* wired);
}

class TK_EXPORT TKVirtualMemory : public TKMemory {
public:
    TKVirtualMemory();
    ~TKVirtualMemory() override;

    // A new region of at least n bytes, wired when the system allows; null
    // for 0 or when no region can be made.
    void* malloc(unsigned long n) override;
    // Frees the region when the buffer is its address; ignores anything else.
    void free(void* buffer) override;

    bool IsWired() const { return mMemory.wired != 0; }

private:
    TKVirtualMemory_t mMemory;
};
