// Base of the G-series demosaic variants. They work on whole mosaics: red
// offset, mosaic and three planes of the mosaic's size. The interface holds
// one variant of the series: it attaches its progress monitor, writes the max
// grey value, hands over the demosaic block, and asks the variant for its
// border width, its progress units and its timing table.
#pragma once

#include "MemberAlgorithm.h"

class CBereich_Offset;
class CI2Matrix;

class DARKROOM_EXPORT BMFarbinterpolationG000 : public MemberAlgorithm
{
public:
    BMFarbinterpolationG000();

    virtual long Interpolate(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
    virtual int GetMaxRand();
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image);
};
