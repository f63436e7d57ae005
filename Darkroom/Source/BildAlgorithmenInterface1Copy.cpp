// Copy, paste and overlay operations of the image-algorithms interface. They
// return 0 whatever the called function reports, except BildReplaceBereich.
#include "BVAlgorithmen0.h"
#include "BildAlgorithmenInterface1.h"

#include <algorithm>

namespace {

// The whole source as a region, its last row and column cut where a paste at
// point would pass the target's last row or column.
CBereich PasteRegion(const CPunkt& point, int sourceRows, int sourceColumns, int targetRows, int targetColumns)
{
    CBereich region;
    region.FirstRow = 0;
    region.FirstColumn = 0;
    region.LastRow = sourceRows - 1;
    region.LastColumn = sourceColumns - 1;
    if (static_cast<long long>(point.Column) + sourceColumns > targetColumns)
        region.LastColumn = targetColumns - point.Column - 1;
    if (static_cast<long long>(point.Row) + sourceRows > targetRows)
        region.LastRow = targetRows - point.Row - 1;
    return region;
}

// The target-sized rectangle of the source starting at point, ending at the
// source's last row and column where it would reach past them.
CBereich CutRegion(const CPunkt& point, int sourceRows, int sourceColumns, int targetRows, int targetColumns)
{
    CBereich region;
    region.FirstRow = point.Row;
    region.FirstColumn = point.Column;
    region.LastRow = static_cast<int>(std::min<long long>(static_cast<long long>(point.Row) + targetRows - 1, sourceRows - 1));
    region.LastColumn =
        static_cast<int>(std::min<long long>(static_cast<long long>(point.Column) + targetColumns - 1, sourceColumns - 1));
    return region;
}

// The target-sized rectangle of the source at point, to the target's (0, 0).
template <typename Image>
void CutOut(CPunkt* point, Image* source, Image* target)
{
    if (!point || !source || !target)
        return;
    CBereich region = CutRegion(*point, source->Rows, source->Columns, target->Rows, target->Columns);
    CPunkt origin;
    BVA_CopyMatrix(&region, source, &origin, target);
}

// Top-left point of a paste centred on (row, column); negative coordinates
// are raised to 0.
CPunkt Centred(long long row, long long column)
{
    CPunkt point;
    point.Row = static_cast<int>(std::max(0LL, row));
    point.Column = static_cast<int>(std::max(0LL, column));
    return point;
}

CPunkt CentredOn(const CPunkt& centre, int sourceRows, int sourceColumns)
{
    return Centred(static_cast<long long>(centre.Row) - sourceRows / 2,
                   static_cast<long long>(centre.Column) - sourceColumns / 2);
}

}  // namespace

int BildAlgorithmenInterface1::BildCopy(CI2Matrix* source, CI2Matrix* target, int)
{
    SchnelleBildCopy(source, target);
    return 0;
}

int BildAlgorithmenInterface1::BildCopy(C3I2Matrizen* source, C3I2Matrizen* target, int)
{
    SchnelleBildCopy(source, target);
    return 0;
}

int BildAlgorithmenInterface1::BildCopy(CPunkt* point, CI2Matrix* source, CI2Matrix* target, int)
{
    CutOut(point, source, target);
    return 0;
}

int BildAlgorithmenInterface1::BildCopy(CPunkt* point, C3I2Matrizen* source, C3I2Matrizen* target, int)
{
    CutOut(point, source, target);
    return 0;
}

int BildAlgorithmenInterface1::BildReplaceLinksOben(CPunkt* point, CI2Matrix* source, CI2Matrix* target, int)
{
    if (!point || !source || !target)
        return 0;
    CBereich region = PasteRegion(*point, source->Rows, source->Columns, target->Rows, target->Columns);
    BVA_CopyMatrix(&region, source, point, target);
    return 0;
}

int BildAlgorithmenInterface1::BildReplaceZentrum(CPunkt* point, CI2Matrix* source, CI2Matrix* target, int variant)
{
    if (!point || !source)
        return 0;
    CPunkt topLeft = CentredOn(*point, source->Rows, source->Columns);
    return BildReplaceLinksOben(&topLeft, source, target, variant);
}

