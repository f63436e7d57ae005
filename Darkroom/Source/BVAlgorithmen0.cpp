#include "BVAlgorithmen0.h"

#include "ImageChecks.h"
#include "Kernels/ArithmeticKernels.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace darkroom;

namespace {

// Whole-plane copy: nothing for one shared buffer, -1 for sizes or a partial
// overlap.
template <typename M>
int CopyPlane(M* source, M* target)
{
    if (!IsPlane(source) || !IsPlane(target) || !SameSize(source, target))
        return -1;
    if (source->Pixels == target->Pixels)
        return 0;
    if (Overlaps(source, target))
        return -1;
    const std::size_t n = static_cast<std::size_t>(source->Rows) * static_cast<std::size_t>(source->Columns);
    if (n > 0)
        std::memcpy(target->Pixels, source->Pixels, n * sizeof(*source->Pixels));
    return 0;
}

// The rectangle of the region placed at the point, after the checks of the
// rectangle copy in their order.
struct Rectangle
{
    int sourceRow;
    int sourceColumn;
    int targetRow;
    int targetColumn;
    int rows;
    int columns;
};

bool FitRectangle(const CBereich* region, int sourceRows, int sourceColumns, const CPunkt* point, int targetRows,
                  int targetColumns, Rectangle& rect)
{
    if (!region || !point)
        return false;
    const long long n = static_cast<long long>(region->LastColumn) - region->FirstColumn + 1;
    const long long m = static_cast<long long>(region->LastRow) - region->FirstRow + 1;
    if (region->FirstColumn < 0 || region->FirstRow < 0 || point->Column < 0 || point->Row < 0)
        return false;
    if (n < 1 || m < 1)
        return false;
    if (region->FirstColumn + n > sourceColumns || region->FirstRow + m > sourceRows ||
        point->Column + n > targetColumns || point->Row + m > targetRows)
        return false;
    rect = {region->FirstRow, region->FirstColumn, point->Row, point->Column, static_cast<int>(m),
            static_cast<int>(n)};
    return true;
}

// Applies op(target pixel, source pixel) over the rectangle of one plane pair.
template <typename Op>
void ApplyRectangle(const Rectangle& rect, const CI2Matrix* source, CI2Matrix* target, Op op)
{
    for (int i = 0; i < rect.rows; ++i) {
        const unsigned short* s = RowOf(source, rect.sourceRow + i) + rect.sourceColumn;
        unsigned short* t = RowOf(target, rect.targetRow + i) + rect.targetColumn;
        op(t, s, rect.columns);
    }
}

void CopyRow(unsigned short* t, const unsigned short* s, int n)
{
    if (n > 0)
        std::memcpy(t, s, static_cast<std::size_t>(n) * sizeof(unsigned short));
}

template <typename Op>
int RectanglePlane(CBereich* region, CI2Matrix* source, CPunkt* point, CI2Matrix* target, Op op)
{
    if (!IsPlane(source) || !IsPlane(target))
        return -1;
    Rectangle rect{};
    if (!FitRectangle(region, source->Rows, source->Columns, point, target->Rows, target->Columns, rect))
        return -1;
    if (Overlaps(source, target))
        return -1;
    ApplyRectangle(rect, source, target, op);
    return 0;
}

// Checks of a three-plane rectangle operation; fills the views and the rectangle.
bool FitColourRectangle(CBereich* region, C3I2Matrizen* source, CPunkt* point, C3I2Matrizen* target,
                        PlaneViews& s, PlaneViews& t, Rectangle& rect)
{
    if (!IsPlanes(source) || !IsPlanes(target))
        return false;
    if (!FitRectangle(region, source->Rows, source->Columns, point, target->Rows, target->Columns, rect))
        return false;
    s = PlaneViews(*source);
    t = PlaneViews(*target);
    return !s.Overlap(t);
}

int Mirror(CBereich* region, CI2Matrix* image, int sides)
{
    if (!region || !IsPlane(image))
        return -1;
    const int rows = image->Rows;
    const int columns = image->Columns;
    const int r0 = region->FirstRow;
    const int r1 = region->LastRow;
    const int c0 = region->FirstColumn;
    const int c1 = region->LastColumn;
    if (c0 > columns / 2 || r0 > rows / 2 || c1 < columns / 2 || r1 < rows / 2)
        return -1;
    if (rows == 0 || columns == 0)
        return 0;
    const std::size_t rowBytes = static_cast<std::size_t>(columns) * sizeof(unsigned short);
    if ((sides & 8) && r0 > 0)
        for (int k = 1; k <= r0; ++k)
            std::memcpy(RowOf(image, r0 - k), RowOf(image, r0 + k - 1), rowBytes);
    if ((sides & 16) && r1 < rows - 1)
        for (int k = 1; k <= rows - 1 - r1; ++k)
            std::memcpy(RowOf(image, r1 + k), RowOf(image, r1 - k + 1), rowBytes);
    if ((sides & 2) && c0 > 0)
        for (int r = 0; r < rows; ++r) {
            unsigned short* p = RowOf(image, r);
            for (int k = 1; k <= c0; ++k)
                p[c0 - k] = p[c0 + k - 1];
        }
    if ((sides & 4) && c1 < columns - 1)
        for (int r = 0; r < rows; ++r) {
            unsigned short* p = RowOf(image, r);
            for (int k = 1; k <= columns - 1 - c1; ++k)
                p[c1 + k] = p[c1 - k + 1];
        }
    return 0;
}

// Moves the R / 2 x C / 2 cells of one phase between mosaic and plane:
// plane(i, j) is mosaic(2i + phase / 2, 2j + phase % 2), in both directions.
int MovePhase(int phase, CI2Matrix* mosaic, CI2Matrix* plane, bool toPlane)
{
    if (!IsPlane(mosaic) || !IsPlane(plane) || phase < 0 || phase > 3)
        return -1;
    const int m = mosaic->Rows / 2;
    const int n = mosaic->Columns / 2;
    if (plane->Rows < m || plane->Columns < n || Overlaps(mosaic, plane))
        return -1;
    for (int i = 0; i < m; ++i) {
        unsigned short* cells = RowOf(mosaic, 2 * i + phase / 2) + phase % 2;
        unsigned short* row = RowOf(plane, i);
        for (int j = 0; j < n; ++j) {
            if (toPlane)
                row[j] = cells[2 * j];
            else
                cells[2 * j] = row[j];
        }
    }
    return 0;
}

}  // namespace

