#include "BMFarbinterpolation000.h"

#include "DemosaicPlanes.h"
#include "ImageChecks.h"

#include <algorithm>
#include <iterator>

using darkroom::IsPlane;

BMFarbinterpolation000::BMFarbinterpolation000()
    : BayerCellWalk(),
      Region(nullptr),
      Bayer(nullptr),
      RedPlane(nullptr),
      GreenPlane(nullptr),
      BluePlane(nullptr),
      RegionGeometry(),
      PassCount(0),
      PassIndex(0),
      StepBorder{},
      StartRemainder(0),
      StepPixelsPerUnit{},
      Progress(kAbort),
      WorkRed(nullptr),
      WorkGreen(nullptr),
      WorkBlue(nullptr),
      MinGrey(1),
      MaxGrey(0x3fff),
      TimeTable(std::make_unique<CTimeTable>())
{
    std::fill(std::begin(StepPixelsPerUnit), std::end(StepPixelsPerUnit), 1000);
    Progress.CallbackInterval = 1;
}

BMFarbinterpolation000::~BMFarbinterpolation000() = default;

bool BMFarbinterpolation000::AlignWorkArea()
{
    BayerRows = Bayer->Rows;
    BayerColumns = Bayer->Columns;
    BayerRows2 = 2 * BayerRows;
    BayerColumns2 = 2 * BayerColumns;

    const long long r0 = Region->FirstRow;
    const long long c0 = Region->FirstColumn;
    const long long h = static_cast<long long>(Region->LastRow) - r0 + 1;
    const long long w = static_cast<long long>(Region->LastColumn) - c0 + 1;
    RegionGeometry.FirstRow = Region->FirstRow;
    RegionGeometry.FirstColumn = Region->FirstColumn;
    if (h < 2 || w < 2 || h > 0x7fffffff || w > 0x7fffffff)
        return false;
    RegionGeometry.RowCount = static_cast<int>(h);
    RegionGeometry.ColumnCount = static_cast<int>(w);

    // Start on the red pixel at or after the region's start.
    long long row = r0 - (r0 % 2) + ((Region->RotOffset >> 1) & 1);
    long long column = c0 - (c0 % 2) + (Region->RotOffset & 1);
    if (row < r0)
        row += 2;
    if (column < c0)
        column += 2;
    long long rows = h - (h % 2);
    long long columns = w - (w % 2);
    while (rows > 0 && row + rows > r0 + h)
        rows -= 2;
    while (columns > 0 && column + columns > c0 + w)
        columns -= 2;
    long long lastRow = row + rows - 1;
    long long lastColumn = column + columns - 1;

    // Inside the mosaic, keeping the parity.
    if (row < 0)
        row += (-row + 1) / 2 * 2;
    if (column < 0)
        column += (-column + 1) / 2 * 2;
    if (lastRow >= BayerRows)
        lastRow -= (lastRow - BayerRows) / 2 * 2 + 2;
    if (lastColumn >= BayerColumns)
        lastColumn -= (lastColumn - BayerColumns) / 2 * 2 + 2;
    rows = lastRow - row + 1;
    columns = lastColumn - column + 1;
    if (rows < 2 || columns < 2)
        return false;
    WorkRow = static_cast<int>(row);
    WorkColumn = static_cast<int>(column);
    WorkRows = static_cast<int>(rows);
    WorkColumns = static_cast<int>(columns);
    return true;
}

bool BMFarbinterpolation000::PlanesUsable() const
{
    return darkroom::SeparatePlanes(Bayer, RedPlane, GreenPlane, BluePlane) &&
           RedPlane->Rows >= RegionGeometry.RowCount && RedPlane->Columns >= RegionGeometry.ColumnCount;
}

int BMFarbinterpolation000::ParameterInitUndCheck()
{
    if (!Region || !IsPlane(Bayer) || Region->RotOffset < 0 || Region->RotOffset > 3)
        return kRegionRefused;
    if (!AlignWorkArea() || !PlanesUsable())
        return kRegionRefused;

    OutRows = WorkRows;
    OutColumns = WorkColumns;
    OutRow = WorkRow - Region->FirstRow;
    OutColumn = WorkColumn - Region->FirstColumn;
    WorkRed = RedPlane;
    WorkGreen = GreenPlane;
    WorkBlue = BluePlane;
    PlaneRows = RedPlane->Rows;
    PlaneColumns = RedPlane->Columns;
    PlaneRows2 = 2 * PlaneRows;
    PlaneColumns2 = 2 * PlaneColumns;

    // The area left after every pass and the final rings must still hold a
    // cell and be wide enough to mirror the plane's border from.
    if (PassCount < 0 || PassCount > kMaxPasses)
        return kRegionRefused;
    long long shrink = 0;
    for (int k = 0; k < PassCount; ++k) {
        if (StepBorder[k] < 0 || StepBorder[k] % 2 != 0 || StepPixelsPerUnit[k] < 1)
            return kRegionRefused;
        shrink += StepBorder[k];
    }
    const FinalRings rings = FinalMirroring();
    const long long finalRows = OutRows - 2 * shrink - rings.topLeft - rings.bottomRight;
    const long long finalColumns = OutColumns - 2 * shrink - rings.topLeft - rings.bottomRight;
    const long long finalRow = OutRow + shrink + rings.topLeft;
    const long long finalColumn = OutColumn + shrink + rings.topLeft;
    if (!darkroom::MirrorFits(RedPlane, finalRow, finalColumn, finalRows, finalColumns))
        return kRegionRefused;

    Progress.PixelRest = StartRemainder;
    Progress.PixelsPerUnit = 1000;
    return 0;
}

