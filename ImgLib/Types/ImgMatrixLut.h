// Applies an input colour function, a 3 x 3 colour matrix and an output
// colour function with integer look-ups only. Nine product tables hold,
// for every input index, each coefficient times the input component after
// the input function in a fixed-point working scale (plus lo full scales,
// so that no entry is negative); output r of indexes (i0, i1, i2) is the
// truncation table r at P(3r)[i0] + P(3r + 1)[i1] + P(3r + 2)[i2]. The
// tables are built when the object is first locked and stay valid until
// the last unlock; changes wait for that.
#pragma once

#include "ImgColorMatrix.h"
#include "ImgTruncationLut.h"
#include "TKLink.h"
#include "TKTransient.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class ImgColorFunc;

class ImgMatrixLut : public TKTransient, public TKLink {
public:
    ImgMatrixLut(std::int32_t inDepth, std::int32_t outDepth);
    ImgMatrixLut(const ImgMatrixLut& other, bool autoDestroy);
    ImgMatrixLut& operator=(const ImgMatrixLut& other);
    ~ImgMatrixLut() override;

    // Input slot 0.
    void SetInputFunc(ImgColorFunc* function);
    // Input slot 1.
    void SetOutputFunc(ImgColorFunc* function);
    void SetMatrix(const ImgColorMatrix& matrix);
    const ImgColorMatrix& GetMatrix() const { return mMatrix; }
    void SetDepth(std::int32_t inDepth, std::int32_t outDepth);
    void SetOutDepth(std::int32_t outDepth);
    std::int32_t GetWorkDepth() const { return mWorkDepth; }

    void SetAltered() override;
    void InputChanged(TKLink* input) override;
    void LockSelf() const override;
    void UnlockSelf() const override;

    // The nine product tables one after the other, valid while locked:
    // 16-bit elements below a working depth of 13, else signed 32-bit.
    const void* GetMatrixLut(std::uint32_t& entries) const;
    // The truncation tables, valid while locked; size is per channel.
    const void* GetTruncLut(std::uint32_t& size, std::uint32_t& channels) const;
    const ImgTruncationLut& GetTruncationLut() const { return *mTruncLut; }
    std::uint32_t GetElemSize() const { return mWorkDepth < 13 ? 2 : 4; }
    unsigned long GetBufferSize() const override;
    void Restore(char* buffer) const override;
    // Logs and throws XMemoryErr -108.
    void Failure() const override;

    // The same mapping in floating point, unclamped.
    void ProcessColor(ImgColor& color) const;
    // Negative values give 0, values above 65535 give 65535.
    static std::uint16_t Trunc(std::int64_t value);

private:
    // Held from the first lock to the last unlock, which may come from
    // another thread, and by the setters.
    class Gate {
    public:
        void Close();
        void Open();

    private:
        std::mutex mLock;
        std::condition_variable mOpened;
        bool mClosed = false;
    };

    // The truncation range that the matrix and working depth need.
    void UpdateRange();
    void ApplyDepth(std::int32_t inDepth, std::int32_t outDepth);

    ImgColorMatrix mMatrix;
    std::unique_ptr<ImgTruncationLut> mTruncLut;
    std::int32_t mInDepth = 0;
    std::int32_t mWorkDepth = 0;
    std::int32_t mOutDepth = 0;
    std::uint32_t mEntries = 0;
    ImgColorFunc* mInputFunc = nullptr;
    mutable Gate mMatrixMutex;
    mutable const char* mProducts = nullptr;
    mutable const char* mTruncation = nullptr;
};
