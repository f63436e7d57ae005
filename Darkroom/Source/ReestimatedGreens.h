// Cell kernels of the fast demosaics that re-estimate the greens at the
// green sites from bilinear greens at the red and blue sites. x points to a
// cell's red pixel in the mosaic (C its columns), pg to the same position in
// the green plane (P its columns).
#pragma once

#include "DemosaicFrame.h"

namespace darkroom {

// Bilinear greens at the cell's red and blue site.
inline void CellBilinearGreens(const unsigned short* x, unsigned short* pg, long long C, long long P)
{
    pg[0] = static_cast<unsigned short>((x[-1] + x[1] + x[-C] + x[C]) >> 2);
    pg[P + 1] = static_cast<unsigned short>((x[C] + x[C + 2] + x[1] + x[2 * C + 1]) >> 2);
}

// The green at a green site: the mean of the two interpolated greens along
// the direction where the measured green's second difference is smaller,
// plus a quarter of that difference.
inline unsigned short ReestimatedGreen(int g, int west, int east, int north, int south, int horizontalSum,
                                       int verticalSum, const DemosaicFrame& f)
{
    const int h = 2 * g - west - east;
    const int v = 2 * g - north - south;
    const int ah = h < 0 ? -h : h;
    const int av = v < 0 ? -v : v;
    const int value = ah < av ? (horizontalSum >> 1) + h / 4 : (verticalSum >> 1) + v / 4;
    return static_cast<unsigned short>(ClampGrey(value, f));
}

// The light green left of the cell and the dark green above it.
inline void CellGreenSites(const unsigned short* x, unsigned short* pg, const DemosaicFrame& f, long long C,
                           long long P)
{
    pg[-1] = ReestimatedGreen(x[-1], x[-3], x[1], x[-2 * C - 1], x[2 * C - 1], pg[-2] + pg[0], pg[-P - 1] + pg[P - 1],
                              f);
    pg[-P] = ReestimatedGreen(x[-C], x[-C - 2], x[-C + 2], x[-3 * C], x[C], pg[-P - 1] + pg[-P + 1], pg[-2 * P] + pg[0],
                              f);
}

}  // namespace darkroom
