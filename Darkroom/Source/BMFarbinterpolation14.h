// The two older demosaic objects that the interpolation interface holds by
// value; the interface writes their max grey value directly.
#pragma once

#include "MemberAlgorithm.h"

class DARKROOM_EXPORT BMFarbinterpolation14 : public MemberAlgorithm
{
public:
    BMFarbinterpolation14();
};

class DARKROOM_EXPORT BMFarbinterpolation17 : public MemberAlgorithm
{
public:
    BMFarbinterpolation17();
};
