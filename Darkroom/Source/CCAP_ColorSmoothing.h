// The hue-smoothing facade: the interface's hue smoothing of three planes
// into three planes of the same size, after writing block 1999 int 0 (max
// grey) and block 2000 ints 4 and 6; Smoothing uses id 9002, SmoothingMac
// 9003. Buffers it cannot wrap are refused with kFacadeInvalidArguments
// (-3) before anything is written; otherwise the interface's result.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_ColorSmoothing : public CCAP_Interface
{
public:
    explicit CCAP_ColorSmoothing(HalmoInterpolationsInterface* interface);
    ~CCAP_ColorSmoothing() override;

    int Smoothing(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
                  unsigned short* redOut, unsigned short* greenOut, unsigned short* blueOut);
    int SmoothingMac(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
                     unsigned short* redOut, unsigned short* greenOut, unsigned short* blueOut);

    CI2Matrix InRed;
    CI2Matrix InGreen;
    CI2Matrix InBlue;
    CI2Matrix OutRed;
    CI2Matrix OutGreen;
    CI2Matrix OutBlue;
    int SmoothingValue4;  // block 2000 int 4
    int SmoothingValue6;  // block 2000 int 6

private:
    int Run(int id, unsigned short* const* buffers, int width, int height);
};
