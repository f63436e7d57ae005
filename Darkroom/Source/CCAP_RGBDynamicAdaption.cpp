#include "CCAP_RGBDynamicAdaption.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

#include <algorithm>

CCAP_RGBDynamicAdaption::CCAP_RGBDynamicAdaption(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface), AlgorithmId(14003), DynamicValues{0.125, 0.5, 0.2989, 0.5866, 0.1145}
{
}

CCAP_RGBDynamicAdaption::~CCAP_RGBDynamicAdaption() = default;

int CCAP_RGBDynamicAdaption::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    CCAP_Interface::UpdateParameterFromInterface();
    darkroom::ReadBlock(Interface, kBlock,
                        [this](const darkroom::FacadeBlock& b) { std::copy_n(b.doubles, 5, DynamicValues); });
    return 0;
}

int CCAP_RGBDynamicAdaption::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    darkroom::EditBlock(Interface, kBlock,
                        [this](darkroom::FacadeBlock& b) { std::copy_n(DynamicValues, 5, b.doubles); });
    CCAP_Interface::UpdateParameterToInterface();
    return 0;
}

int CCAP_RGBDynamicAdaption::Run(bool push, int width, int height, int option, unsigned short* red,
                                 unsigned short* green, unsigned short* blue)
{
    if (!Interface)
        return -1;
    unsigned short* const buffers[3] = {red, green, blue};
    CI2Matrix* const views[3] = {&Red, &Green, &Blue};
    if (!darkroom::WrapPlanes(width, height, 3, buffers, views))
        return darkroom::kFacadeInvalidArguments;
    if (push)
        UpdateParameterToInterface();
    return Interface->RGBDynamikanpassung(AlgorithmId, option, &Red, &Green, &Blue);
}

int CCAP_RGBDynamicAdaption::RGBDynamicAdaption(int width, int height, int option, unsigned short* red,
                                                unsigned short* green, unsigned short* blue)
{
    return Run(true, width, height, option, red, green, blue);
}

int CCAP_RGBDynamicAdaption::RGBDynamicAdaptionOP(int width, int height, int option, unsigned short* red,
                                                  unsigned short* green, unsigned short* blue)
{
    return Run(false, width, height, option, red, green, blue);
}
