#include "BMFarbinterpolation017.h"

#include "ColourDifferenceCells.h"

#include <algorithm>

namespace {

using darkroom::CellColours;
using darkroom::ClampGrey;
using darkroom::DemosaicFrame;

// Green at a red or blue site: the measured neighbours' mean plus a quarter
// of the site colour's second difference, along the direction where that
// difference is smaller (vertical on ties).
inline int DirectionalGreen(int centre, int west, int east, int north, int south, int horizontalSum, int verticalSum)
{
    const int h = 2 * centre - west - east;
    const int v = 2 * centre - north - south;
    const int byRow = (horizontalSum >> 1) + (h >> 2);
    const int byColumn = (verticalSum >> 1) + (v >> 2);
    const int ah = h < 0 ? -h : h;
    const int av = v < 0 ? -v : v;
    return ah < av ? byRow : byColumn;
}

// Copies of the measured pixels and the greens at the red and blue site of
// the cell whose red pixel x points to.
inline void CellGreens(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                       const DemosaicFrame& f, long long C, long long P)
{
    const int red = x[0];
    const int lightGreen = x[1];
    const int darkGreen = x[C];
    const int blue = x[C + 1];
    darkroom::CopyMeasured(x, pr, pg, pb, C, P);
    pg[0] = static_cast<unsigned short>(
        ClampGrey(DirectionalGreen(red, x[-2], x[2], x[-2 * C], x[2 * C], x[-1] + lightGreen, x[-C] + darkGreen), f));
    const unsigned short* y = x + C + 1;
    pg[P + 1] = static_cast<unsigned short>(
        ClampGrey(DirectionalGreen(blue, y[-2], y[2], y[-2 * C], y[2 * C], darkGreen + y[1], lightGreen + y[C]), f));
}

}  // namespace

BMFarbinterpolation017::BMFarbinterpolation017()
    : BayerDiagonal1Minus(0),
      BayerDiagonal1Plus(0),
      BayerDiagonal2Minus(0),
      BayerDiagonal2Plus(0),
      PlaneDiagonal1Minus(0),
      PlaneDiagonal1Plus(0),
      PlaneDiagonal2Minus(0),
      PlaneDiagonal2Plus(0)
{
    SinglePass(2);
}

void BMFarbinterpolation017::SinglePass(int border)
{
    PassCount = 1;
    StepBorder[0] = border;
    StepBorder[1] = border;
    StepPixelsPerUnit[0] = 10000;
    StepPixelsPerUnit[1] = 10000;
}

int BMFarbinterpolation017::ParameterInitUndCheck()
{
    const int code = BMFarbinterpolation000::ParameterInitUndCheck();
    if (code != 0)
        return code;
    BayerDiagonal1Minus = BayerColumns - 1;
    BayerDiagonal1Plus = BayerColumns + 1;
    BayerDiagonal2Minus = 2 * BayerColumns - 2;
    BayerDiagonal2Plus = 2 * BayerColumns + 2;
    PlaneDiagonal1Minus = PlaneColumns - 1;
    PlaneDiagonal1Plus = PlaneColumns + 1;
    PlaneDiagonal2Minus = 2 * PlaneColumns - 2;
    PlaneDiagonal2Plus = 2 * PlaneColumns + 2;
    return 0;
}

int BMFarbinterpolation017::GetMaxRand()
{
    return 6;
}

DemosaicFrame BMFarbinterpolation017::Frame() const
{
    return {BayerColumns, PlaneColumns, std::max(MinGrey, 0), std::min(MaxGrey, 65535)};
}

int BMFarbinterpolation017::Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                                        CI2Matrix* blue)
{
    const int code = BeginRun(region, bayer, red, green, blue);
    if (code != 0)
        return code;
    for (int pass = 0; pass < PassCount; ++pass) {
        InitPointerBereich();
        for (int cellRow = 0; cellRow < WorkRows / 2; ++cellRow) {
            UpdatePointerUndWerteZeilenanfang();
            InterpolateCellRow();
            UpdatePixelCounter();
            UpdatePointerZeilenende();
        }
    }
    return EndRun();
}

void BMFarbinterpolation017::BayermaskenInterpolation()
{
    const DemosaicFrame f = Frame();
    CellGreens(Cell, Red.topLeft, Green.topLeft, Blue.topLeft, f, f.bayerColumns, f.planeColumns);
    CellColours(Cell, Red.topLeft, Green.topLeft, Blue.topLeft, f, f.bayerColumns, f.planeColumns);
}

void BMFarbinterpolation017::InterpolateCellRow()
{
    const long long cells = (CellEnd - Cell) / 2;
    InterpolateCells(Cell, Red.topLeft, Green.topLeft, Blue.topLeft, cells, Frame());
    NextCells(cells);
}

// The greens of the whole row first, then the colour differences: a cell's
// colours read only greens of its own cell, of the cells to its left and of
// the rows above, so the split gives the cell-by-cell result while each loop
// runs without a dependence from one cell to the next.
// The planes were checked not to overlap each other or the mosaic.
void BMFarbinterpolation017::InterpolateCells(const unsigned short* __restrict x, unsigned short* __restrict pr,
                                              unsigned short* __restrict pg, unsigned short* __restrict pb,
                                              long long cells, const DemosaicFrame& f)
{
    const long long C = f.bayerColumns;
    const long long P = f.planeColumns;
    for (long long j = 0; j < cells; ++j)
        CellGreens(x + 2 * j, pr + 2 * j, pg + 2 * j, pb + 2 * j, f, C, P);
    for (long long j = 0; j < cells; ++j)
        CellColours(x + 2 * j, pr + 2 * j, pg + 2 * j, pb + 2 * j, f, C, P);
}
