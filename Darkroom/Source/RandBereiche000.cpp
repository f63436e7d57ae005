#include "RandBereiche000.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kDefaultWidth = 3;
constexpr int kSmallestWidth = 2;

int Parity(int v)
{
    return ((v % 2) + 2) % 2;
}

// Mirror about the first and last index without repeating them.
int Reflect(int x, int n)
{
    if (x < 0)
        return -x;
    if (x > n - 1)
        return 2 * (n - 1) - x;
    return x;
}

void SetBounds(CBereich_Offset* r, int r0, int c0, int r1, int c1)
{
    r->FirstRow = r0;
    r->FirstColumn = c0;
    r->LastRow = r1;
    r->LastColumn = c1;
}

}  // namespace

RandBereiche000::RandBereiche000(CI2Matrix* image, CBereich_Offset* region)
    : RandFaktor(2),
      RandSummand(2),
      BildZeilen(image ? image->Rows : 0),
      BildSpalten(image ? image->Columns : 0),
      Rand(kDefaultWidth),
      AusgabeZeilen(0),
      AusgabeSpalten(0)
{
    if (region) {
        Bereich.Set(region);
        Bereich.KeepPosition = region->KeepPosition;
        Bereich.RotOffset = region->RotOffset;
    }
    AusgabeZeilen = Bereich.LastRow - Bereich.FirstRow + 1;
    AusgabeSpalten = Bereich.LastColumn - Bereich.FirstColumn + 1;
}

RandBereiche000::~RandBereiche000() = default;

int RandBereiche000::SetRand(int width)
{
    Rand = std::max(width, kSmallestWidth);
    return 1;
}

int RandBereiche000::Margin() const
{
    return RandFaktor * Rand + RandSummand;
}

RandBereiche000::Geometry RandBereiche000::StripeGeometry() const
{
    const int m = Margin();
    return {m, m, Rand, Rand, Rand, Rand, AusgabeZeilen, AusgabeSpalten, m, m};
}

int RandBereiche000::GetStripe(Side side, CBereich_Offset* source, CBereich_Offset* target)
{
    if (!source || !target)
        return 1;
    const Geometry g = StripeGeometry();
    const int r0 = Bereich.FirstRow;
    const int c0 = Bereich.FirstColumn;
    const int r1 = Bereich.LastRow;
    const int c1 = Bereich.LastColumn;
    const int M = g.RowMargin;
    const int N = g.ColumnMargin;
    switch (side) {
    case Side::Left:
        SetBounds(source, r0 - M, c0 - N, r1 + M, c0 + g.SourceColumns + N - 1);
        SetBounds(target, 0, 0, g.OutputRows - 1, g.TargetColumns - 1);
        break;
    case Side::Right:
        SetBounds(source, r0 - M, c1 - g.SourceColumns - N + 1, r1 + M, c1 + N);
        SetBounds(target, 0, g.OutputColumns - g.TargetColumns, g.OutputRows - 1, g.OutputColumns - 1);
        break;
    case Side::Top:
        SetBounds(source, r0 - M, c0 - N, r0 + g.SourceRows + M - 1, c1 + N);
        SetBounds(target, 0, 0, g.TargetRows - 1, g.OutputColumns - 1);
        break;
    case Side::Bottom:
        SetBounds(source, r1 - g.SourceRows - M + 1, c0 - N, r1 + M, c1 + N);
        SetBounds(target, g.OutputRows - g.TargetRows, 0, g.OutputRows - 1, g.OutputColumns - 1);
        break;
    }
    SetRotOffset(source);
    return 1;
}

int RandBereiche000::GetLinkenRandBereich(CBereich_Offset* source, CBereich_Offset* target)
{
    return GetStripe(Side::Left, source, target);
}

int RandBereiche000::GetRechtenRandBereich(CBereich_Offset* source, CBereich_Offset* target)
{
    return GetStripe(Side::Right, source, target);
}

int RandBereiche000::GetOberenRandBereich(CBereich_Offset* source, CBereich_Offset* target)
{
    return GetStripe(Side::Top, source, target);
}

int RandBereiche000::GetUnterenRandBereich(CBereich_Offset* source, CBereich_Offset* target)
{
    return GetStripe(Side::Bottom, source, target);
}

int RandBereiche000::SetRotOffset(CBereich_Offset* source)
{
    if (!source)
        return 1;
    const int rowBit = (Bereich.RotOffset >> 1) & 1;
    const int columnBit = Bereich.RotOffset & 1;
    source->RotOffset = (Parity(source->FirstRow) ^ rowBit) * 2 + (Parity(source->FirstColumn) ^ columnBit);
    return 1;
}

