// Fourier and wavelet operations of the image-algorithms interface. The
// interface makes its Fourier and wavelet objects at their first use and
// keeps them until it is destroyed. The operations return 0 whatever the
// transform reports; a size the transform refuses leaves the output as it
// was.
#include "BildAlgorithmenInterface1.h"
#include "BildDWT01.h"
#include "BildArithmetik.h"
#include "BildFFT01.h"

namespace {

BildFFT01& Fourier(BildFFT01*& object)
{
    if (!object)
        object = new BildFFT01();
    return *object;
}

}  // namespace

// The low-pass object is the business of the low-pass operations.
void BildAlgorithmenInterface1::ReleaseTransformObjects()
{
    delete FourierObject;
    FourierObject = nullptr;
    delete WaveletObject;
    WaveletObject = nullptr;
}

int BildAlgorithmenInterface1::UpdateWaveletObjekt(int wavelet)
{
    if (!WaveletObject)
        WaveletObject = new BildDWT01();
    if (WaveletPrm.IsSet) {
        WaveletObject->SetParameter(WaveletPrm.Ints, WaveletPrm.Doubles);
        WaveletPrm.IsSet = false;
    }
    return wavelet;
}

int BildAlgorithmenInterface1::FourierTransformationBetrag(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).TransformationVoll(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationBetragZentriert(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).TransformationVollMQS(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationPhase(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).TransformationPhase(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationPhaseZentriert(CI2Matrix* in, CI2Matrix* out, int variant)
{
    if (variant == 0)
        Fourier(FourierObject).TransformationPhaseMQS(in, out);
    else
        Fourier(FourierObject).TransformationVoll(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationTest(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).TransformationTest(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierFaltung(CI2Matrix* image, CI2Matrix* kernel, CI2Matrix* out, int)
{
    Fourier(FourierObject).Faltung(image, kernel, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierEntfaltung(CI2Matrix* image, CI2Matrix* kernel, CI2Matrix* out, int)
{
    BildFFT01& fourier = Fourier(FourierObject);
    // The block, once set, is passed on every call; its mark stays.
    if (FourierPrm.IsSet)
        fourier.SetParameter(FourierPrm.Ints, FourierPrm.Doubles);
    fourier.Entfaltung(image, kernel, out);
    return 0;
}

// The squared magnitude on the spectrum's own 0 ... 16383 scale: each pixel
// p of the centred spectrum becomes p * p shifted right by the transform
// level, 14.
int BildAlgorithmenInterface1::FourierTransformationLeistungsspektrum(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).TransformationVollMQS(in, out);
    BildProduktShift(14, out, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierZeilenTransformationBetrag(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).ZeilenTransformation(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierZeilenTransformationBetragBildnormiert(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).ZeilenTransformationVoll(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierZeilenTransformationPhase(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).ZeilenTransformationPhase(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierZeilenTransformationPhaseBildnormiert(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).ZeilenTransformationPhaseVoll(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierZeilenTransformationTest(CI2Matrix* in, CI2Matrix* out, int)
{
    Fourier(FourierObject).ZeilenTransformationTest(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationBetrag(IVektor* in, IVektor* out, int)
{
    Fourier(FourierObject).Transformation(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationBetragZentriert(IVektor* in, IVektor* out, int)
{
    Fourier(FourierObject).TransformationVollMQS(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationBetragBildnormiert(IVektor* in, IVektor* out, int)
{
    Fourier(FourierObject).TransformationVoll(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationPhase(IVektor* in, IVektor* out, int)
{
    Fourier(FourierObject).TransformationPhase(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationPhaseZentriert(IVektor* in, IVektor* out, int)
{
    Fourier(FourierObject).TransformationPhaseVollMQS(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationPhaseBildnormiert(IVektor* in, IVektor* out, int)
{
    Fourier(FourierObject).TransformationPhaseVoll(in, out);
    return 0;
}

int BildAlgorithmenInterface1::FourierTransformationTest(IVektor* in, IVektor* out, int)
{
    Fourier(FourierObject).TransformationTest(in, out);
    return 0;
}

int BildAlgorithmenInterface1::WaveletTransformationBetrag(CI2Matrix* in, CI2Matrix* out, int wavelet)
{
    UpdateWaveletObjekt(wavelet);
    WaveletObject->TransformationVoll(in, out);
    return 0;
}

int BildAlgorithmenInterface1::WaveletTransformationTest(CI2Matrix* in, CI2Matrix* out, int wavelet)
{
    UpdateWaveletObjekt(wavelet);
    WaveletObject->TransformationTest(in, out);
    return 0;
}

int BildAlgorithmenInterface1::WaveletZeilenTransformationBetrag(CI2Matrix* in, CI2Matrix* out, int wavelet)
{
    UpdateWaveletObjekt(wavelet);
    WaveletObject->ZeilenTransformation(in, out);
    return 0;
}

int BildAlgorithmenInterface1::WaveletZeilenTransformationBetragBildnormiert(CI2Matrix* in, CI2Matrix* out,
                                                                             int wavelet)
{
    UpdateWaveletObjekt(wavelet);
    WaveletObject->ZeilenTransformationVoll(in, out);
    return 0;
}

int BildAlgorithmenInterface1::WaveletZeilenTransformationTest(CI2Matrix* in, CI2Matrix* out, int wavelet)
{
    UpdateWaveletObjekt(wavelet);
    WaveletObject->ZeilenTransformationTest(in, out);
    return 0;
}
