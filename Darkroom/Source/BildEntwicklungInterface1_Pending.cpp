// Operations of the pipeline whose algorithms are not in the library yet:
// the stage handlers and their stripe forms.
// Each throws kOperationNotBuilt.
#include "BildEntwicklungInterface1.h"
#include "DarkroomPending.h"

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Highframe_OpenMP(int, int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung2_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBNoiseFilter_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBSharpFilter_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur2_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformation_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationRG_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeiss_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffset_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingLUTFarbtransformation_OpenMP(int) { ThrowOperationNotBuilt(); }
