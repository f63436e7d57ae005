#include "CCAP_Destitch.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

CCAP_Destitch::CCAP_Destitch(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface),
      AlgorithmId(16003),
      DestitchValue0(576),
      DestitchValue1(40),
      StepTolerance(2.6),
      DestitchValue2(3)
{
}

CCAP_Destitch::~CCAP_Destitch() = default;

int CCAP_Destitch::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    CCAP_Interface::UpdateParameterFromInterface();
    darkroom::ReadBlock(Interface, kBlock, [this](const darkroom::FacadeBlock& b) {
        DestitchValue0 = b.ints[0];
        DestitchValue1 = b.ints[1];
        DestitchValue2 = b.ints[2];
        StepTolerance = b.doubles[0];
    });
    return 0;
}

int CCAP_Destitch::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    darkroom::EditBlock(Interface, kBlock, [this](darkroom::FacadeBlock& b) {
        b.ints[0] = DestitchValue0;
        b.ints[1] = DestitchValue1;
        b.ints[2] = DestitchValue2;
        b.doubles[0] = StepTolerance;
    });
    CCAP_Interface::UpdateParameterToInterface();
    return 0;
}

int CCAP_Destitch::ParameterConversion(int width, int height, unsigned short* pixels)
{
    if (!darkroom::Wrappable(width, height, pixels))
        return darkroom::kFacadeInvalidArguments;
    Raw.Init(height, width, pixels);
    return 0;
}

int CCAP_Destitch::Destitch(int width, int height, unsigned short* pixels)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, pixels) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->Destitch(AlgorithmId, &Raw);
}
