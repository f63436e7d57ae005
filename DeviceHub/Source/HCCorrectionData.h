// The data of one correction: the image under correction, the black-shading
// data its shading step subtracts, the shader information of the capture,
// the working memories of the workers and a lock count that keeps all of it
// out of the memory manager's purge while the correction needs it.
//
// The image lock guards image, memories, memory type and lock count; the
// black-shading lock guards the list. Neither is held while the other is
// taken.
#pragma once

#include "HCBlackShadingData.h"
#include "HCConversion.h"
#include "HCMemoryMgr.h"
#include "HCRetainCount.h"
#include "TKCriticalSection.h"
#include "TKEvent.h"
#include "TKList.h"

#include <atomic>
#include <cstdint>

class HCImage;
class HCMemoryIF;

class HC_EXPORT HCCorrectionData : public HCRetainCount, public virtual HCDebug {
public:
    enum MemDescription : unsigned {
        eDestination = 0,
        eMultishotBuffer = 1,
        eMeshBuffer = 2,
        eHotSpotBuffer = 3,
        eMemDescriptionCount = 4,
    };

    HCCorrectionData();
    // A copy holds its own references; lock count, multi-shot flags, zoom
    // ratio and event are not copied.
    HCCorrectionData(const HCCorrectionData& other);
    HCCorrectionData& operator=(const HCCorrectionData& other);
    HCCorrectionData& operator()(const HCCorrectionData& other);
    ~HCCorrectionData() noexcept(false) override;

    // Each of these refuses a locked data.
    void Reset();
    void ResetImage();
    void ResetBlackShadingData();
    void ResetInternalMemory();
    void ResetShaderInfo();

    std::uint64_t GetContext() const { return mContext; }
    void SetContext(std::uint64_t context) { mContext = context; }

    HCImage* GetImage() const;
    // Holds the image (may be null); a locked data keeps it locked.
    void SetImage(HCImage* image);

    _HCShaderInfo_& GetShaderInfo() { return mShaderInfo; }
    const _HCShaderInfo_& GetShaderInfo() const { return mShaderInfo; }
    void SetShaderInfo(const _HCShaderInfo_& info) { mShaderInfo = static_cast<const HCShaderInfo_v1&>(info); }

    unsigned long GetBlackShadingDataCount() const;
    // The datum inside the list; valid until the list is reset.
    HCBlackShadingData& GetBlackShadingData(unsigned long index);
    void AddBlackRefImage(HCImage& image);
    void AddBlackOffsetValue(std::uint16_t offset);
    void AddBlackShadingData(const HCBlackShadingData& datum);

    HCMemoryIF* GetMemory(MemDescription slot) const;
    // Holds the memory (may be null) in the slot; a locked data keeps it
    // locked.
    void SetMemory(MemDescription slot, HCMemoryIF* memory);
    HCMemoryMgr::MemoryType GetMemoryType() const;
    void SetMemoryType(HCMemoryMgr::MemoryType type);

    // Both answer the new count. The first lock locks every held memory and
    // then the image; the last unlock unlocks them in the same order.
    std::uint32_t Lock();
    std::uint32_t Unlock();
    bool IsInCache() const;

    void SetMultishotDone();
    void Wait4MultishotDone();

    void Print(const TKList<TKString>& params, int level) override;

    std::int32_t mZoomNumerator = 0;
    std::int32_t mZoomDenominator = 0;
    bool mIsMultishot = false;
    bool mIsMultishotStarted = false;

private:
    void checkUnlocked() const;
    void releaseImage();
    void releaseMemories();

    std::uint64_t mContext = 0;
    HCImage* mImage = nullptr;
    TKList<HCBlackShadingData> mBlackShadingDatas;
    HCMemoryMgr::MemoryType mMemoryType = HCMemoryMgr::eInternalMemory;
    _HCShaderInfo_ mShaderInfo;
    HCMemoryIF* mMemories[eMemDescriptionCount] = {};
    mutable TKDbgCriticalSection mImageLock;
    mutable TKDbgCriticalSection mBlackShadingLock;
    TKEvent mMultishotDone;
    std::atomic<std::uint32_t> mLockCount{0};
};
