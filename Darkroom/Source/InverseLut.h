// The process-wide table of single-precision reciprocals: entry 0 is 1, entry
// i is 1 / i. Filled once, on the first call, under a one-time initialisation
// so that callers arriving together all see a complete table; read without
// locking afterwards.
#pragma once

#include "DarkroomExport.h"

constexpr int kInverseLutSize = 0x40000;

DARKROOM_EXPORT const float* GetInverseLut();

// The table's entry for i, or for i at or past its end the same reciprocal
// computed directly (1 for i below 1).
inline float InverseOf(const float* lut, long long i)
{
    if (i < 1)
        return 1.0f;
    return i < kInverseLutSize ? lut[i] : static_cast<float>(1.0 / static_cast<double>(i));
}
