#include "ImgPage.h"

#include "ImgCache.h"
#include "ImgLibDebug.h"
#include "TKThread.h"
#include "ImgMem.h"
#include "ImgPageTable.h"
#include "ImgStrideArray.h"

#include <algorithm>


namespace {

constexpr const char* kSource = "ImgLib/Types/ImgPage";

unsigned long ThreadID() { return tk_thread_get_current_id(); }

} // namespace

void ImgPage::Trace(const char* signature)
{
    if (ImgLogOn(5))
        DebugStream() << signature << " " << static_cast<const void*>(this) << " in thread " << ThreadID() << "\n";
}

ImgPage::ImgPage(const ImgIndex& index, std::uint32_t nx, std::uint32_t ny, std::uint32_t nc, std::uint32_t depth,
                 std::uint32_t subsampling)
    : mIndex(index), mDim(nx, ny, nc, 1), mSubsampling(subsampling), mDepth(depth)
{
    ImgAssert(nx > 0 && ny > 0 && nc > 0, "nx > 0 && ny > 0 && nc > 0", kSource, 50);
    Trace("ImgPage::ImgPage(const ImgIndex &, UInt32, UInt32, UInt32, UInt32, UInt32)");
}

ImgPage::ImgPage(const ImgPage&)
{
    ImgRaise(not_implemented("not implemented!"), kSource, 154);
}

ImgPage& ImgPage::operator=(const ImgPage&)
{
    ImgRaise(not_implemented("not implemented!"), kSource, 159);
}

ImgPage::~ImgPage() noexcept(false)
{
    Trace("virtual ImgPage::~ImgPage()");
    if (mLock != 0 && ImgLogOn(0))
        DebugStream() << "!!! Destroy locked page !!! this = " << static_cast<const void*>(this) << "\n";
    ImgMem::FreePage(mData, Size(GetSize()));
}

void ImgPage::Lock()
{
    {
        std::lock_guard<std::mutex> guard(mPageLock);
        ++mLock;
    }
    Trace("virtual void ImgPage::Lock()");
}

std::uint32_t ImgPage::UnlockCount()
{
    std::lock_guard<std::mutex> guard(mPageLock);
    if (mLock == 0) {
        Trace("virtual void ImgPage::Unlock() on an unlocked page");
        return 0;
    }
    return --mLock;
}

void ImgPage::Unlock()
{
    Trace("virtual void ImgPage::Unlock()");
    UnlockCount();
}

std::uint32_t ImgPage::GetLockCount()
{
    std::lock_guard<std::mutex> guard(mPageLock);
    return mLock;
}

void* ImgPage::GetData()
{
    std::lock_guard<std::mutex> guard(mPageLock);
    ImgAssert(mLock != 0, "mLock", kSource, 112);
    if (mData == nullptr)
        mData = ImgMem::NewPage(Size(GetSize()));
    return mData;
}

bool ImgPage::HasValidData()
{
    if (mDepth <= 8 || mData == nullptr)
        return true;
    const std::uint32_t limit = (1u << mDepth) - 1;
    const auto* samples = static_cast<const std::uint16_t*>(mData);
    const std::uint32_t count = mDim.nx * mDim.ny * mDim.nc;
    for (std::uint32_t i = 0; i < count; ++i)
        if (samples[i] > limit)
            return false;
    return true;
}

