// Robertson's method over his table of isotemperature lines: the colour
// temperature and tint (tint scale -3000) of a white, and the white of a
// temperature and tint.
#pragma once

#include "DarkroomExport.h"
#include "FarbWerte.h"

// Temperature between 1666.67 K and 100000 K and tint of the white. 0; -1 for
// a missing white.
DARKROOM_EXPORT int PlanckStrahlungsTemperaturRobertson(double& T, double& tint, CIE_XYZ* white);
// out = chromaticity (x, y, 1 - x - y) at T moved by the tint. 0; -1 for a
// missing output or a temperature that is not positive.
DARKROOM_EXPORT int PlanckStrahlungsXYZTripelRobertson(double T, double tint, CIE_XYZ* out);
