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

}  // namespace

extern const ArithmeticKernels arithmeticKernels = {AddClamped, AbsoluteDifference};

}  // namespace TARVIK_CPU_NS
