// Operations of the pipeline whose algorithms are not in the library yet:
// the processing entry points.
// Each throws kOperationNotBuilt.
#include "BildEntwicklungInterface1.h"
#include "DarkroomPending.h"

int BildEntwicklungInterface1::Processing(CI2Matrix*, C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingFast(CI2Matrix*, C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingFast(CI2Matrix*, C3I1Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::Processing(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::Processing(C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingScan(int, CI2Matrix**, C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingReset() { ThrowOperationNotBuilt(); }
