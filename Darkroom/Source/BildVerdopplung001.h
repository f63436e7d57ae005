// Sharpened doubling followed by a radius-1 Gauss smoothing and a 3 x 3
// sharpening of the result.
#pragma once

#include "BildVerdopplung000.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BildVerdopplung001 : public BildVerdopplung000
{
public:
    int Verdopplung(int maxGrey, CI2Matrix* in, CI2Matrix* out) override;
};
