// D-series variant 18: variant 16's green and hues, with the masked hue
// smoothing replaced by hue interpolation at the green sites, then back at
// the red and blue sites and (N above 0) once more at the greens. Also a
// green-only demosaic into a caller's green plane.
#pragma once

#include "BMFarbinterpolationD016.h"

class DARKROOM_EXPORT BMFarbinterpolationD018 : public BMFarbinterpolationD016
{
public:
    // The passes up to the green refinement into the green plane, with
    // temporary red and blue planes: 0 or the check's code; throws 2 when a
    // temporary plane is not available, and passes the monitor's abort on.
    virtual int InterpolateGruen(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* green);
    virtual int GetMaxSendCountGruen(CBereich_Offset* region, CI2Matrix* image);

protected:
    int PassesOfCall() override;
    void RunHuePasses() override;
};
