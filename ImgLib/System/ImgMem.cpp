#include "ImgMem.h"

#include "ImgCache.h"
#include "ImgLibDebug.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kSource = "ImgLib/System/ImgMem";
constexpr int kOutOfMemory = -108;
// A graphics world's row may not pass this many bytes.
constexpr std::uint64_t kMaxGWorldRowBytes = 0x3FFF;

[[noreturn]] void RaiseOutOfMemory(int line) { ImgRaise(XMemoryErr(kOutOfMemory), kSource, line); }

// Freed page blocks kept for the next pages of their size: pages are
// dropped and made again by the thousand, and a block fresh from the system
// costs a fault per memory page at its first write. Kept blocks are booked
// out like freed ones.
class KeptPages {
public:
    // About the pages of two 1000 x 1000 tiles of three 16-bit channels.
    static constexpr std::uint64_t kMaxKeptBytes = 16u << 20;

    Ptr Take(Size size)
    {
        std::lock_guard<std::mutex> guard(mLock);
        for (std::size_t i = mBlocks.size(); i-- > 0;)
            if (mBlocks[i].size == size) {
                const Ptr block = mBlocks[i].block;
                mBlocks[i] = mBlocks.back();
                mBlocks.pop_back();
                mBytes -= std::uint64_t(size);
                return block;
            }
        return nullptr;
    }

    // False when the block is not kept and must be freed.
    bool Keep(Ptr block, Size size)
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (mBytes + std::uint64_t(size) > kMaxKeptBytes || mBlocks.size() == mBlocks.capacity())
            return false;
        mBlocks.push_back(Block{block, size});
        mBytes += std::uint64_t(size);
        return true;
    }

    KeptPages() { mBlocks.reserve(256); }
    KeptPages(const KeptPages&) = delete;
    KeptPages& operator=(const KeptPages&) = delete;

private:
    struct Block {
        Ptr block;
        Size size;
    };
    std::mutex mLock;
    std::vector<Block> mBlocks;
    std::uint64_t mBytes = 0;
};

// Never destroyed: pages may still be freed while statics go away.
KeptPages& Kept()
{
    static KeptPages* const kept = new KeptPages;
    return *kept;
}

Ptr NewPageBlock(Size size)
{
    const Ptr kept = Kept().Take(size);
    return kept != nullptr ? kept : ::NewPtr(size);
}

} // namespace

std::mutex ImgMem::gMemCS;
std::uint32_t ImgMem::gHandles = 0;
std::uint32_t ImgMem::gBuffers = 0;
std::uint32_t ImgMem::gGWorlds = 0;
std::uint32_t ImgMem::gPages = 0;
std::uint64_t ImgMem::gTotalHandleMem = 0;
std::uint64_t ImgMem::gTotalBufferMem = 0;
std::uint64_t ImgMem::gTotalGWorldMem = 0;
std::uint64_t ImgMem::gTotalPageMem = 0;
std::uint64_t ImgMem::gMaxTotalMemSize = 1073741824u;

std::uint64_t ImgMem::GetTotalMemSize()
{
    std::lock_guard<std::mutex> guard(gMemCS);
    return gTotalHandleMem + gTotalBufferMem + gTotalGWorldMem + gTotalPageMem;
}

void ImgMem::CheckCeiling(std::uint64_t requested)
{
    std::uint64_t needed = 0;
    std::uint64_t ceiling = 0;
    {
        std::lock_guard<std::mutex> guard(gMemCS);
        needed = gTotalHandleMem + gTotalBufferMem + gTotalGWorldMem + gTotalPageMem + requested;
        ceiling = gMaxTotalMemSize;
    }
    // The cache is emptied without gMemCS: freeing pages books them out.
    if (needed > ceiling)
        ImgCache::EmptyGlobalCache(std::int64_t(needed - ceiling));
}

template <typename Block, typename Allocate>
Block ImgMem::NewBooked(Size size, bool checkCeiling, Allocate allocate, std::uint32_t& count,
                        std::uint64_t& total, int line)
{
    if (checkCeiling)
        CheckCeiling(std::uint64_t(size));
    const Block block = allocate(size);
    if (block == nullptr)
        RaiseOutOfMemory(line);
    std::lock_guard<std::mutex> guard(gMemCS);
    ++count;
    total += std::uint64_t(size);
    return block;
}

Ptr ImgMem::NewBuffer(Size size) { return NewBooked<Ptr>(size, true, ::NewPtr, gBuffers, gTotalBufferMem, 67); }

Handle ImgMem::NewHandle(Size size)
{
    return NewBooked<Handle>(size, true, ::NewHandle, gHandles, gTotalHandleMem, 86);
}

// Pages never look at the ceiling: the page cache keeps its own maximum.
void* ImgMem::NewPage(Size size) { return NewBooked<Ptr>(size, false, NewPageBlock, gPages, gTotalPageMem, 439); }

