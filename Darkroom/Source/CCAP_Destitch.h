// The destitch facade: the interface's correction of the seam between the
// readout halves of a raw image, in place, with the algorithm id (16003)
// and block 16001's values pushed with block 1999 first. A buffer it cannot
// wrap is refused with kFacadeInvalidArguments (-3) before anything is
// pushed; otherwise the interface's result.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_Destitch : public CCAP_Interface
{
public:
    static constexpr int kBlock = 16001;

    explicit CCAP_Destitch(HalmoInterpolationsInterface* interface);
    ~CCAP_Destitch() override;

    int UpdateParameterFromInterface() override;
    int UpdateParameterToInterface() override;

    int ParameterConversion(int width, int height, unsigned short* pixels);
    int Destitch(int width, int height, unsigned short* pixels);

    int AlgorithmId;
    CI2Matrix Raw;
    int DestitchValue0;    // int 0
    int DestitchValue1;    // int 1
    double StepTolerance;  // double 0
    int DestitchValue2;    // int 2
};
