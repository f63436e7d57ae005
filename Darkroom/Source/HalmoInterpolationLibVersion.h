// The version of the processing library as a whole: a fixed library version
// followed by the sums of the version numbers of its interfaces and facades.
#pragma once

#include "DarkroomExport.h"

// Library 4.1.52 and 8, then the sums of the majors, minors and builds of
// the interpolation, anti-moire, colour-management, colour-transformation,
// ICC-profile, piezo-scan and white-balance interfaces, the four facades and
// the development pipeline. Returns 0.
DARKROOM_EXPORT int GetHalmoInterpolationLibVersion(int& a, int& b, int& c, int& d, int& e, int& f, int& g);
// Library 4.1.52, then 1 and 8, then the sums over the same objects without
// the two colour-transformation interfaces and with the image-algorithms,
// vector-matrix and dual-output calibration interfaces. Returns 0.
DARKROOM_EXPORT int GetHalmoInterpolationLibVersion(int& a, int& b, int& c, int& d, int& e, int& f, int& g,
                                                    int& h);
