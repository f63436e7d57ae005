// Tools that prepare chart data for a calibration; here the patch masks by a
// plane in sensor RGB that the calibration uses to leave patches out.
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

class DARKROOM_EXPORT ColorCheckerFunktionen001
{
public:
    ColorCheckerFunktionen001();
    virtual ~ColorCheckerFunktionen001();

    // mask[i] = 1 when R nR + G nG + B nB of patch i lies above limit (Plus)
    // or below -limit (Minus), else 0. 0; -1 and nothing written for a
    // missing argument or a mask whose length differs from the patch count.
    int AVVektorEbenePlus(Sensor_RGBVektor* v, IVektor* mask, Sensor_RGB* normal, double limit);
    int AVVektorEbeneMinus(Sensor_RGBVektor* v, IVektor* mask, Sensor_RGB* normal, double limit);
};
