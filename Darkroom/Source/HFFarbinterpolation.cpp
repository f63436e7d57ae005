#include "HFFarbinterpolation.h"

#include "ImageChecks.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int kBorderA = 8;
constexpr int kMaxGrey = 0x3fff;
// The smallest first column: the cells read two columns back (three for
// the classes that sample every third column).
constexpr int kFirstColumnFloor = 2;
constexpr int kFirstColumnFloorSampled = 3;
constexpr int kFixedPeriod = 12;
// A period needs cells of at least 2 x 2 pixels in either family.
constexpr int kMinPeriod = 4;

int Parity(int v)
{
    return ((v % 2) + 2) % 2;
}

}  // namespace

int darkroom::HighframePairMean(int a1, int a2, int b1, int b2)
{
    const int da = std::abs(a1 - a2);
    const int db = std::abs(b1 - b2);
    if (da < db)
        return (a1 + a2) >> 1;
    if (db < da)
        return (b1 + b2) >> 1;
    return (a1 + a2 + b1 + b2) >> 2;
}

int darkroom::HighframeShrinkTo(long long start, long long count, long long limit, int step)
{
    const long long excess = start + count - limit;
    if (excess > 0)
        count -= step * ((excess + step - 1) / step);
    return static_cast<int>(std::max(count, 0LL));
}

using darkroom::HighframePairMean;
using darkroom::HighframeShrinkTo;

// --- base ---

HFFarbinterpolationA000::HFFarbinterpolationA000(int period)
    : HFFarbinterpolationA000(period, kBorderA, 0, kFirstColumnFloor, 1)
{
}

HFFarbinterpolationA000::HFFarbinterpolationA000(int period, int border, int fixedPeriod, int firstColumnFloor,
                                                 int passes)
    : MemberAlgorithm({}, {}, false),
      Periode(period),
      MinGrau(1),
      region(nullptr),
      source(nullptr),
      red(nullptr),
      green(nullptr),
      blue(nullptr),
      marginIndex(0),
      margins{0, 0, 0},
      marginCount(passes),
      sourceRows(0),
      sourceColumns(0),
      firstRow(0),
      firstColumn(0),
      rowCount(0),
      columnCount(0),
      targetRows(0),
      targetColumns(0),
      targetFirstRow(0),
      targetFirstColumn(0),
      targetRowCount(0),
      targetColumnCount(0),
      cellRow(0),
      cellColumn(0),
      planeRow(0),
      planeColumn(0),
      border_(border),
      fixedPeriod_(fixedPeriod),
      firstColumnFloor_(firstColumnFloor)
{
    MaxGrau = kMaxGrey;
}

HFFarbinterpolationA000::~HFFarbinterpolationA000() = default;

int HFFarbinterpolationA000::GetMaxRand()
{
    return border_;
}

int HFFarbinterpolationA000::Interpolate(CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return -1;
}

int HFFarbinterpolationA000::InterpolateGrau(CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return -1;
}

bool HFFarbinterpolationA000::Begin(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* r, CI2Matrix* g,
                                    CI2Matrix* b)
{
    region = area;
    source = in;
    red = r;
    green = g;
    blue = b;
    if (!region || Period() < kMinPeriod || !darkroom::IsPlane(source))
        return false;
    const CI2Matrix* size = SizePlane();
    if (!size)
        return false;
    for (const CI2Matrix* plane : {red, green, blue}) {
        if (!plane)
            continue;
        if (!darkroom::IsPlane(plane) || !darkroom::SameSize(plane, size) || darkroom::Overlaps(plane, source))
            return false;
    }
    return true;
}

