// The output side of a matrix LUT: per channel, an output function applied
// to the integer sum of three fixed-point products, for sums below 0 and
// above full scale too. With d = 2^working depth, channel c holds
// 3 lo d entries of black, d entries for j / (d - 1), j = 0 .. d - 1, and
// hi d entries of white; a sum s is looked up at 3 lo d + s.
#pragma once

#include "ImgLutArray.h"

class ImgColorFunc;

class ImgTruncationLut : public ImgLutArrayBase {
public:
    // No output function, range (0, 0).
    ImgTruncationLut(std::uint32_t entries, std::uint32_t outDepth, std::uint32_t channels);

    // Drops the table when the range changes.
    void SetTruncation(std::int32_t lo, std::int32_t hi);
    std::int32_t GetLo() const { return mLo; }
    std::int32_t GetHi() const { return mHi; }
    // Not held; null is the identity.
    void SetOutputFunc(ImgColorFunc* function) { mOutputFunc = function; }
    // Entries per channel.
    std::uint32_t GetSize() const;

    unsigned long GetBufferSize() const override;
    void Restore(char* buffer) const override;

private:
    ImgColorFunc* mOutputFunc = nullptr;
    std::int32_t mLo = 0;
    std::int32_t mHi = 0;
};