int BMFarbinterpolation000::ParameterExit()
{
    return 1;
}

void BMFarbinterpolation000::UpdateArbeitsbereich()
{
    const int b = StepBorder[PassIndex];
    WorkRow += b;
    WorkColumn += b;
    WorkRows -= 2 * b;
    WorkColumns -= 2 * b;
    OutRow += b;
    OutColumn += b;
    OutRows -= 2 * b;
    OutColumns -= 2 * b;
    Progress.SetSendCountIntervall(StepPixelsPerUnit[PassIndex]);
    ++PassIndex;
}

void BMFarbinterpolation000::InitPointerBereich()
{
    UpdateArbeitsbereich();
    PlaceRows(Bayer, WorkRed, WorkGreen, WorkBlue);
}

void BMFarbinterpolation000::UpdatePointerUndWerteZeilenanfang()
{
    StartCellRow();
}

void BMFarbinterpolation000::UpdatePointerBayerzelle()
{
    NextCell();
}

void BMFarbinterpolation000::UpdatePointerZeilenende()
{
    NextCellRow();
}

int BMFarbinterpolation000::RandSpiegelung(int top, int left, int bottom, int right)
{
    ShrinkAndMirror(top, left, bottom, right, WorkRed, WorkGreen, WorkBlue);
    return 1;
}

int BMFarbinterpolation000::RandSpiegelung(CI2Matrix* plane)
{
    return Mirror(plane) ? 1 : kRegionRefused;
}

int BMFarbinterpolation000::CopyZB()
{
    return 0;
}

int BMFarbinterpolation000::CopyZB(CI2Matrix*, CI2Matrix*)
{
    return 0;
}

int BMFarbinterpolation000::GetMaxRand()
{
    int border = PassCount > 0 ? StepBorder[0] : 0;
    for (int k = 0; k < std::min(PassCount, kMaxPasses); ++k)
        border += StepBorder[k];
    return border;
}

void BMFarbinterpolation000::UpdatePixelCounter()
{
    try {
        Progress.UpdatePixelCounter(2 * OutColumns);
    } catch (int) {
        ParameterExit();
        throw;
    }
}

long BMFarbinterpolation000::SetCountMsg(void* callback)
{
    Progress.SetCountMsg(callback);
    return 0;
}

long BMFarbinterpolation000::SetCountMsgmC(void* callback)
{
    Progress.SetCountMsgmC(callback);
    return 0;
}

int BMFarbinterpolation000::GetMaxSendCount(CBereich_Offset* region, CI2Matrix* bayer)
{
    Region = region;
    Bayer = bayer;
    if (!region || !bayer || bayer->Rows < 0 || bayer->Columns < 0 || region->RotOffset < 0 || region->RotOffset > 3)
        return kRegionRefused;
    if (!AlignWorkArea() || PassCount < 1 || PassCount > kMaxPasses)
        return 1;
    long long rows = WorkRows;
    long long columns = WorkColumns;
    const long long first = std::max(StepPixelsPerUnit[0], 1);
    long long units = 0;
    long long remainder = 0;
    for (int k = 0; k < PassCount; ++k) {
        const long long perUnit = std::max(StepPixelsPerUnit[k], 1);
        rows = std::max(rows - 2LL * StepBorder[k], 0LL);
        columns = std::max(columns - 2LL * StepBorder[k], 0LL);
        const long long d = rows * columns + remainder * perUnit / first;
        units += d / perUnit;
        remainder = d % perUnit;
    }
    return static_cast<int>(std::min(units + 1, 2147483647LL));
}

int BMFarbinterpolation000::SetParameter(int*, double*)
{
    return 1;
}

int BMFarbinterpolation000::GetParameter(int*, double*)
{
    return 1;
}

BMFarbinterpolation000::FinalRings BMFarbinterpolation000::FinalMirroring() const
{
    return {1, 1};
}

int BMFarbinterpolation000::BeginRun(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                                     CI2Matrix* blue)
{
    Region = region;
    Bayer = bayer;
    RedPlane = red;
    GreenPlane = green;
    BluePlane = blue;
    const int code = ParameterInitUndCheck();
    if (code != 0) {
        ParameterExit();
        return code;
    }
    PassIndex = 0;
    return 0;
}

int BMFarbinterpolation000::EndRun()
{
    const FinalRings rings = FinalMirroring();
    RandSpiegelung(rings.topLeft, rings.topLeft, rings.bottomRight, rings.bottomRight);
    ParameterExit();
    return 0;
}
