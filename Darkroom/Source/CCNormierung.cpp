#include "CCNormierung.h"

#include "DMatrizen001.h"
#include "ImageChecks.h"
#include "PlaneSets.h"

#include <array>
#include <memory>

using namespace darkroom;

namespace {

bool IsGrid(const DMatrix* grid)
{
    return grid && grid->Rows >= 1 && grid->Columns >= 1 && grid->Elements;
}

bool IsVector(const DVektor* vector)
{
    return vector && vector->Count >= 0 && (vector->Elements || vector->Count == 0);
}

bool Shape(const DMatrix* grid, int rows, int columns)
{
    return IsGrid(grid) && grid->Rows == rows && grid->Columns == columns;
}

long long Cells(const DMatrix* grid)
{
    return static_cast<long long>(grid->Rows) * grid->Columns;
}

double& Cell(DMatrix* grid, long long row, long long column)
{
    return grid->Elements[row * grid->Columns + column];
}

bool Inside(long long v, long long size)
{
    return v >= 0 && v < size;
}

// The line through the knots at positions a and b over the positions first
// ... first + count - 1; cell(x) is the storage of position x. Every position
// used must already have been checked.
template <typename CellAt>
void Line(int first, int a, int b, int count, CellAt cell)
{
    const double va = cell(a);
    const double vb = cell(b);
    const double slope = (vb - va) / (static_cast<double>(b) - a);
    for (long long k = 0; k < count; ++k) {
        const long long x = first + k;
        // The knots keep their values exactly: support patches must survive
        // the filling to the last bit.
        cell(x) = x == a ? va : x == b ? vb : va + slope * static_cast<double>(x - a);
    }
}

// Tests of a line along rows of a grid, the cell of row r in column
// column(r): the run and both knots inside the grid, distinct knots.
template <typename ColumnOf>
bool RowRunFits(const DMatrix* grid, int firstRow, int a, int b, int count, ColumnOf column)
{
    if (!IsGrid(grid) || count < 0 || a == b || firstRow < 0 ||
        static_cast<long long>(firstRow) + count > grid->Rows)
        return false;
    const auto fits = [&](long long r) { return Inside(r, grid->Rows) && Inside(column(r), grid->Columns); };
    if (!fits(a) || !fits(b))
        return false;
    return count == 0 || (fits(firstRow) && fits(static_cast<long long>(firstRow) + count - 1));
}

template <typename ColumnOf>
int RowRun(DMatrix* grid, int firstRow, int a, int b, int count, ColumnOf column)
{
    if (!RowRunFits(grid, firstRow, a, b, count, column))
        return -1;
    Line(firstRow, a, b, count, [&](long long r) -> double& { return Cell(grid, r, column(r)); });
    return 1;
}

// The chart layouts.
struct Chart
{
    int rows;
    int columns;
    int referenceRow;  // the patch that reads 10000 in the shading planes
    int referenceColumn;
    int (*toGrid)(FarbTripelVektor*, int, DMatrix*);
    int (*fill)(DMatrix*);
    int (*factors)(DMatrix*, DMatrix*);
    int (*toVector)(DMatrix*, DVektor*);
    int (*normalise)(FarbTripelVektor*, DVektor*, int);
};

const Chart kChart240 = {12, 20, 6, 10, CC240VektorZuNormmatrix, CC240NormMatrixBelegung0, CC240NormMatrixXyzRgb0,
                         CC240NormmatrixZuNormVektor, CC240Normierung0};
const Chart kChart140 = {10, 14, 4, 4, CCVektorZuNormmatrix, CC140NormMatrixBelegung0, CC140NormMatrixXyzRgb0,
                         CCNormmatrixZuNormVektor, CCNormierung0};

// The factor grid of one component (steps: both grids from the triples,
// both filled, the ratio). False when a step refuses.
bool FactorGrid(const Chart& chart, FarbTripelVektor* reference, FarbTripelVektor* measured, int component,
                DMatrix& factors)
{
    DMatrix referenceGrid(chart.rows, chart.columns);
    return chart.toGrid(reference, component, &referenceGrid) == 1 && chart.fill(&referenceGrid) == 1 &&
           chart.toGrid(measured, component, &factors) == 1 && chart.fill(&factors) == 1 &&
           chart.factors(&referenceGrid, &factors) == 1;
}

int Calibrate(const Chart& chart, FarbTripelVektor* reference, FarbTripelVektor* measured)
{
    if (!reference || !measured)
        return -1;
    const int patches = chart.rows * chart.columns;
    std::array<std::unique_ptr<DVektor>, 3> factors;
    for (int q = 0; q < 3; ++q) {
        DMatrix grid(chart.rows, chart.columns);
        factors[q].reset(new DVektor(patches));
        if (!FactorGrid(chart, reference, measured, q, grid) || chart.toVector(&grid, factors[q].get()) != 1)
            return -1;
    }
    for (int q = 0; q < 3; ++q)
        if (chart.normalise(measured, factors[q].get(), q) != 1)
            return -1;
    return 1;
}

int Shading(const Chart& chart, FarbTripelVektor* reference, FarbTripelVektor* measured, CI2Matrix* plane0,
            CI2Matrix* plane1, CI2Matrix* plane2)
{
    if (!reference || !measured)
        return -1;
    CI2Matrix* planes[3] = {plane0, plane1, plane2};
    for (CI2Matrix* plane : planes)
        if (!IsPlane(plane) || plane->Rows != chart.rows || plane->Columns != chart.columns)
            return -1;
    std::array<std::unique_ptr<DMatrix>, 3> grids;
    for (int q = 0; q < 3; ++q) {
        grids[q].reset(new DMatrix(chart.rows, chart.columns));
        if (!FactorGrid(chart, reference, measured, q, *grids[q]) ||
            Cell(grids[q].get(), chart.referenceRow, chart.referenceColumn) == 0.0)
            return -1;
    }
    for (int q = 0; q < 3; ++q)
        if (CCNormmatrixZuBildMatrix(10000, chart.referenceRow, chart.referenceColumn, grids[q].get(), planes[q]) != 1)
            return -1;
    return 1;
}

// Copies the border lines out, interpolates each, and puts them back: column
// 0, the last column, row 0 and the last row, the columns from firstRowA and
// firstRowB, with the given border interpolations and counts.
struct Border
{
    int firstRow;  // column lines: the first row taken; row lines: the row
    bool column;   // a column line (else a row line)
    int length;
    int (*interpolate)(DVektor*, int);
    int c;
};

void FillBorders(DMatrix* grid, const std::array<Border, 4>& borders)
{
    std::array<std::unique_ptr<DVektor>, 4> lines;
    const auto lineColumn = [&](int k) { return k == 0 ? 0 : grid->Columns - 1; };
    const auto lineRow = [&](int k) { return k == 2 ? 0 : grid->Rows - 1; };
    for (int k = 0; k < 4; ++k) {
        const Border& b = borders[k];
        lines[k].reset(new DVektor(b.length));
        if (b.column)
            SpaltenAusschnitt(grid, lines[k].get(), b.firstRow, lineColumn(k));
        else
            ZeilenAusschnitt(grid, lines[k].get(), lineRow(k), 0);
    }
    for (int k = 0; k < 4; ++k)
        borders[k].interpolate(lines[k].get(), borders[k].c);
    for (int k = 0; k < 4; ++k) {
        if (borders[k].column)
            SpaltenEinbau(grid, lines[k].get(), borders[k].firstRow, lineColumn(k));
        else
            ZeilenEinbau(grid, lines[k].get(), lineRow(k), 0);
    }
}

// A block of the grid copied out, filled ring by ring and put back.
void FillBlock(DMatrix* grid, int rows, int columns, int firstRow, int firstColumn)
{
    DMatrix block(rows, columns);
    MatrixAusschnitt(grid, &block, firstRow, firstColumn);
    CCNormQuadrantInterpolation(&block);
    MatrixEinbau(grid, &block, firstRow, firstColumn);
}

// A three-cell diagonal through a corner, its two outer cells the knots.
void Corner(DMatrix* grid, bool downRight, int firstRow, int firstColumn)
{
    if (downRight)
        DiagonaleLORUInterpolation(grid, firstRow, firstColumn, firstRow, firstRow + 2, 3);
    else
        DiagonaleROLUInterpolation(grid, firstRow, firstColumn, firstRow, firstRow + 2, 3);
}

}  // namespace

