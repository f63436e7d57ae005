#include "ImgPageTable.h"

#include "ImgCache.h"
#include "ImgLibDebug.h"
#include "ImgPage.h"

#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgPageTable";
constexpr std::uint32_t kHighestPriority = 6;

} // namespace

ImgPageTable::ImgPageTable(ImgCache* cache, const char* name)
    : mCache(cache), mName(name != nullptr ? name : "ImgPageTable")
{
}

ImgPageTable::~ImgPageTable() { RemovePages(); }

void ImgPageTable::SetPriority(std::uint32_t level)
{
    if (level > kHighestPriority)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 57);
    std::lock_guard<std::recursive_mutex> guard(mTableLock);
    mPriority = level;
}

void ImgPageTable::Trace(const char* what, const ImgCachePage* page, std::uint32_t subsampling) const
{
    if (ImgLogOn(5))
        DebugStream() << mName << what << "1:" << subsampling << ") at " << page->GetIndex().x << ","
                      << page->GetIndex().y << "\n";
}

ImgCachePage* ImgPageTable::CreatePage(const ImgIndex& index, std::uint32_t nx, std::uint32_t ny, std::uint32_t nc,
                                       std::uint32_t depth, std::uint32_t subsampling)
{
    std::uint32_t priority = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(mTableLock);
        priority = mPriority;
    }
    auto* page = new ImgCachePage(index, nx, ny, nc, depth, subsampling, priority, this);
    Trace(": create page (", page, subsampling);
    return page;
}

void ImgPageTable::AddPage(ImgCachePage* page)
{
    const ImgDeferredPageDeletes deferred;
    std::lock_guard<std::recursive_mutex> tableGuard(mTableLock);
    std::lock_guard<std::recursive_mutex> cacheGuard(mCache->CacheLock());
    mCache->InsertPage(page);
    InsertIntoRows(page);
}

ImgCachePage* ImgPageTable::AddPage(const ImgIndex& index, std::uint32_t nx, std::uint32_t ny, std::uint32_t nc,
                                    std::uint32_t depth, std::uint32_t subsampling, bool holdFill)
{
    const ImgDeferredPageDeletes deferred;
    std::lock_guard<std::recursive_mutex> tableGuard(mTableLock);
    auto* page = new ImgCachePage(index, nx, ny, nc, depth, subsampling, mPriority, this);
    Trace(": loading page (", page, subsampling);
    if (holdFill)
        page->FillMutex().Lock();
    std::lock_guard<std::recursive_mutex> cacheGuard(mCache->CacheLock());
    mCache->InsertPage(page);
    InsertIntoRows(page);
    return page;
}

void ImgPageTable::InsertIntoRows(ImgCachePage* page)
{
    const std::int32_t x = page->GetIndex().x;
    const std::int32_t y = page->GetIndex().y;
    page->mNextRow = nullptr;
    page->mNextInRow = nullptr;
    ++mCount;
    if (mFirstRow == nullptr) {
        mFirstRow = page;
        return;
    }
    // The link that points at the row being looked at.
    ImgCachePage** rowLink = &mFirstRow;
    while (*rowLink != nullptr && (*rowLink)->GetIndex().y < y)
        rowLink = &(*rowLink)->mNextRow;
    ImgCachePage* row = *rowLink;
    if (row == nullptr || row->GetIndex().y != y) {
        page->mNextRow = row;
        *rowLink = page;
        return;
    }
    if (row->GetIndex().x < x) {
        ImgCachePage* before = row;
        while (before->mNextInRow != nullptr && before->mNextInRow->GetIndex().x < x)
            before = before->mNextInRow;
        page->mNextInRow = before->mNextInRow;
        before->mNextInRow = page;
        return;
    }
    // The page becomes the row's head.
    page->mNextRow = row->mNextRow;
    page->mNextInRow = row;
    row->mNextRow = nullptr;
    *rowLink = page;
}

ImgCachePage* ImgPageTable::SearchPage(const ImgIndex& index, std::uint32_t subsampling)
{
    std::lock_guard<std::recursive_mutex> tableGuard(mTableLock);
    std::lock_guard<std::recursive_mutex> cacheGuard(mCache->CacheLock());
    ImgCachePage* row = mFirstRow;
    while (row != nullptr && row->GetIndex().y < index.y)
        row = row->mNextRow;
    if (row != nullptr && row->GetIndex().y == index.y) {
        for (ImgCachePage* page = row; page != nullptr; page = page->mNextInRow) {
            if (index.x < page->GetIndex().x)
                break;
            if (page->GetIndex() == index && page->GetSubsampling() == subsampling) {
                if (page->IsInvalid())
                    break;
                page->Lock();
                ++mHits;
                return page;
            }
        }
    }
    ++mMisses;
    return nullptr;
}

