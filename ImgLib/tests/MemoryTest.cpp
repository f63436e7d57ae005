#include "ImgCache.h"
#include "ImgCodecs.h"
#include "ImgFileFormat.h"
#include "ImgLibTestSupport.h"
#include "ImgMem.h"
#include "ImgPage.h"
#include "ImgPageTable.h"
#include "TKFourCC.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kPageBytes = 128 * 128 * 2; // one 16-bit channel

// Lowers the memory ceiling for one test.
class CeilingScope {
public:
    explicit CeilingScope(std::uint64_t ceiling) : mOld(ImgMem::gMaxTotalMemSize)
    {
        ImgMem::gMaxTotalMemSize = ceiling;
    }
    ~CeilingScope() { ImgMem::gMaxTotalMemSize = mOld; }

private:
    std::uint64_t mOld;
};

// n unlocked pages of kPageBytes with data in the current cache.
std::vector<ImgCachePage*> FillCache(ImgPageTable& table, int n)
{
    std::vector<ImgCachePage*> pages;
    for (int i = 0; i < n; ++i) {
        ImgCachePage* page = table.AddPage(ImgIndex(128 * i, 0, 0, 0), 128, 128, 1, 16, 1, false);
        page->GetData();
        page->Unlock();
        pages.push_back(page);
    }
    return pages;
}

} // namespace

TEST(ImgMem, BufferPastTheCeilingEmptiesTheCacheByTheExcessOnly)
{
    ImgPageTable table(ImgCache::sCache, "ceiling");
    FillCache(table, 6);
    ASSERT_EQ(table.GetCount(), 6u);

    // Exactly two pages too many: the two oldest go, the rest stay.
    CeilingScope ceiling(ImgMem::GetTotalMemSize());
    Ptr buffer = ImgMem::NewBuffer(2 * kPageBytes);
    EXPECT_EQ(table.GetCount(), 4u);
    EXPECT_EQ(table.FirstRow()->GetIndex().x, 256);
    EXPECT_EQ(ImgMem::gBuffers, 1u);
    EXPECT_EQ(ImgMem::gTotalBufferMem, 2u * kPageBytes);

    // Handles are checked the same way; pages never empty the cache.
    Handle handle = ImgMem::NewHandle(1);
    EXPECT_EQ(table.GetCount(), 3u);
    void* data = ImgMem::NewPage(4 * kPageBytes);
    EXPECT_EQ(table.GetCount(), 3u);

    ImgMem::FreePage(data, 4 * kPageBytes);
    ImgMem::FreeHandle(handle);
    ImgMem::FreeBuffer(buffer);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(ImgMem::gBuffers, 0u);
    EXPECT_EQ(ImgMem::gTotalBufferMem, 0u);
    EXPECT_EQ(ImgMem::gHandles, 0u);
}

TEST(ImgMem, EmptyingTheCacheWritesTheMemoryStatisticFirst)
{
    LogCapture log;
    SetDebugChannel(GetDebugContext(tk_fourcc("IMGL")), 6, 1);
    Ptr buffer = ImgMem::NewBuffer(1000);
    ImgCache::EmptyGlobalCache(1);
    SetDebugChannel(GetDebugContext(tk_fourcc("IMGL")), 6, 0);
    ImgMem::FreeBuffer(buffer);
    EXPECT_EQ(log.Count("Number of buffers:   1 Memory: 1000\n"), 1);
    EXPECT_EQ(log.Count("Max ImgLib memory:   1024.000000 MB\n" + std::string(73, '-') + "\n"), 1);
}

TEST(ImgMem, FailedAllocationThrowsWithoutBooking)
{
    const std::uint64_t before = ImgMem::GetTotalMemSize();
    try {
        ImgMem::NewBuffer(-1);
        FAIL() << "no exception";
    } catch (const XMemoryErr& e) {
        EXPECT_EQ(e.GetStatus(), -108);
    }
    EXPECT_THROW(ImgMem::NewHandle(-1), XMemoryErr);
    EXPECT_THROW(ImgMem::NewPage(-1), XMemoryErr);
    EXPECT_EQ(ImgMem::GetTotalMemSize(), before);
    EXPECT_EQ(ImgMem::gBuffers, 0u);
}

