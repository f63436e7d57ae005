// The progress count of the sieve moire filters waits for their algorithm.
#include "DarkroomPending.h"
#include "RGBMoireFilter.h"

int RGBMoireFilter002::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    ThrowOperationNotBuilt();
}
