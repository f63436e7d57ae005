// Border regions for readouts whose columns come in groups of a column
// divisor: the region starts on a red column and spans whole groups, the
// output has one column per group, and the margins scale with the row
// factor and the column divisor.
#pragma once

#include "RandBereiche000.h"

class DARKROOM_EXPORT RandBereiche001 : public RandBereiche000
{
public:
    // A row factor or column divisor below 1 counts as 1.
    RandBereiche001(CI2Matrix* image, CBereich_Offset* region, int rowFactor, int columnDivisor);

    // Columns move by whole groups, keeping their phase; rows are clamped.
    int RandBereichMatrixAbgleich() override;

    int ZeilenFaktor;
    int SpaltenDivisor;

protected:
    // The region as the constructor was given it.
    const CBereich_Offset Given;
    Geometry StripeGeometry() const override;
    // Rebuilds the region from the given one: its rows, its first column on
    // a red column and its columns in whole groups.
    void AlignColumns(const CBereich_Offset& given);
    // Moves a column into the image by whole groups.
    int MoveColumn(int column) const;
};

// Integer ceiling of n / d for d > 0 and any n.
int CeilDiv(int n, int d);
