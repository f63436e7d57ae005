// The global page cache: every cached page sits in one of seven priority
// lists (a segmented least-recently-used order), its bytes booked against
// the cache's maximum. A page enters at its table's level, climbs one level
// per renewed lock, and the levels above 0 are capped so that the oldest
// pages of a full level sink. Freeing starts with the oldest unlocked pages
// of level 0.
//
// Lock order: page table, cache, list, page. The cache lock is recursive:
// locking a found page promotes it under the cache lock that the search
// already holds. Lists are changed only under the cache lock; each list
// operation takes its own list lock for its own steps alone, so no two list
// locks are ever held together.
#pragma once

#include "TKMonitor.h"

#include <cstdint>
#include <mutex>

class ImgCachePage;

// One priority level, oldest page at the head.
struct PageList {
    ImgCachePage* mHead = nullptr;
    ImgCachePage* mTail = nullptr;
    std::uint32_t mCount = 0;
    std::recursive_mutex mListLock;

    // Appends the page and every page chained behind it.
    void Append(ImgCachePage* page);
    // False when the page is not in the list; the list must not be empty.
    bool Remove(ImgCachePage* page);
    // Detaches the n oldest pages as a chain; n must be below mCount.
    ImgCachePage* Cut(std::uint32_t n);
    // Deletes unlocked pages from the oldest on until freed reaches the
    // target; answers how many were deleted.
    std::uint32_t Free(std::int64_t target, std::int64_t& freed);

private:
    // Takes a page of this list out of it.
    void Unlink(ImgCachePage* page);
};

class ImgCache : public TKMonitor {
public:
    static constexpr std::uint32_t kPriorityLevels = 7;
    static constexpr std::int64_t kDefaultMaxSize = 20971520;
    static constexpr std::uint32_t kDefaultTestFreq = 8;

    ImgCache();
    ImgCache(const ImgCache&) = delete;
    ImgCache& operator=(const ImgCache&) = delete;
    // Frees no pages: a cache is deleted only when empty (ImgDeleteCache).
    ~ImgCache() override;

    void InsertPage(ImgCachePage* page);
    // Takes the page out of its list and hands it to its Destroy.
    void RemovePage(ImgCachePage* page);
    // Called by each renewed lock of a cached page.
    void IncreasePriority(ImgCachePage* page);
    // Frees at least that many bytes if it can; answers the bytes freed.
    std::int64_t EmptyCache(std::int64_t bytes);
    // Tries to free everything; true when no page is left.
    bool EmptyCache();
    // Empties the current cache by that many bytes, after writing the memory
    // statistic.
    static std::int64_t EmptyGlobalCache(std::int64_t bytes);

    void SetMaxMemSize(std::int64_t bytes);
    std::int64_t GetMaxMemSize() const;
    void SetMemTestFreq(std::uint32_t n);

    void Statistic();
    static void PrintStatistic();
    void HitRatio();
    static void PrintHitRatio();
    bool Check();
    static bool CheckCache();

    std::uint32_t GetCount() const;
    std::int64_t GetCurrentSize() const;
    std::uint32_t GetLevelCount(std::uint32_t level) const;
    // Oldest page of a level; walk with NextInList under the cache lock.
    ImgCachePage* GetLevelHead(std::uint32_t level) const;
    std::recursive_mutex& CacheLock() const { return mCacheLock; }

    static ImgCache sOneCache;
    static ImgCache* sCache;

private:
    friend bool ImgDeleteCache(ImgCache*& cache);

    std::int64_t EmptyCacheImpl(std::int64_t target);
    void Normalize(std::uint32_t level);

    PageList mLists[kPriorityLevels];
    std::uint32_t mCount = 0;
    std::int64_t mMaxSize = kDefaultMaxSize;
    std::int64_t mCurrentSize = 0;
    std::uint32_t mTestFreq = kDefaultTestFreq;
    std::uint32_t mCountdown = 1;
    mutable std::recursive_mutex mCacheLock;
};

// Deletes the cache when everything in it could be freed.
bool ImgDeleteCache(ImgCache*& cache);

// Pages that the cache frees are taken out of their list and their table
// under the cache lock, but their memory is given back only when the
// outermost scope of this kind on the thread ends, after the locks are
// left: the cache lock is then never held while page memory goes back to
// the allocator. Declare it before the lock guards.
class ImgDeferredPageDeletes {
public:
    ImgDeferredPageDeletes();
    ~ImgDeferredPageDeletes() noexcept(false);
    ImgDeferredPageDeletes(const ImgDeferredPageDeletes&) = delete;
    ImgDeferredPageDeletes& operator=(const ImgDeferredPageDeletes&) = delete;

    // Deletes the page now, or at the end of the outermost scope when one
    // is open on this thread.
    static void Delete(ImgCachePage* page);
};
