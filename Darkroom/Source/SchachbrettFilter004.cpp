#include "SchachbrettFilter004.h"

namespace {

inline unsigned short Shifted(int sum, const SchachbrettFilter002::Kernel& kernel)
{
    return static_cast<unsigned short>((sum >> kernel.shift) + kernel.addend);
}

}  // namespace

SchachbrettFilter004::SchachbrettFilter004()
    : zentrumTaps_{}, zentriertTaps_{}, waagerechtTaps_{}, senkrechtTaps_{}
{
    SetFilterKoeffizienten_FarbeMittelung();
    SetFilterPositionen_FarbeMittelung();
}

int SchachbrettFilter004::SetFilterPositionen_FarbeMittelung()
{
    // Colour position, stored row by row: corners at 0, 2, 6, 8, the axis
    // samples at 1, 3, 5, 7 and the centre at 4.
    const int zentrum[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int k = 0; k < 8; ++k)
        zentrumTaps_[k] = &zentrum_.combinedOffsets[zentrum[k]];
    for (int k = 0; k < 4; ++k)
        zentriertTaps_[k] = &zentriert_.combinedOffsets[k];
    for (int k = 0; k < 6; ++k) {
        waagerechtTaps_[k] = &waagerecht_.combinedOffsets[k];
        senkrechtTaps_[k] = &senkrecht_.combinedOffsets[k];
    }
    return 0;
}

unsigned short SchachbrettFilter004::FilterZentrum(unsigned short* p)
{
    const int* const* t = zentrumTaps_;
    const int corners = p[*t[0]] + p[*t[2]] + p[*t[5]] + p[*t[7]];
    const int axis = p[*t[1]] + p[*t[3]] + p[*t[4]] + p[*t[6]];
    return Shifted(4 * p[0] + 2 * axis + corners, zentrum_);
}

unsigned short SchachbrettFilter004::FilterZentriert(unsigned short* p)
{
    const int* const* t = zentriertTaps_;
    return Shifted(p[*t[0]] + p[*t[1]] + p[*t[2]] + p[*t[3]], zentriert_);
}

unsigned short SchachbrettFilter004::FilterWaagerecht(unsigned short* p)
{
    // Stored rows -2, 0, 2 with columns -1 and 1: the middle pair is the
    // row's own samples.
    const int* const* t = waagerechtTaps_;
    return Shifted(p[*t[0]] + p[*t[1]] + 2 * (p[*t[2]] + p[*t[3]]) + p[*t[4]] + p[*t[5]], waagerecht_);
}

unsigned short SchachbrettFilter004::FilterSenkrecht(unsigned short* p)
{
    // Stored rows -1 and 1 with columns -2, 0, 2: the middle of each triple
    // is the column's own sample.
    const int* const* t = senkrechtTaps_;
    return Shifted(p[*t[0]] + 2 * p[*t[1]] + p[*t[2]] + p[*t[3]] + 2 * p[*t[4]] + p[*t[5]], senkrecht_);
}
