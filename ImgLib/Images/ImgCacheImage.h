// An image whose computed pages live in the global page cache under its own
// page table. A missing page is created by one thread only: the creator
// gets it with its fill mutex held, every other thread that asks finds it
// and waits on that mutex until the samples are complete.
#pragma once

#include "ImgImage.h"
#include "ImgPageTable.h"

#include <mutex>

class ImgCachePage;

class ImgCacheImage : public ImgImage {
public:
    ImgCacheImage(std::uint32_t imageInputs, std::uint32_t resourceInputs);
    ImgCacheImage(const ImgCacheImage& other);
    ~ImgCacheImage() override;

    // Purges all pages, then tells the outputs.
    void SetAltered() override;
    void* GetProfile() override;
    // Lists the pages the tile needs; true when one is missing.
    bool OnGetPageList(ImgTileJobList* list) override;
    // A cached page, complete, or null; never computes one.
    ImgPage* GetPage(const ImgIndex& index, std::uint32_t subsampling) override;
    // The page, locked; created is true when this thread made it and must
    // fill it and then release its fill mutex (or drop it with
    // AbandonPage). Null when the index holds no samples.
    virtual ImgCachePage* GetOrAddPage(const ImgIndex& index, std::uint32_t subsampling, bool& created);
    // A new page whose computation failed: taken out of table and cache,
    // its fill mutex released and its creator's lock given back, so that
    // the next request computes it anew.
    void AbandonPage(ImgCachePage* page);

    void PurgePages();
    ImgCachePage* AddPage(const ImgIndex& index, std::uint32_t subsampling, bool holdFill);
    void AddPage(ImgPage* page);
    ImgCachePage* CreatePage(const ImgIndex& index, std::uint32_t subsampling);
    void SetPriority(std::uint32_t level) { mTable.SetPriority(level); }
    // No file cache on this platform.
    void OpenFileCache(int) {}
    void CloseFileCache() {}
    ImgPageTable& GetPageTable() { return mTable; }

private:
    // The page size that belongs to an index; false when it is empty.
    bool PageSize(const ImgIndex& index, std::uint32_t subsampling, std::uint32_t& nx, std::uint32_t& ny,
                  std::uint32_t& nc) const;
    // Waits until a found page is complete; false (and the lock given back)
    // when its computation failed.
    static bool AwaitFill(ImgCachePage* page);

    std::mutex mCreateLock;
    ImgPageTable mTable;
};
