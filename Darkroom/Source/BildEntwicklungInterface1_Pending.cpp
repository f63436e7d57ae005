// Operations of the pipeline whose algorithms are not in the library yet:
// the reference images, the image geometry and the processing entry points.
// Each throws kOperationNotBuilt.
#include "BildEntwicklungInterface1.h"
#include "DarkroomPending.h"

int BildEntwicklungInterface1::SetSchwarzRefShort(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::SetSchwarzRefLong(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::SetWeissRef(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::GetSchwarzRefShort(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::GetSchwarzRefLong(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::GetSchwarzRefAkt(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::GetWeissRef(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::GetWeissRefAkt(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::CreateProcessingInput(CI2Matrix*, CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::Processing(CI2Matrix*, C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingFast(CI2Matrix*, C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingFast(CI2Matrix*, C3I1Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::Processing(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::Processing(C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingScan(int, CI2Matrix**, C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingReset() { ThrowOperationNotBuilt(); }
