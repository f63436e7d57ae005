#include "HFCreate.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cstring>

namespace {

struct Area
{
    int firstRow;
    int firstColumn;
    int rowCount;
    int columnCount;
};

// Limits the region to the source (written back), moves the start onto the
// red offset's parities inside the first 2 x 2 cell and gives the even
// counts of rows and columns from there to the region's last row and column.
Area PrepareArea(CBereich* region, const CI2Matrix* source, int redOffset)
{
    if (region->FirstRow < 0)
        region->FirstRow = 0;
    if (region->FirstColumn < 0)
        region->FirstColumn = 0;
    if (source->Rows - region->LastRow < 1)
        region->LastRow = source->Rows - 1;
    if (source->Columns - region->LastColumn < 1)
        region->LastColumn = source->Columns - 1;
    Area a{};
    a.firstColumn = region->FirstColumn - region->FirstColumn % 2 + (redOffset & 1);
    a.firstRow = region->FirstRow - region->FirstRow % 2 + ((redOffset >> 1) & 1);
    // 64-bit differences: the bounds are the caller's and may lie far apart.
    const long long rows = static_cast<long long>(region->LastRow) - a.firstRow + 1;
    const long long columns = static_cast<long long>(region->LastColumn) - a.firstColumn + 1;
    a.rowCount = rows > 0 ? static_cast<int>(rows - rows % 2) : 0;
    a.columnCount = columns > 0 ? static_cast<int>(columns - columns % 2) : 0;
    // A start pushed onto the next cell's parity may lie past the source.
    if (a.firstRow + a.rowCount > source->Rows || a.firstRow >= source->Rows)
        a.rowCount = 0;
    if (a.firstColumn + a.columnCount > source->Columns || a.firstColumn >= source->Columns)
        a.columnCount = 0;
    return a;
}

// The area limited to what the target holds: rowsPerTargetRow source rows
// and two source columns per target row and column.
Area PrepareLimitedArea(CBereich* region, const CI2Matrix* source, const CI2Matrix* target, int redOffset,
                        int rowsPerTargetRow)
{
    Area a = PrepareArea(region, source, redOffset);
    if (a.rowCount / rowsPerTargetRow > target->Rows)
        a.rowCount = rowsPerTargetRow * target->Rows;
    if (a.columnCount / 2 > target->Columns)
        a.columnCount = 2 * target->Columns;
    return a;
}

bool Usable(const CBereich* region, const CI2Matrix* source, const CI2Matrix* target)
{
    return region && darkroom::IsPlane(source) && darkroom::IsPlane(target) && !darkroom::Overlaps(source, target);
}

unsigned short Mean2(unsigned a, unsigned b)
{
    return static_cast<unsigned short>((a + b) >> 1);
}

unsigned short Mean4(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return static_cast<unsigned short>((a + b + c + d) >> 2);
}

}  // namespace

// --- HFCreate002 family ---

HFCreate002::HFCreate002() = default;

HFCreate002::~HFCreate002() = default;

bool HFCreate002::Start(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    region = area;
    source = in;
    target = out;
    if (!Usable(region, source, target))
        return false;
    ParameterInitUndCheck(redOffset);
    InitPointerBereich();
    return true;
}

void HFCreate002::PrepareRegion(int redOffset)
{
    const Area a = PrepareArea(region, source, redOffset);
    firstRow = a.firstRow;
    firstColumn = a.firstColumn;
    rowCount = a.rowCount;
    columnCount = a.columnCount;
    sourceRows = source->Rows;
    sourceColumns = source->Columns;
    targetRows = target->Rows;
    targetColumns = target->Columns;
}

int HFCreate002::ParameterInitUndCheck(int redOffset)
{
    PrepareRegion(redOffset);
    rowBytes = 2 * columnCount;
    sourceGroupStep = 4;
    targetPairStep = 2;
    return 1;
}

int HFCreate002::InitPointerBereich()
{
    sourceCursor = firstRow;
    sourceEnd = sourceCursor + rowCount;
    targetCursor = 0;
    return 1;
}

int HFCreate002::UpdatePointerZeilenende()
{
    sourceCursor += sourceGroupStep;
    targetCursor += targetPairStep;
    return 1;
}

