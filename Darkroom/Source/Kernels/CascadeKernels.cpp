#include "CascadeKernels.h"

namespace TARVIK_CPU_NS {
namespace {

void PairMeans(const int* a, const int* b, int* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) >> 1;
}

void Widen(const unsigned short* x, int* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = x[i];
}

void Narrow(const int* x, unsigned short* out, long long n)
{
    for (long long i = 0; i < n; ++i)
        out[i] = static_cast<unsigned short>(x[i]);
}

}  // namespace

extern const CascadeKernels cascadeKernels = {PairMeans, Widen, Narrow};

}  // namespace TARVIK_CPU_NS