int SchnelleBildCopy(CI2Matrix* source, CI2Matrix* target)
{
    return CopyPlane(source, target);
}

int SchnelleBildCopy(CI1Matrix* source, CI1Matrix* target)
{
    return CopyPlane(source, target);
}

int SchnelleBildCopy(C3I2Matrizen* source, C3I2Matrizen* target)
{
    if (!IsPlanes(source) || !IsPlanes(target) || !SameSize(source, target))
        return -1;
    PlaneViews s(*source);
    PlaneViews t(*target);
    // A plane shared by source and target is skipped; any other overlap is
    // refused before anything is copied.
    CI2Matrix* sp[3] = {&s.red, &s.green, &s.blue};
    CI2Matrix* tp[3] = {&t.red, &t.green, &t.blue};
    for (CI2Matrix* x : sp)
        for (CI2Matrix* y : tp)
            if (Overlaps(x, y) && !(x->Pixels == y->Pixels && x - sp[0] == y - tp[0]))
                return -1;
    for (int i = 0; i < 3; ++i)
        CopyPlane(sp[i], tp[i]);
    return 0;
}

int BildSpiegelung(CI2Matrix* source, CI2Matrix* target)
{
    if (!IsPlane(source) || !IsPlane(target) || target->Columns != source->Rows || target->Rows != source->Columns)
        return -1;
    if (Overlaps(source, target))
        return -1;
    for (int r = 0; r < source->Rows; ++r) {
        const unsigned short* s = RowOf(source, r);
        for (int c = 0; c < source->Columns; ++c)
            RowOf(target, c)[r] = s[c];
    }
    return 0;
}

