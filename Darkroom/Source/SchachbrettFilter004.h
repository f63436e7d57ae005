// Interpolates one colour phase of a Bayer mosaic to every pixel with the
// colour-averaging kernels of its base, summed in fixed form: the walk, the
// border mirroring and the offsets stay those of the base, and each kernel
// reads the base's combined offsets through pointers to its taps.
#pragma once

#include "SchachbrettFilter002.h"

class DARKROOM_EXPORT SchachbrettFilter004 : public SchachbrettFilter002
{
public:
    // Selects the colour-averaging set and points the taps at it.
    SchachbrettFilter004();
    // The tap pointers lead into this object's own kernels.
    SchachbrettFilter004(const SchachbrettFilter004&) = delete;
    SchachbrettFilter004& operator=(const SchachbrettFilter004&) = delete;

    // 3x3 binomial over the colour's samples (/16).
    unsigned short FilterZentrum(unsigned short* p) override;
    // Mean of the four diagonal samples.
    unsigned short FilterZentriert(unsigned short* p) override;
    // 1-2-1 across the two samples left and right (/8).
    unsigned short FilterWaagerecht(unsigned short* p) override;
    // 1-2-1 across the two samples above and below (/8).
    unsigned short FilterSenkrecht(unsigned short* p) override;
    // Points the 22 tap pointers at the combined offsets of the four
    // colour-averaging kernels, in their stored tap order. Returns 0.
    virtual int SetFilterPositionen_FarbeMittelung();

protected:
    // The taps of each kernel in the base's stored order; the colour-position
    // kernel's centre is read directly and has no pointer.
    const int* zentrumTaps_[8];
    const int* zentriertTaps_[4];
    const int* waagerechtTaps_[6];
    const int* senkrechtTaps_[6];
};
