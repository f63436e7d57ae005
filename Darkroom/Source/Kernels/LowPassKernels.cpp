#include "LowPassKernels.h"

namespace TARVIK_CPU_NS {
namespace {

using Index = LowPassBlend::Index;
using Weight = LowPassBlend::Weight;
using Target = LowPassBlend::Target;

inline int Smaller(int a, int b)
{
    return a < b ? a : b;
}

inline int Limited(int v, int low, int high)
{
    return v < low ? low : (v > high ? high : v);
}

inline int Magnitude(int v)
{
    return v < 0 ? -v : v;
}

// The reference's share at table index j and difference d, shifted.
template <Weight kWeight>
inline int Share(const LowPassBlend& b, int weight, int j, int d)
{
    const int fd = b.factor[j] * d;
    if (kWeight == Weight::Damped)
        return (b.g / 2 + weight * (b.g - b.damping[Smaller(fd, b.g)])) >> b.shift;
    return (weight * (b.g - fd)) >> b.shift;
}

inline int Mix(const LowPassBlend& b, int k, int x, int y)
{
    const int w = 1 << b.weightBits;
    return Limited((k * x + (w - k) * y) >> b.weightBits, 0, b.max);
}

// Every pixel runs the same instructions: a pixel at or above its threshold
// computes the blend with a difference of 0 and then keeps its old values,
// so the loop has no branch and the compiler vectorises it (the table
// look-ups become gathers). The new weights are looked up in a second loop
// over the run: within the first one the compiler turns the restart at
// entry 0 into a conditional load, which it cannot vectorise.
template <Index kIndex, Weight kWeight, bool kTwoPasses, Target kTarget>
void BlendRun(const LowPassBlend& b, unsigned short* __restrict r, unsigned short* __restrict image,
              unsigned short* __restrict t, int* __restrict entries, long long n)
{
    const int lastWeight = (1 << b.weightBits) - 1;
    for (long long i = 0; i < n; ++i) {
        const int x = Smaller(r[i], b.max);
        const int y = Smaller(image[i], b.max);
        const int j = kIndex == Index::Reference ? x : (kIndex == Index::Image ? y : (x + y) >> 1);
        const int d = Magnitude(x - y);
        const bool passes = d >= b.threshold[j];
        const int weight = kWeight == Weight::Strength ? b.strength : t[i];
        const int k = Share<kWeight>(b, weight, j, passes ? 0 : d);
        int v = Mix(b, k, x, y);
        if (kTwoPasses) {
            const int j2 = (v + y) >> 1;
            const int d2 = Magnitude(v - y);
            const bool blendAgain = d2 < b.threshold[j2];
            const int v2 = Mix(b, Share<Weight::Strength>(b, b.strength, j2, blendAgain ? d2 : 0), v, y);
            v = blendAgain ? v2 : v;
        }
        // A pixel at or above its threshold restarts at entry 0.
        if (kWeight != Weight::Strength)
            entries[i] = passes ? 0 : Limited(k, 0, lastWeight);
        if (kTarget != Target::Reference)
            image[i] = passes ? image[i] : static_cast<unsigned short>(v);
        if (kTarget != Target::Image)
            r[i] = static_cast<unsigned short>(passes ? y : v);
    }
    if (kWeight != Weight::Strength)
        for (long long i = 0; i < n; ++i)
            t[i] = static_cast<unsigned short>(b.weights[entries[i]]);
}

template <Index kIndex, Weight kWeight, bool kTwoPasses, Target kTarget>
void Blend(const LowPassBlend& b, unsigned short* r, unsigned short* image, unsigned short* t, long long n)
{
    constexpr long long kRun = 512;
    int entries[kRun];
    for (long long first = 0; first < n; first += kRun) {
        const long long count = n - first < kRun ? n - first : kRun;
        BlendRun<kIndex, kWeight, kTwoPasses, kTarget>(b, r + first, image + first,
                                                       kWeight == Weight::Strength ? t : t + first, entries, count);
    }
}

template <Index kIndex, Weight kWeight, bool kTwoPasses>
void ForTarget(const LowPassBlend& b, unsigned short* r, unsigned short* image, unsigned short* t, long long n)
{
    switch (b.target) {
    case Target::Image:
        return Blend<kIndex, kWeight, kTwoPasses, Target::Image>(b, r, image, t, n);
    case Target::Reference:
        return Blend<kIndex, kWeight, kTwoPasses, Target::Reference>(b, r, image, t, n);
    case Target::Both:
        return Blend<kIndex, kWeight, kTwoPasses, Target::Both>(b, r, image, t, n);
    }
}

// The combinations the six filter classes use.
void BlendAll(const LowPassBlend& b, unsigned short* r, unsigned short* image, unsigned short* t, long long n)
{
    if (b.weight == Weight::PerPixel)
        return ForTarget<Index::Mean, Weight::PerPixel, false>(b, r, image, t, n);
    if (b.weight == Weight::Damped)
        return ForTarget<Index::Mean, Weight::Damped, false>(b, r, image, t, n);
    if (b.twoPasses)
        return ForTarget<Index::Mean, Weight::Strength, true>(b, r, image, t, n);
    switch (b.index) {
    case Index::Reference:
        return ForTarget<Index::Reference, Weight::Strength, false>(b, r, image, t, n);
    case Index::Image:
        return ForTarget<Index::Image, Weight::Strength, false>(b, r, image, t, n);
    case Index::Mean:
        return ForTarget<Index::Mean, Weight::Strength, false>(b, r, image, t, n);
    }
}

}  // namespace

extern const LowPassKernels lowPassKernels = {BlendAll};

}  // namespace TARVIK_CPU_NS
