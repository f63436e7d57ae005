// Gauss and median operations of the image-algorithms interface; all return
// 0 whatever the filter reports, and an int thrown by a filter passes on.
#include "BVAlgorithmen0.h"
#include "BildAlgorithmenInterface1.h"
#include "GaussFilter000.h"
#include "ImageChecks.h"
#include "MedianFilter000.h"

#include <initializer_list>

using namespace darkroom;

namespace {

// Smooths the given phases of a mosaic on their own: each phase is taken out
// into a half-size plane, filtered with the radius in plane pixels, and
// written back only when the filter ran.
void SmoothPhases(std::initializer_list<int> phases, int radius, CI2Matrix* mosaic)
{
    if (!IsPlane(mosaic))
        return;
    CI2Matrix taken;
    CI2Matrix smoothed;
    ClearOnExit<CI2Matrix> ownTaken(taken);
    ClearOnExit<CI2Matrix> ownSmoothed(smoothed);
    if (taken.Create(mosaic->Rows / 2, mosaic->Columns / 2) != 0 ||
        smoothed.Create(mosaic->Rows / 2, mosaic->Columns / 2) != 0)
        throw 2;
    GaussFilter000 filter;
    for (int phase : phases) {
        if (ExtractFarbeAusBayermatrix(phase, mosaic, &taken) != 0)
            continue;
        if (filter.GaussMittelung(radius, &taken, &smoothed) == 1)
            CopyFarbeInBayermatrix(phase, &smoothed, mosaic);
    }
}

}  // namespace

int BildAlgorithmenInterface1::GaussFilterBM(int phase, int radius, CI2Matrix* mosaic, int)
{
    SmoothPhases({phase}, radius, mosaic);
    return 0;
}

int BildAlgorithmenInterface1::GaussFilterBM(int radius, CI2Matrix* mosaic, int)
{
    SmoothPhases({0, 1, 2, 3}, radius, mosaic);
    return 0;
}

int BildAlgorithmenInterface1::GaussFilter(int radius, CI2Matrix* source, CI2Matrix* destination, int)
{
    GaussFilter000().GaussMittelung(radius, source, destination);
    return 0;
}

int BildAlgorithmenInterface1::MedianFilter(int radius, CI2Matrix* source, CI2Matrix* destination, int)
{
    MedianFilter000().MedianBerechnung(radius, source, destination);
    return 0;
}
