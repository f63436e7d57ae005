#include "BayerCellWalk.h"

#include "DemosaicPlanes.h"

#include <initializer_list>

void BayerCellWalk::PlaceRows(const CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    BayerRow = bayer->Pixels + static_cast<long long>(WorkRow) * BayerColumns + WorkColumn;
    BayerRowEnd = BayerRow + static_cast<long long>(WorkRows) * BayerColumns;
    const long long offset = static_cast<long long>(OutRow) * PlaneColumns + OutColumn;
    Red.row = red->Pixels + offset;
    Green.row = green->Pixels + offset;
    Blue.row = blue->Pixels + offset;
}

void BayerCellWalk::StartCellRow()
{
    Cell = BayerRow;
    CellEnd = BayerRow + WorkColumns;
    for (PlanePointers* p : {&Red, &Green, &Blue}) {
        p->topLeft = p->row;
        p->topRight = p->row + 1;
        p->bottomLeft = p->row + PlaneColumns;
        p->bottomRight = p->row + PlaneColumns + 1;
    }
}

void BayerCellWalk::NextCells(long long n)
{
    Cell += 2 * n;
    for (PlanePointers* p : {&Red, &Green, &Blue}) {
        p->topLeft += 2 * n;
        p->topRight += 2 * n;
        p->bottomLeft += 2 * n;
        p->bottomRight += 2 * n;
    }
}

void BayerCellWalk::NextCellRow()
{
    BayerRow += BayerColumns2;
    Red.row += PlaneColumns2;
    Green.row += PlaneColumns2;
    Blue.row += PlaneColumns2;
}

bool BayerCellWalk::ShrinkAndMirror(int top, int left, int bottom, int right, CI2Matrix* red, CI2Matrix* green,
                                    CI2Matrix* blue)
{
    OutRow += top;
    OutColumn += left;
    OutRows -= top + bottom;
    OutColumns -= left + right;
    const bool r = Mirror(red);
    const bool g = Mirror(green);
    const bool b = Mirror(blue);
    return r && g && b;
}

bool BayerCellWalk::Mirror(CI2Matrix* plane) const
{
    return darkroom::MirrorAroundArea(plane, OutRow, OutColumn, OutRows, OutColumns);
}