void HFCreate002::CopyRow(long long sourceRow, long long targetRow)
{
    if (!TargetHasRow(targetRow))
        return;
    const int count = std::min(columnCount, targetColumns);
    std::memcpy(darkroom::RowOf(target, targetRow), darkroom::RowOf(source, sourceRow) + firstColumn,
                static_cast<std::size_t>(count) * sizeof(unsigned short));
}

void HFCreate002::CopyRowPairs(int secondRow, int groupRows)
{
    const int step = sourceGroupStep;
    sourceGroupStep = groupRows;
    while (sourceCursor < sourceEnd && TargetHasRow(targetCursor)) {
        CopyRow(sourceCursor, targetCursor);
        CopyRow(sourceCursor + secondRow, targetCursor + 1);
        UpdatePointerZeilenende();
    }
    sourceGroupStep = step;
}

int HFCreate002::Pixelzusammenfassung(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    if (!Start(area, in, out, redOffset))
        return -1;
    CopyRowPairs(1, sourceGroupStep);
    return 1;
}

int HFCreate003::ZeilenCopy(long long targetRow, long long sourceRow, int count)
{
    if (!TargetHasRow(targetRow))
        return 1;
    const unsigned short* s = darkroom::RowOf(source, sourceRow) + firstColumn;
    unsigned short* t = darkroom::RowOf(target, targetRow);
    for (int c = 0, m = 0; c < count && 2 * m + 1 < targetColumns; c += 4, ++m) {
        t[2 * m] = s[c];
        t[2 * m + 1] = s[c + 1];
    }
    return 1;
}

int HFCreate003::Pixelzusammenfassung(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    if (!Start(area, in, out, redOffset))
        return -1;
    while (sourceCursor < sourceEnd && TargetHasRow(targetCursor)) {
        ZeilenCopy(targetCursor, sourceCursor, columnCount);
        ZeilenCopy(targetCursor + 1, sourceCursor + 1, columnCount);
        UpdatePointerZeilenende();
    }
    return 1;
}

int HFCreate004::ZeilenCopy0(long long targetRow, long long sourceRow, int count)
{
    if (!TargetHasRow(targetRow))
        return 1;
    const unsigned short* s = darkroom::RowOf(source, sourceRow) + firstColumn;
    unsigned short* t = darkroom::RowOf(target, targetRow);
    for (int c = 0, m = 0; c < count - 2 && 2 * m + 1 < targetColumns; c += 4, ++m) {
        t[2 * m] = Mean2(s[c], s[c + 2]);
        t[2 * m + 1] = s[c + 3];
    }
    return 1;
}

int HFCreate004::ZeilenCopy1(long long targetRow, long long sourceRow, int count)
{
    if (!TargetHasRow(targetRow))
        return 1;
    const unsigned short* above = darkroom::RowOf(source, sourceRow - 1) + firstColumn;
    const unsigned short* s = darkroom::RowOf(source, sourceRow) + firstColumn;
    const unsigned short* below = darkroom::RowOf(source, sourceRow + 1) + firstColumn;
    unsigned short* t = darkroom::RowOf(target, targetRow);
    for (int c = 1, m = 0; c < count - 2 && 2 * m + 1 < targetColumns; c += 4, ++m) {
        t[2 * m] = s[c];
        t[2 * m + 1] = Mean2(above[c + 2], below[c + 2]);
    }
    return 1;
}

int HFCreate004::ParameterInitUndCheck(int redOffset)
{
    HFCreate002::ParameterInitUndCheck(redOffset);
    // Row 3 of every group is read: only whole groups of 4.
    rowCount -= rowCount % 4;
    return 1;
}

int HFCreate004::Pixelzusammenfassung(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    if (!Start(area, in, out, redOffset))
        return -1;
    while (sourceCursor < sourceEnd && TargetHasRow(targetCursor)) {
        ZeilenCopy0(targetCursor, sourceCursor, columnCount);
        sourceCursor += 2;
        targetCursor += 1;
        ZeilenCopy1(targetCursor, sourceCursor, columnCount);
        sourceCursor += 2;
        targetCursor += 1;
    }
    return 1;
}

