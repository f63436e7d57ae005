#include "BMFarbinterpolation017_ZBS01.h"

#include "ColourDifferenceCells.h"

namespace {

using darkroom::ClampGrey;
using darkroom::DemosaicFrame;

// Greens at the cell's red and blue site, both along the direction where the
// red sample's second difference is smaller (vertical on ties); with the
// curvature term a quarter of that difference is added and the values
// limited.
template <bool WithCurvature>
inline void RedDecidedGreens(const unsigned short* x, unsigned short* pg, const DemosaicFrame& f, long long C,
                             long long P)
{
    const int h = 2 * x[0] - x[-2] - x[2];
    const int v = 2 * x[0] - x[-2 * C] - x[2 * C];
    const bool horizontal = (h < 0 ? -h : h) < (v < 0 ? -v : v);
    const unsigned short* y = x + C + 1;
    int g0 = horizontal ? (x[-1] + x[1]) >> 1 : (x[-C] + x[C]) >> 1;
    int g1 = horizontal ? (y[-1] + y[1]) >> 1 : (y[-C] + y[C]) >> 1;
    if (WithCurvature) {
        const int term = horizontal ? h >> 2 : v >> 2;
        g0 = ClampGrey(g0 + term, f);
        g1 = ClampGrey(g1 + term, f);
    }
    pg[0] = static_cast<unsigned short>(g0);
    pg[P + 1] = static_cast<unsigned short>(g1);
}

// The greens of the whole row, then its colours: a cell's colours read only
// greens of its own cell, of the cells to its left and of the rows above.
template <bool WithCurvature>
void RedDecidedCells(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                     long long cells, const DemosaicFrame& f)
{
    const long long C = f.bayerColumns;
    const long long P = f.planeColumns;
    for (long long j = 0; j < cells; ++j) {
        darkroom::CopyMeasured(x + 2 * j, pr + 2 * j, pg + 2 * j, pb + 2 * j, C, P);
        RedDecidedGreens<WithCurvature>(x + 2 * j, pg + 2 * j, f, C, P);
    }
    for (long long j = 0; j < cells; ++j)
        darkroom::CellColours(x + 2 * j, pr + 2 * j, pg + 2 * j, pb + 2 * j, f, C, P);
}

}  // namespace

DemosaicFrame BMFarbinterpolation000_ZBS01::FixedFrame(const DemosaicFrame& f)
{
    return {f.bayerColumns, f.planeColumns, kLowest, kHighest};
}

void BMFarbinterpolation017_ZBS01::InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg,
                                                    unsigned short* pb, long long cells, const DemosaicFrame& f)
{
    RedDecidedCells<false>(x, pr, pg, pb, cells, FixedFrame(f));
}

void BMFarbinterpolation017_ZBS01::BayermaskenInterpolation()
{
    InterpolateCells(Cell, Red.topLeft, Green.topLeft, Blue.topLeft, 1, Frame());
}

void BMFarbinterpolation017_ZBS02::InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg,
                                                    unsigned short* pb, long long cells, const DemosaicFrame& f)
{
    RedDecidedCells<true>(x, pr, pg, pb, cells, FixedFrame(f));
}

void BMFarbinterpolation017_ZBS02::BayermaskenInterpolation()
{
    InterpolateCells(Cell, Red.topLeft, Green.topLeft, Blue.topLeft, 1, Frame());
}

void BMFarbinterpolation017_ZBS03::InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg,
                                                    unsigned short* pb, long long cells, const DemosaicFrame& f)
{
    BMFarbinterpolation017::InterpolateCells(x, pr, pg, pb, cells, FixedFrame(f));
}

void BMFarbinterpolation017_ZBS03::BayermaskenInterpolation()
{
    InterpolateCells(Cell, Red.topLeft, Green.topLeft, Blue.topLeft, 1, Frame());
}
