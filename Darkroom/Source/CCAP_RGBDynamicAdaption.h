// The RGB-dynamics facade: the interface's dynamic-range adaption of three
// planes in place. It holds block 14001's five doubles and the algorithm id
// (14003); RGBDynamicAdaption pushes them with block 1999 first,
// RGBDynamicAdaptionOP pushes nothing. Buffers it cannot wrap are refused
// with kFacadeInvalidArguments (-3); otherwise the interface's result.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_RGBDynamicAdaption : public CCAP_Interface
{
public:
    static constexpr int kBlock = 14001;

    explicit CCAP_RGBDynamicAdaption(HalmoInterpolationsInterface* interface);
    ~CCAP_RGBDynamicAdaption() override;

    int UpdateParameterFromInterface() override;
    int UpdateParameterToInterface() override;

    int RGBDynamicAdaption(int width, int height, int option, unsigned short* red, unsigned short* green,
                           unsigned short* blue);
    int RGBDynamicAdaptionOP(int width, int height, int option, unsigned short* red, unsigned short* green,
                             unsigned short* blue);

    int AlgorithmId;
    CI2Matrix Red;
    CI2Matrix Green;
    CI2Matrix Blue;
    double DynamicValues[5];  // doubles 0 to 4

private:
    int Run(bool push, int width, int height, int option, unsigned short* red, unsigned short* green,
            unsigned short* blue);
};
