// The anti-moire sigma facade: the sigma moire filter (id 8005) of three
// 16-bit planes into three planes of the same size, after writing block
// 1999 int 0 (max grey) and block 8001 ints 0 and 1. Codes as CCAMA_Interface.
#pragma once

#include "CCAMA_Interface.h"

class DARKROOM_EXPORT CCAMA_SigmaMoire : public CCAMA_Interface
{
public:
    explicit CCAMA_SigmaMoire(HalmoAntiMoireInterface* interface);
    ~CCAMA_SigmaMoire() override;

    // The six views, all height x width; 1, or kFacadeInvalidArguments.
    int ParameterConversion(int width, int height, unsigned short* red, unsigned short* green,
                            unsigned short* blue, unsigned short* redOut, unsigned short* greenOut,
                            unsigned short* blueOut);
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
