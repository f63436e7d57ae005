// The colour-noise facade: the interface's desaturation of dark colour
// noise on three planes in place over a region. It holds block 12001's
// strengths (doubles 0 to 2), double 4 and the dark ratio (double 8 = ratio
// x double 4) and the algorithm id (12009). Buffers it cannot wrap are
// refused with kFacadeInvalidArguments (-3) before anything is pushed;
// otherwise the interface's result.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_ColorNoiseDeepValueFilter : public CCAP_Interface
{
public:
    static constexpr int kBlock = 12001;

    explicit CCAP_ColorNoiseDeepValueFilter(HalmoInterpolationsInterface* interface);
    ~CCAP_ColorNoiseDeepValueFilter() override;

    int UpdateParameterFromInterface() override;
    int UpdateParameterToInterface() override;

    int ColorNoiseDeepValueFilter(int width, int height, unsigned short* red, unsigned short* green,
                                  unsigned short* blue, CBereich_Offset* region);

    int AlgorithmId;
    CI2Matrix Red;
    CI2Matrix Green;
    CI2Matrix Blue;
    CBereich_Offset Region;
    double Strength0;  // double 0
    double Strength1;  // double 1
    double Strength2;  // double 2
    double Value4;     // double 4
    double DarkRatio;  // travels as double 8 = DarkRatio x double 4
};
