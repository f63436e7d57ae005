#include "ArithmeticKernels.h"

namespace TARVIK_CPU_NS {
namespace {

void AddClamped(const unsigned short* a, const unsigned short* b, unsigned short* out, long long n, int max)
{
    for (long long i = 0; i < n; ++i) {
        const int sum = a[i] + b[i];
        out[i] = static_cast<unsigned short>(sum < max ? sum : max);
    }
}

void AbsoluteDifference(const unsigned short* a, const unsigned short* b, unsigned short* out, long long n)
{
    for (long long i = 0; i < n; ++i) {
        const int x = a[i];
        const int y = b[i];
        out[i] = static_cast<unsigned short>(x > y ? x - y : y - x);
    }
}

void Scale(unsigned short* p, long long n, float f)
{
    // The rounded product grows with the pixel, so when the largest pixel's
    // product stays below 2^16 (and the factor is not negative) every
    // product converts straight to its 16-bit result.
    if (f >= 0.0f && 65535.0f * f < 65536.0f) {
        for (long long i = 0; i < n; ++i)
            p[i] = static_cast<unsigned short>(static_cast<int>(static_cast<float>(p[i]) * f));
        return;
    }
    for (long long i = 0; i < n; ++i) {
        const float q = static_cast<float>(p[i]) * f;
        // Limited in single precision, so that the conversion never leaves
        // the int range: not above 0 (negative products and NaN) gives 0,
        // from 2^31 on the int limit 2^31 - 1 is taken, whose low 16 bits are
        // all set.
        float c = q > 0.0f ? q : 0.0f;
        c = q >= 2147483648.0f ? 65535.0f : c;
        p[i] = static_cast<unsigned short>(static_cast<int>(c));
    }
}

void WeightedSum(const unsigned short* a, const unsigned short* b, unsigned short* out, long long n, int wa, int wb)
{
    const float fa = static_cast<float>(wa);
    const float fb = static_cast<float>(wb);
    const float sum = static_cast<float>(wa + wb);
    for (long long i = 0; i < n; ++i) {
        // Both products and their sum are integers below 2^24, so exact.
        const float numerator = fa * static_cast<float>(a[i]) + fb * static_cast<float>(b[i]);
        out[i] = static_cast<unsigned short>(static_cast<int>(numerator / sum));
    }
}

}  // namespace

extern const ArithmeticKernels arithmeticKernels = {AddClamped, AbsoluteDifference, Scale, WeightedSum};

}  // namespace TARVIK_CPU_NS
