// The CIE 1931 standard colorimetric observer (2 degrees) at 10 nm from 300 to
// 790 nm, three decimals, as the colour-matching vector of the light-source
// computations.
#pragma once

#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

// first = 300, last = 790, step = 10; cmf holds the 50 rows (X, Y, Z). 0; -1
// for a missing vector.
DARKROOM_EXPORT int InitXYZSpektrum(FarbTripelVektor* cmf, int& first, int& last, int& step);