TEST(ImgMem, FreeingMoreThanIsBookedClampsTheTotalAndLogs)
{
    LogCapture log;
    Ptr null = nullptr;
    ImgMem::FreeBuffer(null);
    EXPECT_EQ(ImgMem::gBuffers, 0u);

    Ptr small = ImgMem::NewBuffer(10);
    ImgMem::gTotalBufferMem = 4; // the books say less than the block holds
    ImgMem::FreeBuffer(small);
    EXPECT_EQ(ImgMem::gTotalBufferMem, 0u);
    EXPECT_EQ(ImgMem::gBuffers, 0u);
    EXPECT_EQ(log.Count("static void ImgMem::FreeBuffer(Ptr &): Free memory error: total size = 4, free = 10"), 1);

    Handle none = nullptr;
    EXPECT_THROW(ImgMem::LockHandle(none), XAssertion);
}

TEST(ImgMem, FillAndCopy)
{
    std::uint16_t words[5] = {0, 0, 0, 0, 0};
    ImgMem::Fill(words, 7, 0xABCD);
    EXPECT_EQ(words[2], 0xABCD);
    EXPECT_EQ(words[3], 0);
    ImgMem::Fill(words, 1, 0x1111);
    EXPECT_EQ(words[0], 0xABCD);

    char text[] = "abcdef";
    ImgMem::CopyMem(text, text + 2, 4);
    EXPECT_STREQ(text, "ababcd");
    std::uint8_t bytes[3] = {1, 2, 3};
    ImgMem::Fill(bytes, 0, 9);
    EXPECT_EQ(bytes[0], 1);
}

TEST(ImgMem, GraphicsWorldsAlwaysFail)
{
    EXPECT_THROW(ImgMem::NewGWorld(4096, 10, 32), std::length_error);
    EXPECT_THROW(ImgMem::NewGWorld(100, 10, 32), XMemoryErr);
    EXPECT_EQ(ImgMem::gGWorlds, 0u);
    GWorldPtr none = nullptr;
    ImgMem::FreeGWorld(none);
    EXPECT_EQ(ImgMem::GetGWorldSize(none), 0);
}

TEST(ImgFileFormat, RegistryHoldsThirtyTwoEntriesAndFindsTheFirstWithATag)
{
    const std::uint32_t psd = tk_fourcc("8BPS");
    ASSERT_NE(ImgFileFormat::FindDecoderByTag(psd), nullptr);
    EXPECT_STREQ(ImgFileFormat::FindDecoderByTag(psd)->name, "Photoshop 2.5");
    EXPECT_STREQ(ImgFileFormat::FindEncoderByTag(tk_fourcc("TIFF"))->name, "TIFF");
    EXPECT_THROW(ImgFileFormat::CreateDecoder(psd, 3), not_implemented);
    EXPECT_THROW(ImgFileFormat::CreateDecoder(tk_fourcc("NONE"), 3), std::invalid_argument);

    // A later entry with the same tag never wins.
    static const std::string longName(300, 'n');
    ImgFileFormat::RegisterDecoder(psd, longName.c_str(), &ImgTIFFDecoder::CreateTIFFDecoder);
    EXPECT_STREQ(ImgFileFormat::FindDecoderByTag(psd)->name, "Photoshop 2.5");

    std::uint32_t index = ImgFileFormat::sNLoaders - 1;
    std::uint32_t tag = 0;
    unsigned char pascal[256] = {};
    ASSERT_TRUE(ImgFileFormat::GetDecoder(index, tag, pascal));
    EXPECT_EQ(pascal[0], 255);
    EXPECT_EQ(tag, psd);
    EXPECT_EQ(index, ImgFileFormat::sNLoaders);
    char name[8] = {};
    EXPECT_FALSE(ImgFileFormat::GetDecoder(index, tag, name, sizeof name));
    EXPECT_EQ(index, ImgFileFormat::sNLoaders);
    index = 0;
    ASSERT_TRUE(ImgFileFormat::GetDecoder(index, tag, name, sizeof name));
    EXPECT_STREQ(name, "Photosh"); // cut to the buffer
    EXPECT_EQ(index, 1u);

    while (ImgFileFormat::sNSavers < ImgFileFormat::kMaxEntries)
        ImgFileFormat::RegisterEncoder(tk_fourcc("FILL"), "filler", &ImgTIFFEncoder::CreateTIFFEncoder);
    EXPECT_THROW(ImgFileFormat::RegisterEncoder(tk_fourcc("OVER"), "over", &ImgTIFFEncoder::CreateTIFFEncoder),
                 std::length_error);
    EXPECT_EQ(ImgFileFormat::sNSavers, 32u);
    EXPECT_EQ(ImgFileFormat::FindEncoderByTag(tk_fourcc("OVER")), nullptr);
}