int SpaltenInterpolation(DMatrix* grid, int row, int firstColumn, int a, int b, int count)
{
    if (!IsGrid(grid) || !Inside(row, grid->Rows) || count < 0 || firstColumn < 0 ||
        static_cast<long long>(firstColumn) + count > grid->Columns || !Inside(a, grid->Columns) ||
        !Inside(b, grid->Columns) || a == b)
        return -1;
    Line(firstColumn, a, b, count, [&](long long c) -> double& { return Cell(grid, row, c); });
    return 1;
}

int ZeilenInterpolation(DMatrix* grid, int firstRow, int column, int a, int b, int count)
{
    return RowRun(grid, firstRow, a, b, count, [column](long long) { return static_cast<long long>(column); });
}

int DiagonaleLORUInterpolation(DMatrix* grid, int firstRow, int firstColumn, int a, int b, int count)
{
    return RowRun(grid, firstRow, a, b, count,
                  [=](long long r) { return static_cast<long long>(firstColumn) + (r - firstRow); });
}

int DiagonaleROLUInterpolation(DMatrix* grid, int firstRow, int firstColumn, int a, int b, int count)
{
    return RowRun(grid, firstRow, a, b, count,
                  [=](long long r) { return static_cast<long long>(firstColumn) - (r - firstRow); });
}

