// Hot and saturated pixels without a defect list: marking puts one bit per
// pixel into a mask (bit x mod 32 of word x / 32 of the pixel's row, with
// columns / 32 + 1 words a row), and the correction replaces every marked
// pixel, in raster order, with the directional single-pixel estimate of the
// defect correction. Each step throws the int 7 for a mask (or a second
// image) whose size does not fit the image, before touching anything.
#pragma once

#include "BlemishKorrektur.h"
#include "DarkroomExport.h"

class CI2Matrix;
class CI4Matrix;

class DARKROOM_EXPORT BlemishOffsetKorrektur000
{
public:
    BlemishOffsetKorrektur000(int threshold, int offset);
    virtual ~BlemishOffsetKorrektur000();
    BlemishOffsetKorrektur000(const BlemishOffsetKorrektur000&) = delete;
    BlemishOffsetKorrektur000& operator=(const BlemishOffsetKorrektur000&) = delete;

    // Marks every pixel at or above the threshold. Returns 0.
    virtual int Markierung(CI2Matrix* image, CI4Matrix* mask);
    // Marks a pixel when it or the second image's pixel reaches the
    // threshold, or when it falls more than the offset short of the second
    // image's. Returns 0.
    virtual int Markierung2(CI2Matrix* image, CI2Matrix* second, CI4Matrix* mask);
    // Corrects the marked pixels in place, left to right and top down, each
    // seeing the corrections before it. Returns 0.
    virtual int Korrektur(CI2Matrix* image, CI4Matrix* mask);

    int threshold;
    int offset;

protected:
    // Throws 7 unless the mask has the image's rows and columns / 32 + 1
    // words a row.
    void ParameterInitUndCheck(const CI2Matrix* image, const CI4Matrix* mask) const;
    // Clears the mask and sets the bit of every pixel for which mark(a, b)
    // holds, b being the second image's pixel (0 without one).
    template <typename Mark>
    void MarkPixels(const CI2Matrix* image, const CI2Matrix* second, CI4Matrix* mask, Mark mark);

    BlemishKorrektur007 pointCorrector;
};

// Two-image marking without the first image's threshold test.
class DARKROOM_EXPORT BlemishOffsetKorrektur001 : public BlemishOffsetKorrektur000
{
public:
    using BlemishOffsetKorrektur000::BlemishOffsetKorrektur000;
    int Markierung2(CI2Matrix* image, CI2Matrix* second, CI4Matrix* mask) override;
};
