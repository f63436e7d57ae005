// Seam correction of raw Bayer frames read out in segments: in a band
// around each seam (two vertical seams near a third and two thirds of the
// width, one horizontal seam at half the height) pixels that lie within the
// noise tolerance of the local mean are replaced by such pixels from the
// other side, densely next to the seam and more sparsely away from it, so
// the level step between segments dissolves into a dithered transition.
// Image structure (pixels outside the tolerance) is never replaced and never
// used. Levels are not scaled.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT CDualOutputCorrectionRR00
{
public:
    // The side lists of the exchange hold at most 40 pixels, which a band
    // of this width fills.
    static constexpr int kWidestBand = 655;

    CDualOutputCorrectionRR00();
    virtual ~CDualOutputCorrectionRR00();

    // Corrects the image in place. 0; -1 for a missing or empty image. A
    // band that would leave the image is skipped.
    virtual int Destitch(CI2Matrix* image);
    // Block 16001: int 0 band width, int 1 stripe width, int 2 flags (bit 0
    // vertical seams, bit 1 horizontal seam), double 0 tolerance. Returns 1.
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);

protected:
    using Exchange = int (*)(int, int, unsigned short*, int, float);
    // The horizontal seam through a transposed band.
    void HorizontalSeam(CI2Matrix* image, int band, Exchange exchange);
    int Band(const CI2Matrix* image) const;

    int bandWidth_;
    int stripeWidth_;
    double tolerance_;
    int flags_;
};

// Corrects only the horizontal seam, with even exchange densities.
class DARKROOM_EXPORT CDualOutputCorrectionRR01 : public CDualOutputCorrectionRR00
{
public:
    int Destitch(CI2Matrix* image) override;
};

// Exchanges pixels across the middle seam of a strip of w columns and h
// rows (between columns w/2 - 1 and w/2), with the local means taken over a
// stripe of b columns across the seam and the tolerance t in square roots
// of the mean. 0; -1 with nothing written for a strip wider than
// kWidestBand, a missing strip, or a stripe that is empty or wider than the
// strip.
DARKROOM_EXPORT int DualOutputCorrection01(int w, int h, unsigned short* p, int b, float t);
// The same with the same density in every zone.
DARKROOM_EXPORT int DualOutputCorrection02(int w, int h, unsigned short* p, int b, float t);
