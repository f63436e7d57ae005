#include "ImgCache.h"

#include "ImgLibDebug.h"
#include "TKThread.h"
#include "ImgMem.h"
#include "ImgPage.h"
#include "ImgPageTable.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kSource = "ImgLib/Images/ImgCache";
// What emptying a cache completely asks for beyond its current size.
constexpr std::int64_t kEmptyAllMargin = 1000;
// A level above 0 holds at most max(count / 7, this) pages.
constexpr std::uint32_t kMinLevelCap = 7;
constexpr std::uint32_t kMaxHitRatioTables = 100;

void TraceDelete(const ImgCachePage* page, bool behindLocked)
{
    if (!ImgLogOn(5))
        return;
    if (behindLocked)
        DebugStream() << "Delete page " << static_cast<const void*>(page) << " in thread "
                      << tk_thread_get_current_id() << "\n";
    else
        DebugStream() << "UInt32 PageList::Free(Size, Size &)" << "Delete page " << static_cast<const void*>(page)
                      << ", owner = " << static_cast<const void*>(page->GetOwner()) << "\n";
}

} // namespace

thread_local int tDeferDepth = 0;
thread_local ImgCachePage* tDeferred = nullptr;

ImgDeferredPageDeletes::ImgDeferredPageDeletes() { ++tDeferDepth; }

ImgDeferredPageDeletes::~ImgDeferredPageDeletes() noexcept(false)
{
    if (--tDeferDepth != 0)
        return;
    while (tDeferred != nullptr) {
        ImgCachePage* const page = tDeferred;
        tDeferred = page->mNextInList;
        page->mNextInList = nullptr;
        delete page;
    }
}

void ImgDeferredPageDeletes::Delete(ImgCachePage* page)
{
    if (tDeferDepth == 0) {
        delete page;
        return;
    }
    // Out of its table now, while the cache lock is held; the destructor
    // then finds no owner.
    if (page->mOwner != nullptr)
        page->mOwner->RemovePage(page);
    page->mOwner = nullptr;
    page->mNextInList = tDeferred;
    tDeferred = page;
}

ImgCache ImgCache::sOneCache;
ImgCache* ImgCache::sCache = &ImgCache::sOneCache;

void PageList::Append(ImgCachePage* page)
{
    std::lock_guard<std::recursive_mutex> guard(mListLock);
    if (page == nullptr)
        return;
    if (mTail != nullptr)
        mTail->mNextInList = page;
    else
        mHead = page;
    page->mPrevInList = mTail;
    for (ImgCachePage* p = page;; p = p->mNextInList) {
        p->mList = this;
        ++mCount;
        if (p->mNextInList == nullptr) {
            mTail = p;
            break;
        }
        p->mNextInList->mPrevInList = p;
    }
}

bool PageList::Remove(ImgCachePage* page)
{
    std::lock_guard<std::recursive_mutex> guard(mListLock);
    ImgAssert(mHead != nullptr, "mHead", kSource, 463);
    if (page->mList != this)
        return false;
    Unlink(page);
    return true;
}

void PageList::Unlink(ImgCachePage* page)
{
    ImgCachePage* const before = page->mPrevInList;
    ImgCachePage* const after = page->mNextInList;
    if (before != nullptr)
        before->mNextInList = after;
    else
        mHead = after;
    if (after != nullptr)
        after->mPrevInList = before;
    else
        mTail = before;
    page->mNextInList = nullptr;
    page->mPrevInList = nullptr;
    page->mList = nullptr;
    --mCount;
}

ImgCachePage* PageList::Cut(std::uint32_t n)
{
    std::lock_guard<std::recursive_mutex> guard(mListLock);
    ImgAssert(n < mCount, "count < mCount", kSource, 380);
    if (n == 0)
        return nullptr;
    ImgCachePage* const chain = mHead;
    ImgCachePage* last = mHead;
    last->mList = nullptr;
    for (std::uint32_t i = 1; i < n; ++i) {
        last = last->mNextInList;
        last->mList = nullptr;
    }
    mHead = last->mNextInList;
    mHead->mPrevInList = nullptr;
    last->mNextInList = nullptr;
    mCount -= n;
    return chain;
}

std::uint32_t PageList::Free(std::int64_t target, std::int64_t& freed)
{
    std::lock_guard<std::recursive_mutex> guard(mListLock);
    std::uint32_t deleted = 0;
    // The oldest pages first, until a locked one heads the list; then the
    // unlocked pages behind it.
    bool behindLocked = false;
    for (ImgCachePage* page = mHead; page != nullptr && freed < target;) {
        ImgCachePage* const next = page->mNextInList;
        if (page->IsLocked()) {
            behindLocked = true;
        } else {
            TraceDelete(page, behindLocked);
            freed += page->GetSize();
            Unlink(page);
            ImgDeferredPageDeletes::Delete(page);
            ++deleted;
        }
        page = next;
    }
    return deleted;
}

