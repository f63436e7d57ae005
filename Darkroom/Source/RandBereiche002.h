// Border regions whose output also has a whole multiple of the region's
// rows: destinations and the core scale with the row multiplier and the
// column border multiplier.
#pragma once

#include "RandBereiche001.h"

class DARKROOM_EXPORT RandBereiche002 : public RandBereiche001
{
public:
    RandBereiche002(CI2Matrix* image, CBereich_Offset* region, int rowFactor, int columnDivisor, int rowMultiplier,
                    int columnBorderMultiplier);

    int ZeilenMultiplikator;
    int SpaltenRandMultiplikator;

protected:
    Geometry StripeGeometry() const override;
};
