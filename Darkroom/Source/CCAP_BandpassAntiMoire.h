// The band-pass moire facade: the interface's band-pass moire filter (id
// 7003) over a region of three planes into three planes of the region's
// size, after writing block 1999 int 0 (max grey) and block 7001 ints 0 to
// 3. Buffers it cannot wrap are refused with kFacadeInvalidArguments (-3)
// before anything is written; otherwise the interface's result.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_BandpassAntiMoire : public CCAP_Interface
{
public:
    explicit CCAP_BandpassAntiMoire(HalmoInterpolationsInterface* interface);
    ~CCAP_BandpassAntiMoire() override;

    int Filter(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
               CBereich_Offset* region, unsigned short* redOut, unsigned short* greenOut, unsigned short* blueOut);

    CI2Matrix InRed;
    CI2Matrix InGreen;
    CI2Matrix InBlue;
    CI2Matrix OutRed;
    CI2Matrix OutGreen;
    CI2Matrix OutBlue;
    CBereich_Offset Region;
    int BandpassValues[4];  // block 7001 ints 0 to 3
};
