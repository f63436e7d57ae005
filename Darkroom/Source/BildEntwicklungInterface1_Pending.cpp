// Operations of the pipeline whose algorithms are not in the library yet:
// the processing entry points, the driver, the stage handlers and their
// stripe forms.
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
int BildEntwicklungInterface1::CheckDimProcessing(CI2Matrix*, C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::CheckDimProcessing(CI2Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::CheckDimProcessing(C3I2Matrizen*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::CheckDimProcessing(CI2Matrix*, C3I1Matrix*) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingPrm() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBayerPipeline() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBPipeline() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingScanPipeline() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBayerPipelinePrm() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGBPrm(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBPipelinePrm() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingFunction(int, int, int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingFunctionPrm(int, int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung2(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Binning(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Highframe(int, int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBMV_RGGB_ScanAssemble(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGGB_ScanComplete(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGGB_ScanBalance(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGGB_RGB_ScanOut(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur2(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformation(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationRG(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationBG(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationRB(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeiss(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffset(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingLUTFarbtransformation(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBNoiseFilter(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingRGBSharpFilter(int) { ThrowOperationNotBuilt(); }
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