int VektorInterpolation(DVektor* vector, int first, int a, int b, int count)
{
    if (!IsVector(vector) || count < 0 || first < 0 || static_cast<long long>(first) + count > vector->Count ||
        !Inside(a, vector->Count) || !Inside(b, vector->Count) || a == b)
        return -1;
    Line(first, a, b, count, [&](long long x) -> double& { return vector->Elements[x]; });
    return 1;
}

int RandVektorInterpolation0(DVektor* vector, int c)
{
    if (!IsVector(vector) || c < 0 || vector->Count < 3LL * c + 5)
        return -1;
    for (int j = 0; j < c; ++j)
        VektorInterpolation(vector, 3 * j, 3 * j, 3 * j + 3, 4);
    VektorInterpolation(vector, 3 * c, 3 * c, 3 * c + 3, 5);
    return 1;
}

int RandVektorInterpolation1(DVektor* vector, int c)
{
    if (!IsVector(vector) || c < 0 || vector->Count < 3LL * c + 5)
        return -1;
    VektorInterpolation(vector, 0, 1, 4, 5);
    for (int j = 0; j < c; ++j)
        VektorInterpolation(vector, 4 + 3 * j, 4 + 3 * j, 7 + 3 * j, 4);
    return 1;
}

int RandVektorInterpolation2(DVektor* vector, int c)
{
    if (!IsVector(vector) || c < 0 || vector->Count < 3LL * c + 1)
        return -1;
    for (int j = 0; j < c; ++j)
        VektorInterpolation(vector, 3 * j, 3 * j, 3 * j + 3, 4);
    return 1;
}

int RandVektorInterpolation3(DVektor* vector, int c)
{
    if (!IsVector(vector) || c < 0 || vector->Count < 3LL * c + 5)
        return -1;
    for (int j = 0; j < c; ++j)
        VektorInterpolation(vector, 3 * j, 3 * j, 3 * j + 3, 4);
    VektorInterpolation(vector, 3 * c, 3 * c, 3 * c + 4, 5);
    return 1;
}

namespace {

int TriplesToGrid(FarbTripelVektor* triples, int component, DMatrix* grid)
{
    const long long rows = grid->Rows;
    for (long long j = 0; j < grid->Columns; ++j)
        for (long long i = 0; i < rows; ++i)
            Cell(grid, i, j) = triples->Storage[static_cast<std::size_t>(i + rows * j)].Values[component];
    return 1;
}

int GridToVector(DMatrix* grid, DVektor* vector)
{
    const long long rows = grid->Rows;
    for (long long j = 0; j < grid->Columns; ++j)
        for (long long i = 0; i < rows; ++i)
            vector->Elements[i + rows * j] = Cell(grid, i, j);
    return 1;
}

int ScaleComponent(FarbTripelVektor* triples, DVektor* factors, int component, int count)
{
    for (int i = 0; i < count; ++i)
        triples->Storage[static_cast<std::size_t>(i)].Values[component] *= factors->Elements[i];
    return 1;
}

bool IsComponent(int component)
{
    return component >= 0 && component <= 2;
}

// measured := reference / measured x c, 1 where the measured value is 0.
void Ratios(DMatrix* reference, DMatrix* measured, double c)
{
    const long long n = Cells(reference);
    for (long long k = 0; k < n; ++k) {
        double& m = measured->Elements[k];
        m = m == 0.0 ? 1.0 : reference->Elements[k] / m * c;
    }
}

}  // namespace

int CC240VektorZuNormmatrix(FarbTripelVektor* triples, int component, DMatrix* grid)
{
    if (!triples || !IsGrid(grid) || !IsComponent(component) || grid->Rows < 12 || grid->Columns < 20 ||
        triples->Count < 240 || triples->Count < Cells(grid))
        return -1;
    return TriplesToGrid(triples, component, grid);
}

int CCVektorZuNormmatrix(FarbTripelVektor* triples, int component, DMatrix* grid)
{
    if (!triples || !IsGrid(grid) || !IsComponent(component) || Cells(grid) != triples->Count)
        return -1;
    return TriplesToGrid(triples, component, grid);
}

