// The per-image index of cached pages: rows ordered by ascending y, pages
// of a row by ascending x (a newer page first among equal x). The rows are
// read and changed only while the cache lock is held; the table lock orders
// searches and insertions of one image before the cache lock.
#pragma once

#include "ImgGeometry.h"
#include "TKMonitor.h"

#include <cstdint>
#include <mutex>

class ImgCache;
class ImgCachePage;

class ImgPageTable : public TKMonitor {
public:
    // name may be null ("ImgPageTable").
    ImgPageTable(ImgCache* cache, const char* name);
    ImgPageTable(const ImgPageTable&) = delete;
    ImgPageTable& operator=(const ImgPageTable&) = delete;
    ~ImgPageTable() override;

    // Level of the pages created from now on; above 6 throws out_of_range.
    void SetPriority(std::uint32_t level);
    // A new locked page owned by the table, entered neither here nor in the
    // cache.
    ImgCachePage* CreatePage(const ImgIndex& index, std::uint32_t nx, std::uint32_t ny, std::uint32_t nc,
                             std::uint32_t depth, std::uint32_t subsampling);
    // Enters the page into the cache and the rows.
    void AddPage(ImgCachePage* page);
    // Creates, enters and answers a page locked once; with holdFill its fill
    // mutex is held by the caller.
    ImgCachePage* AddPage(const ImgIndex& index, std::uint32_t nx, std::uint32_t ny, std::uint32_t nc,
                          std::uint32_t depth, std::uint32_t subsampling, bool holdFill);
    // The page with that index and subsampling, locked (and promoted), or
    // null. A page marked invalid ends the search as a miss.
    ImgCachePage* SearchPage(const ImgIndex& index, std::uint32_t subsampling);
    // Unlinks a page from the rows; nothing while the table purges.
    void RemovePage(ImgCachePage* page);
    // Drops every page from the cache and empties the table.
    void RemovePages();

    double HitRatio() const;
    const char* Name() const { return mName; }
    bool TestPage(const ImgCachePage* page) const;
    void PrintPages() const;

    ImgCache* GetCache() const { return mCache; }
    std::uint32_t GetCount() const;
    // Head of the first row; walk with NextRow and NextInRow under the
    // cache lock.
    ImgCachePage* FirstRow() const { return mFirstRow; }

private:
    void InsertIntoRows(ImgCachePage* page);
    void Trace(const char* what, const ImgCachePage* page, std::uint32_t subsampling) const;

    ImgCachePage* mFirstRow = nullptr;
    std::uint32_t mCount = 0;
    std::uint32_t mPriority = 0;
    ImgCache* mCache;
    bool mPurging = false;
    std::uint32_t mHits = 0;
    std::uint32_t mMisses = 0;
    const char* mName;
    mutable std::recursive_mutex mTableLock;
};