void RandBereiche000::ClampRows()
{
    Bereich.FirstRow = std::clamp(Bereich.FirstRow, 0, std::max(BildZeilen - 1, 0));
    Bereich.LastRow = std::clamp(Bereich.LastRow, 0, std::max(BildZeilen - 1, 0));
    Bereich.LastRow = std::max(Bereich.LastRow, Bereich.FirstRow);
}

int RandBereiche000::RandBereichMatrixAbgleich()
{
    Bereich.FirstColumn = std::clamp(Bereich.FirstColumn, 0, std::max(BildSpalten - 1, 0));
    Bereich.LastColumn = std::clamp(Bereich.LastColumn, 0, std::max(BildSpalten - 1, 0));
    Bereich.LastColumn = std::max(Bereich.LastColumn, Bereich.FirstColumn);
    ClampRows();
    return 1;
}

int RandBereiche000::CreateBrcAlgRandCopy(CBereich_Offset* source, CI2Matrix* image, CI2Matrix* stripe)
{
    if (!source || !image || !stripe || !image->Pixels || !stripe->Pixels)
        return 1;
    const int rows = source->LastRow - source->FirstRow + 1;
    const int columns = source->LastColumn - source->FirstColumn + 1;
    if (rows < 1 || columns < 1 || stripe->Rows < rows || stripe->Columns < columns)
        return 1;
    const int R = image->Rows;
    const int C = image->Columns;
    const int top = std::max(0, -source->FirstRow);
    const int left = std::max(0, -source->FirstColumn);
    const int bottom = std::max(0, source->LastRow - (R - 1));
    const int right = std::max(0, source->LastColumn - (C - 1));
    if (left >= C || right >= C || top >= R || bottom >= R)
        return 1;
    for (int i = 0; i < rows; ++i) {
        const unsigned short* in =
            image->Pixels + static_cast<std::ptrdiff_t>(Reflect(source->FirstRow + i, R)) * C;
        unsigned short* out = stripe->Pixels + static_cast<std::ptrdiff_t>(i) * stripe->Columns;
        for (int j = 0; j < columns; ++j)
            out[j] = in[Reflect(source->FirstColumn + j, C)];
    }
    return 0;
}

int RandBereiche000::CopyBrc(CBereich_Offset* target, CI2Matrix* stripe, CI2Matrix* output)
{
    if (!target || !stripe || !output || !stripe->Pixels || !output->Pixels)
        return 1;
    const Geometry g = StripeGeometry();
    int result = 0;
    int r0 = target->FirstRow;
    int c0 = target->FirstColumn;
    int r1 = target->LastRow;
    int c1 = target->LastColumn;
    int skipRows = 0;
    int skipColumns = 0;
    if (r0 < 0) {
        skipRows = -r0;
        r0 = 0;
        result = 1;
    }
    if (c0 < 0) {
        skipColumns = -c0;
        c0 = 0;
        result = 1;
    }
    if (r1 >= output->Rows) {
        r1 = output->Rows - 1;
        result = 1;
    }
    if (c1 >= output->Columns) {
        c1 = output->Columns - 1;
        result = 1;
    }
    const int firstRow = g.CopyRowMargin + skipRows;
    const int firstColumn = g.CopyColumnMargin + skipColumns;
    // Never read past the processed stripe.
    if (firstRow < 0 || firstColumn < 0)
        return 1;
    if (firstRow + (r1 - r0) >= stripe->Rows) {
        r1 = r0 + stripe->Rows - 1 - firstRow;
        result = 1;
    }
    if (firstColumn + (c1 - c0) >= stripe->Columns) {
        c1 = c0 + stripe->Columns - 1 - firstColumn;
        result = 1;
    }
    for (int i = 0; i <= r1 - r0; ++i) {
        const unsigned short* in =
            stripe->Pixels + static_cast<std::ptrdiff_t>(firstRow + i) * stripe->Columns + firstColumn;
        unsigned short* out = output->Pixels + static_cast<std::ptrdiff_t>(r0 + i) * output->Columns + c0;
        std::copy(in, in + std::max(c1 - c0 + 1, 0), out);
    }
    return result;
}

void RandBereiche000::SetKernBrc(CBereich* core)
{
    if (!core)
        return;
    const Geometry g = StripeGeometry();
    core->FirstRow = g.TargetRows;
    core->FirstColumn = g.TargetColumns;
    core->LastRow = g.OutputRows - g.TargetRows - 1;
    core->LastColumn = g.OutputColumns - g.TargetColumns - 1;
}
