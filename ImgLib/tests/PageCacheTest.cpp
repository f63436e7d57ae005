#include "ImgCache.h"
#include "ImgLibTestSupport.h"
#include "ImgMem.h"
#include "ImgPage.h"
#include "ImgPageTable.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kSmallPage = 16 * 16; // one 8-bit channel

// A private cache and one table bound to it; the cache is emptied before
// it goes, so every test ends without pages.
struct CacheFixture : ::testing::Test {
    std::unique_ptr<ImgCache> cacheHolder = std::make_unique<ImgCache>();
    std::unique_ptr<ImgPageTable> tableHolder = std::make_unique<ImgPageTable>(cacheHolder.get(), "fixture");
    ImgCache& cache = *cacheHolder;
    ImgPageTable& table = *tableHolder;

    void TearDown() override
    {
        table.RemovePages();
        EXPECT_TRUE(cache.EmptyCache());
        tableHolder.reset();
        cacheHolder.reset();
    }

    // An unlocked page of kSmallPage bytes at column x.
    ImgCachePage* AddUnlocked(std::int32_t x, std::int32_t y = 0)
    {
        ImgCachePage* page = table.AddPage(ImgIndex(x, y, 0, 0), 16, 16, 1, 8, 1, false);
        page->Unlock();
        return page;
    }

    std::vector<std::int32_t> LevelXs(std::uint32_t level)
    {
        std::vector<std::int32_t> xs;
        for (ImgCachePage* p = cache.GetLevelHead(level); p != nullptr; p = p->NextInList())
            xs.push_back(p->GetIndex().x);
        return xs;
    }
};

} // namespace

TEST(ImgPage, DataIsMadeAtTheFirstGetDataOfALockedPage)
{
    ImgPage page(ImgIndex(0, 0, 0, 0), 128, 100, 3, 16, 1);
    EXPECT_EQ(page.GetSize(), 76800u);
    const std::uint32_t pagesBefore = ImgMem::gPages;
    void* data = page.GetData();
    EXPECT_EQ(ImgMem::gPages, pagesBefore + 1);
    EXPECT_EQ(page.GetData(), data);
    page.Unlock();
    EXPECT_THROW(page.GetData(), XAssertion);
    page.Unlock(); // already 0: stays 0
    EXPECT_EQ(page.GetLockCount(), 0u);

    EXPECT_THROW(ImgPage(ImgIndex(), 0, 1, 1, 8, 1), XAssertion);
    EXPECT_THROW(ImgPage copy(page), not_implemented);
}

TEST(ImgPage, TwelveBitDataIsValidOnlyBelow4096)
{
    ImgPage page(ImgIndex(), 4, 4, 2, 12, 1);
    auto* samples = static_cast<std::uint16_t*>(page.GetData());
    for (int i = 0; i < 32; ++i)
        samples[i] = 4095;
    EXPECT_TRUE(page.HasValidData());
    samples[31] = 4096;
    EXPECT_FALSE(page.HasValidData());
    EXPECT_THROW(page.ValidateData(), XAssertion);
    page.Unlock();
}

TEST(ImgPage, TemporaryAndViewPagesDeleteThemselvesAtTheirLastUnlock)
{
    auto* temp = new ImgTempPage(ImgIndex(), 8, 8, 1, 8, 1);
    temp->Lock();
    temp->Unlock();
    temp->Unlock(); // deleted here; the leak checker sees any miss

    ImgPage parent(ImgIndex(), 8, 8, 1, 8, 1);
    parent.Lock(); // the lock the view takes over
    auto* view = new ImgOffsetPage(&parent, ImgIndex(64, 0, 0, 0), 0);
    EXPECT_EQ(view->GetSubsampling(), 1u);
    EXPECT_EQ(view->GetData(), parent.GetData());
    view->Lock();
    EXPECT_EQ(parent.GetLockCount(), 3u);
    view->Unlock();
    view->Unlock(); // the view dies, the parent's data stays
    EXPECT_EQ(parent.GetLockCount(), 1u);
    static_cast<std::uint8_t*>(parent.GetData())[63] = 7;
    parent.Unlock();
}

