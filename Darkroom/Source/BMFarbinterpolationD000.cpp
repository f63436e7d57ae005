#include "BMFarbinterpolationD000.h"

#include "BayerMatrix.h"
#include "CTimeTable.h"

#include <cstdio>

namespace {

// Steps of 2 that bring value to at least limit (nothing when it is).
long long StepsUpTo(long long value, long long limit)
{
    return value < limit ? (limit - value + 1) / 2 : 0;
}

}  // namespace

BMFarbinterpolationD000::BMFarbinterpolationD000() : MemberAlgorithm({}, {}, true) {}

BMFarbinterpolationD000::~BMFarbinterpolationD000() = default;

void BMFarbinterpolationD000::ComputeWorkArea()
{
    MosaicRows = Mosaic ? Mosaic->Rows : 0;
    MosaicColumns = Mosaic ? Mosaic->Columns : 0;
    TwiceMosaicRows = 2 * MosaicRows;
    TwiceMosaicColumns = 2 * MosaicColumns;

    const long long row0 = Region->FirstRow;
    const long long col0 = Region->FirstColumn;
    const long long row1 = Region->LastRow;
    const long long col1 = Region->LastColumn;
    const int offset = Region->RotOffset;

    // The first cell starts on a red site at or after the region's origin.
    long long firstColumn = col0 + (offset & 1) - col0 % 2;
    long long firstRow = row0 + ((offset >> 1) & 1) - row0 % 2;
    if (firstColumn < col0)
        firstColumn += 2;
    if (firstRow < row0)
        firstRow += 2;
    long long rows = row1 - row0 + 1;
    long long columns = col1 - col0 + 1;
    rows -= rows % 2 != 0 ? 1 : 0;
    columns -= columns % 2 != 0 ? 1 : 0;
    // Whole cells inside the region.
    rows -= 2 * StepsUpTo(row1 + 1, firstRow + rows);
    columns -= 2 * StepsUpTo(col1 + 1, firstColumn + columns);
    long long lastRow = firstRow + rows - 1;
    long long lastColumn = firstColumn + columns - 1;
    // And inside the mosaic.
    firstRow += 2 * StepsUpTo(firstRow, 0);
    firstColumn += 2 * StepsUpTo(firstColumn, 0);
    lastRow -= 2 * StepsUpTo(MosaicRows - 1, lastRow);
    lastColumn -= 2 * StepsUpTo(MosaicColumns - 1, lastColumn);

    WorkRow = static_cast<int>(firstRow);
    WorkColumn = static_cast<int>(firstColumn);
    WorkRows = static_cast<int>(lastRow - firstRow + 1);
    WorkColumns = static_cast<int>(lastColumn - firstColumn + 1);
    OutWorkRow = static_cast<int>(firstRow - row0);
    OutWorkColumn = static_cast<int>(firstColumn - col0);
    OutWorkRows = WorkRows;
    OutWorkColumns = WorkColumns;
}

int BMFarbinterpolationD000::ParameterInitUndCheck()
{
    ComputeWorkArea();
    OutRows = GruenBild ? GruenBild->Rows : 0;
    OutColumns = GruenBild ? GruenBild->Columns : 0;
    TwiceOutRows = 2 * OutRows;
    TwiceOutColumns = 2 * OutColumns;
    ThriceOutColumns = 3 * OutColumns;
    return 0;
}

int BMFarbinterpolationD000::ParameterExit()
{
    return 1;
}

int BMFarbinterpolationD000::UpdateArbeitsbereich()
{
    const int s = PassBorder[PassIndex];
    WorkRow += s;
    WorkColumn += s;
    WorkRows -= 2 * s;
    WorkColumns -= 2 * s;
    OutWorkRow += s;
    OutWorkColumn += s;
    OutWorkRows -= 2 * s;
    OutWorkColumns -= 2 * s;
    return 1;
}

int BMFarbinterpolationD000::UpdateZeitTabelle(const char* label)
{
    char text[256];  // the table keeps the first 79 characters
    std::snprintf(text, sizeof text, "%s : %d %d %d %d ", label, OutRows, OutColumns, 0, 0);
    GetZeitTabelle()->AddEintrag(TimeEntry, text);
    ++TimeEntry;
    return 1;
}

int BMFarbinterpolationD000::GetMaxRand()
{
    return 20;
}

int BMFarbinterpolationD000::GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image)
{
    if (!region || !image)
        return 1;
    Region = region;
    Mosaic = image;
    ComputeWorkArea();
    long long rows = WorkRows;
    long long columns = WorkColumns;
    long long remainder = 0;
    long long sum = 0;
    const long long first = PassSendInterval[0] > 0 ? PassSendInterval[0] : 1;
    for (int k = 0; k < PassCount && k < kMaxPasses; ++k) {
        const long long s = PassBorder[k];
        const long long w = PassSendInterval[k] > 0 ? PassSendInterval[k] : 1;
        rows -= 2 * s;
        columns -= 2 * s;
        const long long v = rows * columns + remainder * w / first;
        sum += v / w;
        remainder = v % w;
    }
    return static_cast<int>(sum / 2 + 1);
}

int BMFarbinterpolationD000::SetParameter(int*, double*)
{
    return 1;
}

int BMFarbinterpolationD000::GetParameter(int*, double*)
{
    return 1;
}
