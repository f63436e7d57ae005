#include "CCAP_Preview.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

#include <initializer_list>

CCAP_Preview::CCAP_Preview(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface),
      SamplingMode(0),
      PreviewFactor(-1),
      ThumbnailFactor(16),
      PreviewSmoothingValue(-1),
      ThumbnailSmoothingValue(-1),
      PreviewFilterMode(1),
      ThumbnailFilterMode(0),
      Sampled(false)
{
}

CCAP_Preview::~CCAP_Preview() = default;

int CCAP_Preview::PushFactor(int factor, int smoothing)
{
    if (!Interface)
        return -1;
    // The sampled planes have half the mosaic's size.
    if (Sampled)
        factor >>= 1;
    if (smoothing < 0)
        smoothing = factor >> 1;
    darkroom::EditBlock(Interface, kBlock, [&](darkroom::FacadeBlock& b) {
        b.ints[0] = factor;
        b.ints[1] = smoothing;
    });
    return 0;
}

int CCAP_Preview::UpdateParameterPreviewToInterface()
{
    return PushFactor(PreviewFactor >= 0 ? PreviewFactor : ThumbnailFactor >> 1, PreviewSmoothingValue);
}

int CCAP_Preview::UpdateParameterThumbnailToInterface()
{
    return PushFactor(ThumbnailFactor, ThumbnailSmoothingValue);
}

int CCAP_Preview::SetFilterRGBMatrixes(int width, int height, unsigned short* sampledRed,
                                       unsigned short* sampledGreen, unsigned short* sampledBlue,
                                       unsigned short* smoothedRed, unsigned short* smoothedGreen,
                                       unsigned short* smoothedBlue)
{
    unsigned short* const buffers[6] = {sampledRed, sampledGreen, sampledBlue,
                                        smoothedRed, smoothedGreen, smoothedBlue};
    CI2Matrix* const views[6] = {&SampledRed, &SampledGreen, &SampledBlue,
                                 &SmoothedRed, &SmoothedGreen, &SmoothedBlue};
    if (!darkroom::WrapPlanes(width, height, 6, buffers, views))
        return darkroom::kFacadeInvalidArguments;
    Sampled = false;
    return 0;
}

int CCAP_Preview::ParameterConversion(int width, int height, unsigned short* mosaic)
{
    if (!darkroom::Wrappable(width, height, mosaic))
        return darkroom::kFacadeInvalidArguments;
    Mosaic.Init(height, width, mosaic);
    return 0;
}

int CCAP_Preview::ParameterConversion(int width, int height, unsigned short* red, unsigned short* green,
                                      unsigned short* blue)
{
    unsigned short* const buffers[3] = {red, green, blue};
    CI2Matrix* const views[3] = {&OutRed, &OutGreen, &OutBlue};
    return darkroom::WrapPlanes(width, height, 3, buffers, views) ? 0 : darkroom::kFacadeInvalidArguments;
}

bool CCAP_Preview::PlanesRegistered() const
{
    return SampledRed.Pixels && SmoothedRed.Pixels && SampledRed.Rows > 0 && SampledRed.Columns > 0;
}

namespace {

bool SharesPixels(const CI2Matrix& a, const CI2Matrix& b)
{
    return darkroom::Overlaps(&a, &b);
}

}  // namespace

int CCAP_Preview::RGBAbtastung(int width, int height, unsigned short* mosaic, int phase)
{
    if (!Interface)
        return -1;
    if (!PlanesRegistered() || phase < 0 || phase > 3 || ParameterConversion(width, height, mosaic) != 0)
        return darkroom::kFacadeInvalidArguments;
    for (const CI2Matrix* plane : {&SampledRed, &SampledGreen, &SampledBlue})
        if (SharesPixels(Mosaic, *plane))
            return darkroom::kFacadeInvalidArguments;
    const int id = SamplingMode == 1 ? 17003 : SamplingMode == 2 ? 17004 : 17002;
    const int result = Interface->RGBAbtastung(id, phase, &Mosaic, &SampledRed, &SampledGreen, &SampledBlue);
    Sampled = true;
    return result;
}

int CCAP_Preview::Filterung(bool preview)
{
    if (!Interface)
        return -1;
    if (!PlanesRegistered())
        return darkroom::kFacadeInvalidArguments;
    const int mode = preview ? PreviewFilterMode : ThumbnailFilterMode;
    if (preview)
        UpdateParameterPreviewToInterface();
    else
        UpdateParameterThumbnailToInterface();
    return Interface->TiefpassGlaettung(mode == 0 ? 17011 : 17012, &SampledRed, &SampledGreen, &SampledBlue,
                                        &SmoothedRed, &SmoothedGreen, &SmoothedBlue);
}

int CCAP_Preview::PreviewFilterung()
{
    return Filterung(true);
}

int CCAP_Preview::ThumbnailFilterung()
{
    return Filterung(false);
}

int CCAP_Preview::Abtastung(bool preview, int width, int height, unsigned short* red, unsigned short* green,
                            unsigned short* blue)
{
    if (!Interface)
        return -1;
    if (!PlanesRegistered() || ParameterConversion(width, height, red, green, blue) != 0)
        return darkroom::kFacadeInvalidArguments;
    for (const CI2Matrix* out : {&OutRed, &OutGreen, &OutBlue})
        for (const CI2Matrix* smoothed : {&SmoothedRed, &SmoothedGreen, &SmoothedBlue})
            if (SharesPixels(*out, *smoothed))
                return darkroom::kFacadeInvalidArguments;
    if (preview)
        UpdateParameterPreviewToInterface();
    else
        UpdateParameterThumbnailToInterface();
    return Interface->UnterAbtastung(17031, &SmoothedRed, &SmoothedGreen, &SmoothedBlue, &OutRed, &OutGreen,
                                     &OutBlue);
}

int CCAP_Preview::PreviewAbtastung(int width, int height, unsigned short* red, unsigned short* green,
                                   unsigned short* blue)
{
    return Abtastung(true, width, height, red, green, blue);
}

int CCAP_Preview::ThumbnailAbtastung(int width, int height, unsigned short* red, unsigned short* green,
                                     unsigned short* blue)
{
    return Abtastung(false, width, height, red, green, blue);
}
