#include "HCImage.h"

#include "HCMemoryIF.h"
#include "HCPrintLayout.h"
#include "TKCriticalSection.h"
#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace {

const char* typeName(int type)
{
    switch (type) {
    case HCImage::kTypeImage:
        return "kTypeImage";
    case HCImage::kTypeBlackRef:
        return "kTypeBlackRef";
    case HCImage::kTypeBlackRef0:
        return "kTypeBlackRef0";
    case HCImage::kTypeWhiteRef:
        return "kTypeWhiteRef";
    default:
        return "invalid-type";
    }
}

void checkType(int type)
{
    if (type < 0 || type >= HCImage::kMaxTypes)
        HCRaiseAssertion("iType < kMaxTypes", __FILE__, __LINE__);
}

// Clamps each of the samples above the maximum; answers how many.
template <class Sample> std::uint32_t clampSamples(void* data, std::uint64_t count, Sample maximum)
{
    auto* const samples = static_cast<Sample*>(data);
    std::uint32_t changed = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (samples[i] > maximum) {
            samples[i] = maximum;
            ++changed;
        }
    }
    return changed;
}

} // namespace

std::uint64_t HCImage::GetUniqueImageID()
{
    static TKDbgCriticalSection sLock;
    static std::uint64_t sLastID = 0;
    TKCriticalSectionAutoBlock block(sLock);
    return ++sLastID;
}

HCImage::HCImage(HCMemoryIF& memory, int type)
    : HCImage(0, memory, type)
{
    mImageID = GetUniqueImageID();
    trace(__LINE__, "HCImage::HCImage(HCMemoryIF &, int)");
}

HCImage::HCImage(std::uint64_t imageID, HCMemoryIF& memory, int type)
    : HCDebug("HCImage", "")
    , mType(type)
    , mMemory(&memory)
    , mImageID(imageID)
{
    checkType(type);
    memory.Retain();
    mRawImage.Data = &memory;
    if (imageID != 0)
        trace(__LINE__, "HCImage::HCImage(unsigned long long, HCMemoryIF &, int)");
    Register(*this);
}

HCImage::~HCImage() noexcept(false)
{
    Unregister(*this);
    trace(__LINE__, "virtual HCImage::~HCImage()");
    if (mLockCount != 0) {
        // Going while locked: the lock is reported and given up, so that the
        // samples do not stay locked for ever.
        HCLogAssertion("!mLockCount", __FILE__, __LINE__);
        if (mMemory != nullptr)
            mMemory->Unlock();
        mLockCount = 0;
    }
    Reset();
}

void HCImage::trace(int line, const char* operation) const
{
    if (!HCDebugOn(eHCDebugCapture))
        return;
    char text[512];
    std::snprintf(text, sizeof text, "%s(%d): %s: this=%p, id=%llu, cnt=%u, typ=%d\n", "Source/HCImage", line,
                  operation, static_cast<const void*>(this), static_cast<unsigned long long>(mImageID),
                  GetRetainCount(), mType);
    DebugStream() << static_cast<const char*>(text);
}

void HCImage::SetType(int type)
{
    checkType(type);
    mType = type;
}

void HCImage::SetRawImage(const HCRawImage_v1& rawImage)
{
    mRawImage = rawImage;
    mRawImage.Data = mMemory;
}

HCMemoryIF& HCImage::GetMemory()
{
    HC_ASSERT(mMemory);
    return *mMemory;
}

void HCImage::SetMemory(HCMemoryIF& memory)
{
    memory.Retain();
    if (mMemory != nullptr) {
        if (mLockCount != 0)
            mMemory->Unlock();
        mMemory->Release();
    }
    mMemory = &memory;
    if (mLockCount != 0)
        mMemory->Lock(0);
    Update();
}

void HCImage::Update()
{
    mRawImage.Data = mMemory;
}

std::uint32_t HCImage::Lock()
{
    ++mLockCount;
    if (mLockCount == 1 && mMemory != nullptr) {
        try {
            mMemory->Lock(0);
        } catch (...) {
            --mLockCount;
            throw;
        }
    }
    return mLockCount;
}

std::uint32_t HCImage::Unlock()
{
    HC_ASSERT(mLockCount);
    --mLockCount;
    if (mMemory == nullptr)
        return 0;
    if (mLockCount == 0)
        mMemory->Unlock();
    return mLockCount;
}

std::uint32_t HCImage::RangeCheck()
{
    const HCImageDim& format = mRawImage.Info.ImageDim;
    const std::uint32_t bits = format.BitsPerPixel;
    const std::uint32_t pixels = format.Dim.width * format.Dim.height;
    if (bits > 16) {
        if (tk_debug_on(0, 0))
            DebugStream() << "UInt32 HCImage::RangeCheck()(" << __LINE__ << ") unknown bits per Pixel.\n";
        return pixels;
    }
    void* const data = mRawImage.Data != nullptr ? mRawImage.Data->Buffer() : nullptr;
    if (pixels == 0 || data == nullptr)
        return 0;
    // The format comes with the device's data: never walk past the buffer.
    const std::uint64_t bytesPerSample = bits <= 8 ? 1 : 2;
    const std::uint64_t count = std::min<std::uint64_t>(pixels, mRawImage.Data->Size() / bytesPerSample);
    const std::uint32_t changed =
        bits <= 8 ? clampSamples<std::uint8_t>(data, count, static_cast<std::uint8_t>((1u << bits) - 1))
                  : clampSamples<std::uint16_t>(data, count, static_cast<std::uint16_t>((1u << bits) - 1));
    if (changed != 0 && tk_debug_on(0, 0))
        DebugStream() << "Image range check has scaled " << changed << " bad pixels\n";
    return changed;
}

void HCImage::releaseMemory()
{
    HCMemoryIF* const memory = mMemory;
    mMemory = nullptr;
    if (memory != nullptr)
        memory->Release();
}

void HCImage::Reset()
{
    HC_ASSERT(!mLockCount);
    mType = kTypeImage;
    releaseMemory();
    mRawImage.Reset();
    mBodyMetaData.Reset();
    mImageID = 0;
}

void HCImage::Print(const TKList<TKString>& params, int level)
{
    HCPrintLayout out("HCImage", this, level);
    HCRetainCount::Print(params, level + 1);
    const std::string type = std::to_string(mType) + "/" + typeName(mType);
    out.Member("mType", type.c_str());
    PrintStruct("mRawImage", mRawImage, level + 1);
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(mMemory));
    out.Member("mMemory", address);
    out.Member("mImageID", static_cast<unsigned long long>(mImageID));
    PrintStruct("mBodyMetaData", mBodyMetaData, level + 1);
    out.Member("mLockCount", static_cast<unsigned long long>(mLockCount));
}