int BildAlgorithmenInterface1::BildReplaceZentrum(CI2Matrix* source, CI2Matrix* target, int variant)
{
    if (!source || !target)
        return 0;
    CPunkt topLeft = Centred((static_cast<long long>(target->Rows) - source->Rows) / 2,
                             (static_cast<long long>(target->Columns) - source->Columns) / 2);
    return BildReplaceLinksOben(&topLeft, source, target, variant);
}

int BildAlgorithmenInterface1::BildReplaceBereich(CBereich* region, CI2Matrix* source, CI2Matrix* target, int)
{
    if (!region || !source || !target)
        return -1;
    if (region->LastColumn > target->Columns - 1 || region->LastRow > target->Rows - 1)
        return -1;
    CPunkt point;
    point.Row = region->FirstRow;
    point.Column = region->FirstColumn;
    long long n = std::min<long long>(static_cast<long long>(region->LastColumn) - region->FirstColumn + 1, source->Columns);
    long long m = std::min<long long>(static_cast<long long>(region->LastRow) - region->FirstRow + 1, source->Rows);
    n = std::min<long long>(n, static_cast<long long>(target->Columns) - point.Column);
    m = std::min<long long>(m, static_cast<long long>(target->Rows) - point.Row);
    CBereich part;
    part.Init(0, 0, static_cast<int>(n - 1), static_cast<int>(m - 1));
    BVA_CopyMatrix(&part, source, &point, target);
    return 0;
}

int BildAlgorithmenInterface1::BildReplaceLinksOben2(CPunkt* point, CI2Matrix* source, CI2Matrix* target,
                                                     int threshold, int)
{
    if (!point || !source || !target)
        return 0;
    CBereich region = PasteRegion(*point, source->Rows, source->Columns, target->Rows, target->Columns);
    BVA_CopyMatrix2(&region, source, point, target, threshold);
    return 0;
}

int BildAlgorithmenInterface1::BildReplaceLinksOben2(CPunkt* point, C3I2Matrizen* source, C3I2Matrizen* target,
                                                     int threshold1, int threshold2, int threshold3, int)
{
    if (!point || !source || !target)
        return 0;
    CBereich region = PasteRegion(*point, source->Rows, source->Columns, target->Rows, target->Columns);
    BVA_CopyMatrix2(&region, source, point, target, threshold1, threshold2, threshold3);
    return 0;
}

int BildAlgorithmenInterface1::BildReplaceZentrum2(CPunkt* point, CI2Matrix* source, CI2Matrix* target,
                                                   int threshold, int variant)
{
    if (!point || !source)
        return 0;
    CPunkt topLeft = CentredOn(*point, source->Rows, source->Columns);
    return BildReplaceLinksOben2(&topLeft, source, target, threshold, variant);
}

int BildAlgorithmenInterface1::BildReplaceZentrum2(CPunkt* point, C3I2Matrizen* source, C3I2Matrizen* target,
                                                   int threshold1, int threshold2, int threshold3, int variant)
{
    if (!point || !source)
        return 0;
    CPunkt topLeft = CentredOn(*point, source->Rows, source->Columns);
    return BildReplaceLinksOben2(&topLeft, source, target, threshold1, threshold2, threshold3, variant);
}

int BildAlgorithmenInterface1::BildXORLinksOben(int unused, CPunkt* point, CI2Matrix* source, CI2Matrix* target,
                                                int)
{
    if (!point || !source || !target)
        return 0;
    CBereich region = PasteRegion(*point, source->Rows, source->Columns, target->Rows, target->Columns);
    BVA_XORMatrix(&region, source, point, target, unused);
    return 0;
}

int BildAlgorithmenInterface1::BildXORZentrum(int unused, CPunkt* point, CI2Matrix* source, CI2Matrix* target,
                                              int variant)
{
    if (!point || !source)
        return 0;
    CPunkt topLeft = CentredOn(*point, source->Rows, source->Columns);
    return BildXORLinksOben(unused, &topLeft, source, target, variant);
}
