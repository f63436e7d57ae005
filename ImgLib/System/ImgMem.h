// Every block the image library hands out (buffers, relocatable handles,
// page data, offscreen graphics worlds) is allocated and booked here against
// one process-wide ceiling. Before a buffer or handle would pass the ceiling
// the current page cache is emptied by the excess; pages never look at it
// (the cache keeps its own maximum).
#pragma once

#include <MemoryManager.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

// Offscreen graphics worlds are not available on this platform.
struct ImgGWorld;
using GWorldPtr = ImgGWorld*;

class ImgMem {
public:
    static Ptr NewBuffer(Size size);
    static Handle NewHandle(Size size);
    static void* NewPage(Size size);
    static void FreeBuffer(Ptr& block);
    static void FreeHandle(Handle& handle);
    static void FreePage(void* block, Size size);

    static void LockHandle(Handle handle);
    static void UnlockHandle(Handle handle);
    static void ReallocateHandle(Handle handle, Size size);
    static void PurgeHandle(Handle) {}
    static void NoPurgeHandle(Handle) {}

    // Always fails: std::length_error for a row wider than 16,383 bytes,
    // XMemoryErr -108 otherwise.
    static GWorldPtr NewGWorld(std::int32_t width, std::int32_t height, std::int32_t depth);
    static Size GetGWorldSize(GWorldPtr world);
    static void FreeGWorld(GWorldPtr& world);

    // Overlapping-safe.
    static void CopyMem(const void* source, void* destination, Size size);
    static void Fill(std::uint8_t* block, Size size, std::uint8_t value);
    // size is in bytes; size / 2 values are set.
    static void Fill(std::uint16_t* block, Size size, std::uint16_t value);

    static std::uint64_t GetTotalMemSize();
    static void PrintStatistic();

    // The books, guarded by gMemCS.
    static std::mutex gMemCS;
    static std::uint32_t gHandles;
    static std::uint32_t gBuffers;
    static std::uint32_t gGWorlds;
    static std::uint32_t gPages;
    static std::uint64_t gTotalHandleMem;
    static std::uint64_t gTotalBufferMem;
    static std::uint64_t gTotalGWorldMem;
    static std::uint64_t gTotalPageMem;
    // The ceiling for the sum of the four totals; 1 GiB at load.
    static std::uint64_t gMaxTotalMemSize;

private:
    // Empties the current page cache by what the request would pass the
    // ceiling by.
    static void CheckCeiling(std::uint64_t requested);
    template <typename Block, typename Allocate>
    static Block NewBooked(Size size, bool checkCeiling, Allocate allocate, std::uint32_t& count,
                           std::uint64_t& total, int line);
    static void BookOut(std::uint32_t& count, std::uint64_t& total, std::uint64_t size, const char* signature);
};

// A work array of count elements booked as one ImgMem buffer and freed when
// it goes out of scope, so that scratch space of the operators counts
// against the library's ceiling like every other block.
template <typename T>
class ImgMemArray {
public:
    // An empty array books nothing.
    explicit ImgMemArray(std::size_t count)
        : mBlock(count == 0 ? nullptr : ImgMem::NewBuffer(Size(count * sizeof(T)))), mCount(count)
    {
    }
    ~ImgMemArray() { ImgMem::FreeBuffer(mBlock); }
    ImgMemArray(const ImgMemArray&) = delete;
    ImgMemArray& operator=(const ImgMemArray&) = delete;

    T* data() { return reinterpret_cast<T*>(mBlock); }
    const T* data() const { return reinterpret_cast<const T*>(mBlock); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    std::size_t size() const { return mCount; }

private:
    Ptr mBlock;
    std::size_t mCount;
};
