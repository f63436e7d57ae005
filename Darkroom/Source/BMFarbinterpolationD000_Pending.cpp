// The demosaic, border widths and progress units of the G-series demosaic
// variants wait for their algorithms.
#include "BMFarbinterpolationD000.h"
#include "DarkroomPending.h"

long BMFarbinterpolationG000::Interpolate(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    ThrowOperationNotBuilt();
}

int BMFarbinterpolationG000::GetMaxRand()
{
    ThrowOperationNotBuilt();
}

int BMFarbinterpolationG000::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    ThrowOperationNotBuilt();
}
