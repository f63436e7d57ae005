#include "ImgLutArray.h"

#include "ImgLibDebug.h"

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgLutArray";
constexpr int kOutOfMemory = -108;

std::uint32_t MaxValueOf(std::uint32_t depth) { return std::uint32_t((std::uint64_t(1) << depth) - 1); }

std::uint32_t Log2(std::uint64_t v)
{
    std::uint32_t bits = 0;
    while (v >= 2) {
        v >>= 1;
        ++bits;
    }
    return bits;
}

} // namespace

ImgLutArrayBase::ImgLutArrayBase(std::uint32_t entries, std::uint32_t outDepth, std::uint32_t channels)
    : mDim(entries), mMaxValue(MaxValueOf(outDepth)), mChannels(channels)
{
}

ImgLutArrayBase::ImgLutArrayBase(const ImgLutArrayBase& other)
    : TKTransient(), mDim(other.mDim), mMaxValue(other.mMaxValue), mChannels(other.mChannels)
{
}

void ImgLutArrayBase::Copy(const ImgLutArrayBase& other)
{
    PurgeBuffer();
    mDim = other.mDim;
    mMaxValue = other.mMaxValue;
    mChannels = other.mChannels;
}

unsigned long ImgLutArrayBase::GetBufferSize() const
{
    return static_cast<unsigned long>(mChannels) * mDim * GetElemSize();
}

void ImgLutArrayBase::Failure() const { ImgRaise(XMemoryErr(kOutOfMemory), kSource, __LINE__); }

void ImgLutArrayBase::SetDepth(std::uint32_t inDepth, std::uint32_t outDepth)
{
    SetDim(std::uint32_t(std::uint64_t(1) << inDepth), outDepth);
}

void ImgLutArrayBase::SetDim(std::uint32_t entries, std::uint32_t outDepth)
{
    const std::uint32_t maxValue = MaxValueOf(outDepth);
    if (entries == mDim && maxValue == mMaxValue)
        return;
    mDim = entries;
    mMaxValue = maxValue;
    PurgeBuffer();
}

void ImgLutArrayBase::SetChannels(std::uint32_t channels)
{
    if (channels == mChannels)
        return;
    mChannels = channels;
    PurgeBuffer();
}

void ImgLutArrayBase::SetOutDepth(std::uint32_t outDepth) { SetDim(mDim, outDepth); }

std::uint32_t ImgLutArrayBase::GetInDepth() const { return Log2(mDim); }

std::uint32_t ImgLutArrayBase::GetOutDepth() const { return Log2(std::uint64_t(mMaxValue) + 1); }

std::uint32_t ImgLutArrayBase::GetElemSize() const { return mMaxValue < 256 ? 1 : mMaxValue < 65536 ? 2 : 4; }

ImgLutArrayBase::operator const std::uint8_t*() const
{
    ImgAssert(mLut != nullptr, "lut", kSource, __LINE__);
    ImgAssert(GetOutDepth() == 8, "GetOutDepth() == 8", kSource, __LINE__);
    return reinterpret_cast<const std::uint8_t*>(mLut);
}

ImgLutArrayBase::operator const std::uint16_t*() const
{
    ImgAssert(mLut != nullptr, "lut", kSource, __LINE__);
    ImgAssert(GetOutDepth() > 8, "GetOutDepth() > 8", kSource, __LINE__);
    return reinterpret_cast<const std::uint16_t*>(mLut);
}

ImgLutArray::ImgLutArray(std::uint32_t entries, std::uint32_t outDepth, std::uint32_t channels,
                         std::uint32_t inputs, bool autoDestroy)
    : ImgLutArrayBase(entries, outDepth, channels), TKLink(inputs, autoDestroy)
{
    SetDiagnosticName("ImgLutArray");
}

ImgLutArray::ImgLutArray(const ImgLutArray& other, bool autoDestroy) : ImgLutArrayBase(other), TKLink(other)
{
    SetDiagnosticName("ImgLutArray");
    // The link copy takes over the other's flags; the copy's own mode wins.
    if (autoDestroy)
        mFlags |= kAutoDestroy;
    else
        mFlags &= ~kAutoDestroy;
}

void ImgLutArray::SetAltered()
{
    mStale.store(true);
    MarkStale();
    TKLink::SetAltered();
}

void ImgLutArray::LockSelf() const
{
    mLut = LockBuffer();
    mStale.store(false);
    TKObject::LockSelf();
}

void ImgLutArray::UnlockSelf() const
{
    TKObject::UnlockSelf();
    UnlockBuffer();
    mLut = nullptr;
}