TEST_F(CacheFixture, RowsAreSortedAndSearchFindsTheNewestMatch)
{
    AddUnlocked(128, 0);
    AddUnlocked(0, 0);
    AddUnlocked(0, 128);
    ImgCachePage* row0 = table.FirstRow();
    ASSERT_NE(row0, nullptr);
    EXPECT_EQ(row0->GetIndex().x, 0);
    EXPECT_EQ(row0->NextInRow()->GetIndex().x, 128);
    ASSERT_NE(row0->NextRow(), nullptr);
    EXPECT_EQ(row0->NextRow()->GetIndex().y, 128);
    EXPECT_EQ(row0->NextRow()->NextRow(), nullptr);

    EXPECT_EQ(table.SearchPage(ImgIndex(0, 0, 0, 0), 2), nullptr);
    ImgCachePage* newer = AddUnlocked(0, 0);
    EXPECT_EQ(table.FirstRow(), newer);
    ImgCachePage* found = table.SearchPage(ImgIndex(0, 0, 0, 0), 1);
    EXPECT_EQ(found, newer);
    EXPECT_EQ(found->GetLockCount(), 1u);
    found->Unlock();
    EXPECT_EQ(table.SearchPage(ImgIndex(0, 256, 0, 0), 1), nullptr);
    ImgCachePage* again = table.SearchPage(ImgIndex(128, 0, 0, 0), 1);
    ASSERT_NE(again, nullptr);
    again->Unlock();
    ImgCachePage* third = table.SearchPage(ImgIndex(0, 128, 0, 0), 1);
    ASSERT_NE(third, nullptr);
    third->Unlock();
    EXPECT_DOUBLE_EQ(table.HitRatio(), 0.6);
    EXPECT_TRUE(cache.Check());

    table.RemovePages();
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(table.SearchPage(ImgIndex(0, 0, 0, 0), 1), nullptr);
    EXPECT_DOUBLE_EQ(table.HitRatio(), 0.0);
}

TEST_F(CacheFixture, StatisticCountsPagesPerLevelAndTheLockedOnes)
{
    ImgCachePage* locked = table.AddPage(ImgIndex(0, 0, 0, 0), 16, 16, 1, 8, 1, false);
    EXPECT_EQ(locked->GetLockCount(), 1u); // born locked by its creator
    ImgCachePage* promoted = AddUnlocked(16);
    promoted->Lock();
    promoted->Unlock();
    ::testing::internal::CaptureStdout();
    cache.Statistic();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ImgCache: L0: 1 L1: 1 L2: 0 L3: 0 L4: 0 L5: 0 L6: 0 Total: 2 Locked: 1 Size: 512\n");
    locked->Unlock();
}

TEST_F(CacheFixture, PrioritiesAboveSixAreRefused)
{
    EXPECT_THROW(table.SetPriority(7), std::out_of_range);
    EXPECT_NO_THROW(table.SetPriority(6));
    ImgCachePage* page = table.AddPage(ImgIndex(), 8, 8, 1, 8, 1, false);
    EXPECT_EQ(page->GetPriority(), 6u);
    page->Lock(); // at the top level the page keeps its place
    EXPECT_EQ(cache.GetLevelCount(6), 1u);
    page->Unlock();
    page->Unlock();
}

TEST_F(CacheFixture, SizeIsCheckedAtTheFirstAndEveryEighthInsertion)
{
    cache.SetMaxMemSize(4 * kSmallPage);
    cache.SetMemTestFreq(8); // the state of a new cache: the next insertion checks
    // The first insertion checks (nothing to free); the next seven pass the
    // maximum unchecked.
    for (int i = 0; i < 8; ++i)
        AddUnlocked(16 * i);
    EXPECT_EQ(cache.GetCount(), 8u);
    // The ninth checks: it frees the oldest until it fits beside the new page.
    AddUnlocked(16 * 8);
    EXPECT_EQ(LevelXs(0), (std::vector<std::int32_t>{80, 96, 112, 128}));
    EXPECT_EQ(cache.GetCurrentSize(), 4 * kSmallPage);

    cache.SetMemTestFreq(0); // stored as 1: every insertion checks
    AddUnlocked(16 * 9);
    EXPECT_EQ(cache.GetCount(), 4u);
    EXPECT_TRUE(cache.Check());
}

