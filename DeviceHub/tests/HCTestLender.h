// A lender of image buffers as the application core is one: it lends
// buffers from the free store, counts the bytes out on loan, can be told to
// refuse, and keeps the last cache-size hint.
#pragma once

#include "HCMemoryMgrCallbackIF.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class TestLender final : public HCMemoryMgrCallbackIF {
public:
    struct Hint {
        std::uint64_t optimum;
        std::uint64_t optimumAgain;
        std::uint64_t maximum;
    };

    ~TestLender() noexcept override = default;

    void AllocateImageBuffer(HCBuffer& buffer) override
    {
        if (mRefuse.load()) {
            buffer.Buffer = nullptr;
            buffer.Size = 0;
            return;
        }
        buffer.Buffer = new unsigned char[buffer.Size];
        mLentBytes.fetch_add(buffer.Size);
        mLoans.fetch_add(1);
    }

    void FreeImageBuffer(HCBuffer& buffer) override
    {
        delete[] static_cast<unsigned char*>(buffer.Buffer);
        mLentBytes.fetch_sub(buffer.Size);
        mReturns.fetch_add(1);
    }

    void CacheSizeHint(std::uint64_t optimum, std::uint64_t optimumAgain, std::uint64_t maximum) override
    {
        const std::lock_guard<std::mutex> hold(mHintLock);
        mLastHint = Hint{optimum, optimumAgain, maximum};
        ++mHints;
    }

    // Bytes lent and not yet given back.
    std::uint64_t LentBytes() const { return mLentBytes.load(); }
    int Loans() const { return mLoans.load(); }
    int Returns() const { return mReturns.load(); }
    void Refuse(bool refuse) { mRefuse = refuse; }
    Hint LastHint() const
    {
        const std::lock_guard<std::mutex> hold(mHintLock);
        return mLastHint;
    }
    int Hints() const
    {
        const std::lock_guard<std::mutex> hold(mHintLock);
        return mHints;
    }

private:
    std::atomic<std::uint64_t> mLentBytes{0};
    std::atomic<int> mLoans{0};
    std::atomic<int> mReturns{0};
    std::atomic<bool> mRefuse{false};
    mutable std::mutex mHintLock;
    Hint mLastHint{0, 0, 0};
    int mHints = 0;
};