void HFFarbinterpolationA000::PrepareSourceArea()
{
    const int P = Period();
    const int r0 = region->FirstRow;
    const int c0 = region->FirstColumn;
    const int o = region->RotOffset;
    sourceRows = source->Rows;
    sourceColumns = source->Columns;
    long long column = static_cast<long long>(c0) - Parity(c0) + (o & 1);
    if (column < c0)
        column += 2;
    long long row = static_cast<long long>(r0) - Parity(r0) + ((o >> 1) & 1);
    if (row < r0)
        row += 2;
    if (row < 2)
        row += 2 * ((2 - row + 1) / 2);
    if (column < firstColumnFloor_)
        column += P * ((firstColumnFloor_ - column + P - 1) / P);
    // Regions far outside the source leave an empty area.
    row = std::min<long long>(row, sourceRows);
    column = std::min<long long>(column, sourceColumns);
    firstRow = static_cast<int>(row);
    firstColumn = static_cast<int>(column);
    long long rows = static_cast<long long>(region->LastRow) - r0 + 1;
    long long columns = static_cast<long long>(region->LastColumn) - c0 + 1;
    rows = std::max(0LL, std::min(rows, static_cast<long long>(sourceRows)));
    columns = std::max(0LL, std::min(columns, static_cast<long long>(sourceColumns)));
    rows -= rows % 2;
    columns -= columns % P;
    rowCount = HighframeShrinkTo(firstRow, rows, static_cast<long long>(sourceRows) - 2, 2);
    // The last column read lies before W: first + count < W.
    columnCount = HighframeShrinkTo(firstColumn, columns, static_cast<long long>(sourceColumns) - 1, P);
    targetRows = SizePlane()->Rows;
    targetColumns = SizePlane()->Columns;
}

void HFFarbinterpolationA000::PrepareTargetArea()
{
    const int h = Period() / 2;
    targetRowCount = std::max(rowCount, 0);
    targetColumnCount = std::max(columnCount, 0) / h;
    targetFirstRow = firstRow - region->FirstRow;
    targetFirstColumn = (firstColumn - region->FirstColumn) / h;
    targetRowCount = HighframeShrinkTo(targetFirstRow, targetRowCount, targetRows, 2);
    targetColumnCount = HighframeShrinkTo(targetFirstColumn, targetColumnCount, targetColumns, 2);
    rowCount = targetRowCount;
    columnCount = h * targetColumnCount;
}

int HFFarbinterpolationA000::ParameterInitUndCheck()
{
    PrepareSourceArea();
    PrepareTargetArea();
    return 1;
}

int HFFarbinterpolationA000::UpdateArbeitsbereich()
{
    const int a = marginIndex < marginCount ? margins[marginIndex] : 0;
    ++marginIndex;
    firstRow += a;
    firstColumn += a;
    targetFirstRow += a;
    targetFirstColumn += a;
    rowCount -= 2 * a;
    columnCount -= 2 * a;
    targetRowCount -= 2 * a;
    targetColumnCount -= 2 * a;
    return 1;
}

int HFFarbinterpolationA000::RandSpiegelung(int top, int left, int bottom, int right)
{
    targetFirstRow += top;
    targetFirstColumn += left;
    targetRowCount -= bottom + top;
    targetColumnCount -= right + left;
    int result = 1;
    for (CI2Matrix* plane : {red, green, blue})
        if (plane && RandSpiegelung(plane) != 1)
            result = -1;
    return result;
}

int HFFarbinterpolationA000::RandSpiegelung(CI2Matrix* plane)
{
    const int r0 = targetFirstRow;
    const int c0 = targetFirstColumn;
    const int m = targetRowCount;
    const int n = targetColumnCount;
    if (!darkroom::IsPlane(plane) || m < 1 || n < 1 || r0 < 0 || c0 < 0 || r0 + m > plane->Rows ||
        c0 + n > plane->Columns)
        return -1;
    const int below = plane->Rows - (r0 + m);
    const int right = plane->Columns - (c0 + n);
    // Each mirror repeats the edge: the area must be as deep as every border.
    if (r0 > m || below > m || c0 > n || right > n)
        return -1;
    auto row = [&](int r) { return darkroom::RowOf(plane, r); };
    for (int k = 1; k <= r0; ++k)
        std::copy(row(r0 + k - 1) + c0, row(r0 + k - 1) + c0 + n, row(r0 - k) + c0);
    for (int k = 1; k <= below; ++k)
        std::copy(row(r0 + m - k) + c0, row(r0 + m - k) + c0 + n, row(r0 + m - 1 + k) + c0);
    for (int r = 0; r < plane->Rows; ++r) {
        unsigned short* p = row(r);
        for (int k = 1; k <= c0; ++k)
            p[c0 - k] = p[c0 + k - 1];
        for (int k = 1; k <= right; ++k)
            p[c0 + n - 1 + k] = p[c0 + n - k];
    }
    return 1;
}

