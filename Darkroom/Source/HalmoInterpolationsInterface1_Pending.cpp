// Operations of the interpolation interface whose algorithms are not in the
// library yet. Each returns kOperationNotBuilt, the way the interface returns
// every code an algorithm throws; the variant holders throw it, as they throw
// their other codes.
#include "DarkroomPending.h"
#include "HalmoInterpolationsInterface1.h"

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::SigmaMoireFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                    CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                          CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}







int HalmoInterpolationsInterface1::HighframeInterpolation2xOhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                    CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2xMitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                   CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2xRand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

