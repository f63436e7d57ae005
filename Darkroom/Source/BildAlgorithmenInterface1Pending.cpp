// Operations of the image-algorithms interface whose algorithms are not in
// the library yet. Each throws kOperationNotBuilt.
#include "BildAlgorithmenInterface1.h"
#include "DarkroomPending.h"

int BildAlgorithmenInterface1::GrauwertShiftLinks(int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GrauwertShiftLinks(int, int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GrauwertShiftRechts(int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GrauwertAddition(int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GrauwertAddition(int, int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GrauwertMultiplikation(float, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::MaxGrauwertKomplement(int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GrauwertSet(int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GrauwertAddition(int, C3I2Matrizen*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GrauwertAddition(int, int, C3I2Matrizen*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::ZeilenRotation(int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BayerGrauwertInversion(int*, int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GrauwertInversion(int, int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildSummeMitGewichten(int, int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildSummeMitGewichten(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildSummeMitGewichten(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildSummeMitOffset(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildDifferenzMitOffset(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildDifferenzGroesserNull(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildDifferenzGroesserNull2(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildSchachbrettDifferenz(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildUnsharpMaskDifferenz(int, int, int, int, int, int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildQuotientMitOffset(int, int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildProduktMitNormierung(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildProduktMitShift(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::FourierTransformationLeistungsspektrum(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildDifferenzInternWaagerechtT(int, int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildDifferenzInternSenkrechtT(int, int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildKruemmungInternWaagerechtT(int, int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BildKruemmungInternSenkrechtT(int, int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::KastenFilter(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::KastenFilterUnnormiert(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::AKastenFilter(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::InitRekursivenTiefpassReferenz(CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GetRekursivenTiefpassReferenz(CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GetRekursivenTiefpassTPBild(CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::RekursiverTiefpassStep(CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Digitalisierung2(int, int, int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Segmentierung2(int, int, int, int, int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Clusterung(int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateVozodMLut(int, double*, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateDaempfungsLut(int, double*, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BlackShading(int, int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::WhiteShading(int, int, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::BlackWhiteShading(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateWhiteShading(int, int, CI2Matrix*, CI2Matrix*, int)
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

int BildAlgorithmenInterface1::GetHistogrammProzentwert(int, double, CI2Matrix*, int&, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::GetBayerHistogrammProzentwerte(int, double, CI2Matrix*, int*, int)
{
    ThrowOperationNotBuilt();
}
