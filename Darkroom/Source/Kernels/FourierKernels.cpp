// The lane-parallel butterflies (see FourierKernels.h). Every loop over the
// lanes has a fixed count, so it becomes whole vector operations. Two levels
// of butterflies are done per pass over the data where they can be (the four
// values of the two levels stay in registers), which halves the memory
// traffic without changing a single operation.
#include "FourierKernels.h"

#include <immintrin.h>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace TARVIK_CPU_NS {
namespace {

constexpr int B = kFourierLanes;

#if defined(__AVX2__)
constexpr std::size_t kVectorBytes = 32;
#else
constexpr std::size_t kVectorBytes = 16;
#endif
typedef double Vector __attribute__((vector_size(kVectorBytes)));
constexpr int kPerVector = static_cast<int>(kVectorBytes / sizeof(double));
static_assert(B % kPerVector == 0, "whole vectors of lanes");

struct Twiddle
{
    Vector co;
    Vector si;
};

struct Value
{
    Vector re;
    Vector im;
};

inline Vector Load(const double* p)
{
    Vector v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Vector Broadcast(double x)
{
    Vector v;
    for (int i = 0; i < kPerVector; ++i)
        v[i] = x;
    return v;
}

inline void Store(double* p, Vector v)
{
    std::memcpy(p, &v, sizeof v);
}

// (e, o) := (e + w o, e - w o), as the one-sequence transform computes it.
inline void Butterfly(Value& e, Value& o, const Twiddle& w)
{
    const Vector tr = w.co * o.re - w.si * o.im;
    const Vector ti = w.co * o.im + w.si * o.re;
    const Value sum{e.re + tr, e.im + ti};
    o = {e.re - tr, e.im - ti};
    e = sum;
}

// The first level: (e, o) := (e + o, e - o).
inline void PlainButterfly(Value& e, Value& o)
{
    const Value sum{e.re + o.re, e.im + o.im};
    o = {e.re - o.re, e.im - o.im};
    e = sum;
}

class Levels
{
public:
    Levels(int level, int maxLevel, const double* cosine, const double* sine, double* re, double* im)
        : size_(std::size_t{1} << level), maxLevel_(maxLevel), cosine_(cosine), sine_(sine), re_(re), im_(im)
    {
    }

    // Level 1 alone.
    void First()
    {
        for (std::size_t j = 0; j < size_; j += 2)
            for (int v = 0; v < B; v += kPerVector) {
                Value e = Get(j, v), o = Get(j + 1, v);
                PlainButterfly(e, o);
                Put(j, v, e);
                Put(j + 1, v, o);
            }
    }

    // Levels 1 and 2 in one pass.
    void FirstTwo()
    {
        const Twiddle w0 = At(2, 0);
        const Twiddle w1 = At(2, 1);
        for (std::size_t j = 0; j < size_; j += 4)
            for (int v = 0; v < B; v += kPerVector) {
                Value a = Get(j, v), b = Get(j + 1, v), c = Get(j + 2, v), d = Get(j + 3, v);
                PlainButterfly(a, b);
                PlainButterfly(c, d);
                Butterfly(a, c, w0);
                Butterfly(b, d, w1);
                Put(j, v, a);
                Put(j + 1, v, b);
                Put(j + 2, v, c);
                Put(j + 3, v, d);
            }
    }

    // Level l alone (l >= 2).
    void One(int l)
    {
        const std::size_t half = std::size_t{1} << (l - 1);
        for (std::size_t block = 0; block < size_; block += 2 * half)
            for (std::size_t k = 0; k < half; ++k) {
                const Twiddle w = At(l, k);
                const std::size_t j = block + k;
                for (int v = 0; v < B; v += kPerVector) {
                    Value e = Get(j, v), o = Get(j + half, v);
                    Butterfly(e, o, w);
                    Put(j, v, e);
                    Put(j + half, v, o);
                }
            }
    }

    // Levels l and l + 1 in one pass (l >= 2): the two butterflies of level
    // l on four values, then the two of level l + 1 on the same four.
    void Two(int l)
    {
        const std::size_t h = std::size_t{1} << (l - 1);
        for (std::size_t block = 0; block < size_; block += 4 * h)
            for (std::size_t k = 0; k < h; ++k) {
                const std::size_t j = block + k;
                const Twiddle w = At(l, k);
                const Twiddle upperFirst = At(l + 1, k);
                const Twiddle upperSecond = At(l + 1, k + h);
                for (int v = 0; v < B; v += kPerVector) {
                    Value a = Get(j, v), b = Get(j + h, v), c = Get(j + 2 * h, v), d = Get(j + 3 * h, v);
                    Butterfly(a, b, w);
                    Butterfly(c, d, w);
                    Butterfly(a, c, upperFirst);
                    Butterfly(b, d, upperSecond);
                    Put(j, v, a);
                    Put(j + h, v, b);
                    Put(j + 2 * h, v, c);
                    Put(j + 3 * h, v, d);
                }
            }
    }

private:
    Value Get(std::size_t j, int v) const { return {Load(re_ + j * B + v), Load(im_ + j * B + v)}; }

    void Put(std::size_t j, int v, const Value& x) const
    {
        Store(re_ + j * B + v, x.re);
        Store(im_ + j * B + v, x.im);
    }

    // The twiddle factor of index k at level l, in every lane.
    Twiddle At(int l, std::size_t k) const
    {
        const std::size_t i = k << (maxLevel_ - l);
        return {Broadcast(cosine_[i]), Broadcast(sine_[i])};
    }

    std::size_t size_;
    int maxLevel_;
    const double* cosine_;
    const double* sine_;
    double* re_;
    double* im_;
};

void TransformLanes(int level, int maxLevel, const double* cosine, const double* sine, double* re, double* im)
{
    Levels levels(level, maxLevel, cosine, sine, re, im);
    if (level == 1) {
        levels.First();
        return;
    }
    levels.FirstTwo();
    int l = 3;
    for (; l + 1 <= level; l += 2)
        levels.Two(l);
    if (l == level)
        levels.One(l);
}

void RowsToLanes(const unsigned short* const* rows, int count, double mean, const unsigned* position, double* re,
                 double* im)
{
    int x = 0;
#if defined(__AVX2__)
    // Four columns of eight rows at a time: each row's four pixels widened
    // to doubles, less the mean, then 4 x 4 blocks transposed into lanes.
    const __m256d m = _mm256_set1_pd(mean);
    const __m256d zero = _mm256_setzero_pd();
    for (; x + 4 <= count; x += 4) {
        __m256d v[B];
        for (int b = 0; b < B; ++b) {
            __m128i four;
            std::memcpy(&four, rows[b] + x, 8);
            v[b] = _mm256_sub_pd(_mm256_cvtepi32_pd(_mm_cvtepu16_epi32(four)), m);
        }
        for (int half = 0; half < B; half += 4) {
            const __m256d t0 = _mm256_unpacklo_pd(v[half], v[half + 1]);
            const __m256d t1 = _mm256_unpackhi_pd(v[half], v[half + 1]);
            const __m256d t2 = _mm256_unpacklo_pd(v[half + 2], v[half + 3]);
            const __m256d t3 = _mm256_unpackhi_pd(v[half + 2], v[half + 3]);
            const __m256d columns[4] = {_mm256_permute2f128_pd(t0, t2, 0x20), _mm256_permute2f128_pd(t1, t3, 0x20),
                                        _mm256_permute2f128_pd(t0, t2, 0x31), _mm256_permute2f128_pd(t1, t3, 0x31)};
            for (int k = 0; k < 4; ++k) {
                const std::size_t at = static_cast<std::size_t>(position[x + k]) * B + half;
                _mm256_storeu_pd(re + at, columns[k]);
                _mm256_storeu_pd(im + at, zero);
            }
        }
    }
#endif
    for (; x < count; ++x) {
        double* r = re + static_cast<std::size_t>(position[x]) * B;
        double* i = im + static_cast<std::size_t>(position[x]) * B;
        for (int b = 0; b < B; ++b) {
            r[b] = rows[b][x] - mean;
            i[b] = 0.0;
        }
    }
}

void LanesToRows(const double* lanes, int count, double* const* rows)
{
    int x = 0;
#if defined(__AVX2__)
    // 4 x 4 blocks: four lane vectors of four rows become four row vectors
    // of four columns.
    for (; x + 4 <= count; x += 4)
        for (int half = 0; half < B; half += 4) {
            const double* at = lanes + static_cast<std::size_t>(x) * B + half;
            const __m256d a = _mm256_loadu_pd(at);
            const __m256d b = _mm256_loadu_pd(at + B);
            const __m256d c = _mm256_loadu_pd(at + 2 * B);
            const __m256d d = _mm256_loadu_pd(at + 3 * B);
            const __m256d t0 = _mm256_unpacklo_pd(a, b);
            const __m256d t1 = _mm256_unpackhi_pd(a, b);
            const __m256d t2 = _mm256_unpacklo_pd(c, d);
            const __m256d t3 = _mm256_unpackhi_pd(c, d);
            _mm256_storeu_pd(rows[half] + x, _mm256_permute2f128_pd(t0, t2, 0x20));
            _mm256_storeu_pd(rows[half + 1] + x, _mm256_permute2f128_pd(t1, t3, 0x20));
            _mm256_storeu_pd(rows[half + 2] + x, _mm256_permute2f128_pd(t0, t2, 0x31));
            _mm256_storeu_pd(rows[half + 3] + x, _mm256_permute2f128_pd(t1, t3, 0x31));
        }
#endif
    for (; x < count; ++x)
        for (int b = 0; b < B; ++b)
            rows[b][x] = lanes[static_cast<std::size_t>(x) * B + b];
}

typedef int Ints __attribute__((vector_size(kPerVector * sizeof(int))));
typedef unsigned short Pixels __attribute__((vector_size(kPerVector * sizeof(unsigned short))));

// Square roots of whole vectors: the instruction rounds exactly as the
// scalar one does.
inline Vector SquareRoot(Vector x)
{
#if defined(__AVX2__)
    return _mm256_sqrt_pd(x);
#else
    return _mm_sqrt_pd(x);
#endif
}

void Magnitude(long long n, const double* re, const double* im, double* out)
{
    long long i = 0;
    for (; i + kPerVector <= n; i += kPerVector) {
        const Vector r = Load(re + i);
        const Vector m = Load(im + i);
        Store(out + i, SquareRoot(r * r + m * m));
    }
    for (; i < n; ++i)
        out[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
}

// Each lane keeps the extremes of its own values, starting from p[0]; a
// value replaces one only when strictly beyond it, so a NaN never enters
// (and one at p[0] stays), as in the one-by-one scan.
void Extremes(long long n, const double* p, double& min, double& max)
{
    Vector low = Broadcast(p[0]);
    Vector high = low;
    long long i = 1;
    for (; i + kPerVector <= n; i += kPerVector) {
        const Vector v = Load(p + i);
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    double lo = p[0];
    double hi = p[0];
    for (int k = 0; k < kPerVector; ++k) {
        if (low[k] < lo)
            lo = low[k];
        if (high[k] > hi)
            hi = high[k];
    }
    for (; i < n; ++i) {
        if (p[i] < lo)
            lo = p[i];
        else if (p[i] > hi)
            hi = p[i];
    }
    min = lo;
    max = hi;
}

// The library's truncation toward zero, kept here because a kernel source
// shares no inline function with the rest of the library: the linker keeps
// one copy of such a function, and it could be this instruction set's.
inline int TruncatedInt(double x)
{
    if (!(x == x))
        return 0;
    if (x >= 2147483647.0)
        return 2147483647;
    if (x <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(x);
}

void ProjectPixels(long long n, double lo, double f, const double* p, unsigned short* d)
{
    const Vector low = Broadcast(lo);
    const Vector scale = Broadcast(f);
    const Vector half = Broadcast(0.5);
    const Vector top = Broadcast(2147483647.0);
    const Vector bottom = Broadcast(-2147483648.0);
    const Vector zero = Broadcast(0.0);
    long long i = 0;
    for (; i + kPerVector <= n; i += kPerVector) {
        Vector x = (Load(p + i) - low) * scale + half;
        x = x >= top ? top : x;
        x = x <= bottom ? bottom : x;
        x = x == x ? x : zero;
        const Pixels v = __builtin_convertvector(__builtin_convertvector(x, Ints), Pixels);
        std::memcpy(d + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        d[i] = static_cast<unsigned short>(TruncatedInt((p[i] - lo) * f + 0.5) & 0xFFFF);
}

}  // namespace

extern const FourierKernels fourierKernels = {TransformLanes, RowsToLanes, LanesToRows,
                                              Magnitude,      Extremes,    ProjectPixels};

}  // namespace TARVIK_CPU_NS
