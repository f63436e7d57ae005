// Pages: blocks of at most 128 x 128 samples of one image position, with
// planar channels, a lock count and data made on first use. A plain page, a
// temporary page that deletes itself at its last unlock, a view of another
// page's data, and the cached page that a page table creates and the global
// cache keeps.
#pragma once

#include "ImgGeometry.h"
#include "TKMutex.h"

#include <cstdint>
#include <mutex>

class ImgCache;
class ImgPageTable;
struct PageList;

class ImgPage {
public:
    // Born locked once by its creator; nx, ny and nc must be positive.
    ImgPage(const ImgIndex& index, std::uint32_t nx, std::uint32_t ny, std::uint32_t nc, std::uint32_t depth,
            std::uint32_t subsampling);
    // Pages cannot be copied: both raise not_implemented.
    ImgPage(const ImgPage&);
    ImgPage& operator=(const ImgPage&);
    // May pass on what the fill mutex of a cached page reports.
    virtual ~ImgPage() noexcept(false);

    virtual void Lock();
    virtual void Unlock();

    // The samples, allocated at the first call; the page must be locked.
    void* GetData();
    // For depths above 8: no sample passes 2^depth - 1.
    bool HasValidData();
    void ValidateData();

    // Copies the overlap of two locked pages from (column, row, channel) of
    // each, plane by plane; bytesPerSample is the size of one sample.
    static void CopyPage(ImgPage& source, std::uint32_t sourceColumn, std::uint32_t sourceRow,
                         std::uint32_t sourceChannel, ImgPage& destination, std::uint32_t destinationColumn,
                         std::uint32_t destinationRow, std::uint32_t destinationChannel, std::uint32_t bytesPerSample);

    const ImgIndex& GetIndex() const { return mIndex; }
    const ImgDim& GetDim() const { return mDim; }
    std::uint32_t GetSubsampling() const { return mSubsampling; }
    std::uint32_t GetDepth() const { return mDepth; }
    // nx * ny * bytes per sample * nc.
    std::uint32_t GetSize() const { return mDim.nx * mDim.ny * ((mDepth + 7) / 8) * mDim.nc; }
    std::uint32_t GetLockCount();
    bool IsLocked() { return GetLockCount() != 0; }

protected:
    // One lock less under the page lock; answers the count left. A page
    // already at 0 stays there.
    std::uint32_t UnlockCount();
    void Trace(const char* signature);

    ImgIndex mIndex;
    ImgDim mDim;
    std::uint32_t mSubsampling;
    std::uint32_t mDepth;
    void* mData = nullptr;
    std::uint32_t mLock = 1;
    std::mutex mPageLock;
};

// Gives a page's lock back at the end of a scope.
class ImgPageUnlock {
public:
    explicit ImgPageUnlock(ImgPage* page) : mPage(page) {}
    ~ImgPageUnlock() { mPage->Unlock(); }
    ImgPageUnlock(const ImgPageUnlock&) = delete;
    ImgPageUnlock& operator=(const ImgPageUnlock&) = delete;

private:
    ImgPage* mPage;
};

// Deletes itself when its last lock is given back.
class ImgTempPage : public ImgPage {
public:
    using ImgPage::ImgPage;
    void Unlock() override;
};

// A view of a locked parent page's data under another index. It takes over
// one lock of the parent from its creator; every Lock of the view locks the
// parent again and every Unlock gives one back. Deletes itself at its last
// unlock and never frees the parent's data.
class ImgOffsetPage : public ImgPage {
public:
    // subsampling 0 takes the parent's.
    ImgOffsetPage(ImgPage* parent, const ImgIndex& index, std::uint32_t subsampling);
    ~ImgOffsetPage() override;
    void Lock() override;
    void Unlock() override;

private:
    ImgPage* mParent;
};

// A page of a page table, kept by the cache in one of its priority lists.
class ImgCachePage : public ImgPage {
public:
    ImgCachePage(const ImgIndex& index, std::uint32_t nx, std::uint32_t ny, std::uint32_t nc, std::uint32_t depth,
                 std::uint32_t subsampling, std::uint32_t priority, ImgPageTable* owner);
    ~ImgCachePage() override;

    // Also promotes the page in its cache.
    void Lock() override;
    // A dropped page dies at its last unlock.
    void Unlock() override;
    // Called by the cache when it drops the page: an unlocked page is
    // deleted, a locked one is marked invalid.
    virtual void Destroy();

    // Held by the thread that computes the samples; readers wait on it.
    TKMutex& FillMutex() { return mFillMutex; }
    ImgPageTable* GetOwner() const { return mOwner; }
    std::uint32_t GetPriority() const { return mPriority; }
    bool IsInvalid() const { return mInvalid; }

    ImgCachePage* NextRow() const { return mNextRow; }
    ImgCachePage* NextInRow() const { return mNextInRow; }
    ImgCachePage* NextInList() const { return mNextInList; }

private:
    friend class ImgPageTable;
    friend class ImgCache;
    friend struct PageList;
    friend class ImgDeferredPageDeletes;

    ImgCachePage* mNextRow = nullptr;
    ImgCachePage* mNextInRow = nullptr;
    ImgCachePage* mNextInList = nullptr;
    // The cache's back link and the list the page is in (null when in
    // none), so that a page leaves its list without a walk.
    ImgCachePage* mPrevInList = nullptr;
    PageList* mList = nullptr;
    std::uint32_t mPriority;
    ImgPageTable* mOwner;
    // The cache the page is kept in, so that a page that outlives its table
    // (dropped while locked) still reaches its cache.
    ImgCache* mCache;
    bool mInvalid = false;
    TKMutex mFillMutex;
};
