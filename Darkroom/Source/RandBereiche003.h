// Border regions with separate border widths for rows and columns, both
// directions of the output scaled by a multiplier over a divisor: the region
// also spans whole groups of the row factor.
#pragma once

#include "RandBereiche001.h"

class DARKROOM_EXPORT RandBereiche003 : public RandBereiche001
{
public:
    RandBereiche003(CI2Matrix* image, CBereich_Offset* region, int rowFactor, int columnDivisor, int rowMultiplier,
                    int columnMultiplier);

    // Both border widths, each at least 2. Returns 1.
    int SetRand(int width) override;
    // Column border width, then row border width. Returns 1.
    virtual int SetRand(int width, int rowWidth);

    int ZeilenRand;
    int ZeilenMultiplikator;
    int SpaltenMultiplikator;

protected:
    Geometry StripeGeometry() const override;
};
