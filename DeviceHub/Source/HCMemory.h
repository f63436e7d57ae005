// The common part of every memory object: retain and lock counts, purging
// to a swap file of its own and restoring from it, and the reports of every
// buffer change to the memory manager's size counts. The kinds decide where
// a buffer comes from (AllocSelf, FreeSelf, GetBuffer, GetSize).
#pragma once

#include "HCDebug.h"
#include "HCMemoryIF.h"
#include "TKString.h"
#include "TKTimeKeeper.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class HC_EXPORT HCMemory : public HCMemoryRestoreIF, public virtual HCMemoryIF, public virtual HCDebug {
public:
    // The number in the exception a lock throws when purged data cannot be
    // brought back.
    static constexpr int kRestoreFailed = -108;

    std::uint64_t Purge(HCMemoryIF& memory) override;
    std::uint64_t Restore(HCMemoryIF& memory) override;
    ~HCMemory() noexcept(false) override;

    HCBuffer* GetHCBuffer() override { return &mBuffer; }
    TKType GetType() const override { return mType; }
    bool IsRetained() const override;
    void Cache() override;
    void UnCache() override;
    std::int64_t GetSeverity() const override;
    bool IsFIFO() const override { return mFIFO; }
    bool IsValid() const override { return mIsValid.load(); }
    void SetValid() override;
    void SetInvalid() override;
    void* Alloc(std::uint64_t size) override;
    void Free() override;
    bool operator==(const HCMemoryIF& other) const override;
    bool operator<(const HCMemoryIF& other) const override;
    bool operator>(const HCMemoryIF& other) const override;
    void UseMemMapFile(bool use) const override { mUseMemMapFile = use; }

    std::uint32_t Lock(int unused) override;
    std::uint32_t Unlock() override;
    bool IsLocked() const override { return mLockCount.load() != 0; }
    std::uint32_t GetLockCount() const override { return mLockCount.load(); }
    std::uint64_t Purge() override;
    std::uint64_t Restore() override;
    bool IsPurged() const override { return mIsPurged.load(); }

    std::uint32_t GetRetainCount() const override { return mRetainCount.load(); }
    std::uint32_t Retain() override;
    std::uint32_t Release() override;

    void* Buffer() const override { return GetBuffer(); }
    std::uint64_t Size() const override { return GetSize(); }
    void LockBuffer() override { Lock(0); }
    void UnlockBuffer() override { Unlock(); }
    void RetainBuffer() override { Retain(); }
    void ReleaseBuffer() override { Release(); }

    void Print(const TKList<TKString>& params, int level) override;
    void DestroySelf() override {}
    void LockSelf() override {}
    void UnlockSelf() override {}

    // An internal memory object without buffer holding the source's data as
    // purged data.
    static HCMemory* CreatePurgedCopyFrom(HCMemory& source);
    // Moves the source's data into this object as purged data; the source
    // keeps its buffer but no longer its data.
    void StealData(HCMemory& source);
    void SetHCBuffer(void* buffer, std::uint64_t size);

    // The swap file: HC_0x<8 hex digits>.raw in the manager's folder.
    static TKString GetUniqueFilePath(const TKString& folder, const void* seed);
    int OpenSwapFile(int forReading);
    int CloseSwapFile();
    void ResetSwapFile();
    int WriteToSwapFile(const void* data, std::size_t size);
    int ReadFromSwapFile(void* data, std::size_t size);
    std::size_t SaveData();
    std::size_t ReadData();

    const TKString& GetFilePath() const { return mFilePath; }
    std::uint64_t GetPurgeSize() const { return mPurgeSize; }

protected:
    HCMemory(TKType type, int severity, int unused, int retained, HCMemoryRestoreIF* restore);
    // Enters the object in the manager's registry. The kind calls it as the
    // last step of its constructor: the manager's thread and reports call
    // the kind's operations on every registered object.
    void RegisterWithManager();

    // Whether the buffer counts in the manager's sizes and unlocking stamps
    // the purge key; lent buffers do neither (their kind says so when made).
    bool IsCounted() const { return mCounted; }
    // The buffer record as Alloc last set it.
    const HCBuffer& HeldBuffer() const { return mBuffer; }
    void SetUncounted() { mCounted = false; }
    // The lock that guards counts, buffer, purge and restore.
    std::recursive_mutex& LockCountLock() const { return mLockCountLock; }

private:
    void logPrefix(const char* operation) const;
    bool fileExists() const;

    std::atomic<std::uint32_t> mRetainCount{2};
    mutable std::recursive_mutex mRetainLock;
    std::atomic<std::uint32_t> mLockCount{1};
    mutable std::recursive_mutex mLockCountLock;
    HCBuffer mBuffer{nullptr, 0};
    TKType mType;
    bool mIsRetained;
    // The open swap file's descriptor, -1 when none; mUsedMMFile tells
    // whether it is written and read through a mapping.
    int mFileHandle = -1;
    TKString mFilePath;
    std::uint64_t mPurgeSize = 0;
    std::atomic<bool> mIsPurged{false};
    int mSeverity;
    std::atomic<bool> mIsValid{false};
    bool mFIFO = false;
    HCMemoryRestoreIF* mMemoryRestore;
    TKTimeKeeper mPurgeTime;
    std::atomic<std::int64_t> mUnlockTime{0};
    mutable std::atomic<bool> mUseMemMapFile{true};
    bool mUsedMMFile = true;
    bool mCounted = true;
};
