#include "CCAP_ColorNoiseDeepValueFilter.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

CCAP_ColorNoiseDeepValueFilter::CCAP_ColorNoiseDeepValueFilter(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface),
      AlgorithmId(12009),
      Strength0(10.0),
      Strength1(10.0),
      Strength2(10.0),
      Value4(2.0),
      DarkRatio(1.0)
{
}

CCAP_ColorNoiseDeepValueFilter::~CCAP_ColorNoiseDeepValueFilter() = default;

int CCAP_ColorNoiseDeepValueFilter::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    CCAP_Interface::UpdateParameterFromInterface();
    darkroom::ReadBlock(Interface, kBlock, [this](const darkroom::FacadeBlock& b) {
        Strength0 = b.doubles[0];
        Strength1 = b.doubles[1];
        Strength2 = b.doubles[2];
        Value4 = b.doubles[4];
        DarkRatio = b.doubles[4] > 0 ? b.doubles[8] / b.doubles[4] : 1.0;
    });
    return 0;
}

int CCAP_ColorNoiseDeepValueFilter::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    darkroom::EditBlock(Interface, kBlock, [this](darkroom::FacadeBlock& b) {
        b.doubles[0] = Strength0;
        b.doubles[1] = Strength1;
        b.doubles[2] = Strength2;
        b.doubles[4] = Value4;
        b.doubles[8] = DarkRatio * Value4;
    });
    CCAP_Interface::UpdateParameterToInterface();
    return 0;
}

int CCAP_ColorNoiseDeepValueFilter::ColorNoiseDeepValueFilter(int width, int height, unsigned short* red,
                                                              unsigned short* green, unsigned short* blue,
                                                              CBereich_Offset* region)
{
    if (!Interface)
        return -1;
    int rows = 0, columns = 0;
    unsigned short* const buffers[3] = {red, green, blue};
    CI2Matrix* const views[3] = {&Red, &Green, &Blue};
    if (!darkroom::RegionWithin(region, width, height, rows, columns) ||
        !darkroom::WrapPlanes(width, height, 3, buffers, views))
        return darkroom::kFacadeInvalidArguments;
    darkroom::CopyRegion(region, Region);
    UpdateParameterToInterface();
    return Interface->FarbEntsaettigung(AlgorithmId, &Region, &Red, &Green, &Blue);
}
