// The demosaic, border widths and progress units of the D-series demosaic
// variants wait for their algorithms.
#include "BMFarbinterpolationD000.h"
#include "DarkroomPending.h"

int BMFarbinterpolationD000::Interpolate(CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    ThrowOperationNotBuilt();
}

int BMFarbinterpolationD000::GetMaxRand()
{
    ThrowOperationNotBuilt();
}

int BMFarbinterpolationD000::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    ThrowOperationNotBuilt();
}
