#include "TKLink.h"

#include "XErr.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* kSourceFile = "Toolkit/Common/TKLink";
constexpr std::uint32_t kInitialOutputs = 4;
// Slots copied per snapshot of a walk.
constexpr std::uint32_t kWalkChunk = 16;

void (*sDiagnosticInfoCallback)(const TKLink*, std::uint32_t) = nullptr;

} // namespace

TKLink::TKLink(std::uint32_t inputs, bool autoDestroy)
    : TKObject(autoDestroy), mInputCount(inputs), mOutputCapacity(kInitialOutputs),
      mSlots(new TKLink*[inputs + kInitialOutputs]()), mSleepDepth(0)
{
}

TKLink::TKLink(const TKLink& other)
    : TKObject(other), mInputCount(other.mInputCount), mOutputCapacity(kInitialOutputs),
      mSlots(new TKLink*[other.mInputCount + kInitialOutputs]()), mSleepDepth(0)
{
    // A copy starts awake, whatever state the other link's sleep is in.
    mFlags &= ~(kAsleep | kAlteredAsleep);
    CopyInputs(other);
}

TKLink::~TKLink()
{
    for (std::uint32_t slot = 0; slot < mInputCount; ++slot) {
        TKLink* input;
        {
            TKCriticalSectionAutoBlock guard(mLinkLock);
            input = mSlots[slot];
        }
        if (input != nullptr) {
            input->Detach(this);
            input->Release();
        }
    }
    for (std::uint32_t index = 0;; ++index) {
        TKLink* output;
        {
            TKCriticalSectionAutoBlock guard(mLinkLock);
            if (index >= mOutputCapacity)
                break;
            output = mSlots[mInputCount + index];
        }
        if (output != nullptr)
            output->Detach(this);
    }
    delete[] mSlots;
}

void TKLink::CheckSlot(std::uint32_t slot) const
{
    if (slot >= mInputCount)
        tk_raise(std::out_of_range("std::out_of_range"), kSourceFile, __LINE__);
}

template <typename Visit>
void TKLink::Walk(Side side, Visit visit)
{
    // Holds this link and each visited one while it is called, so that a
    // release made by a callee cannot delete them under the walk. A link that
    // had no hold gets its count back without the deleting release, through
    // TKObject's own hook: a subclass's UnlockSelf gives back its monitor's
    // resources, which the walk never took.
    const bool selfHeld = AddHold() > 0;
    for (std::uint32_t index = 0;;) {
        TKLink* batch[kWalkChunk];
        bool held[kWalkChunk];
        std::uint32_t count = 0;
        {
            TKCriticalSectionAutoBlock guard(mLinkLock);
            const std::uint32_t first = side == Side::Inputs ? 0 : mInputCount;
            const std::uint32_t size = side == Side::Inputs ? mInputCount : mOutputCapacity;
            if (index >= size)
                break;
            const std::uint32_t end = std::min(size, index + kWalkChunk);
            for (; index < end; ++index) {
                if (TKLink* link = mSlots[first + index]) {
                    batch[count] = link;
                    held[count] = link->AddHold() > 0;
                    ++count;
                }
            }
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            visit(batch[k]);
            if (held[k])
                batch[k]->Release();
            else
                batch[k]->TKObject::UnlockSelf();
        }
    }
    if (selfHeld)
        Release();
    else
        TKObject::UnlockSelf();
}

void TKLink::SetAltered()
{
    {
        TKCriticalSectionAutoBlock guard(ObjectLock());
        if (mFlags & kAsleep) {
            mFlags |= kAlteredAsleep;
            return;
        }
    }
    Walk(Side::Outputs, [this](TKLink* output) { output->InputChanged(this); });
}

void TKLink::Signal(Side side, std::uint32_t signal, void* data)
{
    auto* depth = static_cast<std::uint32_t*>(data);
    const bool print = signal == kPrintSignal && depth != nullptr;
    if (print) {
        PrintDiagnosticInfo(*depth);
        ++*depth;
    }
    Walk(side, [side, signal, data](TKLink* link) {
        if (side == Side::Inputs)
            link->SignalToInput(signal, data);
        else
            link->SignalToOutput(signal, data);
    });
    if (print)
        --*depth;
}

void TKLink::SignalToInput(std::uint32_t signal, void* data) { Signal(Side::Inputs, signal, data); }
void TKLink::SignalToOutput(std::uint32_t signal, void* data) { Signal(Side::Outputs, signal, data); }

void TKLink::WillReplaceInput(TKLink*, TKLink*, std::uint32_t) {}
void TKLink::InputChanged(TKLink*) { SetAltered(); }

void TKLink::PrintDiagnosticInfo(std::uint32_t depth)
{
    if (sDiagnosticInfoCallback != nullptr)
        sDiagnosticInfoCallback(this, depth);
}

