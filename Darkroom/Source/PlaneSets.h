// Checks of the planes that colour operations take together (not exported).
#pragma once

#include "ImageChecks.h"

namespace darkroom {

// Three usable planes of one size.
inline bool SamePlanes(const CI2Matrix* a, const CI2Matrix* b, const CI2Matrix* c)
{
    return IsPlane(a) && IsPlane(b) && IsPlane(c) && SameSize(a, b) && SameSize(a, c);
}

// The 16-bit pixel that keeps the low 16 bits of v.
inline unsigned short Low16(long long v)
{
    return static_cast<unsigned short>(static_cast<unsigned long long>(v) & 0xFFFFu);
}

}  // namespace darkroom
