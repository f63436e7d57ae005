// Look-up tables: one table per channel with one entry per input value, in
// a purgeable buffer that is made and filled when someone locks it, refilled
// when marked stale and dropped when its dimensions change or its owner
// purges it. Element size: 1 byte for outputs up to 255, 2 up to 65535,
// else 4. Channel c's entry j is element c * entries + j.
#pragma once

#include "TKLink.h"
#include "TKTransient.h"

#include <atomic>
#include <cstdint>

class ImgLutArrayBase : public TKTransient {
public:
    // No buffer yet; stale.
    ImgLutArrayBase(std::uint32_t entries, std::uint32_t outDepth, std::uint32_t channels);
    // Copies the dimensions; the buffer is made anew.
    ImgLutArrayBase(const ImgLutArrayBase& other);
    ImgLutArrayBase& operator=(const ImgLutArrayBase&) = delete;
    void Copy(const ImgLutArrayBase& other);

    unsigned long GetBufferSize() const override;
    // Logs and throws XMemoryErr -108.
    void Failure() const override;
    virtual void SetDepth(std::uint32_t inDepth, std::uint32_t outDepth);
    // Drops the buffer when the entries or the maximum change.
    virtual void SetDim(std::uint32_t entries, std::uint32_t outDepth);
    virtual void SetChannels(std::uint32_t channels);
    void SetOutDepth(std::uint32_t outDepth);

    std::uint32_t GetInDepth() const;
    std::uint32_t GetOutDepth() const;
    std::uint32_t GetElemSize() const;
    std::uint32_t GetDim() const { return mDim; }
    std::uint32_t GetMaxValue() const { return mMaxValue; }
    std::uint32_t GetChannels() const { return mChannels; }

    // The table while locked; output depth 8 exactly.
    operator const std::uint8_t*() const;
    // The table while locked; output depth above 8.
    operator const std::uint16_t*() const;

protected:
    // The buffer's address while a holder has it locked, else null.
    mutable char* mLut = nullptr;

private:
    std::uint32_t mDim;
    std::uint32_t mMaxValue;
    std::uint32_t mChannels;
};

// The table as a node of the change graph: a change of an input marks it
// stale; the node's monitor lock makes and fills it.
class ImgLutArray : public ImgLutArrayBase, public TKLink {
public:
    ImgLutArray(std::uint32_t entries, std::uint32_t outDepth, std::uint32_t channels, std::uint32_t inputs,
                bool autoDestroy);
    // As many input slots as the other, connected to the same inputs.
    ImgLutArray(const ImgLutArray& other, bool autoDestroy);

    void SetAltered() override;
    void LockSelf() const override;
    void UnlockSelf() const override;
    // True from a change until the next first lock refills the table.
    bool IsStale() const { return mStale.load(); }

private:
    mutable std::atomic<bool> mStale{true};
};
