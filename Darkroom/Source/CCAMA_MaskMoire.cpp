#include "CCAMA_MaskMoire.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoAntiMoireInterface.h"

CCAMA_MaskMoire::CCAMA_MaskMoire(HalmoAntiMoireInterface* interface)
    : CCAMA_Interface(interface), MaskMode(0), MaskValue0(10), MaskValue1(128)
{
}

CCAMA_MaskMoire::~CCAMA_MaskMoire() = default;

int CCAMA_MaskMoire::ParameterConversion(int width, int height, unsigned char* mask, unsigned short* red,
                                         unsigned short* green, unsigned short* blue, unsigned short* redOut,
                                         unsigned short* greenOut, unsigned short* blueOut)
{
    if (!darkroom::Wrappable(width, height, mask) ||
        !darkroom::WrapSixViews(*this, width, height, red, green, blue, redOut, greenOut, blueOut))
        return darkroom::kFacadeInvalidArguments;
    Mask.Init(height, width, mask);
    return 1;
}

int CCAMA_MaskMoire::ParameterConversion(int width, int height, unsigned char* mask, unsigned char* red,
                                         unsigned char* green, unsigned char* blue, unsigned char* redOut,
                                         unsigned char* greenOut, unsigned char* blueOut)
{
    unsigned char* const buffers[7] = {red, green, blue, redOut, greenOut, blueOut, mask};
    CI1Matrix* const views[7] = {&InRed8, &InGreen8, &InBlue8, &OutRed8, &OutGreen8, &OutBlue8, &Mask};
    return darkroom::WrapPlanes(width, height, 7, buffers, views) ? 1 : darkroom::kFacadeInvalidArguments;
}

int CCAMA_MaskMoire::ParameterConversion(int maskMode, int height, int maskWidth, unsigned char* mask,
                                         int inWidth, unsigned char* in, int outWidth, unsigned char* out)
{
    if (!darkroom::Wrappable(maskWidth, height, mask) || !darkroom::Wrappable(inWidth, height, in) ||
        !darkroom::Wrappable(outWidth, height, out) ||
        darkroom::Overlaps(in, static_cast<std::size_t>(inWidth) * height, out,
                           static_cast<std::size_t>(outWidth) * height))
        return darkroom::kFacadeInvalidArguments;
    MaskMode = maskMode;
    Mask.Init(height, maskWidth, mask);
    InRed8.Init(height, inWidth, in);
    OutRed8.Init(height, outWidth, out);
    return 1;
}

void CCAMA_MaskMoire::Push()
{
    CCAMA_Interface::UpdateParameterToInterface();
    darkroom::EditBlock(Interface, 10001, [this](darkroom::FacadeBlock& b) {
        b.ints[0] = MaskValue0;
        b.ints[1] = MaskValue1;
    });
}

int CCAMA_MaskMoire::Filter(int width, int height, unsigned char* mask, unsigned short* red,
                            unsigned short* green, unsigned short* blue, unsigned short* redOut,
                            unsigned short* greenOut, unsigned short* blueOut)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, mask, red, green, blue, redOut, greenOut, blueOut) != 1)
        return darkroom::kFacadeInvalidArguments;
    Push();
    return Interface->MaskMoireFilter(10002, &Mask, &InRed, &InGreen, &InBlue, &OutRed, &OutGreen, &OutBlue);
}

int CCAMA_MaskMoire::Filter(int width, int height, unsigned char* mask, unsigned char* red, unsigned char* green,
                            unsigned char* blue, unsigned char* redOut, unsigned char* greenOut,
                            unsigned char* blueOut)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, mask, red, green, blue, redOut, greenOut, blueOut) != 1)
        return darkroom::kFacadeInvalidArguments;
    Push();
    return Interface->MaskMoireFilter(10002, &Mask, &InRed8, &InGreen8, &InBlue8, &OutRed8, &OutGreen8,
                                      &OutBlue8);
}

int CCAMA_MaskMoire::Filter(int maskMode, int height, int maskWidth, unsigned char* mask, int inWidth,
                            unsigned char* in, int outWidth, unsigned char* out)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(maskMode, height, maskWidth, mask, inWidth, in, outWidth, out) != 1)
        return darkroom::kFacadeInvalidArguments;
    Push();
    return Interface->MaskMoireFilter(10002, MaskMode, &Mask, &InRed8, &OutRed8);
}
