// Small helpers of the colour-management interface's sources (not exported).
#pragma once

#include "DMatrizen000.h"
#include "FarbTripelVektor.h"

#include <cmath>

namespace darkroom {

// target becomes a copy of source: storage, capacity and count.
inline void CopyVector(FarbTripelVektor* source, FarbTripelVektor* target)
{
    *target = *source;
}

inline bool IsFinite(const DMatrix& m)
{
    if (!m.Elements)
        return false;
    for (long long i = 0; i < static_cast<long long>(m.Rows) * m.Columns; ++i)
        if (!std::isfinite(m.Elements[i]))
            return false;
    return true;
}

inline bool IsAllZero(const DMatrix& m)
{
    for (long long i = 0; i < static_cast<long long>(m.Rows) * m.Columns; ++i)
        if (m.Elements[i] != 0.0)
            return false;
    return true;
}

inline FarbTripel AsTriple(const CIE_XYZ& c)
{
    return FarbTripel(c.X, c.Y, c.Z);
}

}  // namespace darkroom
