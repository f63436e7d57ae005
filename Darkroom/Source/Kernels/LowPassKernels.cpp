#include "LowPassKernels.h"

#ifdef __AVX2__
#include <immintrin.h>
#endif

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

#ifdef __AVX2__
__m256i Widened(const unsigned short* p)
{
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// The table entries at eight indices, loaded one by one: on the processors
// measured that beats both the gather instruction and a separate scalar
// pass over the indices. The indices leave the vector two at a time in
// 64-bit moves, and the entries go straight into the two halves (a store
// of the indices and eight reloads cost a fifth more in the damped blend).
__m256i LookUp(const int* table, __m256i index)
{
    const __m128i low = _mm256_castsi256_si128(index);
    const __m128i high = _mm256_extracti128_si256(index, 1);
    const auto a = static_cast<unsigned long long>(_mm_cvtsi128_si64(low));
    const auto b = static_cast<unsigned long long>(_mm_extract_epi64(low, 1));
    const auto c = static_cast<unsigned long long>(_mm_cvtsi128_si64(high));
    const auto d = static_cast<unsigned long long>(_mm_extract_epi64(high, 1));
    __m128i first = _mm_cvtsi32_si128(table[static_cast<unsigned>(a)]);
    __m128i second = _mm_cvtsi32_si128(table[static_cast<unsigned>(c)]);
    first = _mm_insert_epi32(first, table[a >> 32], 1);
    second = _mm_insert_epi32(second, table[c >> 32], 1);
    first = _mm_insert_epi32(first, table[static_cast<unsigned>(b)], 2);
    second = _mm_insert_epi32(second, table[static_cast<unsigned>(d)], 2);
    first = _mm_insert_epi32(first, table[b >> 32], 3);
    second = _mm_insert_epi32(second, table[d >> 32], 3);
    return _mm256_set_m128i(second, first);
}

// Eight values within 0 ... 65535 stored as 16-bit pixels.
void StoreNarrowed(unsigned short* p, __m256i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
}

// The single-pass blend eight pixels at a time with the packed table: one
// look-up gives threshold and factor. Exactly the operations of BlendRun in
// 32-bit lanes, so the bits are the same; the caller has bounded every value
// within 32 bits. Returns the pixels done (a multiple of 8).
template <Index kIndex, Weight kWeight, Target kTarget>
long long BlendVectors(const LowPassBlend& b, unsigned short* __restrict r, unsigned short* __restrict image,
                       unsigned short* __restrict t, long long n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i max = _mm256_set1_epi32(b.max);
    const __m256i factorMask = _mm256_set1_epi32(kPackedFactorMask);
    const __m256i g = _mm256_set1_epi32(b.g);
    const __m256i half = _mm256_set1_epi32(b.g / 2);
    const __m256i strength = _mm256_set1_epi32(b.strength);
    const __m256i w = _mm256_set1_epi32(1 << b.weightBits);
    const __m256i lastWeight = _mm256_set1_epi32((1 << b.weightBits) - 1);
    const __m128i shift = _mm_cvtsi32_si128(b.shift);
    const __m128i weightShift = _mm_cvtsi32_si128(b.weightBits);
    const int* packed = reinterpret_cast<const int*>(b.packed);
    const __m256i packedLast = _mm256_set1_epi32(b.packedLast);
    long long i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i imageIn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image + i));
        const __m256i x = _mm256_min_epi32(Widened(r + i), max);
        const __m256i y = _mm256_min_epi32(_mm256_cvtepu16_epi32(imageIn), max);
        const __m256i j = _mm256_min_epi32(
            kIndex == Index::Reference ? x : (kIndex == Index::Image ? y : _mm256_srli_epi32(_mm256_add_epi32(x, y), 1)),
            packedLast);
        const __m256i d = _mm256_abs_epi32(_mm256_sub_epi32(x, y));
        const __m256i entry = LookUp(packed, j);
        // All ones where the pixel is blended (its difference lies below
        // its threshold); a passed pixel computes with difference 0.
        const __m256i blended = _mm256_cmpgt_epi32(_mm256_srli_epi32(entry, kPackedFactorBits), d);
        const __m256i fd = _mm256_mullo_epi32(_mm256_and_si256(entry, factorMask), _mm256_and_si256(d, blended));
        __m256i k;
        if (kWeight == Weight::Damped) {
            const __m256i damping = LookUp(b.damping, _mm256_min_epi32(fd, g));
            const __m256i inner = _mm256_mullo_epi32(Widened(t + i), _mm256_sub_epi32(g, damping));
            k = _mm256_sra_epi32(_mm256_add_epi32(half, inner), shift);
        } else {
            const __m256i weight = kWeight == Weight::Strength ? strength : Widened(t + i);
            k = _mm256_sra_epi32(_mm256_mullo_epi32(weight, _mm256_sub_epi32(g, fd)), shift);
        }
        const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(k, x), _mm256_mullo_epi32(_mm256_sub_epi32(w, k), y));
        const __m256i v = _mm256_max_epi32(_mm256_min_epi32(_mm256_sra_epi32(sum, weightShift), max), zero);
        if (kWeight != Weight::Strength) {
            // A pixel at or above its threshold restarts at entry 0.
            const __m256i index = _mm256_and_si256(_mm256_max_epi32(_mm256_min_epi32(k, lastWeight), zero), blended);
            StoreNarrowed(t + i, LookUp(b.weights, index));
        }
        if (kTarget != Target::Reference) {
            const __m128i narrowed = _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
            const __m128i mask = _mm_packs_epi32(_mm256_castsi256_si128(blended), _mm256_extracti128_si256(blended, 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(image + i), _mm_blendv_epi8(imageIn, narrowed, mask));
        }
        if (kTarget != Target::Image)
            StoreNarrowed(r + i, _mm256_blendv_epi8(y, v, blended));
    }
    return i;
}
#endif

template <Index kIndex, Weight kWeight, bool kTwoPasses, Target kTarget>
void Blend(const LowPassBlend& b, unsigned short* r, unsigned short* image, unsigned short* t, long long n)
{
#ifdef __AVX2__
    if (!kTwoPasses && b.packed) {
        const long long done = BlendVectors<kIndex, kWeight, kTarget>(b, r, image, t, n);
        r += done;
        image += done;
        if (kWeight != Weight::Strength)
            t += done;
        n -= done;
    }
#endif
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