TEST(ImgLib, TerminateReportsWhatIsStillAllocated)
{
    ASSERT_TRUE(ImgLib::RemoveCache()); // only the default cache is current
    {
        LogCapture log;
        EXPECT_TRUE(ImgLib::Terminate());
        EXPECT_EQ(log.Count("ImgLib:"), 0);
    }
    LogCapture log;
    Ptr buffer = ImgMem::NewBuffer(100);
    EXPECT_FALSE(ImgLib::Terminate());
    EXPECT_EQ(log.Count("ImgLib: 1 buffers are allocated with 100 bytes\n"), 1);
    EXPECT_EQ(log.Count("ImgLib:"), 1);
    ImgMem::FreeBuffer(buffer);
}

TEST(ImgLib, InitWithoutACacheFailsBeforeRegisteringAnything)
{
    LogCapture log;
    const std::uint32_t decoders = ImgFileFormat::sNLoaders;
    ImgCache* const current = ImgCache::sCache;
    ImgCache::sCache = nullptr;
    EXPECT_FALSE(ImgLib::Init());
    ImgCache::sCache = current;
    EXPECT_EQ(ImgFileFormat::sNLoaders, decoders);
    EXPECT_EQ(log.Count("ImgLib: Static initialization of cache failed\n"), 1);
    EXPECT_EQ(log.Count("ImgLib initialized"), 0);
}

TEST(ImgLib, RemovedCacheWithLockedPagesIsMarooned)
{
    ImgLib::InstallCache(true);
    ImgCache* const privateCache = ImgCache::sCache;
    ASSERT_NE(privateCache, &ImgCache::sOneCache);
    ImgLib::InstallCache(false); // a private cache is current: nothing happens
    EXPECT_EQ(ImgCache::sCache, privateCache);

    ImgCachePage* page = nullptr;
    {
        ImgPageTable table(ImgCache::sCache, "private");
        page = table.AddPage(ImgIndex(0, 0, 0, 0), 8, 8, 1, 8, 1, false);
        EXPECT_FALSE(ImgLib::RemoveCache());
        EXPECT_EQ(ImgCache::sCache, &ImgCache::sOneCache);
        EXPECT_EQ(gMarooningCache, privateCache);
        EXPECT_FALSE(ImgLib::RemoveCache());
    }
    // The table dropped the locked page; its last unlock deletes it.
    page->Unlock();
    EXPECT_TRUE(ImgLib::RemoveCache());
    EXPECT_EQ(gMarooningCache, nullptr);

    ImgLib::SetCacheMemSize(1 << 20);
    EXPECT_EQ(ImgLib::GetCacheMemSize(), 1 << 20);
    ImgLib::SetCacheMemSize(ImgCache::kDefaultMaxSize);
}
