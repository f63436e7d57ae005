// The defect corrections that the interpolation interface holds, with the
// positions of the defect-correction block each takes: ints 0 and 1 are the
// row and column offsets of the list's coordinates.
#pragma once

#include "MemberAlgorithm.h"

class DARKROOM_EXPORT BlemishKorrektur000 : public MemberAlgorithm
{
public:
    BlemishKorrektur000();
};

class DARKROOM_EXPORT BlemishKorrektur2 : public BlemishKorrektur000
{
};

class DARKROOM_EXPORT BlemishKorrektur003 : public BlemishKorrektur000
{
};

class DARKROOM_EXPORT BlemishKorrektur007 : public BlemishKorrektur000
{
};

class DARKROOM_EXPORT BlemishDSKorrektur000 : public BlemishKorrektur000
{
};

class DARKROOM_EXPORT BlemishDSKorrektur004 : public BlemishDSKorrektur000
{
};

class DARKROOM_EXPORT RGBBlemishKorrektur000 : public BlemishKorrektur000
{
};

class DARKROOM_EXPORT RGBBlemishKorrektur001 : public RGBBlemishKorrektur000
{
};

class DARKROOM_EXPORT RGBBlemishDSKorrektur000 : public BlemishKorrektur000
{
};

class DARKROOM_EXPORT RGBBlemishDSKorrektur003 : public RGBBlemishDSKorrektur000
{
};

// Cluster correction: ints 0 to 2 and double 0.
class DARKROOM_EXPORT BlemishClusterKorrektur3 : public MemberAlgorithm
{
public:
    BlemishClusterKorrektur3();
};

// Smoothing around cluster defects: ints 0, 1 and 3.
class DARKROOM_EXPORT BlemishClusterGlaettung2 : public MemberAlgorithm
{
public:
    BlemishClusterGlaettung2();
};
