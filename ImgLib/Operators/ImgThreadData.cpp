#include "ImgThreadData.h"

#include "ImgLibDebug.h"
#include "TKGestalt.h"

ImgThreadData::ImgThreadData(std::uint32_t n)
    : mFree(n != 0 ? n : std::uint32_t(std::max(TKGetNumAvailableCPUs(), 1)))
{
}

ImgThreadData::~ImgThreadData()
{
    {
        std::lock_guard<std::mutex> guard(mPoolLock);
        if (mPool.size() != mCreated && tk_debug_on(0, 0))
            DebugStream() << "virtual ImgThreadData::~ImgThreadData()" << ": number of created threads = " << mCreated
                          << ", but queue size is " << (unsigned long)mPool.size() << "\n";
    }
    InvalidateThreadData();
}

ImgThreadDataIF* ImgThreadData::GetThreadData()
{
    {
        std::unique_lock<std::mutex> lock(mFreeLock);
        mFreeChanged.wait(lock, [this] { return mFree != 0; });
        --mFree;
    }
    try {
        std::lock_guard<std::mutex> guard(mPoolLock);
        if (!mPool.empty()) {
            ImgThreadDataIF* data = mPool.front();
            mPool.pop_front();
            return data;
        }
        ImgThreadDataIF* data = CreateThreadData(*this);
        ++mCreated;
        return data;
    } catch (...) {
        // The slot taken above goes back when no object could be made.
        {
            std::lock_guard<std::mutex> lock(mFreeLock);
            ++mFree;
        }
        mFreeChanged.notify_one();
        throw;
    }
}

void ImgThreadData::ReleaseThreadData(ImgThreadDataIF& data)
{
    {
        std::lock_guard<std::mutex> guard(mPoolLock);
        mPool.push_back(&data);
    }
    {
        std::lock_guard<std::mutex> lock(mFreeLock);
        ++mFree;
    }
    mFreeChanged.notify_one();
}

void ImgThreadData::InvalidateThreadData()
{
    std::lock_guard<std::mutex> guard(mPoolLock);
    while (!mPool.empty()) {
        delete mPool.front();
        mPool.pop_front();
        --mCreated;
    }
}

std::uint32_t ImgThreadData::GetCreated() const
{
    std::lock_guard<std::mutex> guard(mPoolLock);
    return mCreated;
}
