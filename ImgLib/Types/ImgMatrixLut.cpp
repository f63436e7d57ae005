#include "ImgMatrixLut.h"

#include "ImgColorFunc.h"
#include "ImgLibDebug.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgLut";
constexpr std::int32_t kOutOfMemory = -108;

std::int32_t WorkDepthFor(std::int32_t outDepth) { return outDepth > 8 ? outDepth : 11; }

template <typename Element>
void FillProducts(Element* tables, const ImgColorMatrix& m, ImgColorFunc& function, std::uint32_t n, double top,
                  std::int64_t offset)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        const double v = n > 1 ? double(i) / double(n - 1) : 0.0;
        ImgColor color(v, v, v);
        function(color);
        for (int c = 0; c < 3; ++c)
            color[c] = std::min(std::max(color[c], 0.0), 1.0) * top;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const std::int64_t product = std::int64_t(std::nearbyint(m[std::int16_t(r)][c] * color[c])) + offset;
                Element& entry = tables[std::size_t(3 * r + c) * n + i];
                if constexpr (sizeof(Element) == 2)
                    entry = ImgMatrixLut::Trunc(product);
                else
                    entry = Element(product);
            }
    }
}

} // namespace

void ImgMatrixLut::Gate::Close()
{
    std::unique_lock<std::mutex> lock(mLock);
    mOpened.wait(lock, [this] { return !mClosed; });
    mClosed = true;
}

void ImgMatrixLut::Gate::Open()
{
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mClosed = false;
    }
    mOpened.notify_one();
}

namespace {

// Closes the gate for a scope.
class GateHold {
public:
    template <typename G>
    explicit GateHold(G& gate) : mOpen([&gate] { gate.Open(); })
    {
        gate.Close();
    }
    ~GateHold() { mOpen(); }
    GateHold(const GateHold&) = delete;
    GateHold& operator=(const GateHold&) = delete;

private:
    std::function<void()> mOpen;
};

} // namespace

ImgMatrixLut::ImgMatrixLut(std::int32_t inDepth, std::int32_t outDepth) : TKTransient(), TKLink(2, false)
{
    SetDiagnosticName("ImgMatrixLut");
    mTruncLut = std::make_unique<ImgTruncationLut>(1u, std::uint32_t(outDepth), 3u);
    ApplyDepth(inDepth, outDepth);
}

ImgMatrixLut::ImgMatrixLut(const ImgMatrixLut& other, bool autoDestroy)
    : ImgMatrixLut(other.mInDepth, other.mOutDepth)
{
    if (autoDestroy)
        mFlags |= kAutoDestroy;
    SetInputFunc(other.mInputFunc);
    SetOutputFunc(static_cast<ImgColorFunc*>(other.GetInputLink(1)));
    SetMatrix(other.mMatrix);
}

ImgMatrixLut& ImgMatrixLut::operator=(const ImgMatrixLut& other)
{
    if (this == &other)
        return *this;
    SetDepth(other.mInDepth, other.mOutDepth);
    SetInputFunc(other.mInputFunc);
    SetOutputFunc(static_cast<ImgColorFunc*>(other.GetInputLink(1)));
    SetMatrix(other.mMatrix);
    return *this;
}

ImgMatrixLut::~ImgMatrixLut()
{
    SetInputLink(nullptr, 1);
    SetInputLink(nullptr, 0);
}

void ImgMatrixLut::SetInputFunc(ImgColorFunc* function)
{
    mInputFunc = function;
    SetInputLink(function, 0);
    MarkStale();
}

void ImgMatrixLut::SetOutputFunc(ImgColorFunc* function)
{
    mTruncLut->SetOutputFunc(function);
    SetInputLink(function, 1);
    mTruncLut->MarkStale();
}

void ImgMatrixLut::SetMatrix(const ImgColorMatrix& matrix)
{
    {
        const GateHold hold(mMatrixMutex);
        mMatrix = matrix;
        UpdateRange();
        MarkStale();
    }
    TKLink::SetAltered();
}