void ImgMem::BookOut(std::uint32_t& count, std::uint64_t& total, std::uint64_t size, const char* signature)
{
    std::uint64_t before = 0;
    {
        std::lock_guard<std::mutex> guard(gMemCS);
        before = total;
        total = total < size ? 0 : total - size;
        --count;
    }
    if (before < size && ImgLogOn(0))
        DebugStream() << signature << ": Free memory error: total size = " << (unsigned long long)before
                      << ", free = " << (unsigned long long)size << "\n";
}

void ImgMem::FreeBuffer(Ptr& block)
{
    if (block == nullptr)
        return;
    BookOut(gBuffers, gTotalBufferMem, std::uint64_t(::GetPtrSize(block)), "static void ImgMem::FreeBuffer(Ptr &)");
    ::DisposePtr(block);
    block = nullptr;
}

void ImgMem::FreeHandle(Handle& handle)
{
    if (handle == nullptr)
        return;
    BookOut(gHandles, gTotalHandleMem, std::uint64_t(::GetHandleSize(handle)),
            "static void ImgMem::FreeHandle(Handle &)");
    ::DisposeHandle(handle);
    handle = nullptr;
}

void ImgMem::FreePage(void* block, Size size)
{
    if (block == nullptr)
        return;
    BookOut(gPages, gTotalPageMem, std::uint64_t(size), "static void ImgMem::FreePage(void *, Size)");
    if (!Kept().Keep(static_cast<Ptr>(block), size))
        ::DisposePtr(static_cast<Ptr>(block));
}

void ImgMem::LockHandle(Handle handle)
{
    ImgAssert(handle != nullptr, "h != NULL", kSource, 317);
    ::HLock(handle);
}

void ImgMem::UnlockHandle(Handle handle)
{
    ImgAssert(handle != nullptr, "h != NULL", kSource, 323);
    ::HUnlock(handle);
}

void ImgMem::ReallocateHandle(Handle handle, Size size)
{
    ImgAssert(handle != nullptr, "h != NULL", kSource, 329);
    ::ReallocateHandle(handle, size);
}

GWorldPtr ImgMem::NewGWorld(std::int32_t width, std::int32_t height, std::int32_t depth)
{
    const std::uint64_t bytesPerPixel = depth == 1 ? 1 : 4;
    const std::uint64_t w = std::uint64_t(std::uint32_t(width));
    if (bytesPerPixel * w > kMaxGWorldRowBytes)
        ImgRaise(std::length_error("std::length_error"), kSource, 171);
    CheckCeiling(bytesPerPixel * w * std::uint64_t(std::uint32_t(height)) + 4 * w + 2048);
    std::printf("ImgMem::NewGWorld -- work around needed for missing QuickDraw\n");
    RaiseOutOfMemory(207);
}

Size ImgMem::GetGWorldSize(GWorldPtr)
{
    std::printf("ImgMem::GetGWorldSize -- work around needed for missing QuickDraw\n");
    return 0;
}

void ImgMem::FreeGWorld(GWorldPtr& world)
{
    if (world == nullptr)
        return;
    std::printf("ImgMem::GetGWorldSize -- work around needed for missing QuickDraw\n");
    {
        std::lock_guard<std::mutex> guard(gMemCS);
        --gGWorlds;
    }
    std::printf("ImgMem::FreeGWorld -- work around needed for missing QuickDraw\n");
    world = nullptr;
}

void ImgMem::CopyMem(const void* source, void* destination, Size size)
{
    if (size > 0)
        std::memmove(destination, source, std::size_t(size));
}

void ImgMem::Fill(std::uint8_t* block, Size size, std::uint8_t value)
{
    if (size > 0)
        std::memset(block, value, std::size_t(size));
}

void ImgMem::Fill(std::uint16_t* block, Size size, std::uint16_t value)
{
    for (Size i = 0; i < size / 2; ++i)
        block[i] = value;
}

void ImgMem::PrintStatistic()
{
    if (!ImgLogOn(6))
        return;
    std::uint32_t handles, buffers, gworlds, pages;
    std::uint64_t handleMem, bufferMem, gworldMem, pageMem, ceiling;
    {
        std::lock_guard<std::mutex> guard(gMemCS);
        handles = gHandles;
        buffers = gBuffers;
        gworlds = gGWorlds;
        pages = gPages;
        handleMem = gTotalHandleMem;
        bufferMem = gTotalBufferMem;
        gworldMem = gTotalGWorldMem;
        pageMem = gTotalPageMem;
        ceiling = gMaxTotalMemSize;
    }
    const double total = double(handleMem + bufferMem + gworldMem + pageMem);
    using ULL = unsigned long long;
    DebugStream() << "Number of handles:   " << handles << " Memory: " << ULL(handleMem) << "\n"
                  << "Number of buffers:   " << buffers << " Memory: " << ULL(bufferMem) << "\n"
                  << "Number of GWorlds:   " << gworlds << " Memory: " << ULL(gworldMem) << "\n"
                  << "Number of Pages:     " << pages << " Memory: " << ULL(pageMem) << "\n"
                  << "Total ImgLib memory: " << total / 1024 / 1024 << " MB\n"
                  << "Max ImgLib memory:   " << double(ceiling) / 1024 / 1024 << " MB\n"
                  << std::string(73, '-').c_str() << "\n";
}
