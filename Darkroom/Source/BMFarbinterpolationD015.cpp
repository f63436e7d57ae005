#include "BMFarbinterpolationD015.h"

int BMFarbinterpolationD019::PassesOfCall()
{
    // Counted as the refinement variant counts: one more than the passes
    // that run.
    const int n = LimitedSmoothing();
    return LimitedRefinement() + 9 + (n > 0 ? 1 : 0);
}

void BMFarbinterpolationD019::RunHuePasses()
{
    const int s = OutColumns;
    RunHueInterpolationStage(1, s);
    RunHueInterpolationStage(2, s + 1);
    if (HueSmoothing > 0)
        RunHueInterpolationStage(1, s);
}
