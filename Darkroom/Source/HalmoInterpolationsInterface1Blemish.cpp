// Defect corrections from a list, dispatched by id to the interface's own
// correction objects: points, columns and rows first, then double columns
// (lists that have them), clusters and the smoothing around them, each on
// the image as the step before left it.
#include "HalmoInterpolationsInterface1.h"

#include "CBlemishPixel.h"

namespace {

bool RunsClusterSteps(int id)
{
    return id == 504 || id == 505 || id == 509;
}

} // namespace

BlemishKorrektur000& HalmoInterpolationsInterface1::PointCorrectionFor(int id)
{
    if (id == 509)
        return Korrektur007;
    if (id == 505)
        return Korrektur003;
    return Korrektur2;
}

int HalmoInterpolationsInterface1::BlemishKorrektur(int, CI2Matrix* image, CBlemishPixel* list)
{
    return Korrektur2.Korrektur(image, list) < 0 ? -1 : 0;
}

int HalmoInterpolationsInterface1::BlemishKorrektur(int id, CI2Matrix* image, CBlemishPixel1* list)
{
    if (PointCorrectionFor(id).Korrektur(image, list) < 0)
        return -1;
    if (RunsClusterSteps(id)) {
        ClusterKorrektur3.Korrektur(image, list);
        ClusterGlaettung2.Glaettung(image, list);
    }
    return 0;
}

int HalmoInterpolationsInterface1::BlemishKorrekturOhneRand(int id, CI2Matrix* image, CBlemishPixel2* list)
{
    if (PointCorrectionFor(id).Korrektur(image, list) < 0)
        return -1;
    if (id == 503)
        return 0;
    if (id == 509)
        DSKorrektur004.Korrektur(image, list);
    else
        DSKorrektur000.Korrektur(image, list);
    ClusterKorrektur3.Korrektur(image, list);
    ClusterGlaettung2.Glaettung(image, list);
    return 0;
}
