// The sigma moire filters that the interpolation interface holds: ints 0 and
// 1 of the sigma block, each kept at least 1; a timing table each; they count
// on the monitor attached to them.
#pragma once

#include "MemberAlgorithm.h"

class DARKROOM_EXPORT SigmaMoireFilter000 : public MemberAlgorithm
{
public:
    SigmaMoireFilter000();
};

class DARKROOM_EXPORT SigmaMoireFilter003 : public SigmaMoireFilter000
{
};

class DARKROOM_EXPORT SigmaMoireFilter004 : public SigmaMoireFilter000
{
};
