// Loden::FrameBlocks: a view over a list of frame features that a sequencer
// program has just read from the device handle. It finds the entries of the
// acquisition-block part of the program (the enable and notify words, the
// pre-delay registers and the 21 block registers) and lets the program
// switch blocks and edit their values in place; the program then writes the
// same list back. The view owns and copies nothing: the list must outlive
// it and keep its entries while it is used.
#pragma once

#include "Camera.h"

#include <cstdint>

namespace Loden {

class FrameBlocks {
public:
    static constexpr int kBlocks = 21;

    explicit FrameBlocks(TKList<Camera::FrameFeature>& list);

    // Whether the list holds the entry; a program uses only the members its
    // list holds (the others throw std::logic_error when asked for).
    bool HasBlockValue(int n) const;

    std::uint16_t& GetBlockValue(int n);
    std::uint16_t& GetPredelayLowValue();
    std::uint16_t& GetPredelayHighValue();
    // The enable or notify word that holds block n.
    std::uint16_t& GetEnableBlock(int n);
    std::uint16_t& GetNotifyBlock(int n);

    void EnableBlock(int n, bool notify);
    void DisableBlock(int n, bool notify);
    void NotifyBlock(int n, bool notify);

private:
    static std::uint16_t Bit(int n);
    static std::uint16_t& Require(std::uint16_t* value);

    std::uint16_t* mEnable1 = nullptr;
    std::uint16_t* mEnable2 = nullptr;
    std::uint16_t* mNotify1 = nullptr;
    std::uint16_t* mNotify2 = nullptr;
    std::uint16_t* mPreDelayLow = nullptr;
    std::uint16_t* mPreDelayHigh = nullptr;
    std::uint16_t* mBlocks[kBlocks] = {};
};

} // namespace Loden
