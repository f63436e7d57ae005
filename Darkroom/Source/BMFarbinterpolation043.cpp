#include "BMFarbinterpolation043.h"

#include "ColourDifferenceCells.h"

#include <algorithm>

namespace {

using darkroom::DemosaicFrame;

// The table entry of an index, the index brought into the table first.
inline unsigned short Limited(const unsigned short* centre, int index)
{
    constexpr int kLow = -BMFarbinterpolation043::kTableSection;
    constexpr int kHigh = 2 * BMFarbinterpolation043::kTableSection - 1;
    return centre[std::clamp(index, kLow, kHigh)];
}

// The mean of the two measured greens along the direction where the site
// colour's second difference is smaller (vertical on ties).
inline int DirectionalGreen(int centre, int west, int east, int north, int south, int horizontalSum, int verticalSum)
{
    const int h = 2 * centre - west - east;
    const int v = 2 * centre - north - south;
    return (h < 0 ? -h : h) < (v < 0 ? -v : v) ? horizontalSum >> 1 : verticalSum >> 1;
}

// The whole cell whose red pixel x points to; the differences of this cell
// use its greens before the table, those of earlier cells the plane.
inline void InterpolateCell(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                 const unsigned short* L, long long C, long long P)
{
    const int red = x[0];
    const int lightGreen = x[1];
    const int darkGreen = x[C];
    const int blue = x[C + 1];
    darkroom::CopyMeasured(x, pr, pg, pb, C, P);
    const int g0 = DirectionalGreen(red, x[-2], x[2], x[-2 * C], x[2 * C], lightGreen + x[-1], darkGreen + x[-C]);
    pg[0] = Limited(L, g0);
    const unsigned short* y = x + C + 1;
    const int g1 = DirectionalGreen(blue, y[-2], y[2], y[-2 * C], y[2 * C], darkGreen + y[1], lightGreen + y[C]);
    pg[P + 1] = Limited(L, g1);

    const int dR0 = red - g0;
    const int dRW = x[-2] - pg[-2];
    const int dRN = x[-2 * C] - pg[-2 * P];
    const int dRNW = x[-2 * C - 2] - pg[-2 * P - 2];
    const int t = dR0 + dRW;
    pr[-1] = Limited(L, x[-1] + (t >> 1));
    pr[-P] = Limited(L, x[-C] + ((dR0 + dRN) >> 1));
    pr[-P - 1] = Limited(L, pg[-P - 1] + ((t + dRN + dRNW) >> 2));

    const int dB0 = blue - g1;
    const int dBN = x[-C + 1] - pg[-P + 1];
    const int dBW = x[C - 1] - pg[P - 1];
    const int dBNW = x[-C - 1] - pg[-P - 1];
    const int s = dB0 + dBN;
    pb[1] = Limited(L, lightGreen + (s >> 1));
    pb[P] = Limited(L, darkGreen + ((dB0 + dBW) >> 1));
    pb[0] = Limited(L, g0 + ((s + dBW + dBNW) >> 2));
}

}  // namespace

BMFarbinterpolation043::BMFarbinterpolation043()
{
    SinglePass(2);
    for (int i = 0; i < 3 * kTableSection; ++i) {
        const int index = i - kTableSection;
        Limits[static_cast<std::size_t>(i)] =
            static_cast<unsigned short>(index < MinGrey ? MinGrey : index < MaxGrey ? index : MaxGrey);
    }
}

void BMFarbinterpolation043::BayermaskenInterpolation()
{
    const DemosaicFrame f = Frame();
    InterpolateCell(BMFarbinterpolation017::Cell, Red.topLeft, Green.topLeft, Blue.topLeft, Limits.data() + kTableSection,
           f.bayerColumns, f.planeColumns);
}

// Cell by cell: a cell's colours read the limited greens of the cells to its
// left.
void BMFarbinterpolation043::InterpolateCells(const unsigned short* __restrict x, unsigned short* __restrict pr,
                                              unsigned short* __restrict pg, unsigned short* __restrict pb,
                                              long long cells, const DemosaicFrame& f)
{
    const unsigned short* L = Limits.data() + kTableSection;
    for (long long j = 0; j < cells; ++j)
        InterpolateCell(x + 2 * j, pr + 2 * j, pg + 2 * j, pb + 2 * j, L, f.bayerColumns, f.planeColumns);
}
