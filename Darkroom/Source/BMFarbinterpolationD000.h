// Base of the D-series demosaic variants: the interface holds one variant of
// the series, writes its max grey value and reads its timing table.
#pragma once

#include "MemberAlgorithm.h"

class DARKROOM_EXPORT BMFarbinterpolationD000 : public MemberAlgorithm
{
public:
    BMFarbinterpolationD000();
};

// Base of the G-series demosaic variants, held the same way.
class DARKROOM_EXPORT BMFarbinterpolationG000 : public MemberAlgorithm
{
public:
    BMFarbinterpolationG000();
};
