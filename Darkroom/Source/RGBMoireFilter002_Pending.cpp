// The progress count and the correction of the sieve moire filters wait for
// their algorithm.
#include "DarkroomPending.h"
#include "RGBMoireFilter.h"

int RGBMoireFilter002::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    ThrowOperationNotBuilt();
}

int RGBMoireFilter002::Korrektur(CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                 CI2Matrix*)
{
    ThrowOperationNotBuilt();
}
