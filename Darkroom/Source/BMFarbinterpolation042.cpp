#include "BMFarbinterpolation042.h"

#include "ReestimatedGreens.h"

namespace {

using darkroom::ClampGrey;
using darkroom::DemosaicFrame;

// Bilinear blue at the cell's red site and red at its blue site.
inline void CellBilinearColours(const unsigned short* x, unsigned short* pr, unsigned short* pb, long long C,
                                long long P)
{
    pb[0] = static_cast<unsigned short>((x[-C + 1] + x[C - 1] + x[-C - 1] + x[C + 1]) >> 2);
    pr[P + 1] = static_cast<unsigned short>((x[2] + x[2 * C] + x[0] + x[2 * C + 2]) >> 2);
}

// Red and blue of the cell up and to the left (red site at (-2, -2)) from the
// colour differences of the estimates: blue from the blue estimates at the
// red sites, red from the red estimates at the blue sites.
inline void CellColoursUpLeft(unsigned short* pr, const unsigned short* pg, unsigned short* pb,
                              const DemosaicFrame& f, long long P)
{
    const int dBNW = pb[-2 * P - 2] - pg[-2 * P - 2];
    const int dBN = pb[-2 * P] - pg[-2 * P];
    const int dBW = pb[-2] - pg[-2];
    const int dB0 = pb[0] - pg[0];
    pb[-2 * P - 1] = static_cast<unsigned short>(ClampGrey(pg[-2 * P - 1] + (dBNW + dBN) / 2, f));
    pb[-P - 2] = static_cast<unsigned short>(ClampGrey(pg[-P - 2] + (dBNW + dBW) / 2, f));
    pb[-P - 1] = static_cast<unsigned short>(ClampGrey(pg[-P - 1] + (dBNW + dBN + dBW + dB0) / 4, f));

    const int dR0 = pr[-P - 1] - pg[-P - 1];
    const int dRN = pr[-3 * P - 1] - pg[-3 * P - 1];
    const int dRW = pr[-P - 3] - pg[-P - 3];
    const int dRNW = pr[-3 * P - 3] - pg[-3 * P - 3];
    pr[-2 * P - 1] = static_cast<unsigned short>(ClampGrey(pg[-2 * P - 1] + (dR0 + dRN) / 2, f));
    pr[-P - 2] = static_cast<unsigned short>(ClampGrey(pg[-P - 2] + (dR0 + dRW) / 2, f));
    pr[-2 * P - 2] = static_cast<unsigned short>(ClampGrey(pg[-2 * P - 2] + (dR0 + dRN + dRW + dRNW) / 4, f));
}

}  // namespace

void BMFarbinterpolation042::BayermaskenInterpolation()
{
    const DemosaicFrame f = Frame();
    const long long C = f.bayerColumns;
    const long long P = f.planeColumns;
    darkroom::CellBilinearGreens(Cell, Green.topLeft, C, P);
    CellBilinearColours(Cell, Red.topLeft, Blue.topLeft, C, P);
    darkroom::CellGreenSites(Cell, Green.topLeft, f, C, P);
    CellColoursUpLeft(Red.topLeft, Green.topLeft, Blue.topLeft, f, P);
}

// Loops as in 041: each reads only what earlier loops and rows wrote and
// what the same loop wrote for cells to its left.
void BMFarbinterpolation042::InterpolateCells(const unsigned short* __restrict x, unsigned short* __restrict pr,
                                              unsigned short* __restrict pg, unsigned short* __restrict pb,
                                              long long cells, const DemosaicFrame& f)
{
    const long long C = f.bayerColumns;
    const long long P = f.planeColumns;
    for (long long j = 0; j < cells; ++j) {
        darkroom::CellBilinearGreens(x + 2 * j, pg + 2 * j, C, P);
        CellBilinearColours(x + 2 * j, pr + 2 * j, pb + 2 * j, C, P);
    }
    for (long long j = 0; j < cells; ++j)
        darkroom::CellGreenSites(x + 2 * j, pg + 2 * j, f, C, P);
    for (long long j = 0; j < cells; ++j)
        CellColoursUpLeft(pr + 2 * j, pg + 2 * j, pb + 2 * j, f, P);
}
