// The memory manager: one per running layer, with its console identity. It
// keeps the registry of memory objects, their size counts (the minimum that
// locked objects need, the optimum that all of them would need in memory,
// and the bytes currently allocated), the swap folder, and the queue of
// objects whose last reference went.
#pragma once

#include "HCDebug.h"
#include "HCMemoryMgrIF.h"
#include "HCSingleton.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class HCMemoryIF;

class HC_EXPORT HCMemoryMgr final : public HCMemoryMgrIF, public virtual HCDebug, public HCSingleton<HCMemoryMgr> {
public:
    HCMemoryMgr();
    ~HCMemoryMgr() noexcept(false) override;

    void AddMemory(HCMemoryIF& memory, int severity);
    // Queues an object whose last reference went; it is destroyed later,
    // outside the registry lock.
    void DeleteMemory(HCMemoryIF& memory);
    // Destroys every queued object; answers how many.
    std::size_t EmptyDeletionQueue();
    bool IsRegistered(const HCMemoryIF& memory) const;
    std::size_t GetMemoryCount() const;

    void AddCacheSizes(std::int64_t minimum, std::int64_t optimum, std::int64_t current);
    void AddMinimumCacheSize(std::int64_t minimum) { AddCacheSizes(minimum, 0, 0); }
    std::int64_t GetMinimumCacheSize() const;
    std::int64_t GetOptimumCacheSize() const;
    std::int64_t GetCurrentCacheSize() const;

    // The folder of swap files, made on first use: "HCData" in a private
    // folder of the user's in the layer's temporary folder unless set. While
    // the manager uses it, it holds a shared lock on it; the swap files left
    // there are removed only when no other instance holds one.
    std::string GetTempFolder();
    void SetTempFolder(const std::string& folder);

private:
    mutable std::recursive_mutex mRegistryLock;
    std::vector<HCMemoryIF*> mMemories;
    std::vector<HCMemoryIF*> mDeletionQueue;
    std::int64_t mMinimum = 0;
    std::int64_t mOptimum = 0;
    std::int64_t mCurrent = 0;
    void useFolder(const std::string& folder);

    std::mutex mFolderLock;
    std::string mTempFolder;
    int mFolderHandle = -1;
};
