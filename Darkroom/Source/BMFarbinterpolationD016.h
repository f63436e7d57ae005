// D-series variant 16: variant 13 with a repeatable green refinement. The
// refinement runs M times (int entry 7), each pass a column right of the
// last, alternating between the green and the blue plane so that the last
// one lands in the green plane.
#pragma once

#include "BMFarbinterpolationD013.h"

class DARKROOM_EXPORT BMFarbinterpolationD016 : public BMFarbinterpolationD013
{
public:
    static constexpr int kMaxRefinement = 6;

    // Int entry 7 (green refinement count: above 6 becomes 6, 0 or less
    // counts as 1), then the base's entries.
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    // One refinement pass from a source plane (the frame's mosaic from now
    // on) into a destination plane.
    virtual int InitPointerBereich1_1(CI2Matrix* source, CI2Matrix* destination);

protected:
    int PassesOfCall() override;
    void RunGreenRefinement() override;
    // The refinement count with its limits applied (and stored).
    int LimitedRefinement();

    int GreenRefinement = 1;

private:
    int StartRefinementPass();

    CI2Matrix* RefinementSource = nullptr;
    CI2Matrix* RefinementDestination = nullptr;
};