int HFFarbinterpolationA000::S(long long row, long long column) const
{
    row = std::clamp(row, 0LL, static_cast<long long>(source->Rows) - 1);
    column = std::clamp(column, 0LL, static_cast<long long>(source->Columns) - 1);
    return darkroom::RowOf(source, row)[column];
}

int HFFarbinterpolationA000::P(const CI2Matrix* plane, long long row, long long column)
{
    row = std::clamp(row, 0LL, static_cast<long long>(plane->Rows) - 1);
    column = std::clamp(column, 0LL, static_cast<long long>(plane->Columns) - 1);
    return darkroom::RowOf(plane, row)[column];
}

void HFFarbinterpolationA000::Put(CI2Matrix* plane, long long row, long long column, int v)
{
    if (row < 0 || column < 0 || row >= plane->Rows || column >= plane->Columns)
        return;
    darkroom::RowOf(plane, row)[column] = static_cast<unsigned short>(v);
}

int HFFarbinterpolationA000::Limit(int v) const
{
    return std::clamp(v, MinGrau, std::max(MinGrau, std::min(MaxGrau, 65535)));
}

void HFFarbinterpolationA000::MiddleRows(CI2Matrix* const* planes, int count)
{
    UpdateArbeitsbereich();
    for (int k = 0; k < count; ++k) {
        CI2Matrix* plane = planes[k];
        for (int y = targetFirstRow + 1; y < targetFirstRow + 2 * rowCount; y += 2)
            for (int x = targetFirstColumn; x < targetFirstColumn + targetColumnCount; ++x) {
                // The last plane row has none below it: the row above is copied.
                const int below = y + 1 < plane->Rows ? P(plane, y + 1, x) : P(plane, y - 1, x);
                Put(plane, y, x, (P(plane, y - 1, x) + below) >> 1);
            }
    }
}

// --- A001 ---

HFFarbinterpolationA001::HFFarbinterpolationA001(int period) : HFFarbinterpolationA001(period, 0, kFirstColumnFloor) {}

HFFarbinterpolationA001::HFFarbinterpolationA001(int period, int fixedPeriod, int firstColumnFloor)
    : HFFarbinterpolationA000(period, kBorderA, fixedPeriod, firstColumnFloor, 1), greenOffset(0)
{
}

int HFFarbinterpolationA001::ParameterInitUndCheck()
{
    HFFarbinterpolationA000::ParameterInitUndCheck();
    const int half = Period() / 2;
    greenOffset = half % 2 == 0 ? half + 1 : half;
    return 1;
}

int HFFarbinterpolationA001::InitPointerBereich()
{
    UpdateArbeitsbereich();
    cellRow = firstRow;
    planeRow = targetFirstRow;
    return 1;
}

int HFFarbinterpolationA001::UpdatePointerUndWerteZeilenanfang()
{
    cellColumn = firstColumn;
    planeColumn = targetFirstColumn;
    return 1;
}

int HFFarbinterpolationA001::UpdatePointerBayerzelle()
{
    cellColumn += Period();
    planeColumn += 2;
    return 1;
}

int HFFarbinterpolationA001::UpdatePointerZeilenende()
{
    cellRow += 2;
    planeRow += 2;
    return 1;
}

void HFFarbinterpolationA001::RunCells()
{
    InitPointerBereich();
    for (const int rowEnd = firstRow + rowCount; cellRow < rowEnd;) {
        UpdatePointerUndWerteZeilenanfang();
        for (const int cellEnd = firstColumn + columnCount; cellColumn < cellEnd;) {
            BayermaskenFarbuebernahme();
            GruenAufBlauInterpolation();
            GruenAufRotInterpolation();
            RotAufHellgruenInterpolation();
            RotAufDunkelgruenInterpolation();
            BlauAufHellgruenInterpolation();
            BlauAufDunkelgruenInterpolation();
            RotAufBlauInterpolation();
            BlauAufRotInterpolation();
            UpdatePointerBayerzelle();
        }
        UpdatePointerZeilenende();
    }
}