int HFCreate005::ParameterInitUndCheck(int redOffset)
{
    HFCreate002::ParameterInitUndCheck(redOffset);
    rowCount -= rowCount % 4;
    return 1;
}

int HFCreate005::Pixelzusammenfassung(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    if (!Start(area, in, out, redOffset))
        return -1;
    CopyRowPairs(3, 8);
    return 1;
}

int HFCreate008::ParameterInitUndCheck(int redOffset)
{
    HFCreate002::ParameterInitUndCheck(redOffset);
    rowCount -= rowCount % 10;
    return 0;
}

int HFCreate008::Pixelzusammenfassung(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    if (!Start(area, in, out, redOffset))
        return -1;
    CopyRowPairs(5, 10);
    return 0;
}

// --- HFCreate006 ---

HFCreate006::HFCreate006() = default;

HFCreate006::~HFCreate006() = default;

int HFCreate006::ParameterInitUndCheck(int redOffset)
{
    const Area a = PrepareLimitedArea(region, source, target, redOffset, 5);
    firstRow = a.firstRow;
    firstColumn = a.firstColumn;
    rowCount = a.rowCount;
    columnCount = a.columnCount;
    sourceRows = source->Rows;
    sourceColumns = source->Columns;
    sourceRowPairStep = 2;
    targetRows = target->Rows;
    targetColumns = target->Columns;
    return 0;
}

int HFCreate006::InitPointerBereich()
{
    sourceCursor = firstRow;
    sourceEnd = sourceCursor + (rowCount - 10);
    targetCursor = 0;
    return 1;
}

int HFCreate006::Pixelzusammenfassung0()
{
    const unsigned short* a = darkroom::RowOf(source, sourceCursor) + firstColumn;
    const unsigned short* b = darkroom::RowOf(source, sourceCursor + sourceRowPairStep) + firstColumn;
    unsigned short* t = darkroom::RowOf(target, targetCursor);
    for (int c = 0, m = 0; c < columnCount - 4; c += 4, ++m) {
        t[2 * m] = Mean4(a[c], a[c + 2], b[c], b[c + 2]);
        t[2 * m + 1] = Mean4(a[c + 1], a[c + 3], b[c + 1], b[c + 3]);
    }
    sourceCursor += 5;
    targetCursor += 1;
    return 1;
}

int HFCreate006::Pixelzusammenfassung(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    region = area;
    source = in;
    target = out;
    if (!Usable(region, source, target))
        return -1;
    ParameterInitUndCheck(redOffset);
    InitPointerBereich();
    while (sourceCursor < sourceEnd)
        Pixelzusammenfassung0();
    return 0;
}

// --- HFCreate000 and 001 ---

HFCreate000::HFCreate000() : HFCreate000(12, 2, 7, 9, 6) {}

HFCreate000::HFCreate000(int groupRows, int row1, int row2, int row3, int divisor)
    : offset1(row1), offset2(row2), offset3(row3), groupStep(groupRows), rowDivisor(divisor)
{
}

HFCreate000::~HFCreate000() = default;

int HFCreate000::ParameterInitUndCheck(int redOffset)
{
    const Area a = PrepareArea(region, source, redOffset);
    firstRow = a.firstRow;
    firstColumn = a.firstColumn;
    loopHeight = a.rowCount - (groupStep - 1);
    columnCount = a.columnCount;
    sourceRows = source->Rows;
    sourceColumns = source->Columns;
    targetRows = target->Rows;
    targetColumns = target->Columns;
    int check = 0;
    if (targetColumns < sourceColumns)
        check |= 1;
    if (targetRows < sourceRows / rowDivisor)
        check |= 2;
    return check;
}

int HFCreate000::InitPointerBereich()
{
    sourceCursor = firstRow;
    sourceEnd = sourceCursor + loopHeight;
    targetCursor = 0;
    return 1;
}

int HFCreate000::UpdatePointerUndWerteZeilenanfang()
{
    cellColumn = 0;
    // Only whole cells that the target holds.
    rowEnd = std::min(columnCount, targetColumns - targetColumns % 2);
    return 1;
}

