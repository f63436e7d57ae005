// The demosaic of the older variant with its region mapping waits for its
// algorithm.
#include "BMFarbinterpolation14.h"
#include "DarkroomPending.h"

int BMFarbinterpolation14::Interpolate(CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                       CI2Matrix*, CBereichsAbbildung*)
{
    ThrowOperationNotBuilt();
}
