#include "BMFarbinterpolation041.h"

#include "ReestimatedGreens.h"

namespace {

using darkroom::CellBilinearGreens;
using darkroom::CellGreenSites;
using darkroom::ClampGrey;
using darkroom::DemosaicFrame;

// Red and blue of the cell up and to the left, whose red pixel is x[-2C - 2].
inline void CellColoursUpLeft(const unsigned short* x, unsigned short* pr, const unsigned short* pg,
                              unsigned short* pb, const DemosaicFrame& f, long long C, long long P)
{
    pr[-2 * P - 2] = x[-2 * C - 2];
    const int dRNW = x[-2 * C - 2] - pg[-2 * P - 2];
    const int dRN = x[-2 * C] - pg[-2 * P];
    const int dRW = x[-2] - pg[-2];
    const int dR0 = x[0] - pg[0];
    pr[-2 * P - 1] = static_cast<unsigned short>(ClampGrey(pg[-2 * P - 1] + (dRNW + dRN) / 2, f));
    pr[-P - 2] = static_cast<unsigned short>(ClampGrey(pg[-P - 2] + (dRNW + dRW) / 2, f));
    pr[-P - 1] = static_cast<unsigned short>(ClampGrey(pg[-P - 1] + (dRNW + dRN + dRW + dR0) / 4, f));

    pb[-P - 1] = x[-C - 1];
    const int dB0 = x[-C - 1] - pg[-P - 1];
    const int dBN = x[-3 * C - 1] - pg[-3 * P - 1];
    const int dBW = x[-C - 3] - pg[-P - 3];
    const int dBNW = x[-3 * C - 3] - pg[-3 * P - 3];
    pb[-2 * P - 1] = static_cast<unsigned short>(ClampGrey(pg[-2 * P - 1] + (dB0 + dBN) / 2, f));
    pb[-P - 2] = static_cast<unsigned short>(ClampGrey(pg[-P - 2] + (dB0 + dBW) / 2, f));
    pb[-2 * P - 2] = static_cast<unsigned short>(ClampGrey(pg[-2 * P - 2] + (dB0 + dBN + dBW + dBNW) / 4, f));
}

}  // namespace

BMFarbinterpolation041::BMFarbinterpolation041()
{
    SinglePass(4);
}

void BMFarbinterpolation041::BayermaskenInterpolation()
{
    const DemosaicFrame f = Frame();
    const long long C = f.bayerColumns;
    const long long P = f.planeColumns;
    CellBilinearGreens(Cell, Green.topLeft, C, P);
    CellGreenSites(Cell, Green.topLeft, f, C, P);
    CellColoursUpLeft(Cell, Red.topLeft, Green.topLeft, Blue.topLeft, f, C, P);
}

// Three loops over the row, each reading only what the earlier loops and
// rows wrote and what the same loop wrote for cells to the left; this is
// the cell-by-cell result.
// The planes were checked not to overlap each other or the mosaic.
void BMFarbinterpolation041::InterpolateCells(const unsigned short* __restrict x, unsigned short* __restrict pr,
                                              unsigned short* __restrict pg, unsigned short* __restrict pb,
                                              long long cells, const DemosaicFrame& f)
{
    const long long C = f.bayerColumns;
    const long long P = f.planeColumns;
    for (long long j = 0; j < cells; ++j)
        CellBilinearGreens(x + 2 * j, pg + 2 * j, C, P);
    for (long long j = 0; j < cells; ++j)
        CellGreenSites(x + 2 * j, pg + 2 * j, f, C, P);
    for (long long j = 0; j < cells; ++j)
        CellColoursUpLeft(x + 2 * j, pr + 2 * j, pg + 2 * j, pb + 2 * j, f, C, P);
}

BMFarbinterpolation000::FinalRings BMFarbinterpolation041::FinalMirroring() const
{
    return {1, 2};
}
