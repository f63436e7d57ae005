#include "HCCorrectionData.h"

#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCPrintLayout.h"

#include <cstdio>

HCCorrectionData::HCCorrectionData()
    : HCDebug("HCCorrectionData", "")
{
}

HCCorrectionData::HCCorrectionData(const HCCorrectionData& other)
    : HCDebug("HCCorrectionData", "")
    , HCRetainCount()
{
    (*this)(other);
}

HCCorrectionData& HCCorrectionData::operator=(const HCCorrectionData& other) { return (*this)(other); }

HCCorrectionData& HCCorrectionData::operator()(const HCCorrectionData& other)
{
    if (this == &other)
        return *this;
    Reset();
    mContext = other.mContext;
    mMemoryType = other.GetMemoryType();
    mShaderInfo = static_cast<const HCShaderInfo_v1&>(other.mShaderInfo);
    SetImage(other.GetImage());
    {
        TKCriticalSectionAutoBlock block(other.mBlackShadingLock);
        for (std::uint64_t i = 0; i < other.mBlackShadingDatas.Count(); ++i) {
            const HCBlackShadingData& d = *other.mBlackShadingDatas.Get(i);
            if (d.type == HCBlackShadingData::kBST_BlackRefImage && d.value.image == nullptr)
                HCRaiseAssertion("d.value.image", __FILE__, __LINE__);
            AddBlackShadingData(d);
        }
    }
    for (unsigned slot = 0; slot < eMemDescriptionCount; ++slot)
        SetMemory(MemDescription(slot), other.GetMemory(MemDescription(slot)));
    return *this;
}

HCCorrectionData::~HCCorrectionData() noexcept(false)
{
    if (mLockCount != 0) {
        // Going while locked: reported, and the locks given back so that the
        // samples do not stay locked for ever.
        HCLogAssertion("!mLockCount", __FILE__, __LINE__);
        while (mLockCount != 0)
            Unlock();
    }
    Reset();
}

void HCCorrectionData::checkUnlocked() const
{
    if (mLockCount != 0)
        HCRaiseAssertion("!mLockCount", __FILE__, __LINE__);
}

void HCCorrectionData::Reset()
{
    checkUnlocked();
    mContext = 0;
    SetMemoryType(HCMemoryMgr::eInternalMemory);
    ResetImage();
    ResetBlackShadingData();
    ResetInternalMemory();
    ResetShaderInfo();
}

void HCCorrectionData::ResetImage()
{
    TKCriticalSectionAutoBlock block(mImageLock);
    checkUnlocked();
    releaseImage();
}

void HCCorrectionData::releaseImage()
{
    HCImage* const image = mImage;
    mImage = nullptr;
    if (image != nullptr)
        image->Release();
}

void HCCorrectionData::ResetBlackShadingData()
{
    TKCriticalSectionAutoBlock block(mBlackShadingLock);
    mBlackShadingDatas.Reset();
}

void HCCorrectionData::ResetInternalMemory()
{
    TKCriticalSectionAutoBlock block(mImageLock);
    checkUnlocked();
    releaseMemories();
}

void HCCorrectionData::releaseMemories()
{
    for (HCMemoryIF*& slot : mMemories) {
        HCMemoryIF* const memory = slot;
        slot = nullptr;
        if (memory != nullptr)
            memory->Release();
    }
}

void HCCorrectionData::ResetShaderInfo() { mShaderInfo.Reset(); }

HCImage* HCCorrectionData::GetImage() const
{
    TKCriticalSectionAutoBlock block(mImageLock);
    return mImage;
}

void HCCorrectionData::SetImage(HCImage* image)
{
    TKCriticalSectionAutoBlock block(mImageLock);
    if (image == mImage)
        return; // the same image stays held and locked once
    if (image != nullptr) {
        image->Retain();
        if (mLockCount != 0) {
            try {
                image->Lock();
            } catch (...) {
                image->Release();
                throw;
            }
        }
    }
    HCImage* const old = mImage;
    mImage = image;
    if (old != nullptr) {
        if (mLockCount != 0)
            old->Unlock();
        old->Release();
    }
}

unsigned long HCCorrectionData::GetBlackShadingDataCount() const
{
    TKCriticalSectionAutoBlock block(mBlackShadingLock);
    return static_cast<unsigned long>(mBlackShadingDatas.Count());
}

HCBlackShadingData& HCCorrectionData::GetBlackShadingData(unsigned long index)
{
    TKCriticalSectionAutoBlock block(mBlackShadingLock);
    if (index >= mBlackShadingDatas.Count())
        HCRaiseAssertion("iIndex < (size_t)mBlackShadingDatas.Count()", __FILE__, __LINE__);
    return *mBlackShadingDatas.Get(index);
}

