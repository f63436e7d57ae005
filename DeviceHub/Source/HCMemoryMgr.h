// The memory manager: one per running layer, with a worker thread and a
// console identity. It keeps the registry of memory objects and their size
// counts (the minimum that locked objects need, the optimum that all of them
// would need in memory, and the bytes currently allocated), purges the least
// recently used unlocked objects to swap files when the allocated bytes
// exceed the cache size or a purge is asked for, destroys objects whose last
// reference went, recycles the wired blocks of camera frames and keeps the
// tagged pointers with which captures are counted.
#pragma once

#include "HCDebug.h"
#include "HCMemoryMgrIF.h"
#include "HCSingleton.h"
#include "TKEvent.h"
#include "TKFourCC.h"
#include "TKThread.h"
#include "TKTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class HCMemory;
class HCMemoryIF;
class HCMemoryRestoreIF;
class TKVirtualMemory;

class HC_EXPORT HCMemoryMgr final : public HCMemoryMgrIF,
                                    public TKThread,
                                    public virtual HCDebug,
                                    public HCSingleton<HCMemoryMgr> {
public:
    enum MemoryType { eVirtualMemory = 0, eInternalMemory = 1, eAlienMemory = 2, eMaxMemoryTypes = 3 };
    // The key of the pointers with which the acquisition counts captures.
    static constexpr std::uint32_t kCaptureKey = tk_fourcc("Capt");

    // Made by GetInstance: takes the initial sizes and starts the thread.
    HCMemoryMgr();
    // Stops the thread, then Reset.
    ~HCMemoryMgr() noexcept(false) override;

    // HCMemoryMgrIF
    HCMemoryMgrCallbackIF* GetCallback() const override { return mCallback.load(); }
    HCMemoryMgrCallbackIF* SetCallback(HCMemoryMgrCallbackIF* callback) override { return mCallback.exchange(callback); }
    void SetCacheSize(std::uint64_t size) override;
    std::uint64_t GetCacheSize() const override;
    std::uint64_t GetUsedMemorySize() const override;
    std::uint64_t PurgeMemory(std::uint64_t bytes) override;
    TKString GetTemporaryFolder() override;
    void GetCacheSizeHint(std::uint64_t& optimum, std::uint64_t& optimumAgain, std::uint64_t& maximum) override;
    HCBufferIF* GetAlienMemory(std::uint64_t size) override;

    // HCDebug
    void Help(const TKList<TKString>& params, int level) override;
    void PrintInfo(const TKList<TKString>& params, int level);
    int DoHandleTSM(const TKList<TKString>& params) override;

    // TKThread
    int DoWork() override;
    int DoThreadCancel() override;

    // A new memory object of the given type (eVirtualMemory, eInternalMemory
    // or eAlienMemory), locked once and retained twice; the flag is unused.
    HCMemoryIF* Get(std::uint64_t size, int type, int severity, int flag, HCMemoryRestoreIF* restore);
    // The registered object whose buffer starts at the address, retained for
    // the caller; objects already queued for destruction are skipped.
    HCMemoryIF* Get(const void* buffer);

    void AddMemory(HCMemoryIF& memory, int severity);
    // Queues an object whose last reference went; the manager's thread
    // destroys it later, outside the registry lock.
    void DeleteMemory(HCMemoryIF& memory);
    // Removes the first registry entry of the object.
    void DeleteMemoryInfo(HCMemoryIF& memory);
    // Destroys every queued object; answers how many.
    std::size_t EmptyDeletionQueue();
    bool IsRegistered(const HCMemoryIF& memory) const;
    std::size_t GetMemoryCount() const;

    // Changes of the minimum, the optimum and the used size.
    void AddCacheSizes(std::int64_t minimum, std::int64_t optimum, std::int64_t current);
    void AddMinimumCacheSize(std::int64_t minimum) { AddCacheSizes(minimum, 0, 0); }
    void AddOptimumCacheSize(std::int64_t optimum) { AddCacheSizes(0, optimum, 0); }
    void AddCurrentCacheSize(std::int64_t current) { AddCacheSizes(0, 0, current); }
    std::int64_t GetMinimumCacheSize() const;
    std::int64_t GetOptimumCacheSize() const;
    std::int64_t GetCurrentCacheSize() const;
    // Used size over cache size (1.0 is full); 0 for a cache size of 0.
    double GetLoadPercentage() const;

    // The pool of wired blocks: a pooled block of exactly this size, or a
    // new one (without buffer when none could be made).
    std::unique_ptr<TKVirtualMemory> GetVirtualMemory(std::uint64_t size);
    // Keeps a block for reuse; beyond the capture limit the oldest goes.
    void PutVirtualMemory(std::unique_ptr<TKVirtualMemory> block);
    std::size_t GetPooledBlockCount() const;

    // Tagged pointers: the acquisition adds one with key 'Capt' per capture
    // buffer and counts its own. Key 0 and a null owner match every record.
    void AddPointer(const void* pointer, std::uint32_t key, const void* owner);
    void DelPointer(const void* pointer);
    std::uint64_t CountPointer(std::uint32_t key, const void* owner) const;

    // Lets the thread run one whole pass begun after this call and waits for
    // it (or for the thread to stop).
    void Synchronize();

    // The folder of swap files, made on first use: "HCData" in a private
    // folder of the user's in the layer's temporary folder unless set. While
    // the manager uses it, it holds a shared lock on it; the swap files left
    // there are removed only when no other instance holds one.
    std::string GetTempFolder();
    void SetTempFolder(const std::string& folder);

    void PrintLeaks();
    // Back to the initial state: pool emptied, queue destroyed, leaks
    // reported, callback dropped, sizes and purge request as at the start.
    void Reset();

    static TKString Size2Str(std::uint64_t bytes);
    static TKType Enum2Type(int type);

private:
    struct MemoryInfo {
        HCMemoryIF* mMemory;
        int mSeverity;
    };
    struct PointerInfo {
        std::uint32_t mKey;
        const void* mOwner;
        const void* mPointer;
    };

    bool Running() const { return Status() == kTKThreadRunning; }
    std::uint64_t DoPurgeMemory(std::uint64_t target);
    void DoDeleteVirtualMemory();
    void SendCallback();
    // Sorts the registry by purge key, least recently used first; the
    // registry lock is held by the caller.
    void SortRegistry();
    void ResetSizes();
    void useFolder(const std::string& folder);

    std::atomic<HCMemoryMgrCallbackIF*> mCallback{nullptr};

    mutable std::recursive_mutex mRegistryLock;
    std::vector<MemoryInfo> mMemories;

    std::recursive_mutex mQueueLock;
    std::vector<HCMemoryIF*> mDeletionQueue;

    mutable std::recursive_mutex mPoolLock;
    std::vector<std::unique_ptr<TKVirtualMemory>> mPool;

    mutable std::recursive_mutex mPointerLock;
    std::vector<PointerInfo> mPointers;

    mutable std::recursive_mutex mSizeLock;
    std::uint64_t mCacheSize = 0;
    std::uint64_t mRequestedCacheSize = 0;
    std::int64_t mCurrent = 0;
    std::int64_t mMinimum = 0;
    std::int64_t mOptimum = 0;
    std::int64_t mMaximum = 0;
    // -1 none, 0 all that can be purged, else a number of bytes.
    std::int64_t mPurgeRequest = -1;
    // The optimum and maximum the last hint was sent for.
    std::int64_t mHintOptimum = 0;
    std::int64_t mHintMaximum = 0;

    TKEvent mWake;

    std::mutex mSyncLock;
    std::condition_variable mSyncDone;
    std::uint64_t mSyncRequested = 0;
    std::uint64_t mSyncServed = 0;

    std::mutex mFolderLock;
    std::string mTempFolder;
    int mFolderHandle = -1;
};
