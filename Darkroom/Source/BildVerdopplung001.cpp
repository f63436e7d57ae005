#include "BildVerdopplung001.h"

#include "BVAlgorithmen1.h"
#include "GaussFilter000.h"
#include "ImageChecks.h"

using namespace darkroom;

int BildVerdopplung001::Verdopplung(int maxGrey, CI2Matrix* in, CI2Matrix* out)
{
    if (!SharpenedDoubling(maxGrey, in, out))
        return 0;
    CI2Matrix smoothed;
    ClearOnExit<CI2Matrix> owner(smoothed);
    if (smoothed.Create(out->Rows, out->Columns) != 0)
        throw 2;
    GaussFilter000().GaussMittelung(1, out, &smoothed);
    GaussSchaerfung00(&smoothed, out, maxGrey);
    return 0;
}
