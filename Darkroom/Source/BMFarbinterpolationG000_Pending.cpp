// The demosaic, border width and progress units of the G-series base wait
// for their algorithms.
#include "BMFarbinterpolationG000.h"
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
