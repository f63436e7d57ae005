#include "FarbTransformationInt.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kShift = 10;
constexpr double kScale = 1024.0;
constexpr int kLargestCeiling = 65535;

struct Transform
{
    int coefficients[9];
    int limits[3];
    int ceiling;
};

bool MakeTransform(const double* m, const int (&limits)[3], Transform& t)
{
    if (!m)
        return false;
    for (int i = 0; i < 9; ++i)
        t.coefficients[i] = darkroom::TruncateToInt(m[i] * kScale);
    std::copy(limits, limits + 3, t.limits);
    t.ceiling = std::max({limits[0], limits[1], limits[2]});
    const int lowest = std::min({limits[0], limits[1], limits[2]});
    return lowest >= 0 && t.ceiling <= kLargestCeiling;
}

bool PlanesUsable(int n1, int n2, const unsigned short* p0, const unsigned short* p1, const unsigned short* p2)
{
    if (n1 < 0 || n2 < 0)
        return false;
    return (p0 && p1 && p2) || n1 == 0 || n2 == 0;
}

// The largest magnitude a sum of the transform can reach; below 2^31 the
// sums fit 32-bit ints, which the compiler vectorises far better.
bool FitsInt32(const Transform& t)
{
    std::int64_t largest = 0;
    for (int i = 0; i < 3; ++i) {
        std::int64_t row = 0;
        for (int c = 0; c < 3; ++c) {
            row += std::abs(static_cast<std::int64_t>(t.coefficients[3 * i + c])) * t.limits[c];
        }
        largest = std::max(largest, row);
    }
    return largest < INT32_MAX;
}

// Index 0 ... C of one output: the sum clamped to [0, C x 1024], shifted.
template <typename Sum>
inline int Level(Sum sum, Sum top, int ceiling)
{
    if (sum < 0)
        return 0;
    if (sum > top)
        return ceiling;
    return static_cast<int>(sum >> kShift);
}

template <typename Sum, bool WithLut>
void Apply(const Transform& t, std::size_t count, unsigned short* p0, unsigned short* p1, unsigned short* p2,
           const unsigned short* lut)
{
    const Sum c00 = t.coefficients[0], c01 = t.coefficients[1], c02 = t.coefficients[2];
    const Sum c10 = t.coefficients[3], c11 = t.coefficients[4], c12 = t.coefficients[5];
    const Sum c20 = t.coefficients[6], c21 = t.coefficients[7], c22 = t.coefficients[8];
    const int l0 = t.limits[0], l1 = t.limits[1], l2 = t.limits[2];
    const int ceiling = t.ceiling;
    const Sum top = static_cast<Sum>(ceiling) * static_cast<Sum>(1 << kShift);
    for (std::size_t k = 0; k < count; ++k) {
        const Sum x0 = std::min<int>(p0[k], l0);
        const Sum x1 = std::min<int>(p1[k], l1);
        const Sum x2 = std::min<int>(p2[k], l2);
        const int r = Level<Sum>(c00 * x0 + c01 * x1 + c02 * x2, top, ceiling);
        const int g = Level<Sum>(c10 * x0 + c11 * x1 + c12 * x2, top, ceiling);
        const int b = Level<Sum>(c20 * x0 + c21 * x1 + c22 * x2, top, ceiling);
        if constexpr (WithLut) {
            p0[k] = lut[r];
            p1[k] = lut[g];
            p2[k] = lut[b];
        } else {
            p0[k] = static_cast<unsigned short>(r);
            p1[k] = static_cast<unsigned short>(g);
            p2[k] = static_cast<unsigned short>(b);
        }
    }
}

int Run(const int (&limits)[3], const double* m, int n1, int n2, unsigned short* p0, unsigned short* p1,
        unsigned short* p2, const unsigned short* lut, bool withLut)
{
    Transform t{};
    if (!MakeTransform(m, limits, t) || !PlanesUsable(n1, n2, p0, p1, p2) || (withLut && !lut))
        return -1;
    const std::size_t count = static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2);
    if (count == 0)
        return 0;
    if (FitsInt32(t)) {
        if (withLut)
            Apply<std::int32_t, true>(t, count, p0, p1, p2, lut);
        else
            Apply<std::int32_t, false>(t, count, p0, p1, p2, lut);
    } else {
        if (withLut)
            Apply<std::int64_t, true>(t, count, p0, p1, p2, lut);
        else
            Apply<std::int64_t, false>(t, count, p0, p1, p2, lut);
    }
    return 0;
}

bool LimitsOf(const int* limits, int (&out)[3])
{
    if (!limits)
        return false;
    std::copy(limits, limits + 3, out);
    return true;
}

}  // namespace

int FarbTransformationInt_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0, unsigned short* plane1,
                              unsigned short* plane2)
{
    const int limits[3] = {maxGrey, maxGrey, maxGrey};
    return Run(limits, m, n1, n2, plane0, plane1, plane2, nullptr, false);
}

int FarbTransformationInt_3x3mG(int* limits, double* m, int n1, int n2, unsigned short* plane0,
                                unsigned short* plane1, unsigned short* plane2)
{
    int own[3];
    if (!LimitsOf(limits, own))
        return -1;
    return Run(own, m, n1, n2, plane0, plane1, plane2, nullptr, false);
}

int FarbTransformationIntLut_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                 unsigned short* plane1, unsigned short* plane2, unsigned short* lut)
{
    const int limits[3] = {maxGrey, maxGrey, maxGrey};
    return Run(limits, m, n1, n2, plane0, plane1, plane2, lut, true);
}

int FarbTransformationIntLut_3x3mG(int* limits, double* m, int n1, int n2, unsigned short* plane0,
                                   unsigned short* plane1, unsigned short* plane2, unsigned short* lut)
{
    int own[3];
    if (!LimitsOf(limits, own))
        return -1;
    return Run(own, m, n1, n2, plane0, plane1, plane2, lut, true);
}
