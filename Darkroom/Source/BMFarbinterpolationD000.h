// Bases of the D-series and G-series demosaic variants. The interface holds
// one variant of each series: it attaches its progress monitor, writes the
// max grey value, hands over the demosaic block, and asks the variant for
// its border width, its progress units and its timing table.
#pragma once

#include "MemberAlgorithm.h"

class CBereich_Offset;
class CI2Matrix;

class DARKROOM_EXPORT BMFarbinterpolationD000 : public MemberAlgorithm
{
public:
    BMFarbinterpolationD000();

    // Border width the variant needs around a region.
    virtual int GetMaxRand();
    // Progress units of a run over the region of the image.
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image);
};

class DARKROOM_EXPORT BMFarbinterpolationG000 : public MemberAlgorithm
{
public:
    BMFarbinterpolationG000();

    virtual int GetMaxRand();
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image);
};