int HFCreate000::UpdatePointerBayerzelle()
{
    cellColumn += 2;
    return 1;
}

int HFCreate000::UpdatePointerZeilenende()
{
    sourceCursor += groupStep;
    targetCursor += 2;
    return 1;
}

int HFCreate000::NeueBayerzelle()
{
    const long long column = firstColumn + cellColumn;
    auto s = [&](int row) { return darkroom::RowOf(source, sourceCursor + row) + column; };
    unsigned short* upper = darkroom::RowOf(target, targetCursor) + cellColumn;
    unsigned short* lower = darkroom::RowOf(target, targetCursor + 1) + cellColumn;
    for (int k = 0; k < 2; ++k) {
        upper[k] = Mean2(s(0)[k], s(offset1)[k]);
        lower[k] = Mean2(s(offset2)[k], s(offset3)[k]);
    }
    return 1;
}

int HFCreate000::Pixelzusammenfassung(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    region = area;
    source = in;
    target = out;
    if (!Usable(region, source, target))
        return -1;
    ParameterInitUndCheck(redOffset);
    InitPointerBereich();
    while (sourceCursor < sourceEnd && targetCursor + 1 < targetRows) {
        UpdatePointerUndWerteZeilenanfang();
        while (cellColumn < rowEnd) {
            NeueBayerzelle();
            UpdatePointerBayerzelle();
        }
        UpdatePointerZeilenende();
    }
    return 1;
}

HFCreate001::HFCreate001() : HFCreate000(16, 4, 9, 13, 8) {}

int HFCreate001::ParameterInitUndCheck(int redOffset)
{
    return HFCreate000::ParameterInitUndCheck(redOffset);
}

// --- HFCreate007 ---

HFCreate007::HFCreate007() = default;

HFCreate007::~HFCreate007() = default;

int HFCreate007::ParameterInitUndCheck(int redOffset)
{
    const Area a = PrepareLimitedArea(region, source, target, redOffset, 10);
    firstRow = a.firstRow;
    firstColumn = a.firstColumn;
    rowCount = a.rowCount;
    columnCount = a.columnCount;
    sourceRows = source->Rows;
    sourceColumns = source->Columns;
    targetRows = target->Rows;
    targetColumns = target->Columns;
    return 0;
}

int HFCreate007::InitPointerBereich()
{
    sourceCursor = firstRow;
    sourceEnd = sourceCursor + (rowCount - 20);
    sourceCursor += 2;
    targetCursor = 0;
    return 1;
}

namespace {

// Target row from the 2 x 2 same-colour means of rows a and b.
void MeanRow(const unsigned short* a, const unsigned short* b, unsigned short* t, int columnCount)
{
    for (int i = 0; 4 * i < columnCount - 4; ++i) {
        t[2 * i] = Mean4(a[4 * i], a[4 * i + 2], b[4 * i], b[4 * i + 2]);
        t[2 * i + 1] = Mean4(a[4 * i + 1], a[4 * i + 3], b[4 * i + 1], b[4 * i + 3]);
    }
}

}  // namespace

int HFCreate007::Pixelzusammenfassung0()
{
    MeanRow(darkroom::RowOf(source, sourceCursor) + firstColumn,
            darkroom::RowOf(source, sourceCursor + offset6) + firstColumn, darkroom::RowOf(target, targetCursor),
            columnCount);
    sourceCursor += 11;
    targetCursor += 1;
    return 1;
}

int HFCreate007::Pixelzusammenfassung1()
{
    MeanRow(darkroom::RowOf(source, sourceCursor) + firstColumn,
            darkroom::RowOf(source, sourceCursor + offset4) + firstColumn, darkroom::RowOf(target, targetCursor),
            columnCount);
    sourceCursor += 9;
    targetCursor += 1;
    return 1;
}

int HFCreate007::Pixelzusammenfassung(CBereich* area, CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    region = area;
    source = in;
    target = out;
    if (!Usable(region, source, target))
        return -1;
    ParameterInitUndCheck(redOffset);
    InitPointerBereich();
    while (sourceCursor < sourceEnd) {
        Pixelzusammenfassung0();
        Pixelzusammenfassung1();
    }
    return 0;
}