int HFFarbinterpolationA001::Interpolate(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* r, CI2Matrix* g,
                                         CI2Matrix* b)
{
    if (!Begin(area, in, r, g, b) || !r || !g || !b)
        return -1;
    ParameterInitUndCheck();
    marginIndex = 0;
    RunCells();
    return 1;
}

int HFFarbinterpolationA001::BayermaskenFarbuebernahme()
{
    const int o = greenOffset;
    Set(red, 0, 0, s(0, 0));
    Set(green, 0, 1, s(0, o));
    Set(green, 1, 0, s(1, 0));
    Set(blue, 1, 1, s(1, o));
    return 1;
}

int HFFarbinterpolationA001::GruenAufBlauInterpolation()
{
    const int o = greenOffset;
    Set(green, 1, 1, HighframePairMean(s(0, o), s(2, o), s(1, o - 1), s(1, o + 1)));
    return 1;
}

int HFFarbinterpolationA001::GruenAufRotInterpolation()
{
    Set(green, 0, 0, HighframePairMean(s(-1, 0), s(1, 0), s(0, -1), s(0, 1)));
    return 1;
}

int HFFarbinterpolationA001::RotAufHellgruenInterpolation()
{
    const int o = greenOffset;
    Set(red, 0, 1, (s(0, o - 1) + s(0, o + 1)) >> 1);
    return 1;
}

int HFFarbinterpolationA001::RotAufDunkelgruenInterpolation()
{
    Set(red, 1, 0, (s(0, 0) + s(2, 0)) >> 1);
    return 1;
}

int HFFarbinterpolationA001::BlauAufHellgruenInterpolation()
{
    const int o = greenOffset;
    Set(blue, 0, 1, (s(-1, o) + s(1, o)) >> 1);
    return 1;
}

int HFFarbinterpolationA001::BlauAufDunkelgruenInterpolation()
{
    Set(blue, 1, 0, (s(1, -1) + s(1, 1)) >> 1);
    return 1;
}

int HFFarbinterpolationA001::RotAufBlauInterpolation()
{
    const int o = greenOffset;
    Set(red, 1, 1, HighframePairMean(s(0, o - 1), s(2, o + 1), s(0, o + 1), s(2, o - 1)));
    return 1;
}

int HFFarbinterpolationA001::BlauAufRotInterpolation()
{
    Set(blue, 0, 0, HighframePairMean(s(-1, -1), s(1, 1), s(-1, 1), s(1, -1)));
    return 1;
}

// --- A002 ---

HFFarbinterpolationA002::HFFarbinterpolationA002(int period) : HFFarbinterpolationA001(period) {}

int HFFarbinterpolationA002::RotAufHellgruenInterpolation()
{
    const int P = Period();
    const int d = (s(0, 0) + s(0, -P) - At(green, 0, 0) - At(green, 0, -2)) >> 1;
    Set(red, 0, -1, Limit(At(green, 0, -1) + d));
    return 1;
}

int HFFarbinterpolationA002::RotAufDunkelgruenInterpolation()
{
    const int d = (s(0, 0) + s(-2, 0) - At(green, 0, 0) - At(green, -2, 0)) >> 1;
    Set(red, -1, 0, Limit(At(green, -1, 0) + d));
    return 1;
}

int HFFarbinterpolationA002::BlauAufHellgruenInterpolation()
{
    const int o = greenOffset;
    const int d = (s(1, o) + s(-1, o) - At(green, 1, 1) - At(green, -1, 1)) >> 1;
    Set(blue, 0, 1, Limit(At(green, 0, 1) + d));
    return 1;
}

int HFFarbinterpolationA002::BlauAufDunkelgruenInterpolation()
{
    const int o = greenOffset;
    const int d = (s(1, o) + s(1, o - Period()) - At(green, 1, 1) - At(green, 1, -1)) >> 1;
    Set(blue, 1, 0, Limit(At(green, 1, 0) + d));
    return 1;
}

