// Gain destitch of a raw RGGB image read out in six segments (three side by
// side in each half): along each seam the level ratio of the two sides is
// measured at spaced sample points for each Bayer position, and the pixels
// of one side are multiplied by a gain that equals the ratio at the seam and
// fades back to 1 away from it. Gains are fixed point, 32768 = 1.0.
//
// Seams: x = v - 24 and x = 2v - 24 with v = (W + 48) / 3, and y = half the
// height made even. A seam shorter than 160 pixels (fewer than 4 sample
// points) is left alone; a gain ramp stops at the image edge; when a
// corrected value exceeds 65535 the pass is repeated on the input scaled
// down, at most four passes, the last one clamping.
#pragma once

#include "DarkroomExport.h"

#include <cstdint>

struct TPoint
{
    float x = 0;
    float y = 0;
};

struct TSize
{
    float width = 0;
    float height = 0;
};

struct DARKROOM_EXPORT TRect
{
    TPoint origin;
    TSize size;

    void Init(int x, int y, int width, int height);
    void Init(float x, float y, float width, float height);
    float MaxX() const { return origin.x + size.width; }
    float MaxY() const { return origin.y + size.height; }
    // Whole-number origin (truncated toward zero) with the far edges kept.
    void IntegralRect();
};

// Four values of the Bayer positions r, g0, g1, b.
template <typename T>
struct Quadrupel
{
    T r{}, g0{}, g1{}, b{};

    T& operator[](int i) { return i == 0 ? r : i == 1 ? g0 : i == 2 ? g1 : b; }
    T operator[](int i) const { return i == 0 ? r : i == 1 ? g0 : i == 2 ? g1 : b; }
};

// Bayer bitmap over a borrowed pixel buffer: R at (even row, even column),
// G0 right of it, G1 below it, B diagonal.
class DARKROOM_EXPORT TRGGBBitmap
{
public:
    TRGGBBitmap(unsigned short* pixels, unsigned int width, unsigned int height);

    // The largest of the four channel maxima (recomputed when dirty).
    unsigned short maximum();
    // 1 when the cached extremes are valid, else recomputes them and 0.
    int determineMaximums();

    unsigned int width;
    unsigned int height;
    unsigned short* pixels;
    bool dirty;
    unsigned short maxima[4];
    unsigned short minima[4];
};

class DARKROOM_EXPORT TRGGBBitmapDestitchHV : public TRGGBBitmap
{
public:
    static constexpr int kLargestPasses = 4;

    TRGGBBitmapDestitchHV(unsigned short* pixels, unsigned int width, unsigned int height);
    virtual ~TRGGBBitmapDestitchHV();

    // Corrects the seams that flags selects (bit 0 the two vertical seams,
    // bit 1 the horizontal seam). Returns the running maximum of the last
    // pass.
    int hvDestitch();

    // One side of the vertical seam at the tile's right edge (the left side
    // when leftSide), or of the horizontal seam at its bottom edge (the upper
    // side when upperSide). Return 0.
    int horDestitch(TRect tile, unsigned short* p, unsigned int* runningMax, bool leftSide);
    int verDestitch(TRect tile, unsigned short* p, unsigned int* runningMax, bool upperSide);
    // The right-to-left (below-to-above) level ratio of one stretch of a
    // seam, walking a from a0 to a1 and b from b0 to b1.
    Quadrupel<int> factorBetweenStartEnd(TPoint a0, TPoint a1, TPoint b0, TPoint b1, unsigned short* p);
    // Smooths the gains of one seam in place. Returns 0.
    int averageFactors(Quadrupel<int>* gains, unsigned int count);
    // One fading gain ramp from the cell at (x, y), moving by (dx, dy) per
    // cell; it stops at the image edge. Returns 0.
    int interpolateLine(long long x, long long y, Quadrupel<int> gain, int dx, int dy, unsigned int* runningMax);
    int channelOffset(int channel) const;

    int flags;

private:
    // The walk of sample points along one seam; seamAlongY for a vertical
    // seam.
    int Destitch(TRect tile, unsigned int* runningMax, bool nearSide, bool vertical);
    bool Inside(long long x, long long y) const;
};