int BildDifferenzBetrag(CI2Matrix* a, CI2Matrix* b, CI2Matrix* target)
{
    if (!IsPlane(a) || !IsPlane(b) || !IsPlane(target) || !SameSize(a, b) || !SameSize(a, target))
        return -1;
    Arithmetic().absoluteDifference(a->Pixels, b->Pixels, target->Pixels, PixelCount(a));
    return 0;
}

int BildDifferenzBetrag(CI2Matrix* a, CI2Matrix* b)
{
    return BildDifferenzBetrag(a, b, b);
}

int BVA_CopyMatrix(CBereich* region, CI2Matrix* source, CI2Matrix* target)
{
    if (!region || !IsPlane(source) || !IsPlane(target))
        return -1;
    if (region->FirstRow < 0 || region->FirstColumn < 0 ||
        static_cast<long long>(region->FirstRow) + target->Rows > source->Rows ||
        static_cast<long long>(region->FirstColumn) + target->Columns > source->Columns)
        return -1;
    if (Overlaps(source, target))
        return -1;
    if (region->FirstRow == 0 && region->FirstColumn == 0 && SameSize(source, target))
        return CopyPlane(source, target);
    for (int i = 0; i < target->Rows; ++i)
        CopyRow(RowOf(target, i), RowOf(source, region->FirstRow + i) + region->FirstColumn, target->Columns);
    return 0;
}

int BVA_CopyMatrix(CBereich* region, CI2Matrix* source, CPunkt* point, CI2Matrix* target)
{
    return RectanglePlane(region, source, point, target, CopyRow);
}

int BVA_CopyMatrix(CBereich* region, C3I2Matrizen* source, CPunkt* point, C3I2Matrizen* target)
{
    PlaneViews s;
    PlaneViews t;
    Rectangle rect{};
    if (!FitColourRectangle(region, source, point, target, s, t, rect))
        return -1;
    ApplyRectangle(rect, &s.red, &t.red, CopyRow);
    ApplyRectangle(rect, &s.green, &t.green, CopyRow);
    ApplyRectangle(rect, &s.blue, &t.blue, CopyRow);
    return 0;
}

int BVA_CopyMatrix2(CBereich* region, CI2Matrix* source, CPunkt* point, CI2Matrix* target, int threshold)
{
    return RectanglePlane(region, source, point, target, [threshold](unsigned short* t, const unsigned short* s, int n) {
        for (int j = 0; j < n; ++j)
            if (s[j] > threshold)
                t[j] = s[j];
    });
}

int BVA_CopyMatrix2(CBereich* region, C3I2Matrizen* source, CPunkt* point, C3I2Matrizen* target, int threshold1,
                    int threshold2, int threshold3)
{
    PlaneViews s;
    PlaneViews t;
    Rectangle rect{};
    if (!FitColourRectangle(region, source, point, target, s, t, rect))
        return -1;
    if (threshold2 < 0)
        threshold2 = threshold1;
    if (threshold3 < 0)
        threshold3 = threshold1;
    for (int i = 0; i < rect.rows; ++i) {
        const long long sr = rect.sourceRow + i;
        const long long tr = rect.targetRow + i;
        for (int j = 0; j < rect.columns; ++j) {
            const long long si = sr * source->Columns + rect.sourceColumn + j;
            const long long ti = tr * target->Columns + rect.targetColumn + j;
            if (source->Red[si] >= threshold1 && source->Green[si] >= threshold2 && source->Blue[si] >= threshold3) {
                target->Red[ti] = source->Red[si];
                target->Green[ti] = source->Green[si];
                target->Blue[ti] = source->Blue[si];
            }
        }
    }
    return 0;
}

