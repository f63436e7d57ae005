#include "ImgCacheImage.h"

#include "ImgCache.h"
#include "ImgLibDebug.h"
#include "ImgPage.h"
#include "ImgTileJobList.h"

#include <algorithm>

namespace {

constexpr const char* kSource = "ImgLib/Images/ImgCacheImage";
constexpr std::uint32_t kPageSize = 128;

} // namespace

ImgCacheImage::ImgCacheImage(std::uint32_t imageInputs, std::uint32_t resourceInputs)
    : ImgImage(imageInputs, resourceInputs), mTable(ImgCache::sCache, nullptr)
{
}

ImgCacheImage::ImgCacheImage(const ImgCacheImage& other)
    : ImgImage(other), mTable(ImgCache::sCache, other.GetDiagnosticName())
{
}

ImgCacheImage::~ImgCacheImage() { mTable.RemovePages(); }

void ImgCacheImage::SetAltered()
{
    mTable.RemovePages();
    TKLink::SetAltered();
}

void ImgCacheImage::PurgePages() { mTable.RemovePages(); }

void* ImgCacheImage::GetProfile()
{
    if (GetNumInputs() == 0 || GetImageInputs() == 0)
        return nullptr;
    ImgImage* input = GetInput(0);
    return input != nullptr ? input->GetProfile() : nullptr;
}

bool ImgCacheImage::AwaitFill(ImgCachePage* page)
{
    page->FillMutex().Lock();
    page->FillMutex().Unlock();
    if (page->IsInvalid()) {
        page->Unlock();
        return false;
    }
    return true;
}

ImgPage* ImgCacheImage::GetPage(const ImgIndex& index, std::uint32_t subsampling)
{
    ImgCachePage* page = mTable.SearchPage(index, subsampling);
    if (page != nullptr && !AwaitFill(page))
        return nullptr;
    return page;
}

bool ImgCacheImage::PageSize(const ImgIndex& index, std::uint32_t subsampling, std::uint32_t& nx, std::uint32_t& ny,
                             std::uint32_t& nc) const
{
    const std::uint32_t s = std::max(subsampling, 1u);
    ImgDim dim;
    GetDim(dim);
    if (index.x < 0 || index.y < 0 || std::uint32_t(index.x) >= dim.nx || std::uint32_t(index.y) >= dim.ny)
        return false;
    nx = std::min(kPageSize, (dim.nx - std::uint32_t(index.x)) / s);
    ny = std::min(kPageSize, (dim.ny - std::uint32_t(index.y)) / s);
    nc = index.channel != 0 ? 1 : GetColorChannels();
    return nx > 0 && ny > 0 && nc > 0;
}

ImgCachePage* ImgCacheImage::GetOrAddPage(const ImgIndex& index, std::uint32_t subsampling, bool& created)
{
    for (;;) {
        ImgCachePage* page = mTable.SearchPage(index, subsampling);
        if (page == nullptr) {
            std::unique_lock<std::mutex> creating(mCreateLock);
            page = mTable.SearchPage(index, subsampling);
            if (page == nullptr) {
                created = true;
                std::uint32_t nx = 0, ny = 0, nc = 0;
                if (!PageSize(index, subsampling, nx, ny, nc))
                    return nullptr;
                return mTable.AddPage(index, nx, ny, nc, GetDepth(), std::max(subsampling, 1u), true);
            }
        }
        // Never waited on while the creation lock is held: the creator may
        // need further pages of this image to fill it.
        if (AwaitFill(page)) {
            created = false;
            return page;
        }
    }
}

void ImgCacheImage::AbandonPage(ImgCachePage* page)
{
    ImgCache* cache = mTable.GetCache();
    {
        std::lock_guard<std::recursive_mutex> guard(cache->CacheLock());
        mTable.RemovePage(page);
        // Marks the locked page invalid: it dies at its last unlock.
        cache->RemovePage(page);
    }
    page->FillMutex().Unlock();
    page->Unlock();
}

ImgCachePage* ImgCacheImage::AddPage(const ImgIndex& index, std::uint32_t subsampling, bool holdFill)
{
    std::uint32_t nx = 0, ny = 0, nc = 0;
    if (!PageSize(index, subsampling, nx, ny, nc))
        return nullptr;
    return mTable.AddPage(index, nx, ny, nc, GetDepth(), std::max(subsampling, 1u), holdFill);
}

void ImgCacheImage::AddPage(ImgPage* page)
{
    auto* cachePage = dynamic_cast<ImgCachePage*>(page);
    ImgAssert(cachePage != nullptr, "thePage", kSource, 88);
    mTable.AddPage(cachePage);
}

ImgCachePage* ImgCacheImage::CreatePage(const ImgIndex& index, std::uint32_t subsampling)
{
    std::uint32_t nx = 0, ny = 0, nc = 0;
    if (!PageSize(index, subsampling, nx, ny, nc))
        return nullptr;
    return mTable.CreatePage(index, nx, ny, nc, GetDepth(), std::max(subsampling, 1u));
}

bool ImgCacheImage::OnGetPageList(ImgTileJobList* list)
{
    const ImgTile& tile = list->GetTile();
    const std::uint32_t s = std::max(tile.subsampling, 1u);
    const std::int64_t P = std::int64_t(kPageSize) * s;
    const std::uint32_t K = GetColorChannels();
    ImgDim dim;
    GetDim(dim);
    const std::int64_t x = tile.origin.x;
    const std::int64_t y = tile.origin.y;
    const std::int64_t lastX = x + (std::int64_t(tile.width) - 1) * s;
    const std::int64_t lastY = y + (std::int64_t(tile.height) - 1) * s;
    const std::uint32_t first = tile.origin.channel;
    const std::uint64_t last = std::uint64_t(first) + std::min(tile.channels, dim.nc) - 1;
    bool missing = false;
    for (std::int64_t py = y - y % P; py <= lastY; py += P)
        for (std::int64_t px = x - x % P; px <= lastX; px += P)
            for (std::uint64_t ch = first; ch <= last; ch += std::max(dim.nc, 1u)) {
                const ImgIndex index(std::int32_t(px), std::int32_t(py), ch < K ? 0 : std::uint32_t(ch),
                                     tile.origin.image);
                if (ImgCachePage* page = mTable.SearchPage(index, s)) {
                    list->Add(this, page);
                } else {
                    list->Add(this, index);
                    missing = true;
                }
            }
    return missing;
}
