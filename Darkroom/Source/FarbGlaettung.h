// The hue smoothers that the interpolation interface holds: int 4 of the
// demosaic block is the iteration count (0 to 10), int 6 the threshold (at
// least 0); a timing table each; they count on the monitor attached to them.
#pragma once

#include "MemberAlgorithm.h"

class DARKROOM_EXPORT FarbGlaettung001 : public MemberAlgorithm
{
public:
    FarbGlaettung001();
};

class DARKROOM_EXPORT FarbGlaettung002 : public FarbGlaettung001
{
};