ImgCache::ImgCache() = default;
ImgCache::~ImgCache() = default;

void ImgCache::InsertPage(ImgCachePage* page)
{
    const ImgDeferredPageDeletes deferred;
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    const std::uint32_t level = page->mPriority;
    ImgAssert(level < kPriorityLevels, "level < kPriorityLevels", kSource, 135);
    if (ImgLogOn(5))
        DebugStream() << "Insert page " << static_cast<const void*>(page) << " at level " << level << "\n";
    const std::int64_t size = page->GetSize();
    if (--mCountdown == 0) {
        mCountdown = mTestFreq;
        if (mCurrentSize + size > mMaxSize)
            EmptyCacheImpl(mCurrentSize + size - mMaxSize);
    }
    page->mNextInList = nullptr;
    mLists[level].Append(page);
    mCurrentSize += size;
    ++mCount;
    Normalize(level);
}

void ImgCache::Normalize(std::uint32_t level)
{
    if (mCount < 8)
        return;
    const std::uint32_t cap = std::max(mCount / 7, kMinLevelCap);
    for (std::uint32_t l = level; l >= 1; --l) {
        PageList& list = mLists[l];
        if (list.mCount <= cap)
            continue;
        ImgCachePage* const chain = list.Cut(list.mCount - cap);
        for (ImgCachePage* page = chain; page != nullptr; page = page->mNextInList)
            --page->mPriority;
        mLists[l - 1].Append(chain);
    }
}

void ImgCache::RemovePage(ImgCachePage* page)
{
    WriteLock();
    {
        std::lock_guard<std::recursive_mutex> guard(mCacheLock);
        if (ImgLogOn(5))
            DebugStream() << "void ImgCache::RemovePage(ImgCachePage *)\n"
                          << "ImgCache::RemovePage " << static_cast<const void*>(page)
                          << " lock = " << page->GetLockCount() << "\n";
        const std::uint32_t level = page->mPriority;
        const bool found = level < kPriorityLevels && mLists[level].mCount != 0 && mLists[level].Remove(page);
        if (!found) {
            if (ImgLogOn(0))
                DebugStream() << "ImgLib RemovePage: page not found! page = " << static_cast<const void*>(page)
                              << " lock = " << page->GetLockCount() << " priority = " << level
                              << " invalid = " << int(page->mInvalid) << "\n";
        } else {
            --mCount;
            mCurrentSize -= page->GetSize();
            page->Destroy();
        }
    }
    WriteUnlock();
}

void ImgCache::IncreasePriority(ImgCachePage* page)
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    if (ImgLogOn(5))
        DebugStream() << "void ImgCache::IncreasePriority(ImgCachePage *)\n";
    // A page the cache has dropped while it was locked is in no list.
    if (page->mInvalid)
        return;
    const std::uint32_t level = page->mPriority;
    if (level + 1 >= kPriorityLevels)
        return;
    PageList& list = mLists[level];
    const bool pageFound = list.mCount != 0 && list.Remove(page);
    ImgAssert(pageFound, "pageFound", kSource, 190);
    page->mPriority = level + 1;
    mLists[level + 1].Append(page);
    Normalize(level + 1);
}

std::int64_t ImgCache::EmptyCacheImpl(std::int64_t target)
{
    if (ImgLogOn(5))
        DebugStream() << "Size ImgCache::EmptyCacheImpl(Size)\n";
    if (mCount == 0)
        return 0;
    std::int64_t freed = 0;
    std::uint32_t deleted = 0;
    for (PageList& list : mLists)
        deleted += list.Free(target, freed);
    mCurrentSize -= freed;
    mCount -= deleted;
    return freed;
}

std::int64_t ImgCache::EmptyCache(std::int64_t bytes)
{
    const ImgDeferredPageDeletes deferred;
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    return EmptyCacheImpl(bytes);
}

bool ImgCache::EmptyCache()
{
    const ImgDeferredPageDeletes deferred;
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    EmptyCacheImpl(mCurrentSize + kEmptyAllMargin);
    return mCount == 0;
}

std::int64_t ImgCache::EmptyGlobalCache(std::int64_t bytes)
{
    ImgMem::PrintStatistic();
    const ImgDeferredPageDeletes deferred;
    ImgCache* const cache = sCache;
    std::lock_guard<std::recursive_mutex> guard(cache->mCacheLock);
    return cache->EmptyCacheImpl(bytes);
}