void ImgPage::CopyPage(ImgPage& source, std::uint32_t sourceColumn, std::uint32_t sourceRow,
                       std::uint32_t sourceChannel, ImgPage& destination, std::uint32_t destinationColumn,
                       std::uint32_t destinationRow, std::uint32_t destinationChannel, std::uint32_t bytesPerSample)
{
    const ImgDim& s = source.mDim;
    const ImgDim& d = destination.mDim;
    // A start past either page leaves no overlap.
    if (sourceColumn >= s.nx || sourceRow >= s.ny || sourceChannel >= s.nc || destinationColumn >= d.nx ||
        destinationRow >= d.ny || destinationChannel >= d.nc)
        return;
    const std::uint32_t channels = std::min(d.nc - destinationChannel, s.nc - sourceChannel);
    const std::uint32_t rows = std::min(d.ny - destinationRow, s.ny - sourceRow);
    const std::uint32_t columns = std::min(d.nx - destinationColumn, s.nx - sourceColumn);
    const auto* from = static_cast<const std::uint8_t*>(source.GetData());
    auto* to = static_cast<std::uint8_t*>(destination.GetData());
    const std::uint64_t e = bytesPerSample;
    for (std::uint32_t c = 0; c < channels; ++c) {
        const std::uint64_t sourceAt =
            ((std::uint64_t(sourceChannel + c) * s.ny + sourceRow) * s.nx + sourceColumn) * e;
        const std::uint64_t destinationAt =
            ((std::uint64_t(destinationChannel + c) * d.ny + destinationRow) * d.nx + destinationColumn) * e;
        ImgHomCopy(from + sourceAt, to + destinationAt, std::uint32_t(columns * e), rows, std::uint32_t(s.nx * e),
                   std::uint32_t(d.nx * e));
    }
}

void ImgPage::ValidateData() { ImgAssert(HasValidData(), "HasValidData()", kSource, 87); }

void ImgTempPage::Unlock()
{
    Trace("virtual void ImgTempPage::Unlock()");
    if (UnlockCount() == 0)
        delete this;
}

ImgOffsetPage::ImgOffsetPage(ImgPage* parent, const ImgIndex& index, std::uint32_t subsampling)
    : ImgPage(index, parent->GetDim().nx, parent->GetDim().ny, parent->GetDim().nc, parent->GetDepth(),
              subsampling == 0 ? parent->GetSubsampling() : subsampling),
      mParent(parent)
{
    mData = parent->GetData();
}

ImgOffsetPage::~ImgOffsetPage() { mData = nullptr; }

void ImgOffsetPage::Lock()
{
    ImgPage::Lock();
    mParent->Lock();
}

void ImgOffsetPage::Unlock()
{
    std::uint32_t left = 0;
    {
        std::lock_guard<std::mutex> guard(mPageLock);
        mParent->Unlock();
        left = mLock == 0 ? 0 : --mLock;
    }
    if (left == 0)
        delete this;
}

ImgCachePage::ImgCachePage(const ImgIndex& index, std::uint32_t nx, std::uint32_t ny, std::uint32_t nc,
                           std::uint32_t depth, std::uint32_t subsampling, std::uint32_t priority,
                           ImgPageTable* owner)
    : ImgPage(index, nx, ny, nc, depth, subsampling), mPriority(priority), mOwner(owner),
      mCache(owner != nullptr ? owner->GetCache() : nullptr)
{
    if (ImgLogOn(5))
        DebugStream() << "I " << static_cast<const void*>(this) << ", mOwner = " << static_cast<const void*>(mOwner)
                      << "\n";
}

ImgCachePage::~ImgCachePage()
{
    if (ImgLogOn(5))
        DebugStream() << "virtual ImgCachePage::~ImgCachePage() " << static_cast<const void*>(this) << " in thread "
                      << ThreadID() << ", mOwner = " << static_cast<const void*>(mOwner)
                      << ", mInvalid = " << int(mInvalid) << "\n";
    if (!mInvalid && mOwner != nullptr)
        mOwner->RemovePage(this);
}

void ImgCachePage::Lock()
{
    ImgPage::Lock();
    if (mCache != nullptr)
        mCache->IncreasePriority(this);
}

void ImgCachePage::Unlock()
{
    Trace("virtual void ImgCachePage::Unlock()");
    bool dies = false;
    {
        std::lock_guard<std::mutex> guard(mPageLock);
        if (mLock != 0)
            --mLock;
        dies = mLock == 0 && mInvalid;
    }
    if (dies)
        delete this;
}

void ImgCachePage::Destroy()
{
    Trace("virtual void ImgCachePage::Destroy()");
    bool dies = false;
    {
        std::lock_guard<std::mutex> guard(mPageLock);
        if (mLock != 0)
            mInvalid = true;
        else
            dies = true;
    }
    if (dies)
        delete this;
}
