// The RGB-dynamics operations of the interpolation interface wait for their
// algorithm object. They return kOperationNotBuilt and never create the
// object, so there is nothing to release.
#include "DarkroomPending.h"
#include "HalmoInterpolationsInterface1.h"

int HalmoInterpolationsInterface1::RGBDynamikanpassung(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::RGBDynamikanpassung2(int, int&, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

void HalmoInterpolationsInterface1::ReleaseRGBDynamik() {}
