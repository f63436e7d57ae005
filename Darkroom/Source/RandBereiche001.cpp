#include "RandBereiche001.h"

#include <algorithm>

int CeilDiv(int n, int d)
{
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

RandBereiche001::RandBereiche001(CI2Matrix* image, CBereich_Offset* region, int rowFactor, int columnDivisor)
    : RandBereiche000(image, region),
      ZeilenFaktor(std::max(rowFactor, 1)),
      SpaltenDivisor(std::max(columnDivisor, 1)),
      Given(Bereich)
{
    AlignColumns(Given);
    RandBereiche001::RandBereichMatrixAbgleich();
    AusgabeZeilen = Bereich.LastRow - Bereich.FirstRow + 1;
    AusgabeSpalten = Bereich.LastColumn - Bereich.FirstColumn + 1;
}

void RandBereiche001::AlignColumns(const CBereich_Offset& given)
{
    const int g0 = given.FirstColumn;
    const int g1 = given.LastColumn;
    const int redColumn = given.RotOffset & 1;
    const int c0 = (((g0 % 2) + 2) % 2) == redColumn ? g0 : g0 + 1;
    Bereich.FirstRow = given.FirstRow;
    Bereich.LastRow = given.LastRow;
    Bereich.FirstColumn = c0;
    Bereich.LastColumn = c0 + CeilDiv(g1 - g0 + 1, SpaltenDivisor) * SpaltenDivisor - 1;
    Bereich.KeepPosition = given.KeepPosition;
}

int RandBereiche001::MoveColumn(int column) const
{
    if (column < 0)
        column += CeilDiv(-column, SpaltenDivisor) * SpaltenDivisor;
    if (column >= BildSpalten)
        column -= CeilDiv(column - BildSpalten + 1, SpaltenDivisor) * SpaltenDivisor;
    return column;
}

int RandBereiche001::RandBereichMatrixAbgleich()
{
    Bereich.FirstColumn = MoveColumn(Bereich.FirstColumn);
    Bereich.LastColumn = MoveColumn(Bereich.LastColumn);
    Bereich.LastColumn = std::max(Bereich.LastColumn, Bereich.FirstColumn);
    ClampRows();
    return 1;
}

RandBereiche000::Geometry RandBereiche001::StripeGeometry() const
{
    const int m = Margin();
    const int w = Rand;
    return {m * ZeilenFaktor, m * SpaltenDivisor, w * ZeilenFaktor, w * SpaltenDivisor, w, w,
            AusgabeZeilen,    AusgabeSpalten / SpaltenDivisor,       m, m};
}
