// A block of bytes that either owns its buffer or borrows one together with
// a release function. Its allocation goes through two virtual operations, so
// that a subclass (TKVirtualMemory) can hand out memory of another kind.
#pragma once

#include "TKExport.h"

#include <cstdint>

class TK_EXPORT TKMemory {
public:
    using ReleaseProc = void (*)(void* buffer);

    TKMemory();
    // n bytes from the global array allocator, owned; empty for 0.
    explicit TKMemory(unsigned long n);
    TKMemory(const TKMemory&);
    TKMemory& operator=(const TKMemory&);
    // An owned buffer goes straight back to the global array allocator, a
    // borrowed one to its release function. A subclass whose malloc uses
    // another allocator releases its buffer in its own destructor.
    virtual ~TKMemory();

    // A new buffer of n bytes, or null; the base uses the global array
    // allocator (whose exception passes on) and answers null for 0.
    virtual void* malloc(unsigned long n);
    virtual void free(void* buffer);

    // Makes the block n bytes large (nothing for the current size, also for
    // a borrowed buffer): 0, or 1 when malloc answered null (the block is then
    // empty).
    int Alloc(unsigned long n);
    int speicher(unsigned long n) { return Alloc(n); }
    void Free();
    void speichfrei() { Free(); }
    // Releases the current buffer and borrows the given one.
    void setBuffer(void* buffer, unsigned long size, ReleaseProc release);

    void* Buffer() const { return mBuffer; }
    unsigned long Size() const { return mSize; }
    bool IsOwner() const { return mOwner != 0; }
    operator void*() const { return mBuffer; }

    // Copies the other's bytes to the start of this block, making the block
    // as large first when it is smaller; a larger block keeps its size.
    void CopyFrom(const TKMemory& other);
    // A new block (owned by the caller) owning a copy of the bytes.
    TKMemory* Clone() const;

private:
    void Release();

    void* mBuffer;
    std::uint64_t mSize;
    std::int32_t mOwner;
    ReleaseProc mRelease;
};