namespace {

// The colour difference of the pair of samples whose values differ less,
// of all four when they differ equally: a with b, c with d, each sample
// with the green at its plane position.
int DifferenceRule(int a, int ga, int b, int gb, int c, int gc, int d, int gd)
{
    const int dab = std::abs(a - b);
    const int dcd = std::abs(c - d);
    if (dab < dcd)
        return (a + b - ga - gb) >> 1;
    if (dcd < dab)
        return (c + d - gc - gd) >> 1;
    return (a + b + c + d - ga - gb - gc - gd) >> 2;
}

}  // namespace

int HFFarbinterpolationA002::RotAufBlauInterpolation()
{
    const int P = Period();
    const int D = DifferenceRule(s(-2, 0), At(green, -2, 0), s(0, -P), At(green, 0, -2), s(0, 0), At(green, 0, 0),
                                 s(-2, -P), At(green, -2, -2));
    Set(red, -1, -1, Limit(At(green, -1, -1) + D));
    return 1;
}

int HFFarbinterpolationA002::BlauAufRotInterpolation()
{
    const int P = Period();
    const int o = greenOffset;
    const int E = DifferenceRule(s(-1, o), At(green, -1, 1), s(1, o - P), At(green, 1, -1), s(1, o), At(green, 1, 1),
                                 s(-1, o - P), At(green, -1, -1));
    Set(blue, 0, 0, Limit(At(green, 0, 0) + E));
    return 1;
}

// --- A003 ---

HFFarbinterpolationA003::HFFarbinterpolationA003(int period) : HFFarbinterpolationA002(period) {}

namespace {

// Gradient-weighted green at h from its neighbours one and two pixels away.
int WeightedGreen(int h, int u, int d, int l, int r, int uu, int dd, int ll, int rr)
{
    const long long dv = std::abs(uu + dd - 2 * h) + std::max({std::abs(uu - h), std::abs(dd - h), std::abs(u - d)});
    const long long dh = std::abs(ll + rr - 2 * h) + std::max({std::abs(ll - h), std::abs(rr - h), std::abs(l - r)});
    if (dv + dh > 0)
        return static_cast<int>((((u + d) >> 1) * dh + ((l + r) >> 1) * dv) / (dv + dh));
    return (u + d + l + r) >> 2;
}

}  // namespace

int HFFarbinterpolationA003::GruenAufBlauInterpolation()
{
    const int o = greenOffset;
    Set(green, 1, 1,
        WeightedGreen(s(1, o), s(0, o), s(2, o), s(1, o - 1), s(1, o + 1), s(-1, o), s(3, o), s(1, o - 2),
                      s(1, o + 2)));
    return 1;
}

int HFFarbinterpolationA003::GruenAufRotInterpolation()
{
    Set(green, 0, 0, WeightedGreen(s(0, 0), s(-1, 0), s(1, 0), s(0, -1), s(0, 1), s(-2, 0), s(2, 0), s(0, -2), s(0, 2)));
    return 1;
}

// --- 001 ---

HFFarbinterpolation001::HFFarbinterpolation001()
    : HFFarbinterpolationA001(kFixedPeriod, kFixedPeriod, kFirstColumnFloorSampled)
{
}

int HFFarbinterpolation001::BayermaskenFarbuebernahme()
{
    Set(red, 0, 0, v(0, 0));
    Set(green, 0, 1, v(0, 3));
    Set(green, 1, 0, v(1, 0));
    Set(blue, 1, 1, v(1, 3));
    return 1;
}

int HFFarbinterpolation001::GruenAufBlauInterpolation()
{
    Set(green, 1, 1, HighframePairMean(v(0, 3), v(2, 3), v(1, 0), v(1, 6)));
    return 1;
}

int HFFarbinterpolation001::GruenAufRotInterpolation()
{
    Set(green, 0, 0, HighframePairMean(v(-1, 0), v(1, 0), v(0, -3), v(0, 3)));
    return 1;
}

int HFFarbinterpolation001::RotAufHellgruenInterpolation()
{
    Set(red, 0, 1, (v(0, 0) + v(0, 6)) >> 1);
    return 1;
}

