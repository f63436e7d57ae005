// The tone-mapping operations of the interpolation interface wait for their
// algorithm object. They return kOperationNotBuilt and never create the
// object, so there is nothing to release.
#include "DarkroomPending.h"
#include "HalmoInterpolationsInterface1.h"

int HalmoInterpolationsInterface1::HDRIFilter(int, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HDRIFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HDRIFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HDRIFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                              CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

void HalmoInterpolationsInterface1::ReleaseToneMapping() {}
