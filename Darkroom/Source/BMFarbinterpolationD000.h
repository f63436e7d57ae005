// Base of the D-series demosaic variants. The interface holds one variant of
// the series: it attaches its progress monitor, writes the max grey value,
// hands over the demosaic block, and asks the variant for its border width,
// its progress units and its timing table.
#pragma once

#include "MemberAlgorithm.h"

class CBereich_Offset;
class CI2Matrix;

class DARKROOM_EXPORT BMFarbinterpolationD000 : public MemberAlgorithm
{
public:
    BMFarbinterpolationD000();

    // Demosaics the region of the raw mosaic into red, green and blue
    // planes addressed relative to the region; 0 or an error code.
    virtual int Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                            CI2Matrix* blue);
    // Border width the variant needs around a region.
    virtual int GetMaxRand();
    // Progress units of a run over the region of the image.
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image);
};
