#include "BMFarbinterpolationD031.h"

#include "ImageChecks.h"
#include "InverseLut.h"

int BMFarbinterpolationD031::FarbDifferenzInterpolation(unsigned short* d, unsigned short* g, int a, int b)
{
    InterpolateDifference(d, g, a, b, [this](long long numerator, long long weights) -> long long {
        return darkroom::TruncateToInt(
            static_cast<double>(static_cast<float>(numerator) * InverseOf(Reciprocal, weights)));
    });
    return 0;
}
