// Operations of the interpolation interface whose algorithms are not in the
// library yet. Each returns kOperationNotBuilt, the way the interface returns
// every code an algorithm throws; the variant holders throw it, as they throw
// their other codes.
#include "DarkroomPending.h"
#include "HalmoInterpolationsInterface1.h"

int HalmoInterpolationsInterface1::BlinkerSuchenUndKorrigieren(int, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                      CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlemishNLPSuchen(int, int, CI2Matrix**, int*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlemishKorrekturSpalte(int, int, int, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlemishKorrekturSpalte2(int, int, int, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::RGBBlemishKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::RGBBlemishKorrektur(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

