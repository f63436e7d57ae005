#include "BMFarbinterpolationD032.h"

#include "Kernels/DifferenceKernels.h"

int BMFarbinterpolationD032::FarbDifferenzInterpolation(unsigned short* d, unsigned short* g, int a, int b)
{
    InterpolateDifference(d, g, a, b, [](long long numerator, long long weights) -> long long {
        // The same quotient in 32 bits where both operands fit, a far
        // shorter division than the 64-bit one.
        if (numerator >= -2147483647LL && numerator <= 2147483647LL && weights <= 2147483647LL)
            return static_cast<int>(numerator) / static_cast<int>(weights);
        return numerator / weights;
    });
    return 0;
}

int BMFarbinterpolationD032::FarbDifferenzInterpolationZeile(unsigned short* d, unsigned short* g, int a, int b,
                                                             long long cells)
{
    Difference().interpolateSites(d, g, a, b, cells);
    return 0;
}