TEST_F(CacheFixture, FreeingSkipsLockedPagesAndCountsEachPagesOwnSize)
{
    ImgCachePage* locked = table.AddPage(ImgIndex(0, 0, 0, 0), 16, 16, 1, 8, 1, false);
    ImgCachePage* big = table.AddPage(ImgIndex(16, 0, 0, 0), 16, 16, 4, 8, 1, false); // 4 x kSmallPage
    big->Unlock();
    AddUnlocked(32);
    AddUnlocked(48);

    EXPECT_EQ(cache.EmptyCache(1), std::int64_t(4 * kSmallPage));
    EXPECT_EQ(LevelXs(0), (std::vector<std::int32_t>{0, 32, 48}));
    EXPECT_EQ(cache.EmptyCache(2 * kSmallPage), std::int64_t(2 * kSmallPage));
    EXPECT_EQ(LevelXs(0), (std::vector<std::int32_t>{0}));
    EXPECT_FALSE(cache.EmptyCache());
    EXPECT_EQ(cache.GetCurrentSize(), std::int64_t(kSmallPage));
    EXPECT_TRUE(cache.Check());
    locked->Unlock();
    EXPECT_TRUE(cache.EmptyCache());
    EXPECT_TRUE(cache.EmptyCache()); // no pages: true
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST_F(CacheFixture, LowerMaximumFreesTheDifferenceAtOnce)
{
    for (int i = 0; i < 6; ++i)
        AddUnlocked(16 * i);
    cache.SetMaxMemSize(2 * kSmallPage);
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(LevelXs(0), (std::vector<std::int32_t>{64, 80}));
}

TEST_F(CacheFixture, LevelsAboveZeroAreCapped)
{
    // Seven pages never move; the eighth sets a cap of 7.
    table.SetPriority(1);
    for (int i = 0; i < 7; ++i)
        AddUnlocked(16 * i);
    EXPECT_EQ(cache.GetLevelCount(1), 7u);
    AddUnlocked(16 * 7);
    EXPECT_EQ(cache.GetLevelCount(1), 7u);
    EXPECT_EQ(LevelXs(0), (std::vector<std::int32_t>{0}));

    // With 70 pages the cap is 10: the 60 oldest sank to level 0, in order.
    for (int i = 8; i < 70; ++i)
        AddUnlocked(16 * i);
    EXPECT_EQ(cache.GetLevelCount(1), 10u);
    EXPECT_EQ(cache.GetLevelCount(0), 60u);
    EXPECT_EQ(LevelXs(0).back(), 16 * 59);
    EXPECT_EQ(LevelXs(1).front(), 16 * 60);

    // Each renewed lock climbs one level.
    ImgCachePage* page = table.SearchPage(ImgIndex(0, 0, 0, 0), 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPriority(), 1u);
    page->Lock();
    EXPECT_EQ(page->GetPriority(), 2u);
    EXPECT_EQ(LevelXs(2), (std::vector<std::int32_t>{0}));
    page->Unlock();
    page->Unlock();
    EXPECT_TRUE(cache.Check());
}

TEST_F(CacheFixture, PageDroppedWhileLockedDiesAtItsLastUnlock)
{
    ImgCachePage* page = table.AddPage(ImgIndex(), 16, 16, 1, 8, 1, false);
    page->GetData();
    page->Lock();
    table.RemovePages();
    EXPECT_TRUE(page->IsInvalid());
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(table.GetCount(), 0u);
    page->Lock(); // a dropped page is in no list: locking it only counts
    page->Unlock();
    page->Unlock();
    const std::uint32_t pages = ImgMem::gPages;
    page->Unlock(); // deleted here
    EXPECT_EQ(ImgMem::gPages, pages - 1);
    EXPECT_TRUE(cache.Check());
}

TEST(ImgCache, RemovingAPageOfAnotherListIsLoggedAndChangesNothing)
{
    ImgCache cache;
    ImgPageTable table(&cache, "stray");
    ImgCachePage* stray = table.CreatePage(ImgIndex(), 8, 8, 1, 8, 1);
    LogCapture log;
    cache.RemovePage(stray);
    EXPECT_EQ(log.Count("ImgLib RemovePage: page not found! page = "), 1);
    EXPECT_EQ(cache.GetCount(), 0u);
    stray->Destroy(); // locked: marked invalid, so its last unlock deletes it
    stray->Unlock();
}

TEST(ImgCache, CheckHoldsWhileThreadsWorkAndOneEmptiesTheCache)
{
    constexpr int kWorkers = 8;
    constexpr int kRounds = 300;
    ImgPageTable tableA(ImgCache::sCache, "stress A");
    ImgPageTable tableB(ImgCache::sCache, "stress B");
    std::atomic<int> running{kWorkers};
    std::atomic<int> checksFailed{0};

    std::thread emptier([&] {
        while (running.load() > 0) {
            ImgCache::EmptyGlobalCache(64 * kSmallPage);
            if (!ImgCache::CheckCache())
                ++checksFailed;
        }
    });
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            ImgPageTable& table = (w % 2) == 0 ? tableA : tableB;
            for (int r = 0; r < kRounds; ++r) {
                const ImgIndex index(16 * (r % 40), 16 * w, 0, 0);
                ImgCachePage* page = table.SearchPage(index, 1);
                if (page == nullptr) {
                    page = table.AddPage(index, 16, 16, 1, 8, 1, true);
                    static_cast<std::uint8_t*>(page->GetData())[0] = std::uint8_t(r);
                    page->FillMutex().Unlock();
                } else {
                    page->FillMutex().Lock();
                    page->FillMutex().Unlock();
                }
                page->Lock();
                page->Unlock();
                page->Unlock();
            }
            --running;
        });
    }
    for (std::thread& t : workers)
        t.join();
    emptier.join();
    EXPECT_EQ(checksFailed.load(), 0);
    EXPECT_TRUE(ImgCache::CheckCache());
    tableA.RemovePages();
    tableB.RemovePages();
    EXPECT_TRUE(ImgCache::CheckCache());
}