int CC240NormmatrixZuNormVektor(DMatrix* grid, DVektor* vector)
{
    if (!IsGrid(grid) || !IsVector(vector) || grid->Rows < 12 || grid->Columns < 20 || vector->Count < 240 ||
        vector->Count < Cells(grid))
        return -1;
    return GridToVector(grid, vector);
}

int CCNormmatrixZuNormVektor(DMatrix* grid, DVektor* vector)
{
    if (!IsGrid(grid) || !IsVector(vector) || Cells(grid) != vector->Count)
        return -1;
    return GridToVector(grid, vector);
}

int CC240Normierung0(FarbTripelVektor* triples, DVektor* factors, int component)
{
    if (!triples || !IsVector(factors) || !IsComponent(component) || triples->Count < 240 || factors->Count < 240)
        return -1;
    return ScaleComponent(triples, factors, component, 240);
}

int CCNormierung0(FarbTripelVektor* triples, DVektor* factors, int component)
{
    if (!triples || !IsVector(factors) || !IsComponent(component) || factors->Count != triples->Count)
        return -1;
    return ScaleComponent(triples, factors, component, triples->Count);
}

int CC240NormMatrixXyzRgb0(DMatrix* reference, DMatrix* measured)
{
    if (!Shape(reference, 12, 20) || !Shape(measured, 12, 20))
        return -1;
    const double referenceCentre =
        Cell(reference, 5, 9) + Cell(reference, 5, 10) + Cell(reference, 6, 9) + Cell(reference, 6, 10);
    const double measuredCentre =
        Cell(measured, 5, 9) + Cell(measured, 5, 10) + Cell(measured, 6, 9) + Cell(measured, 6, 10);
    if (referenceCentre == 0.0 || measuredCentre == 0.0)
        return -1;
    Ratios(reference, measured, measuredCentre / referenceCentre);
    return 1;
}

int CC140NormMatrixXyzRgb0(DMatrix* reference, DMatrix* measured)
{
    if (!Shape(reference, 10, 14) || !Shape(measured, 10, 14))
        return -1;
    const double referenceCentre = Cell(reference, 4, 4);
    const double measuredCentre = Cell(measured, 4, 4);
    if (referenceCentre == 0.0 || measuredCentre == 0.0)
        return -1;
    Ratios(reference, measured, measuredCentre / referenceCentre);
    return 1;
}

int CC240NormMatrixXyzRgb1(DMatrix* reference, DMatrix* measured, double x, double y)
{
    if (!Shape(reference, 12, 20) || !Shape(measured, 12, 20) || x == 0.0)
        return -1;
    Ratios(reference, measured, y / x);
    return 1;
}

int CCNormmatrixZuBildMatrix(int scale, int referenceRow, int referenceColumn, DMatrix* grid, CI2Matrix* image)
{
    if (!IsGrid(grid) || !IsPlane(image) || image->Rows != grid->Rows || image->Columns != grid->Columns ||
        !Inside(referenceRow, grid->Rows) || !Inside(referenceColumn, grid->Columns))
        return -1;
    const double reference = Cell(grid, referenceRow, referenceColumn);
    if (reference == 0.0)
        return -1;
    const double d = scale / reference;
    const long long n = Cells(grid);
    for (long long k = 0; k < n; ++k)
        image->Pixels[k] = Low16(TruncateToInt(grid->Elements[k] * d));
    return 1;
}

int CC240NormMatrixBelegung0(DMatrix* grid)
{
    if (!Shape(grid, 12, 20))
        return -1;
    FillBorders(grid, {{{0, true, 11, RandVektorInterpolation0, 2},
                        {1, true, 11, RandVektorInterpolation1, 2},
                        {0, false, 20, RandVektorInterpolation0, 5},
                        {0, false, 20, RandVektorInterpolation1, 5}}});
    for (int row : {5, 6}) {
        SpaltenInterpolation(grid, row, 0, 0, 9, 10);
        SpaltenInterpolation(grid, row, 10, 10, 19, 10);
    }
    for (int column : {9, 10}) {
        ZeilenInterpolation(grid, 0, column, 0, 5, 6);
        ZeilenInterpolation(grid, 6, column, 6, 11, 6);
    }
    for (const auto& corner : {std::pair<int, int>{0, 0}, {0, 10}, {6, 0}, {6, 10}})
        FillBlock(grid, 6, 10, corner.first, corner.second);
    return 1;
}

