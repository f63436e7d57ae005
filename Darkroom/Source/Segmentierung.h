// Point classifications of 16-bit planes (digitising at one threshold,
// segmentation at two), conversions between 8-bit and 16-bit planes of one
// size, and the mean grey value of a plane. Comparisons are signed int
// comparisons of the pixel value. A replacement value below 0 keeps the
// pixel; one above 65535 is stored as 65535.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Pixels below threshold become low, the others high. 0; -1 without a plane.
DARKROOM_EXPORT int Digitalisierung(int threshold, int low, int high, CI2Matrix* P);
// Pixels below t1 become low, t1 ... t2 middle, above t2 high. 0; -1 without
// a plane.
DARKROOM_EXPORT int Segmentierung0(int t1, int t2, int low, int middle, int high, CI2Matrix* P);
// Each byte widened. 0; -1 and nothing written when the sizes differ.
DARKROOM_EXPORT int Convert(CI1Matrix* source, CI2Matrix* target);
// Each value below 256 kept, the others stored as 255. 0; -1 as above.
DARKROOM_EXPORT int Convert(CI2Matrix* source, CI1Matrix* target);
// mean = -1 first; then the sum of all pixels over their number. 0; -1 for a
// plane without pixels.
DARKROOM_EXPORT int BildMittelwert(CI2Matrix* P, double& mean);