void HCCorrectionData::AddBlackRefImage(HCImage& image) { AddBlackShadingData(HCBlackShadingData(image)); }

void HCCorrectionData::AddBlackOffsetValue(std::uint16_t offset) { AddBlackShadingData(HCBlackShadingData(offset)); }

void HCCorrectionData::AddBlackShadingData(const HCBlackShadingData& datum)
{
    TKCriticalSectionAutoBlock block(mBlackShadingLock);
    mBlackShadingDatas.Append(datum);
}

HCMemoryIF* HCCorrectionData::GetMemory(MemDescription slot) const
{
    TKCriticalSectionAutoBlock block(mImageLock);
    return slot < eMemDescriptionCount ? mMemories[slot] : nullptr;
}

void HCCorrectionData::SetMemory(MemDescription slot, HCMemoryIF* memory)
{
    if (slot >= eMemDescriptionCount)
        HCRaiseAssertion("iDescription < eMemDescriptionCount", __FILE__, __LINE__);
    TKCriticalSectionAutoBlock block(mImageLock);
    HCMemoryIF* const old = mMemories[slot];
    if (old == memory)
        return;
    if (memory != nullptr) {
        memory->Retain();
        if (mLockCount != 0) {
            try {
                memory->Lock(0);
            } catch (...) {
                memory->Release();
                throw;
            }
        }
    }
    mMemories[slot] = memory;
    if (old != nullptr) {
        if (mLockCount != 0)
            old->Unlock();
        old->Release();
    }
}

HCMemoryMgr::MemoryType HCCorrectionData::GetMemoryType() const
{
    TKCriticalSectionAutoBlock block(mImageLock);
    return mMemoryType;
}

void HCCorrectionData::SetMemoryType(HCMemoryMgr::MemoryType type)
{
    TKCriticalSectionAutoBlock block(mImageLock);
    mMemoryType = type;
}

std::uint32_t HCCorrectionData::Lock()
{
    TKCriticalSectionAutoBlock block(mImageLock);
    const std::uint32_t count = mLockCount + 1;
    if (count == 1) {
        // A restore that fails gives back the locks taken so far: the data
        // stays unlocked as a whole.
        unsigned locked = 0;
        try {
            for (; locked < eMemDescriptionCount; ++locked)
                if (mMemories[locked] != nullptr)
                    mMemories[locked]->Lock(0);
            if (mImage != nullptr)
                mImage->Lock();
        } catch (...) {
            while (locked-- > 0)
                if (mMemories[locked] != nullptr)
                    mMemories[locked]->Unlock();
            throw;
        }
    }
    mLockCount = count;
    return count;
}

std::uint32_t HCCorrectionData::Unlock()
{
    TKCriticalSectionAutoBlock block(mImageLock);
    if (mLockCount == 0)
        HCRaiseAssertion("mLockCount", __FILE__, __LINE__);
    const std::uint32_t count = mLockCount - 1;
    mLockCount = count;
    if (count == 0) {
        for (HCMemoryIF* memory : mMemories)
            if (memory != nullptr)
                memory->Unlock();
        if (mImage != nullptr)
            mImage->Unlock();
    }
    return count;
}

bool HCCorrectionData::IsInCache() const
{
    // Taken so that a memory being replaced on another thread is never read
    // half way; the answer is the same as without.
    TKCriticalSectionAutoBlock block(mImageLock);
    if (mLockCount != 0)
        return true;
    for (const HCMemoryIF* memory : mMemories)
        if (memory != nullptr && memory->IsPurged())
            return false;
    if (mImage == nullptr)
        return true;
    return !mImage->GetMemory().IsPurged();
}

void HCCorrectionData::SetMultishotDone()
{
    if (!mIsMultishot)
        HCRaiseAssertion("mIsMultishot", __FILE__, __LINE__);
    mMultishotDone.Set();
}

void HCCorrectionData::Wait4MultishotDone()
{
    if (!mIsMultishot)
        HCRaiseAssertion("mIsMultishot", __FILE__, __LINE__);
    mMultishotDone.Wait();
}

void HCCorrectionData::Print(const TKList<TKString>& params, int level)
{
    HCPrintLayout out("HCCorrectionData", this, level);
    HCRetainCount::Print(params, level + 1);
    out.Member("mContext", static_cast<unsigned long long>(mContext));
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(GetImage()));
    out.Member("mImage", address);
    out.Member("mBlackShadingDatas", static_cast<unsigned long long>(GetBlackShadingDataCount()));
    out.Member("mMemoryType", static_cast<long long>(GetMemoryType()));
    PrintStruct("mShaderInfo", static_cast<const HCShaderInfo_v1&>(mShaderInfo), level + 1);
    out.Member("mLockCount", static_cast<unsigned long long>(mLockCount.load()));
}
