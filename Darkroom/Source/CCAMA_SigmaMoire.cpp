#include "CCAMA_SigmaMoire.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoAntiMoireInterface.h"

CCAMA_SigmaMoire::CCAMA_SigmaMoire(HalmoAntiMoireInterface* interface)
    : CCAMA_Interface(interface), SigmaValue0(10), SigmaValue1(50)
{
}

CCAMA_SigmaMoire::~CCAMA_SigmaMoire() = default;

int CCAMA_SigmaMoire::ParameterConversion(int width, int height, unsigned short* red, unsigned short* green,
                                          unsigned short* blue, unsigned short* redOut, unsigned short* greenOut,
                                          unsigned short* blueOut)
{
    return darkroom::WrapSixViews(*this, width, height, red, green, blue, redOut, greenOut, blueOut)
               ? 1
               : darkroom::kFacadeInvalidArguments;
}

int CCAMA_SigmaMoire::Filter(int width, int height, unsigned short* red, unsigned short* green,
                             unsigned short* blue, unsigned short* redOut, unsigned short* greenOut,
                             unsigned short* blueOut)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, red, green, blue, redOut, greenOut, blueOut) != 1)
        return darkroom::kFacadeInvalidArguments;
    CCAMA_Interface::UpdateParameterToInterface();
    darkroom::EditBlock(Interface, 8001, [this](darkroom::FacadeBlock& b) {
        b.ints[0] = SigmaValue0;
        b.ints[1] = SigmaValue1;
    });
    return Interface->SigmaMoireFilter(8005, &InRed, &InGreen, &InBlue, &OutRed, &OutGreen, &OutBlue);
}
