// The lane-parallel butterflies (see FourierKernels.h). Every loop over the
// lanes has a fixed count, so it becomes whole vector operations. Two levels
// of butterflies are done per pass over the data where they can be (the four
// values of the two levels stay in registers), which halves the memory
// traffic without changing a single operation.
#include "FourierKernels.h"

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

}  // namespace

extern const FourierKernels fourierKernels = {TransformLanes};

}  // namespace TARVIK_CPU_NS
