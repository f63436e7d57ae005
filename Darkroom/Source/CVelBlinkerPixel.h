// Blinking-pixel remover for Bayer images, used with 16-bit pixels. Its
// grey levels come from the bit depth n: maxLevel 2^n - 1, halfLevel half of
// it, lowLevel and highLevel 5% and 95% of it.
//
// The homogeneity checks decide whether the pixels of the other two colours
// around a suspected blinker (one pixel, or a pair of same-colour pixels)
// are calm enough for it to be replaced. Each looks at three groups of
// other-colour pixels around the pattern: vertical (the rows next to it),
// diagonal and horizontal (the columns next to it), leaving out positions
// outside the image. A group is structured when its minimum is at most
// lut[its maximum], its maximum reaches lowLevel and its minimum does not
// exceed highLevel. The single-pixel check fails with two structured
// groups, the pair checks with one. The names read the centre and its
// same-colour neighbours up-right, right, down-right and down, a 1 marking
// a blinking pixel.
#pragma once

#include "DarkroomExport.h"

enum blinkertype
{
    bright = 0,
    dark = 1,
    brightAndDark = 2,
};

template <typename T>
class DARKROOM_EXPORT CVelBlinkerPixel
{
public:
    CVelBlinkerPixel() = default;
    explicit CVelBlinkerPixel(unsigned short bitDepth);

    // `rowPosition` is the centre's address minus two pixels. Lookups clamp
    // the pixel value to maxLevel; `lut` has maxLevel + 1 entries.
    bool HomCheck10000(T* image, long width, long height, T* rowPosition, T* lut) const;
    bool HomCheck10001(T* image, long width, long height, T* rowPosition, T* lut) const;
    bool HomCheck1001(T* image, long width, long height, T* rowPosition, T* lut) const;
    bool HomCheck101(T* image, long width, long height, T* rowPosition, T* lut) const;
    bool HomCheck11(T* image, long width, long height, T* rowPosition, T* lut) const;
    // (fourth + fifth smallest) / 2, the remainder dropped.
    static T median8(T a, T b, T c, T d, T e, T f, T g, T h);

    // In place: single pixels and same-colour pairs much brighter (bright
    // pass) or darker (dark pass) than all their same-colour surroundings,
    // with calm other colours, become the mean of those surroundings. The
    // factor sets "much": below factor x centre (bright), above centre /
    // factor (dark). Returns 3 for a null image, otherwise 0; a type other
    // than the three runs no pass.
    int RemoveBlinkerPixelOnBayerImage(unsigned short width, unsigned short height, T* pixels, blinkertype type,
                                       float factor) const;
    // Into `result` (same size, not sharing pixels with `image`): a pixel
    // that stands above at least countLimit1 of its eight same-colour
    // neighbours (C > factor1 x N), while at most countLimit2 directions show
    // their adjacent pixel above factor2 x the pixel three steps out, becomes
    // the median of those neighbours; other pixels are copied. The three
    // outermost rows and columns of the result are not written. Returns 3,
    // nothing written, for a factor not above 0, a count limit above 8, a
    // null or shared image; otherwise 0.
    int RemoveBlinkerPixelOnBayerImage(unsigned short width, unsigned short height, T* image, T* result,
                                       unsigned short countLimit1, float factor1, unsigned short countLimit2,
                                       float factor2) const;

    // All 0 after the default constructor.
    T maxLevel{};
    T halfLevel{};
    T lowLevel{};
    T highLevel{};
};

extern template class CVelBlinkerPixel<unsigned short>;
