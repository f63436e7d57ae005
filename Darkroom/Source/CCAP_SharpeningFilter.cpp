#include "CCAP_SharpeningFilter.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

namespace {

constexpr int kDefaultId = 11013;

}  // namespace

CCAP_SharpeningFilter::CCAP_SharpeningFilter(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface),
      AlgorithmId(kDefaultId),
      SharpeningValue0(1),
      SharpeningValue5(0),
      SharpeningValue6(0),
      SharpeningValue7(1),
      SharpeningValue8(1),
      SharpeningValue9(1),
      SharpeningValue1(1),
      SharpeningValue2(0),
      SharpeningValue3(1),
      SharpeningValue4(1)
{
}

CCAP_SharpeningFilter::~CCAP_SharpeningFilter() = default;

int CCAP_SharpeningFilter::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    CCAP_Interface::UpdateParameterFromInterface();
    darkroom::ReadBlock(Interface, kBlock, [this](const darkroom::FacadeBlock& b) {
        int* const members[10] = {&SharpeningValue0, &SharpeningValue1, &SharpeningValue2, &SharpeningValue3,
                                  &SharpeningValue4, &SharpeningValue5, &SharpeningValue6, &SharpeningValue7,
                                  &SharpeningValue8, &SharpeningValue9};
        for (int i = 0; i < 10; ++i)
            *members[i] = b.ints[i];
    });
    return 0;
}

int CCAP_SharpeningFilter::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    darkroom::EditBlock(Interface, kBlock, [this](darkroom::FacadeBlock& b) {
        const int values[10] = {SharpeningValue0, SharpeningValue1, SharpeningValue2, SharpeningValue3,
                                SharpeningValue4, SharpeningValue5, SharpeningValue6, SharpeningValue7,
                                SharpeningValue8, SharpeningValue9};
        for (int i = 0; i < 10; ++i)
            b.ints[i] = values[i];
    });
    CCAP_Interface::UpdateParameterToInterface();
    return 0;
}

int CCAP_SharpeningFilter::SharpeningFilter(int width, int height, unsigned short* red, unsigned short* green,
                                            unsigned short* blue, CBereich_Offset* region, unsigned short* redOut,
                                            unsigned short* greenOut, unsigned short* blueOut)
{
    return SharpeningFilter(AlgorithmId, width, height, red, green, blue, region, redOut, greenOut, blueOut);
}

int CCAP_SharpeningFilter::SharpeningFilter(int id, int width, int height, unsigned short* red,
                                            unsigned short* green, unsigned short* blue, CBereich_Offset* region,
                                            unsigned short* redOut, unsigned short* greenOut,
                                            unsigned short* blueOut)
{
    if (!Interface)
        return -1;
    if (!darkroom::WrapRegionViews(*this, width, height, red, green, blue, region, redOut, greenOut, blueOut))
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->SchaerfeFilter(id, &Region, &InRed, &InGreen, &InBlue, &OutRed, &OutGreen, &OutBlue);
}