int BVA_XORMatrix(CBereich* region, CI2Matrix* source, CPunkt* point, CI2Matrix* target, int)
{
    return RectanglePlane(region, source, point, target, [](unsigned short* t, const unsigned short* s, int n) {
        for (int j = 0; j < n; ++j)
            t[j] = static_cast<unsigned short>((t[j] ^ s[j]) & 0x3FFF);
    });
}

int BVA_RandSpiegelung(CBereich* region, CI2Matrix* image)
{
    return Mirror(region, image, 8 | 16 | 2 | 4);
}

int BVA_RandSpiegelung(CBereich* region, CI2Matrix* image, int sides)
{
    return Mirror(region, image, sides);
}

int SetMatrixRand(CBereich* region, int fill, CI2Matrix* plane1, CI2Matrix* plane2, CI2Matrix* plane3)
{
    if (!region || !IsPlane(plane1) || !IsPlane(plane2) || !IsPlane(plane3) || !SameSize(plane1, plane2) ||
        !SameSize(plane1, plane3))
        return -1;
    const int rows = plane1->Rows;
    const int columns = plane1->Columns;
    const int r0 = region->FirstRow;
    const int r1 = region->LastRow;
    const int c0 = region->FirstColumn;
    const int c1 = region->LastColumn;
    if (r0 < 0 || c0 < 0 || r0 > r1 || c0 > c1 || r1 >= rows || c1 >= columns)
        return -1;
    const unsigned short value = static_cast<unsigned short>(std::clamp(fill, 0, 255) * 257);
    for (CI2Matrix* plane : {plane1, plane2, plane3}) {
        for (int r = 0; r < rows; ++r) {
            unsigned short* p = RowOf(plane, r);
            if (r < r0 || r > r1) {
                std::fill_n(p, columns, value);
            } else {
                std::fill_n(p, c0, value);
                std::fill(p + c1 + 1, p + columns, value);
            }
        }
    }
    return 0;
}

int ExtractFarbeAusBayermatrix(int phase, CI2Matrix* mosaic, CI2Matrix* plane)
{
    return MovePhase(phase, mosaic, plane, true);
}

int CopyFarbeInBayermatrix(int phase, CI2Matrix* plane, CI2Matrix* mosaic)
{
    return MovePhase(phase, mosaic, plane, false);
}

int CopyBayermatrixToRGB(int redOffset, CI2Matrix* mosaic, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (!IsPlane(mosaic) || !IsPlane(red) || !IsPlane(green) || !IsPlane(blue) || !SameSize(red, mosaic) ||
        !SameSize(red, green) || !SameSize(red, blue))
        return -1;
    const CI2Matrix* all[4] = {mosaic, red, green, blue};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (Overlaps(all[i], all[j]))
                return -1;
    const long long count = PixelCount(red);
    std::fill_n(red->Pixels, count, 0);
    std::fill_n(green->Pixels, count, 0);
    std::fill_n(blue->Pixels, count, 0);
    // Plane of each cell position, read row by row (top left, top right,
    // bottom left, bottom right).
    CI2Matrix* cell[4];
    switch (redOffset) {
    case 1: cell[0] = green; cell[1] = red; cell[2] = blue; cell[3] = green; break;
    case 2: cell[0] = green; cell[1] = blue; cell[2] = red; cell[3] = green; break;
    case 3: cell[0] = blue; cell[1] = green; cell[2] = green; cell[3] = red; break;
    default: cell[0] = red; cell[1] = green; cell[2] = green; cell[3] = blue; break;
    }
    for (int i = 0; i < red->Rows / 2; ++i)
        for (int j = 0; j < red->Columns / 2; ++j)
            for (int k = 0; k < 4; ++k) {
                const long long index = static_cast<long long>(2 * i + k / 2) * red->Columns + 2 * j + k % 2;
                cell[k]->Pixels[index] = mosaic->Pixels[index];
            }
    return 1;
}
