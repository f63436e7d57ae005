// The sharpening facade: the interface's sharpening of a region of three
// planes into three planes of the region's size. It holds block 11001's ten
// values and the algorithm id (11013), pushes them with block 1999 before
// each call and returns the interface's result; buffers it cannot wrap
// (missing, sizes below 1, a region outside the inputs, shared pixels) are
// refused with kFacadeInvalidArguments (-3) before anything is pushed.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_SharpeningFilter : public CCAP_Interface
{
public:
    static constexpr int kBlock = 11001;

    explicit CCAP_SharpeningFilter(HalmoInterpolationsInterface* interface);
    ~CCAP_SharpeningFilter() override;

    int UpdateParameterFromInterface() override;
    int UpdateParameterToInterface() override;

    int SharpeningFilter(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
                         CBereich_Offset* region, unsigned short* redOut, unsigned short* greenOut,
                         unsigned short* blueOut);
    // The same with the given id; the id member stays.
    int SharpeningFilter(int id, int width, int height, unsigned short* red, unsigned short* green,
                         unsigned short* blue, CBereich_Offset* region, unsigned short* redOut,
                         unsigned short* greenOut, unsigned short* blueOut);

    int AlgorithmId;
    CI2Matrix InRed;
    CI2Matrix InGreen;
    CI2Matrix InBlue;
    CI2Matrix OutRed;
    CI2Matrix OutGreen;
    CI2Matrix OutBlue;
    CBereich_Offset Region;
    // Block 11001 in the order callers set them (the int each travels as).
    int SharpeningValue0;  // int 0
    int SharpeningValue5;  // int 5
    int SharpeningValue6;  // int 6
    int SharpeningValue7;  // int 7
    int SharpeningValue8;  // int 8
    int SharpeningValue9;  // int 9
    int SharpeningValue1;  // int 1
    int SharpeningValue2;  // int 2
    int SharpeningValue3;  // int 3
    int SharpeningValue4;  // int 4
};