int HFFarbinterpolation001::RotAufDunkelgruenInterpolation()
{
    Set(red, 1, 0, (v(0, 0) + v(2, 0)) >> 1);
    return 1;
}

int HFFarbinterpolation001::RotAufBlauInterpolation()
{
    Set(red, 1, 1, HighframePairMean(v(0, 0), v(2, 6), v(2, 0), v(0, 6)));
    return 1;
}

int HFFarbinterpolation001::BlauAufHellgruenInterpolation()
{
    Set(blue, 0, 1, (v(-1, 3) + v(1, 3)) >> 1);
    return 1;
}

int HFFarbinterpolation001::BlauAufDunkelgruenInterpolation()
{
    Set(blue, 1, 0, (v(1, -3) + v(1, 3)) >> 1);
    return 1;
}

int HFFarbinterpolation001::BlauAufRotInterpolation()
{
    Set(blue, 0, 0, HighframePairMean(v(1, 3), v(-1, -3), v(-1, 3), v(1, -3)));
    return 1;
}

// --- double resolution ---

namespace {

constexpr int kBorderB = 6;
constexpr int kBorder007 = 10;
constexpr int kPasses = 3;

}  // namespace

HFFarbinterpolationB001::HFFarbinterpolationB001(int period)
    : HFFarbinterpolationB001(period, kBorderB, 0, kFirstColumnFloor)
{
}

HFFarbinterpolationB001::HFFarbinterpolationB001(int period, int border, int fixedPeriod, int firstColumnFloor)
    : HFFarbinterpolationA000(period, border, fixedPeriod, firstColumnFloor, kPasses), cellStep(0), greenOffset(0)
{
}

int HFFarbinterpolationB001::ParameterInitUndCheck()
{
    PrepareSourceArea();
    const int q = Period() / 4;
    targetRowCount = 2 * std::max(rowCount, 0);
    targetColumnCount = std::max(columnCount, 0) / q;
    targetFirstRow = 2 * (firstRow - region->FirstRow);
    targetFirstColumn = (firstColumn - region->FirstColumn) / q;
    targetRowCount = HighframeShrinkTo(targetFirstRow, targetRowCount, targetRows, 4);
    targetColumnCount = HighframeShrinkTo(targetFirstColumn, targetColumnCount, targetColumns, 2);
    rowCount = targetRowCount / 2;
    columnCount = q * targetColumnCount;
    cellStep = Period() / 2;
    greenOffset = q - 1 + q % 2;
    return 1;
}

int HFFarbinterpolationB001::Interpolate(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* r, CI2Matrix* g,
                                         CI2Matrix* b)
{
    if (!Begin(area, in, r, g, b) || !r || !g || !b)
        return -1;
    ParameterInitUndCheck();
    marginIndex = 0;
    ForEachCell(rowCount, columnCount, cellStep, 2, [&] {
        BayermaskenFarbuebernahme_Gruen1();
        GruenAufBlauInterpolation();
        GruenAufRotInterpolation();
    });
    ForEachCell(rowCount - 2, columnCount - 2, cellStep, 2, [&] {
        RotMitGruenInterpolation();
        BlauMitGruenInterpolation();
    });
    GruenMittenInterpolation();
    return 1;
}

int HFFarbinterpolationB001::InterpolateGrau(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* plane)
{
    if (!Begin(area, in, nullptr, plane, nullptr) || !plane)
        return -1;
    ParameterInitUndCheck();
    marginIndex = 0;
    ForEachCell(rowCount, columnCount, cellStep, 2, [&] { BayermaskenFarbuebernahme_Grau1(); });
    GrauMittenInterpolation();
    return 1;
}

int HFFarbinterpolationB001::BayermaskenFarbuebernahme_Gruen1()
{
    Set(green, 0, 1, s(0, greenOffset));
    Set(green, 2, 0, s(1, 0));
    return 1;
}

int HFFarbinterpolationB001::BayermaskenFarbuebernahme_Grau1()
{
    const int o = greenOffset;
    Set(green, 0, 0, s(0, 0));
    Set(green, 0, 1, s(0, o));
    Set(green, 2, 0, s(1, 0));
    Set(green, 2, 1, s(1, o));
    return 1;
}