void ImgPageTable::RemovePage(ImgCachePage* page)
{
    if (mPurging)
        return;
    if (ImgLogOn(5))
        DebugStream() << mName << ": purging page at " << page->GetIndex().x << "," << page->GetIndex().y << "\n";
    ImgCachePage** rowLink = &mFirstRow;
    while (*rowLink != nullptr && (*rowLink)->GetIndex().y != page->GetIndex().y)
        rowLink = &(*rowLink)->mNextRow;
    ImgCachePage* row = *rowLink;
    ImgAssert(row != nullptr, "found!=NULL", kSource, 325);
    if (row == page) {
        ImgCachePage* next = page->mNextInRow;
        if (next != nullptr) {
            next->mNextRow = page->mNextRow;
            *rowLink = next;
        } else {
            *rowLink = page->mNextRow;
        }
    } else {
        ImgCachePage* before = row;
        while (before->mNextInRow != nullptr && before->mNextInRow != page)
            before = before->mNextInRow;
        ImgAssert(before->mNextInRow != nullptr, "found!=NULL", kSource, 325);
        before->mNextInRow = page->mNextInRow;
    }
    page->mNextRow = nullptr;
    page->mNextInRow = nullptr;
    --mCount;
}

void ImgPageTable::RemovePages()
{
    std::lock_guard<std::recursive_mutex> tableGuard(mTableLock);
    std::lock_guard<std::recursive_mutex> cacheGuard(mCache->CacheLock());
    if (mCount == 0)
        return;
    if (ImgLogOn(5))
        DebugStream() << mName << ": RemovePages; set mPurging to true\n";
    mPurging = true;
    for (ImgCachePage* row = mFirstRow; row != nullptr;) {
        ImgCachePage* const nextRow = row->mNextRow;
        for (ImgCachePage* page = row; page != nullptr;) {
            ImgCachePage* const next = page->mNextInRow;
            mCache->RemovePage(page);
            page = next;
        }
        row = nextRow;
    }
    mFirstRow = nullptr;
    mCount = 0;
    mHits = 0;
    mMisses = 0;
    mPurging = false;
    if (ImgLogOn(5))
        DebugStream() << mName << ": RemovePages finished\n";
}

double ImgPageTable::HitRatio() const
{
    std::lock_guard<std::recursive_mutex> guard(mTableLock);
    return double(mHits) / double(mHits + mMisses);
}

std::uint32_t ImgPageTable::GetCount() const
{
    std::lock_guard<std::recursive_mutex> guard(mCache->CacheLock());
    return mCount;
}

bool ImgPageTable::TestPage(const ImgCachePage* wanted) const
{
    std::lock_guard<std::recursive_mutex> guard(mCache->CacheLock());
    for (const ImgCachePage* row = mFirstRow; row != nullptr; row = row->mNextRow) {
        if (row->GetIndex().y != wanted->GetIndex().y)
            continue;
        for (const ImgCachePage* page = row; page != nullptr; page = page->mNextInRow)
            if (page == wanted)
                return page->GetIndex() == wanted->GetIndex() && page->GetSubsampling() == wanted->GetSubsampling();
    }
    return false;
}

void ImgPageTable::PrintPages() const
{
    if (!ImgLogOn(0))
        return;
    std::lock_guard<std::recursive_mutex> guard(mCache->CacheLock());
    int rowNumber = 0;
    for (ImgCachePage* row = mFirstRow; row != nullptr; row = row->mNextRow, ++rowNumber) {
        DebugStream() << "row " << rowNumber << "\n";
        for (ImgCachePage* page = row; page != nullptr; page = page->mNextInRow)
            DebugStream() << "    page = " << static_cast<const void*>(page) << ", origin = " << page->GetIndex().x
                          << "," << page->GetIndex().y << " dim = " << page->GetDim().nx << "," << page->GetDim().ny
                          << " subs = " << page->GetSubsampling() << " lock = " << (page->IsLocked() ? 1 : 0)
                          << "\n";
    }
}
