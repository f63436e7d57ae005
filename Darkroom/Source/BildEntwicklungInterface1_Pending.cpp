// Operations of the pipeline whose algorithms are not in the library yet:
// the stage handlers and their stripe forms.
// Each throws kOperationNotBuilt.
#include "BildEntwicklungInterface1.h"
#include "DarkroomPending.h"

int BildEntwicklungInterface1::ProcessingBlackShading(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingWhiteShading(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBlackWhiteShading(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingShadingNachTyp(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingWhiteCorrection(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingWhiteCorrection2(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingWhiteCorrectionRGB(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingWhiteCorrectionTint(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBMLLIDAFilter(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBMBlinkerKorrektur(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBMBlemishKorrektur(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Interpolation(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_InterpolationFast(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_InterpolationFast2(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Interpolation_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_InterpolationFast_OpenMP(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::ProcessingBM_RGB_I2_InterpolationFast2_OpenMP(int) { ThrowOperationNotBuilt(); }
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
bool BildEntwicklungInterface1::IstParallelisierungBM_RGBMoeglich(int) { ThrowOperationNotBuilt(); }
bool BildEntwicklungInterface1::IstParallelisierungBM_RGBFastMoeglich(int) { ThrowOperationNotBuilt(); }
bool BildEntwicklungInterface1::IstParallelisierungBM_RGBHFMoeglich(int) { ThrowOperationNotBuilt(); }
bool BildEntwicklungInterface1::IstParallelisierungRGB_RGBMoeglich(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_2(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_4(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_Fast(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_Fast2(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_HF(int, int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitParallelisierungsStrukturenRGB_RGB(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitParallelisierungsStrukturenRGB(int) { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::CopyParallelisierungsBildRGB() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::CopyParallelisierungsBildRGBHF() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::CopyParallelisierungsBildRGBFast() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitInterpolationFastZB() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitInterpolationFastZB2() { ThrowOperationNotBuilt(); }
int BildEntwicklungInterface1::InitInterpolationFastPrm(int*, double*, void**) { ThrowOperationNotBuilt(); }