HFFarbinterpolationB001::Cross HFFarbinterpolationB001::Around(int r, int c) const
{
    return {s(r, c), s(r - 1, c), s(r + 1, c), s(r, c - 1), s(r, c + 1), s(r - 2, c), s(r + 2, c), s(r, c - 2), s(r, c + 2)};
}

int HFFarbinterpolationB001::GreenAt(const Cross& x) const
{
    return HighframePairMean(x.u, x.d, x.l, x.r);
}

int HFFarbinterpolationB001::GruenAufBlauInterpolation()
{
    Set(green, 2, 1, GreenAt(Around(1, greenOffset)));
    return 1;
}

int HFFarbinterpolationB001::GruenAufRotInterpolation()
{
    Set(green, 0, 0, GreenAt(Around(0, 0)));
    return 1;
}

int HFFarbinterpolationB001::GruenMittenInterpolation()
{
    CI2Matrix* const planes[] = {green, blue, red};
    MiddleRows(planes, 3);
    return 1;
}

int HFFarbinterpolationB001::GrauMittenInterpolation()
{
    CI2Matrix* const planes[] = {green};
    MiddleRows(planes, 1);
    return 1;
}

int HFFarbinterpolationB001::RotMitGruenInterpolation()
{
    const int o = greenOffset;
    const int h = Period() / 2;
    const int e = (s(0, 0) + s(2, 0) - G(0, 0) - G(4, 0)) >> 1;
    Set(red, 0, 0, s(0, 0));
    Set(red, 0, 1, Limit((s(0, o - 1) + s(0, o + 1)) >> 1));
    Set(red, 2, 0, Limit(G(2, 0) + e));
    Set(red, 2, 1, Limit(G(2, 1) + ((e + ((s(0, h) + s(2, h) - G(0, 2) - G(4, 2)) >> 1)) >> 1)));
    return 1;
}

int HFFarbinterpolationB001::BlauMitGruenInterpolation()
{
    const int o = greenOffset;
    const int h = Period() / 2;
    const int e = (s(1, o) + s(3, o) - G(2, 1) - G(6, 1)) >> 1;
    Set(blue, 2, 1, s(1, o));
    Set(blue, 2, 2, Limit((s(1, h - 1) + s(1, h + 1)) >> 1));
    Set(blue, 4, 1, Limit(G(4, 1) + e));
    Set(blue, 4, 2, Limit(G(4, 2) + ((e + ((s(1, o + h) + s(3, o + h) - G(2, 3) - G(6, 3)) >> 1)) >> 1)));
    return 1;
}

HFFarbinterpolationB002::HFFarbinterpolationB002(int period) : HFFarbinterpolationB001(period) {}

int HFFarbinterpolationB002::GreenAt(const Cross& x) const
{
    const long long dv = std::abs(x.u - x.d);
    const long long dh = std::abs(x.l - x.r);
    if (dv + dh > 0)
        return static_cast<int>((dh * ((x.u + x.d) >> 1) + dv * ((x.l + x.r) >> 1)) / (dv + dh));
    return x.u;
}

HFFarbinterpolationB004::HFFarbinterpolationB004(int period) : HFFarbinterpolationB001(period) {}

namespace {

// The vertical mean where the vertical measure is smaller, the horizontal
// where that one is, all four when they are equal.
int ByMeasure(long long dv, long long dh, int u, int d, int l, int r)
{
    if (dh < dv)
        return (l + r) >> 1;
    if (dv < dh)
        return (u + d) >> 1;
    return (u + d + l + r) >> 2;
}

}  // namespace

int HFFarbinterpolationB004::GreenAt(const Cross& x) const
{
    const long long dv = std::abs(x.uu + x.dd - 2 * x.h) + std::abs(x.u - x.d);
    const long long dh = std::abs(x.ll + x.rr - 2 * x.h) + std::abs(x.l - x.r);
    return ByMeasure(dv, dh, x.u, x.d, x.l, x.r);
}

int HFFarbinterpolationB004::RotMitGruenInterpolation()
{
    HFFarbinterpolationB001::RotMitGruenInterpolation();
    const int h = Period() / 2;
    Set(red, 0, 1, Limit(G(0, 1) + ((s(0, 0) + s(0, h) - G(0, 0) - G(0, 2)) >> 1)));
    return 1;
}

