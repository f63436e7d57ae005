#include "RandBereiche002.h"

RandBereiche002::RandBereiche002(CI2Matrix* image, CBereich_Offset* region, int rowFactor, int columnDivisor,
                                 int rowMultiplier, int columnBorderMultiplier)
    : RandBereiche001(image, region, rowFactor, columnDivisor),
      ZeilenMultiplikator(rowMultiplier),
      SpaltenRandMultiplikator(columnBorderMultiplier)
{
    AlignColumns(Given);
    RandBereichMatrixAbgleich();
    AusgabeZeilen = (Bereich.LastRow - Bereich.FirstRow + 1) * ZeilenMultiplikator;
    AusgabeSpalten = (Bereich.LastColumn - Bereich.FirstColumn + 1) / SpaltenDivisor;
}

RandBereiche000::Geometry RandBereiche002::StripeGeometry() const
{
    const int m = Margin();
    const int w = Rand;
    return {m * ZeilenFaktor,
            m * SpaltenDivisor,
            w * ZeilenFaktor,
            w * SpaltenDivisor,
            w * ZeilenMultiplikator,
            w * SpaltenRandMultiplikator,
            AusgabeZeilen,
            AusgabeSpalten,
            m * ZeilenMultiplikator,
            m};
}
