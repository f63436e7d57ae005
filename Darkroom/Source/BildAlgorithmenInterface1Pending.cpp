// Operations of the image-algorithms interface whose algorithms are not in
// the library yet. Each throws kOperationNotBuilt.
#include "BildAlgorithmenInterface1.h"
#include "DarkroomPending.h"

// The Fourier, wavelet and low-pass objects are created only by operations
// listed here, so until those arrive the pointers stay null.
void BildAlgorithmenInterface1::ReleaseTransformObjects() {}

int BildAlgorithmenInterface1::UpdateWaveletObjekt(int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationBetrag(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationBetragZentriert(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationPhase(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationPhaseZentriert(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationTest(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierFaltung(CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierEntfaltung(CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationLeistungsspektrum(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierZeilenTransformationBetrag(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierZeilenTransformationBetragBildnormiert(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierZeilenTransformationPhase(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierZeilenTransformationPhaseBildnormiert(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierZeilenTransformationTest(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationBetrag(IVektor*, IVektor*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationBetragZentriert(IVektor*, IVektor*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationBetragBildnormiert(IVektor*, IVektor*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationPhase(IVektor*, IVektor*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationPhaseZentriert(IVektor*, IVektor*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationPhaseBildnormiert(IVektor*, IVektor*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationTest(IVektor*, IVektor*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::WaveletTransformationBetrag(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::WaveletTransformationTest(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::WaveletZeilenTransformationBetrag(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::WaveletZeilenTransformationBetragBildnormiert(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::WaveletZeilenTransformationTest(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::KruemmungsGlaettung1dAchsparallel(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::KruemmungsGlaettung1dDiagonal(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::KruemmungsGlaettung2dRtgMittelung(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::KruemmungsGlaettung2dRtgMittelung(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FarbDifferenzen_RG_G_BG(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FarbDifferenzen_RG_G_BG_INVERS(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FarbDifferenzen_RG_RB_BG(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FarbDifferenzen_RW_GW_BW(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FarbDifferenzen_RW_GW_BW_abs(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FarbQuotienten_r_G_b(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FarbQuotienten_r_G_b_INVERS(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Gradient(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Gradient2(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::DiagonalerGradient(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::AbleitungWaagerecht(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::AbleitungWaagerecht2(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::AbleitungSenkrecht(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::AbleitungSenkrecht2(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BayerGradient(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BayerGradient(int, CI2Matrix*, C3I2Matrizen*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BayerGradientZuGruen(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GammaKorrektur_sRGB(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GammaKorrekturInvers_sRGB(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GammaKorrektur(double, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GammaKorrekturInvers(double, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::LookUpTransformation2(int, unsigned short*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::LookUpTransformationInvers2(int, unsigned short*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::LookUpTransformation2(int, unsigned short*, C3I2Matrizen*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::LookUpTransformationInvers2(int, unsigned short*, C3I2Matrizen*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CalculateLut(int, unsigned short*)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateLineareLut2(int, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateGaussLut2(int, unsigned short*, double, double, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreatePowLut2(int, double, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateExpLut2(int, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateLnLut2(int, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateInverseLut2(int, unsigned short*, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateVozodMLut(int, double*, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Create_sRGBLut(int, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Testbild(int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Testbild(int, C3I2Matrizen*, int)
{
    ThrowOperationNotBuilt();
}