int HFFarbinterpolationB004::BlauMitGruenInterpolation()
{
    HFFarbinterpolationB001::BlauMitGruenInterpolation();
    const int o = greenOffset;
    const int h = Period() / 2;
    Set(blue, 2, 2, Limit(G(2, 2) + ((s(1, o) + s(1, o + h) - G(2, 1) - G(2, 3)) >> 1)));
    return 1;
}

HFFarbinterpolationB006::HFFarbinterpolationB006(int period) : HFFarbinterpolationB004(period) {}

int HFFarbinterpolationB006::GreenAt(const Cross& x) const
{
    const long long dv = std::abs(x.uu + x.dd - 2 * x.h) +
                         std::max({std::abs(x.uu - x.h), std::abs(x.dd - x.h), std::abs(x.u - x.d)});
    const long long dh = std::abs(x.ll + x.rr - 2 * x.h) +
                         std::max({std::abs(x.ll - x.h), std::abs(x.rr - x.h), std::abs(x.l - x.r)});
    return ByMeasure(dv, dh, x.u, x.d, x.l, x.r);
}

HFFarbinterpolationB007::HFFarbinterpolationB007(int period) : HFFarbinterpolationB004(period) {}

int HFFarbinterpolationB007::GreenAt(const Cross& x) const
{
    return WeightedGreen(x.h, x.u, x.d, x.l, x.r, x.uu, x.dd, x.ll, x.rr);
}

HFFarbinterpolation007::HFFarbinterpolation007()
    : HFFarbinterpolationB001(kFixedPeriod, kBorder007, kFixedPeriod, kFirstColumnFloorSampled)
{
}

HFFarbinterpolationB008::HFFarbinterpolationB008(int period) : HFFarbinterpolationB004(period) {}

namespace {

// Sums of the two measures stay below 2 * 3 * 65535 / 16; the table covers
// them and ends with the last run of 14.
constexpr int kWeightShiftEntries = 24576;

std::array<unsigned char, kWeightShiftEntries> MakeWeightShifts()
{
    std::array<unsigned char, kWeightShiftEntries> table{};
    std::size_t i = 0;
    for (; i < 3; ++i)
        table[i] = 1;
    for (; i < 6; ++i)
        table[i] = 2;
    for (int j = 3; j <= 14; ++j)
        for (int n = 0; n < 6 << (j - 3); ++n)
            table[i++] = static_cast<unsigned char>(j);
    return table;
}

}  // namespace

int HFFarbinterpolationB008::WeightShift(int sum)
{
    static const std::array<unsigned char, kWeightShiftEntries> table = MakeWeightShifts();
    return table[static_cast<std::size_t>(std::clamp(sum, 0, kWeightShiftEntries - 1))];
}

int HFFarbinterpolationB008::GreenAt(const Cross& x) const
{
    return darkroom::HighframeAdaptiveGreen(x.h, x.u, x.d, x.l, x.r, x.uu, x.dd, x.ll, x.rr);
}

int darkroom::HighframeAdaptiveGreen(int x, int up, int down, int left, int right, int up2, int down2, int left2,
                                     int right2)
{
    const int vertical =
        (std::abs(up2 + down2 - 2 * x) + std::max({std::abs(up2 - x), std::abs(down2 - x), std::abs(up - down)})) >> 4;
    const int horizontal = (std::abs(left2 + right2 - 2 * x) +
                            std::max({std::abs(right2 - x), std::abs(left2 - x), std::abs(left - right)})) >> 4;
    const int vert = (up + down) >> 1;
    const int horiz = (left + right) >> 1;
    const int shift = HFFarbinterpolationB008::WeightShift(vertical + horizontal);
    if (vertical < horizontal)
        return vert + static_cast<int>((static_cast<long long>(vertical) * (horiz - vert)) >> shift);
    if (horizontal < vertical)
        return horiz + static_cast<int>((static_cast<long long>(horizontal) * (vert - horiz)) >> shift);
    return (up + down + left + right) >> 2;
}
