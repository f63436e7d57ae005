#include "FrameBlocks.h"

#include <stdexcept>

namespace Loden {

using FF = FrameFeatureTypes;

FrameBlocks::FrameBlocks(TKList<Camera::FrameFeature>& list)
{
    for (std::uint64_t i = 0; i < list.Count(); ++i) {
        Camera::FrameFeature& feature = *list.Get(i);
        std::uint16_t* const value = &feature.value;
        switch (feature.id) {
        case FF::kFF_BlockEnable1:
            mEnable1 = value;
            break;
        case FF::kFF_BlockEnable2:
            mEnable2 = value;
            break;
        case FF::kFF_BlockNotify1:
            mNotify1 = value;
            break;
        case FF::kFF_BlockNotify2:
            mNotify2 = value;
            break;
        case FF::kFF_PreDelayLow:
            mPreDelayLow = value;
            break;
        case FF::kFF_PreDelayHigh:
            mPreDelayHigh = value;
            break;
        default:
            if (feature.id >= FF::kFF_AcqBlock00 && feature.id <= FF::kFF_AcqBlock20)
                mBlocks[feature.id - FF::kFF_AcqBlock00] = value;
            break;
        }
    }
}

std::uint16_t& FrameBlocks::Require(std::uint16_t* value)
{
    if (!value)
        throw std::logic_error("frame feature not in the program's list");
    return *value;
}

std::uint16_t FrameBlocks::Bit(int n)
{
    return std::uint16_t(1u << (n < 16 ? n : n - 16));
}

bool FrameBlocks::HasBlockValue(int n) const
{
    return n >= 0 && n < kBlocks && mBlocks[n] != nullptr;
}

std::uint16_t& FrameBlocks::GetBlockValue(int n)
{
    if (n < 0 || n >= kBlocks)
        throw std::out_of_range("block number");
    return Require(mBlocks[n]);
}

std::uint16_t& FrameBlocks::GetPredelayLowValue()
{
    return Require(mPreDelayLow);
}

std::uint16_t& FrameBlocks::GetPredelayHighValue()
{
    return Require(mPreDelayHigh);
}

std::uint16_t& FrameBlocks::GetEnableBlock(int n)
{
    if (n < 0 || n >= kBlocks)
        throw std::out_of_range("block number");
    return Require(n < 16 ? mEnable1 : mEnable2);
}

std::uint16_t& FrameBlocks::GetNotifyBlock(int n)
{
    if (n < 0 || n >= kBlocks)
        throw std::out_of_range("block number");
    return Require(n < 16 ? mNotify1 : mNotify2);
}

void FrameBlocks::NotifyBlock(int n, bool notify)
{
    std::uint16_t& word = GetNotifyBlock(n);
    word = notify ? std::uint16_t(word | Bit(n)) : std::uint16_t(word & ~Bit(n));
}

void FrameBlocks::EnableBlock(int n, bool notify)
{
    std::uint16_t& word = GetEnableBlock(n);
    word = std::uint16_t(word | Bit(n));
    NotifyBlock(n, notify);
}

void FrameBlocks::DisableBlock(int n, bool notify)
{
    std::uint16_t& word = GetEnableBlock(n);
    word = std::uint16_t(word & ~Bit(n));
    NotifyBlock(n, notify);
}

} // namespace Loden
