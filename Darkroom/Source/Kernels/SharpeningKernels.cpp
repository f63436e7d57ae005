#include "SharpeningKernels.h"

namespace TARVIK_CPU_NS {
namespace {

void SharpenDesaturate(const unsigned short* g, unsigned short* m, const unsigned short* r, const unsigned short* b,
                       unsigned short* rOut, unsigned short* bOut, long long n, int gain, int gainShift,
                       int desaturation, int desaturationShift, int max)
{
    for (long long i = 0; i < n; ++i) {
        const int green = g[i];
        const int d = green - m[i];
        int v = green + ((d * gain) >> gainShift);
        v = v < 0 ? 0 : v;
        v = v > max ? max : v;
        const int de = d * desaturation;
        const int a = (de < 0 ? -de : de) >> desaturationShift;
        const int x = r[i];
        const int y = b[i];
        const int xDown = x - a < max ? max : x - a;
        const int xUp = x + a > max ? max : x + a;
        const int yDown = y - a < max ? max : y - a;
        const int yUp = y + a > max ? max : y + a;
        m[i] = static_cast<unsigned short>(v);
        rOut[i] = static_cast<unsigned short>(x > max ? xDown : xUp);
        bOut[i] = static_cast<unsigned short>(y > max ? yDown : yUp);
    }
}

}  // namespace

extern const SharpeningKernels sharpeningKernels = {SharpenDesaturate};

}  // namespace TARVIK_CPU_NS
