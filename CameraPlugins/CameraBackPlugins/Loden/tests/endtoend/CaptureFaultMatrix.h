// Rows of faults that hit one capture of an enabled camera, and the check
// every row shares: the faulty capture ends once, with the status the row
// names (or its start is refused), and the next capture, with no disable or
// enable in between, carries the back's frame byte for byte.
#pragma once

#include "EndToEndSupport.h"

#include <functional>
#include <ostream>

constexpr UInt32 kCompleted = 5;
constexpr UInt32 kAborted = 65537;
constexpr UInt32 kTransferError = 65538;
constexpr UInt32 kInvalidImage = 65539;
// The faulty capture's start is refused: the camera core raises.
constexpr UInt32 kStartRefused = 0;
// The host ended the capture itself: no end is reported.
constexpr UInt32 kNoReport = 0xFFFFFFFF;

struct FaultRow {
    const char* name;
    std::function<void(SimFaults&)> arm;
    UInt32 ends;
    // What the row changes on the back beyond its faults, and its undoing.
    std::function<void(SimLodenBack&)> change = {};
    std::function<void(SimLodenBack&)> undo = {};
    // Runs once the faulty capture started, before its end is awaited.
    std::function<void(LodenEndToEnd&)> during = {};
    // The next start may be refused while the host still settles the fault.
    bool settles = false;
};

inline std::ostream& operator<<(std::ostream& out, const FaultRow& row)
{
    return out << row.name;
}

inline std::string FaultRowName(const ::testing::TestParamInfo<FaultRow>& info)
{
    return info.param.name;
}

// Takes the row's faulty capture and then a good one on a small area of the
// still frame, and checks both.
void ExpectFaultThenCapture(LodenEndToEnd& core, const FaultRow& row);
