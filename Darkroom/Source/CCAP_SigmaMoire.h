// The sigma moire facade: the interface's sigma moire filter (id 8005) of
// three planes into three planes of the same size, after writing block 1999
// int 0 (max grey) and block 8001 ints 0 and 1. Buffers it cannot wrap are
// refused with kFacadeInvalidArguments (-3) before anything is written;
// otherwise the interface's result.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_SigmaMoire : public CCAP_Interface
{
public:
    explicit CCAP_SigmaMoire(HalmoInterpolationsInterface* interface);
    ~CCAP_SigmaMoire() override;

    int Filter(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
               unsigned short* redOut, unsigned short* greenOut, unsigned short* blueOut);

    CI2Matrix InRed;
    CI2Matrix InGreen;
    CI2Matrix InBlue;
    CI2Matrix OutRed;
    CI2Matrix OutGreen;
    CI2Matrix OutBlue;
    int SigmaValue0;  // block 8001 int 0
    int SigmaValue1;  // block 8001 int 1
};