int CC140NormMatrixBelegung0(DMatrix* grid)
{
    if (!Shape(grid, 10, 14))
        return -1;
    FillBorders(grid, {{{0, true, 10, RandVektorInterpolation2, 3},
                        {0, true, 10, RandVektorInterpolation2, 3},
                        {0, false, 14, RandVektorInterpolation3, 3},
                        {0, false, 14, RandVektorInterpolation3, 3}}});
    SpaltenInterpolation(grid, 4, 0, 0, 4, 5);
    SpaltenInterpolation(grid, 5, 9, 9, 13, 5);
    ZeilenInterpolation(grid, 0, 4, 0, 4, 5);
    ZeilenInterpolation(grid, 4, 4, 4, 9, 6);
    ZeilenInterpolation(grid, 0, 9, 0, 5, 6);
    ZeilenInterpolation(grid, 5, 9, 5, 9, 5);
    SpaltenInterpolation(grid, 4, 4, 4, 9, 6);
    SpaltenInterpolation(grid, 5, 4, 4, 9, 6);
    FillBlock(grid, 5, 5, 0, 0);
    FillBlock(grid, 5, 5, 5, 9);
    FillBlock(grid, 6, 5, 4, 0);
    FillBlock(grid, 6, 5, 0, 9);
    FillBlock(grid, 5, 6, 0, 4);
    FillBlock(grid, 5, 6, 5, 4);
    return 1;
}

int CCNormQuadrantInterpolation(DMatrix* block)
{
    if (!IsGrid(block))
        return -1;
    int top = 1;
    int bottom = block->Rows - 2;
    int left = 1;
    int right = block->Columns - 2;
    while (bottom > top && right > left) {
        Corner(block, false, top - 1, left + 1);
        Corner(block, false, bottom - 1, right + 1);
        Corner(block, true, bottom - 1, left - 1);
        Corner(block, true, top - 1, right - 1);
        const int h = bottom - top;
        const int w = right - left;
        if (h <= w) {
            if (h <= 1) {
                for (int c = left + 1; c <= right - 1; ++c)
                    ZeilenInterpolation(block, top - 1, c, top - 1, bottom + 1, bottom - top + 2);
                right = left;
            } else {
                ZeilenInterpolation(block, top, left, top, bottom, bottom - top);
                ZeilenInterpolation(block, top, right, top, bottom, bottom - top);
                ++left;
                --right;
            }
        } else {
            if (w <= 1) {
                for (int r = top + 1; r <= bottom - 1; ++r)
                    SpaltenInterpolation(block, r, left - 1, left - 1, right + 1, right - left + 2);
                bottom = top;
            } else {
                SpaltenInterpolation(block, top, left, left, right, right - left);
                SpaltenInterpolation(block, bottom, left, left, right, right - left);
                ++top;
                --bottom;
            }
        }
    }
    if (bottom > top && right == left) {
        for (int r = top; r <= bottom; ++r)
            SpaltenInterpolation(block, r, left - 1, left - 1, right + 1, 2);
    } else if (bottom == top && right > left) {
        for (int c = left; c <= right; ++c)
            ZeilenInterpolation(block, top - 1, c, top - 1, bottom + 1, 2);
    }
    return 1;
}

int CC240NormQuadrantInterpolation(DMatrix* block)
{
    if (!Shape(block, 6, 10))
        return -1;
    for (int i = 1; i <= 4; ++i) {
        const int a = 9 - i;
        Corner(block, false, 0, i + 1);
        Corner(block, false, 3, a + 1);
        Corner(block, true, 3, i - 1);
        Corner(block, true, 0, a - 1);
        ZeilenInterpolation(block, 1, i, 1, 4, 3);
        ZeilenInterpolation(block, 1, a, 1, 4, 3);
    }
    return 1;
}

int CC240Kalibrierung2(FarbTripelVektor* reference, FarbTripelVektor* measured)
{
    return Calibrate(kChart240, reference, measured);
}

int CC140Kalibrierung2(FarbTripelVektor* reference, FarbTripelVektor* measured)
{
    return Calibrate(kChart140, reference, measured);
}

int CC240ShadingMatrix(FarbTripelVektor* reference, FarbTripelVektor* measured, CI2Matrix* plane0, CI2Matrix* plane1,
                       CI2Matrix* plane2)
{
    return Shading(kChart240, reference, measured, plane0, plane1, plane2);
}

int CC140ShadingMatrix(FarbTripelVektor* reference, FarbTripelVektor* measured, CI2Matrix* plane0, CI2Matrix* plane1,
                       CI2Matrix* plane2)
{
    return Shading(kChart140, reference, measured, plane0, plane1, plane2);
}
