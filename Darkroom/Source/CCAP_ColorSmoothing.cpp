#include "CCAP_ColorSmoothing.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

CCAP_ColorSmoothing::CCAP_ColorSmoothing(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface), SmoothingValue4(10), SmoothingValue6(100)
{
}

CCAP_ColorSmoothing::~CCAP_ColorSmoothing() = default;

int CCAP_ColorSmoothing::Run(int id, unsigned short* const* buffers, int width, int height)
{
    if (!Interface)
        return -1;
    if (!darkroom::WrapSixViews(*this, width, height, buffers[0], buffers[1], buffers[2], buffers[3], buffers[4],
                                buffers[5]))
        return darkroom::kFacadeInvalidArguments;
    darkroom::EditBlock(Interface, 1999, [this](darkroom::FacadeBlock& b) { b.ints[0] = MaxGrey; });
    darkroom::EditBlock(Interface, 2000, [this](darkroom::FacadeBlock& b) {
        b.ints[4] = SmoothingValue4;
        b.ints[6] = SmoothingValue6;
    });
    return Interface->FarbtonGlaettung(id, &InRed, &InGreen, &InBlue, &OutRed, &OutGreen, &OutBlue);
}

int CCAP_ColorSmoothing::Smoothing(int width, int height, unsigned short* red, unsigned short* green,
                                   unsigned short* blue, unsigned short* redOut, unsigned short* greenOut,
                                   unsigned short* blueOut)
{
    unsigned short* const buffers[6] = {red, green, blue, redOut, greenOut, blueOut};
    return Run(9002, buffers, width, height);
}

int CCAP_ColorSmoothing::SmoothingMac(int width, int height, unsigned short* red, unsigned short* green,
                                      unsigned short* blue, unsigned short* redOut, unsigned short* greenOut,
                                      unsigned short* blueOut)
{
    unsigned short* const buffers[6] = {red, green, blue, redOut, greenOut, blueOut};
    return Run(9003, buffers, width, height);
}
