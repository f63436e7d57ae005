#include "CCAP_BandpassAntiMoire.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

#include <algorithm>

CCAP_BandpassAntiMoire::CCAP_BandpassAntiMoire(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface), BandpassValues{1, 20, 50, 400}
{
}

CCAP_BandpassAntiMoire::~CCAP_BandpassAntiMoire() = default;

int CCAP_BandpassAntiMoire::Filter(int width, int height, unsigned short* red, unsigned short* green,
                                   unsigned short* blue, CBereich_Offset* region, unsigned short* redOut,
                                   unsigned short* greenOut, unsigned short* blueOut)
{
    if (!Interface)
        return -1;
    if (!darkroom::WrapRegionViews(*this, width, height, red, green, blue, region, redOut, greenOut, blueOut))
        return darkroom::kFacadeInvalidArguments;
    darkroom::EditBlock(Interface, 1999, [this](darkroom::FacadeBlock& b) { b.ints[0] = MaxGrey; });
    darkroom::EditBlock(Interface, 7001,
                        [this](darkroom::FacadeBlock& b) { std::copy_n(BandpassValues, 4, b.ints); });
    return Interface->BandpassMoireFilter(7003, &Region, &InRed, &InGreen, &InBlue, &OutRed, &OutGreen, &OutBlue);
}
