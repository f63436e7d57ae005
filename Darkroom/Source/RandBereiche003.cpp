#include "RandBereiche003.h"

#include <algorithm>

namespace {

// The row border width until SetRand sets it; every caller does at once.
constexpr int kDefaultRowWidth = 3;
constexpr int kSmallestWidth = 2;

}  // namespace

RandBereiche003::RandBereiche003(CI2Matrix* image, CBereich_Offset* region, int rowFactor, int columnDivisor,
                                 int rowMultiplier, int columnMultiplier)
    : RandBereiche001(image, region, rowFactor, columnDivisor),
      ZeilenRand(kDefaultRowWidth),
      ZeilenMultiplikator(rowMultiplier),
      SpaltenMultiplikator(columnMultiplier)
{
    AlignColumns(Given);
    Bereich.LastRow = Given.FirstRow + CeilDiv(Given.LastRow - Given.FirstRow + 1, ZeilenFaktor) * ZeilenFaktor - 1;
    RandBereichMatrixAbgleich();
    AusgabeZeilen = (Bereich.LastRow - Bereich.FirstRow + 1) * ZeilenMultiplikator / ZeilenFaktor;
    AusgabeSpalten = (Bereich.LastColumn - Bereich.FirstColumn + 1) * SpaltenMultiplikator / SpaltenDivisor;
}

int RandBereiche003::SetRand(int width)
{
    return SetRand(width, width);
}

int RandBereiche003::SetRand(int width, int rowWidth)
{
    Rand = std::max(width, kSmallestWidth);
    ZeilenRand = std::max(rowWidth, kSmallestWidth);
    return 1;
}

RandBereiche000::Geometry RandBereiche003::StripeGeometry() const
{
    const int m = Margin();
    const int mh = RandFaktor * ZeilenRand + RandSummand;
    return {mh * ZeilenFaktor,
            m * SpaltenDivisor,
            ZeilenRand * ZeilenFaktor,
            Rand * SpaltenDivisor,
            ZeilenRand * ZeilenMultiplikator,
            Rand * SpaltenMultiplikator,
            AusgabeZeilen,
            AusgabeSpalten,
            mh * ZeilenMultiplikator,
            m * SpaltenMultiplikator};
}
