#include "BMFarbinterpolation.h"

#include "DemosaicPlanes.h"

#include <algorithm>

BMFarbinterpolation::BMFarbinterpolation()
    : BayerCellWalk(),
      Region(nullptr),
      Bayer(nullptr),
      RedPlane(nullptr),
      GreenPlane(nullptr),
      BluePlane(nullptr),
      InputRowMargin(0),
      InputColumnMargin(0),
      OutputRowMargin(0),
      OutputColumnMargin(0),
      Mapping(),
      MinGrey(1),
      MaxGrey(0x3fff)
{
}

BMFarbinterpolation::~BMFarbinterpolation() = default;

int BMFarbinterpolation::ParameterInitUndCheck(int inputRowMargin, int inputColumnMargin, int outputRowMargin,
                                               int outputColumnMargin)
{
    if (!Region || Region->RotOffset < 0 || Region->RotOffset > 3 || inputRowMargin < 0 || inputColumnMargin < 0 ||
        outputRowMargin < 0 || outputColumnMargin < 0 ||
        !darkroom::SeparatePlanes(Bayer, RedPlane, GreenPlane, BluePlane))
        return -1;
    const long long R = Bayer->Rows;
    const long long C = Bayer->Columns;

    // Start on the red pixel of the region's first cell (possibly one row
    // or column before the region), at least the margin inside the mosaic.
    const long long r0 = Region->FirstRow;
    const long long c0 = Region->FirstColumn;
    long long row = r0 - (r0 % 2) + ((Region->RotOffset >> 1) & 1);
    long long column = c0 - (c0 % 2) + (Region->RotOffset & 1);
    if (row < inputRowMargin)
        row += (inputRowMargin - row + 1) / 2 * 2;
    if (column < inputColumnMargin)
        column += (inputColumnMargin - column + 1) / 2 * 2;
    long long rows = (Region->LastRow - row + 1) / 2 * 2;
    long long columns = (Region->LastColumn - column + 1) / 2 * 2;
    if (row + rows > R - inputRowMargin)
        rows -= (row + rows - (R - inputRowMargin) + 1) / 2 * 2;
    if (column + columns > C - inputColumnMargin)
        columns -= (column + columns - (C - inputColumnMargin) + 1) / 2 * 2;

    // The output area: at the mosaic's own coordinates, or at the margins.
    const long long planeRows = RedPlane->Rows;
    const long long planeColumns = RedPlane->Columns;
    long long outRow = outputRowMargin;
    long long outColumn = outputColumnMargin;
    if (Region->KeepPosition) {
        outRow = row;
        outColumn = column;
        if (outRow < outputRowMargin)
            outRow += (outputRowMargin - outRow + 1) / 2 * 2;
        if (outColumn < outputColumnMargin)
            outColumn += (outputColumnMargin - outColumn + 1) / 2 * 2;
    }
    long long outRows = rows;
    long long outColumns = columns;
    if (outRow + outRows > planeRows - outputRowMargin)
        outRows -= (outRow + outRows - (planeRows - outputRowMargin) + 1) / 2 * 2;
    if (outColumn + outColumns > planeColumns - outputColumnMargin)
        outColumns -= (outColumn + outColumns - (planeColumns - outputColumnMargin) + 1) / 2 * 2;
    rows = std::min(rows, outRows);
    columns = std::min(columns, outColumns);
    if (rows < 2 || columns < 2 || outRows < 2 || outColumns < 2 || row < 0 || column < 0 || outRow < 0 ||
        outColumn < 0)
        return -1;

    InputRowMargin = inputRowMargin;
    InputColumnMargin = inputColumnMargin;
    OutputRowMargin = outputRowMargin;
    OutputColumnMargin = outputColumnMargin;
    BayerRows = static_cast<int>(R);
    BayerColumns = static_cast<int>(C);
    BayerRows2 = 2 * BayerRows;
    BayerColumns2 = 2 * BayerColumns;
    WorkRow = static_cast<int>(row);
    WorkColumn = static_cast<int>(column);
    WorkRows = static_cast<int>(rows);
    WorkColumns = static_cast<int>(columns);
    PlaneRows = static_cast<int>(planeRows);
    PlaneColumns = static_cast<int>(planeColumns);
    PlaneRows2 = 2 * PlaneRows;
    PlaneColumns2 = 2 * PlaneColumns;
    OutRow = static_cast<int>(outRow);
    OutColumn = static_cast<int>(outColumn);
    OutRows = static_cast<int>(outRows);
    OutColumns = static_cast<int>(outColumns);

    Mapping.Source.ImageRows = BayerRows;
    Mapping.Source.ImageColumns = BayerColumns;
    Mapping.Source.FirstRow = WorkRow;
    Mapping.Source.FirstColumn = WorkColumn;
    Mapping.Source.RowCount = WorkRows;
    Mapping.Source.ColumnCount = WorkColumns;
    Mapping.Source.Reserved = 0;
    Mapping.Target.ImageRows = PlaneRows;
    Mapping.Target.ImageColumns = PlaneColumns;
    Mapping.Target.FirstRow = OutRow;
    Mapping.Target.FirstColumn = OutColumn;
    Mapping.Target.RowCount = OutRows;
    Mapping.Target.ColumnCount = OutColumns;
    Mapping.Target.Reserved = 0;
    return 0;
}

void BMFarbinterpolation::InitPointerBereich()
{
    PlaceRows(Bayer, RedPlane, GreenPlane, BluePlane);
}

void BMFarbinterpolation::UpdatePointerUndWerteZeilenanfang()
{
    StartCellRow();
}

void BMFarbinterpolation::UpdatePointerBayerzelle()
{
    NextCell();
}

void BMFarbinterpolation::UpdatePointerZeilenende()
{
    NextCellRow();
}

int BMFarbinterpolation::RandSpiegelung(int top, int left, int bottom, int right)
{
    ShrinkAndMirror(top, left, bottom, right, RedPlane, GreenPlane, BluePlane);
    return 1;
}

int BMFarbinterpolation::RandSpiegelung(CI2Matrix* plane)
{
    return Mirror(plane) ? 1 : -1;
}
