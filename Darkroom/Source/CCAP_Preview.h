// The preview facade: reduced images (previews and thumbnails) of a Bayer
// mosaic or of RGB planes in three steps over caller buffers: RGB sampling
// of the mosaic into half-size planes (RGBAbtastung), smoothing into a
// second set of planes (PreviewFilterung, ThumbnailFilterung) and
// sub-sampling into the output planes (PreviewAbtastung,
// ThumbnailAbtastung). The factor and smoothing value of the step's kind
// travel as block 17001 ints 0 and 1; block 1999 is never pushed.
//
// Codes: the interface's result; -1 with no interface; kFacadeInvalidArguments
// (-3), before anything is pushed or called, for buffers that are missing,
// sizes below 1, buffers that share pixels, or a step whose planes were not
// registered by SetFilterRGBMatrixes.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_Preview : public CCAP_Interface
{
public:
    static constexpr int kBlock = 17001;

    explicit CCAP_Preview(HalmoInterpolationsInterface* interface);
    ~CCAP_Preview() override;

    virtual int UpdateParameterPreviewToInterface();
    virtual int UpdateParameterThumbnailToInterface();

    // The sampled and the smoothed planes, all height x width; clears the
    // sampled flag.
    int SetFilterRGBMatrixes(int width, int height, unsigned short* sampledRed, unsigned short* sampledGreen,
                             unsigned short* sampledBlue, unsigned short* smoothedRed,
                             unsigned short* smoothedGreen, unsigned short* smoothedBlue);
    int ParameterConversion(int width, int height, unsigned short* mosaic);
    int ParameterConversion(int width, int height, unsigned short* red, unsigned short* green,
                            unsigned short* blue);
    // Sets the sampled flag also when the interface's sampling fails.
    int RGBAbtastung(int width, int height, unsigned short* mosaic, int phase);
    int PreviewFilterung();
    int ThumbnailFilterung();
    int PreviewAbtastung(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue);
    int ThumbnailAbtastung(int width, int height, unsigned short* red, unsigned short* green,
                           unsigned short* blue);

    CI2Matrix Mosaic;
    CI2Matrix SampledRed;
    CI2Matrix SampledGreen;
    CI2Matrix SampledBlue;
    CI2Matrix SmoothedRed;
    CI2Matrix SmoothedGreen;
    CI2Matrix SmoothedBlue;
    CI2Matrix OutRed;
    CI2Matrix OutGreen;
    CI2Matrix OutBlue;
    int SamplingMode;
    int PreviewFactor;             // below 0: half the thumbnail factor
    int ThumbnailFactor;
    int PreviewSmoothingValue;     // below 0: half the effective factor
    int ThumbnailSmoothingValue;   // below 0: half the effective factor
    int PreviewFilterMode;
    int ThumbnailFilterMode;
    bool Sampled;

private:
    bool PlanesRegistered() const;
    int PushFactor(int factor, int smoothing);
    int Filterung(bool preview);
    int Abtastung(bool preview, int width, int height, unsigned short* red, unsigned short* green,
                  unsigned short* blue);
};