void ImgCache::SetMaxMemSize(std::int64_t bytes)
{
    WriteLock();
    {
        const ImgDeferredPageDeletes deferred;
        std::lock_guard<std::recursive_mutex> guard(mCacheLock);
        mMaxSize = bytes;
        if (mCurrentSize > mMaxSize)
            EmptyCacheImpl(mCurrentSize - mMaxSize);
        mCountdown = mTestFreq;
    }
    WriteUnlock();
}

std::int64_t ImgCache::GetMaxMemSize() const
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    return mMaxSize;
}

void ImgCache::SetMemTestFreq(std::uint32_t n)
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    mTestFreq = n == 0 ? 1 : n;
    mCountdown = 1;
}

std::uint32_t ImgCache::GetCount() const
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    return mCount;
}

std::int64_t ImgCache::GetCurrentSize() const
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    return mCurrentSize;
}

std::uint32_t ImgCache::GetLevelCount(std::uint32_t level) const
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    return mLists[level].mCount;
}

ImgCachePage* ImgCache::GetLevelHead(std::uint32_t level) const
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    return mLists[level].mHead;
}

void ImgCache::Statistic()
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    std::uint32_t locked = 0;
    std::printf("ImgCache:");
    for (std::uint32_t k = 0; k < kPriorityLevels; ++k) {
        std::printf(" L%u: %u", k, mLists[k].mCount);
        for (ImgCachePage* page = mLists[k].mHead; page != nullptr; page = page->mNextInList)
            locked += page->IsLocked() ? 1 : 0;
    }
    std::printf(" Total: %u Locked: %u Size: %lld\n", mCount, locked, (long long)mCurrentSize);
}

void ImgCache::PrintStatistic() { sCache->Statistic(); }

void ImgCache::HitRatio()
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    std::vector<const ImgPageTable*> printed;
    for (const PageList& list : mLists) {
        for (ImgCachePage* page = list.mHead; page != nullptr; page = page->mNextInList) {
            const ImgPageTable* table = page->GetOwner();
            if (table == nullptr || std::find(printed.begin(), printed.end(), table) != printed.end())
                continue;
            if (printed.size() >= kMaxHitRatioTables)
                return;
            printed.push_back(table);
            std::printf("%s: %g\n", table->Name(), table->HitRatio());
        }
    }
}

void ImgCache::PrintHitRatio() { sCache->HitRatio(); }

bool ImgCache::Check()
{
    std::lock_guard<std::recursive_mutex> guard(mCacheLock);
    bool ok = true;
    std::uint32_t sum = 0;
    const auto report = [&ok](std::uint32_t level) -> TKLogFile* {
        ok = false;
        if (!ImgLogOn(0))
            return nullptr;
        return &(DebugStream() << "Level " << level);
    };
    for (std::uint32_t k = 0; k < kPriorityLevels; ++k) {
        const PageList& list = mLists[k];
        std::uint32_t walked = 0;
        ImgCachePage* last = nullptr;
        for (ImgCachePage* page = list.mHead; page != nullptr; page = page->mNextInList) {
            ++walked;
            last = page;
            if (page->GetOwner() != nullptr && !page->GetOwner()->TestPage(page))
                if (TKLogFile* log = report(k))
                    *log << ": Did not find page in its owner page table\n";
        }
        if (walked != list.mCount)
            if (TKLogFile* log = report(k))
                *log << ": mismatch between PageList::mCount = " << list.mCount << " and number of pages = " << walked
                     << "\n";
        if (last != list.mTail)
            if (TKLogFile* log = report(k))
                *log << ": last page is not mTail\n";
        if (list.mCount == 0 && list.mHead != nullptr)
            if (TKLogFile* log = report(k))
                *log << ": mCount = zero but mHead != NULL\n";
        if (list.mCount == 0 && list.mTail != nullptr)
            if (TKLogFile* log = report(k))
                *log << ": mCount = zero but mTail != NULL\n";
        sum += walked;
    }
    if (sum != mCount) {
        ok = false;
        if (ImgLogOn(0))
            DebugStream() << "Mismatch between ImgCache::mCount = " << mCount << " and number of pages = " << sum
                          << "\n";
    }
    return ok;
}

bool ImgCache::CheckCache() { return sCache->Check(); }

bool ImgDeleteCache(ImgCache*& cache)
{
    {
        const ImgDeferredPageDeletes deferred;
        std::lock_guard<std::recursive_mutex> guard(cache->mCacheLock);
        cache->EmptyCacheImpl(cache->mCurrentSize + kEmptyAllMargin);
        if (cache->mCount != 0)
            return false;
    }
    delete cache;
    cache = nullptr;
    return true;
}
