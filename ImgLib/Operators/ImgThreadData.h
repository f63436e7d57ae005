// A pool of per-thread scratch objects for operators whose page computation
// needs a work buffer or converter: at most n in use at a time, made
// lazily, reused first in first out.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class ImgThreadDataIF {
public:
    virtual ~ImgThreadDataIF() = default;
};

class ImgThreadData {
public:
    // n = 0: the number of available processors.
    explicit ImgThreadData(std::uint32_t n);
    ImgThreadData(const ImgThreadData&) = delete;
    ImgThreadData& operator=(const ImgThreadData&) = delete;
    virtual ~ImgThreadData();

    // Waits while n objects are out.
    ImgThreadDataIF* GetThreadData();
    void ReleaseThreadData(ImgThreadDataIF& data);
    // Deletes the idle objects; those in use join the pool as they are.
    void InvalidateThreadData();
    std::uint32_t GetCreated() const;

    virtual ImgThreadDataIF* CreateThreadData(ImgThreadData& pool) = 0;

private:
    std::deque<ImgThreadDataIF*> mPool;
    mutable std::mutex mPoolLock;
    // The semaphore of free slots.
    std::mutex mFreeLock;
    std::condition_variable mFreeChanged;
    std::uint32_t mFree;
    std::uint32_t mCreated = 0;
};

// Takes a scratch object for a scope and gives it back on every path.
class ImgThreadDataHold {
public:
    explicit ImgThreadDataHold(ImgThreadData& pool) : mPool(pool), mData(pool.GetThreadData()) {}
    ~ImgThreadDataHold() { mPool.ReleaseThreadData(*mData); }
    ImgThreadDataHold(const ImgThreadDataHold&) = delete;
    ImgThreadDataHold& operator=(const ImgThreadDataHold&) = delete;
    ImgThreadDataIF* Get() const { return mData; }

private:
    ImgThreadData& mPool;
    ImgThreadDataIF* mData;
};
