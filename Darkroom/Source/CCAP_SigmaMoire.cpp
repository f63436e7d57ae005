#include "CCAP_SigmaMoire.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

CCAP_SigmaMoire::CCAP_SigmaMoire(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface), SigmaValue0(10), SigmaValue1(50)
{
}

CCAP_SigmaMoire::~CCAP_SigmaMoire() = default;

int CCAP_SigmaMoire::Filter(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
                            unsigned short* redOut, unsigned short* greenOut, unsigned short* blueOut)
{
    if (!Interface)
        return -1;
    if (!darkroom::WrapSixViews(*this, width, height, red, green, blue, redOut, greenOut, blueOut))
        return darkroom::kFacadeInvalidArguments;
    darkroom::EditBlock(Interface, 1999, [this](darkroom::FacadeBlock& b) { b.ints[0] = MaxGrey; });
    darkroom::EditBlock(Interface, 8001, [this](darkroom::FacadeBlock& b) {
        b.ints[0] = SigmaValue0;
        b.ints[1] = SigmaValue1;
    });
    return Interface->SigmaMoireFilter(8005, &InRed, &InGreen, &InBlue, &OutRed, &OutGreen, &OutBlue);
}
