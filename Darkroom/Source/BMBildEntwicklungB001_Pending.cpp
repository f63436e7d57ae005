// The development of chain B001 waits for its algorithm.
#include "BMBildEntwicklungB002.h"
#include "DarkroomPending.h"

int BMBildEntwicklungB001::Entwicklung(CI2Matrix*, C3I1Matrix*)
{
    ThrowOperationNotBuilt();
}
