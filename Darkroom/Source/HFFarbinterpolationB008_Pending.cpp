// The greens of the last double-resolution highframe demosaic wait for their
// algorithm.
#include "DarkroomPending.h"
#include "HFFarbinterpolation.h"

int HFFarbinterpolationB008::Interpolate(CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    ThrowOperationNotBuilt();
}
