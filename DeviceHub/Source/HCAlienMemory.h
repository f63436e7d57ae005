// A memory object whose buffer is lent by somebody else (the application
// core), so that an image can be handed over without a copy. Lent buffers
// count in none of the manager's sizes, and unlocking leaves the purge key
// at 0, so unlocked alien objects are purged first. Once its buffer was
// taken over (Steal) or it was given one it does not own (SetStealedBuffer),
// the object only holds the address: it never purges, restores or gives the
// buffer back.
#pragma once

#include "HCMemory.h"
#include "XErr.h"

#include <mutex>

template <class T> class HCAlienMemory final : public HCMemory {
public:
    using LendProc = void (T::*)(HCBuffer&);
    static constexpr TKType kType = 0x416c696e; // 'Alin'

    // A new object, locked once and retained twice, with a lent buffer of
    // the given size (none for 0). A lender without a buffer makes this
    // throw XMemoryErr(-108); the object made is then handed back first.
    static HCAlienMemory* Create(T& owner, LendProc allocate, LendProc free, std::uint64_t size, int severity,
                                 int flag, HCMemoryRestoreIF* restore)
    {
        auto* const memory = new HCAlienMemory(owner, allocate, free, severity, flag, restore);
        if (size != 0) {
            try {
                memory->Alloc(size);
            } catch (...) {
                memory->Unlock();
                memory->Release();
                throw;
            }
        }
        return memory;
    }

    ~HCAlienMemory() noexcept(false) override
    {
        Unregister(*this);
        Free();
    }

    void* GetBuffer() const override
    {
        const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
        return HeldBuffer().Buffer;
    }
    std::uint64_t GetSize() const override
    {
        const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
        return HeldBuffer().Size;
    }

    // Borrows a buffer of the size; no buffer throws XMemoryErr(-108).
    void* Alloc(std::uint64_t size) override
    {
        const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
        if (size == 0) {
            Free();
            return nullptr;
        }
        const HCBuffer& held = HeldBuffer();
        if (held.Size == size && held.Buffer != nullptr)
            return held.Buffer;
        // Borrowing over a held buffer would lose that one.
        if (held.Buffer != nullptr || held.Size != 0)
            HCRaiseAssertion("! GetBuffer() && ! theSize", __FILE__, __LINE__);
        return AllocSelf(size);
    }

    void* AllocSelf(std::uint64_t size) override
    {
        const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
        HCBuffer lent{nullptr, size};
        (mLender.*mAllocate)(lent);
        if (lent.Buffer == nullptr)
            tk_raise(XMemoryErr(kRestoreFailed), "Source/HCAlienMemory", __LINE__);
        *GetHCBuffer() = lent;
        return lent.Buffer;
    }

    void FreeSelf() override
    {
        const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
        HCBuffer& held = *GetHCBuffer();
        if (held.Buffer != nullptr && held.Size != 0 && mOwnsBuffer) {
            HCBuffer back = held;
            (mLender.*mFree)(back);
        }
        held = HCBuffer{nullptr, 0};
    }

    std::uint64_t Purge() override
    {
        if (!OwnsBuffer())
            return 0;
        return HCMemory::Purge();
    }
    std::uint64_t Restore() override
    {
        if (!OwnsBuffer())
            return 0;
        return HCMemory::Restore();
    }
    using HCMemory::Purge;
    using HCMemory::Restore;

    // The buffer now belongs to whoever took it.
    void Steal()
    {
        const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
        mOwnsBuffer = false;
    }

    // Gives an empty object a buffer that somebody else owns.
    void SetStealedBuffer(const HCBuffer& buffer)
    {
        const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
        if (HeldBuffer().Buffer != nullptr)
            HCRaiseAssertion("!mBuffer.Buffer", __FILE__, __LINE__);
        if (HeldBuffer().Size != 0)
            HCRaiseAssertion("!mBuffer.Size", __FILE__, __LINE__);
        mOwnsBuffer = false;
        *GetHCBuffer() = buffer;
    }

    bool OwnsBuffer() const
    {
        const std::lock_guard<std::recursive_mutex> hold(LockCountLock());
        return mOwnsBuffer;
    }

private:
    HCAlienMemory(T& owner, LendProc allocate, LendProc free, int severity, int flag, HCMemoryRestoreIF* restore)
        : HCDebug("HCAlienMemory", "")
        , HCMemory(kType, severity, flag, 0, restore)
        , mLender(owner)
        , mAllocate(allocate)
        , mFree(free)
    {
        SetUncounted();
        Register(*this);
        RegisterWithManager();
    }

    T& mLender;
    LendProc mAllocate;
    LendProc mFree;
    bool mOwnsBuffer = true;
};

// Takes over the lent buffer of an image's memory, which must be the
// manager's alien memory: the buffer then belongs to whoever was handed it.
template <class T> void HCStealLentBuffer(HCMemoryIF& memory)
{
    auto* const theHCAlienMemory = dynamic_cast<HCAlienMemory<T>*>(&memory);
    if (theHCAlienMemory == nullptr)
        HCRaiseAssertion("( theHCAlienMemory = dynamic_cast<HCAlienMemory<HCMemoryMgrCallbackIF>*>( "
                         "&iImage.GetMemory() ) )",
                         __FILE__, __LINE__);
    theHCAlienMemory->Steal();
}
