// The row loops of the shading kernels, written so that the compiler
// vectorises them, built once per instruction-set level (HCShadingRows.cpp)
// and picked at run time.
//
// A row is shaded in two passes while it sits in the first-level cache: the
// lookup through the linearisation tables (a table read per pixel, which no
// vector unit does well) in place, then the arithmetic on the linearised
// values in 32-bit lanes: integers for the table path; for the direct path
// a single-precision quotient that an exact 32-bit remainder corrects, the
// interpolated black in double precision. The results are those of the
// 64-bit integer forms in HCShadingKernels, to the bit (the direct path
// within the limits that FitsRows names).
#pragma once

#include "HCShadingKernels.h"

#include <cstddef>
#include <cstdint>

// One row of the direct path. Each black plane may be missing, its value
// then being the same for every pixel.
struct HCShadingDirectRow {
    const std::uint16_t* white = nullptr;
    const std::uint16_t* black0 = nullptr; // BR0, or the black offset
    const std::uint16_t* black1 = nullptr; // BR
    std::uint16_t black0Value = 0;
    std::uint16_t black1Value = 0;
    bool interpolated = false; // black0 + (black1 - black0) x factor, rounded
    double factor = 0.0;
    std::uint32_t aimEven = 0; // at most kMaxAim
    std::uint32_t aimOdd = 0;
    std::uint32_t blackAim = 0; // at most kLargestRowBlackAim
    std::uint16_t maxValue = 0;
};

struct HCShadingRows {
    // Beyond these the rows' intermediate values would leave the ranges in
    // which they are exact: |factor| keeps the interpolated black, and so
    // linear - black, below 2^31; with a black aim of at most 65535 only
    // quotients below 2^17 + 2 in magnitude can shade to a level between 0
    // and maxValue, which is what the rows' division makes exact.
    static constexpr double kLargestRowFactor = 16384.0;
    static constexpr std::uint32_t kLargestRowBlackAim = 65535;
    static bool FitsRows(double factor, std::uint32_t blackAim)
    {
        return factor >= -kLargestRowFactor && factor <= kLargestRowFactor && blackAim <= kLargestRowBlackAim;
    }

    // In place over `pairs` pixel pairs: each value clamped to maxValue and
    // read from the table of its column's parity.
    void (*linearise)(std::uint16_t* row, std::size_t pairs, const std::uint16_t* lutEven, const std::uint16_t* lutOdd,
                      std::uint16_t maxValue);
    // In place over `count` values: each clamped to maxValue, which is all
    // that a table mapping every value to itself does.
    void (*clamp)(std::uint16_t* row, std::size_t count, std::uint16_t maxValue);
    // Linearised values shaded with their table entries (ShadeWithEntry).
    void (*withTable)(std::uint16_t* row, const HCShadingEntry* entries, std::size_t pairs, std::uint16_t maxValue);
    // Linearised values shaded directly (DirectBlack, then ShadeDirect).
    void (*direct)(std::uint16_t* row, const HCShadingDirectRow& inputs, std::size_t pairs);
};

namespace cpu_baseline {
extern const HCShadingRows shadingRows;
}
namespace cpu_v3 {
extern const HCShadingRows shadingRows;
}

// The copy of the rows that the processor runs best.
const HCShadingRows& ShadingRows();
