// Box filters of the image-algorithms interface. They return 0 whatever the
// filter reports; an int thrown by a filter passes on after the filter
// object is gone. The typed filters have no size check of their own, so a
// destination of another size than the source is left alone here.
#include "AKastenFilter000.h"
#include "BildAlgorithmenInterface1.h"
#include "ImageChecks.h"
#include "TKastenFilter000.h"

using namespace darkroom;

namespace {

template <typename Filter>
void RunTyped(int radius, CI2Matrix* source, CI2Matrix* destination)
{
    if (!IsPlane(source) || !IsPlane(destination) || !SameSize(source, destination))
        return;
    Filter filter;
    filter.KastenMittelung(radius, source->Columns, source->Rows, source->Pixels, destination->Pixels);
}

}  // namespace

int BildAlgorithmenInterface1::KastenFilter(int radius, CI2Matrix* source, CI2Matrix* destination, int)
{
    RunTyped<TKastenFilter000<unsigned short>>(radius, source, destination);
    return 0;
}

int BildAlgorithmenInterface1::KastenFilterUnnormiert(int radius, CI2Matrix* source, CI2Matrix* destination, int)
{
    RunTyped<TKastenFilter001<unsigned short>>(radius, source, destination);
    return 0;
}

int BildAlgorithmenInterface1::AKastenFilter(int c, CI2Matrix* source, CI2Matrix* destination, int)
{
    AKastenFilter000 filter;
    filter.KastenMittelung(c, source, destination);
    return 0;
}