std::uint32_t TKLink::GetNumInputs() const
{
    TKCriticalSectionAutoBlock guard(mLinkLock);
    return std::uint32_t(std::count_if(mSlots, mSlots + mInputCount, [](TKLink* l) { return l != nullptr; }));
}

std::uint32_t TKLink::GetNumOutputs() const
{
    TKCriticalSectionAutoBlock guard(mLinkLock);
    TKLink* const* outputs = mSlots + mInputCount;
    return std::uint32_t(std::count_if(outputs, outputs + mOutputCapacity, [](TKLink* l) { return l != nullptr; }));
}

std::uint32_t TKLink::GetOutputCapacity() const
{
    TKCriticalSectionAutoBlock guard(mLinkLock);
    return mOutputCapacity;
}

TKLink* TKLink::GetInputLink(std::uint32_t slot) const
{
    CheckSlot(slot);
    TKCriticalSectionAutoBlock guard(mLinkLock);
    return mSlots[slot];
}

std::uint32_t TKLink::GetInputIndex(TKLink* link) const
{
    TKCriticalSectionAutoBlock guard(mLinkLock);
    for (std::uint32_t slot = 0; slot < mInputCount; ++slot)
        if (mSlots[slot] == link)
            return slot;
    return kNoInput;
}

void TKLink::SetInputLink(TKLink* input, std::uint32_t slot)
{
    CheckSlot(slot);
    TKCriticalSectionAutoBlock guard(mLinkLock);
    TKLink* const old = mSlots[slot];
    if (old == input)
        return;
    WillReplaceInput(old, input, slot);
    if (old != nullptr) {
        old->Detach(this);
        old->Release();
    }
    mSlots[slot] = input;
    if (input != nullptr) {
        input->SetOutput(this);
        input->AddHold();
    }
    InputChanged(input);
}

void TKLink::CopyInputs(const TKLink& other)
{
    TKCriticalSectionAutoBlock guard(mLinkLock);
    for (std::uint32_t slot = 0; slot < mInputCount; ++slot) {
        TKLink* const input = other.GetInputLink(slot);
        mSlots[slot] = input;
        if (input != nullptr) {
            input->SetOutput(this);
            input->AddHold();
        }
    }
}

void TKLink::Reshape(std::uint32_t capacity)
{
    TKLink** const slots = new TKLink*[mInputCount + capacity]();
    std::copy(mSlots, mSlots + mInputCount, slots);
    TKLink* const* outputs = mSlots + mInputCount;
    std::copy_if(outputs, outputs + mOutputCapacity, slots + mInputCount, [](TKLink* l) { return l != nullptr; });
    delete[] mSlots;
    mSlots = slots;
    mOutputCapacity = capacity;
}

void TKLink::SetOutput(TKLink* output)
{
    TKCriticalSectionAutoBlock guard(mLinkLock);
    TKLink** outputs = mSlots + mInputCount;
    TKLink** free = std::find(outputs, outputs + mOutputCapacity, nullptr);
    if (free == outputs + mOutputCapacity) {
        const std::uint32_t used = mOutputCapacity;
        Reshape(mOutputCapacity * 2);
        free = mSlots + mInputCount + used;
    }
    *free = output;
}

void TKLink::Detach(TKLink* link)
{
    TKCriticalSectionAutoBlock guard(mLinkLock);
    std::replace(mSlots, mSlots + mInputCount + mOutputCapacity, link, static_cast<TKLink*>(nullptr));
    TKLink* const* outputs = mSlots + mInputCount;
    const auto empty = std::count(outputs, outputs + mOutputCapacity, nullptr);
    if (mOutputCapacity > kInitialOutputs && std::uint32_t(empty) * 2 > mOutputCapacity)
        Reshape(mOutputCapacity / 2);
}

void TKLink::Sleep(bool asleep)
{
    bool altered = false;
    {
        TKCriticalSectionAutoBlock guard(ObjectLock());
        if (asleep) {
            if (mSleepDepth++ == 0)
                mFlags |= kAsleep;
        } else if (mSleepDepth > 0 && mSleepDepth-- == 1) {
            mFlags &= ~kAsleep;
            altered = (mFlags & kAlteredAsleep) != 0;
            mFlags &= ~kAlteredAsleep;
        }
    }
    if (altered)
        SetAltered();
}

void TKLink::PrintInputList()
{
    TKCriticalSectionAutoBlock guard(mLinkLock);
    std::uint32_t depth = 0;
    SignalToInput(kPrintSignal, &depth);
}

void TKLink::PrintOutputList()
{
    TKCriticalSectionAutoBlock guard(mLinkLock);
    std::uint32_t depth = 0;
    SignalToOutput(kPrintSignal, &depth);
}

void TKLink::SetDiagnosticInfoCallback(void (*callback)(const TKLink*, std::uint32_t))
{
    sDiagnosticInfoCallback = callback;
}