void ImgMatrixLut::UpdateRange()
{
    // Below 0, each of the three products of a row can reach lo full
    // scales. Above, a row reaches at most the sum of its positive
    // products, each rounded as the tables round it; a range drawn from
    // row sums alone is too short for rows of mixed signs.
    double lowest = 0;
    const double top = std::ldexp(1.0, mWorkDepth) - 1;
    const std::int64_t d = std::int64_t(1) << mWorkDepth;
    std::int64_t highest = 0;
    for (std::int16_t r = 0; r < 3; ++r) {
        std::int64_t positive = 0;
        for (int c = 0; c < 3; ++c) {
            lowest = std::min(lowest, mMatrix[r][c]);
            positive += std::max<std::int64_t>(std::int64_t(std::nearbyint(mMatrix[r][c] * top)), 0);
        }
        highest = std::max(highest, positive);
    }
    const auto lo = std::int32_t(std::ceil(-lowest));
    const auto hi = std::int32_t(highest / d);
    mTruncLut->SetTruncation(lo, hi);
}

void ImgMatrixLut::ApplyDepth(std::int32_t inDepth, std::int32_t outDepth)
{
    mInDepth = inDepth;
    mOutDepth = outDepth;
    mWorkDepth = WorkDepthFor(outDepth);
    mEntries = std::uint32_t(1) << inDepth;
    mTruncLut->SetDim(std::uint32_t(1) << mWorkDepth, std::uint32_t(outDepth));
    UpdateRange();
    PurgeBuffer();
}

void ImgMatrixLut::SetDepth(std::int32_t inDepth, std::int32_t outDepth)
{
    {
        const GateHold hold(mMatrixMutex);
        if (inDepth == mInDepth && outDepth == mOutDepth)
            return;
        ApplyDepth(inDepth, outDepth);
    }
    SetAltered();
}

void ImgMatrixLut::SetOutDepth(std::int32_t outDepth) { SetDepth(mInDepth, outDepth); }

void ImgMatrixLut::SetAltered()
{
    MarkStale();
    mTruncLut->MarkStale();
    TKLink::SetAltered();
}

void ImgMatrixLut::InputChanged(TKLink* input)
{
    if (GetInputIndex(input) == 1)
        mTruncLut->MarkStale();
    else
        MarkStale();
    TKLink::SetAltered();
}

void ImgMatrixLut::LockSelf() const
{
    mMatrixMutex.Close();
    try {
        mProducts = LockBuffer();
        mTruncation = mTruncLut->LockBuffer();
    } catch (...) {
        UnlockBuffer();
        mProducts = nullptr;
        mMatrixMutex.Open();
        throw;
    }
    TKObject::LockSelf();
}

void ImgMatrixLut::UnlockSelf() const
{
    TKObject::UnlockSelf();
    mTruncLut->UnlockBuffer();
    UnlockBuffer();
    mProducts = nullptr;
    mTruncation = nullptr;
    mMatrixMutex.Open();
}

const void* ImgMatrixLut::GetMatrixLut(std::uint32_t& entries) const
{
    entries = mEntries;
    return mProducts;
}

const void* ImgMatrixLut::GetTruncLut(std::uint32_t& size, std::uint32_t& channels) const
{
    size = mTruncLut->GetSize();
    channels = mTruncLut->GetChannels();
    return mTruncation;
}

unsigned long ImgMatrixLut::GetBufferSize() const
{
    return static_cast<unsigned long>(mEntries) * 9 * GetElemSize();
}

void ImgMatrixLut::Restore(char* buffer) const
{
    ImgColorFunc& function = mInputFunc != nullptr ? *mInputFunc : ImgColorFunc::unity;
    const double top = std::ldexp(1.0, mWorkDepth) - 1;
    const std::int64_t offset = std::int64_t(mTruncLut->GetLo()) << mWorkDepth;
    if (GetElemSize() == 2)
        FillProducts(reinterpret_cast<std::uint16_t*>(buffer), mMatrix, function, mEntries, top, offset);
    else
        FillProducts(reinterpret_cast<std::int32_t*>(buffer), mMatrix, function, mEntries, top, offset);
}

void ImgMatrixLut::Failure() const { ImgRaise(XMemoryErr(kOutOfMemory), kSource, __LINE__); }

void ImgMatrixLut::ProcessColor(ImgColor& color) const
{
    if (mInputFunc != nullptr)
        (*mInputFunc)(color);
    color = mMatrix * color;
    if (auto* output = static_cast<ImgColorFunc*>(GetInputLink(1)))
        (*output)(color);
}

std::uint16_t ImgMatrixLut::Trunc(std::int64_t value)
{
    return std::uint16_t(std::min<std::int64_t>(std::max<std::int64_t>(value, 0), 65535));
}
