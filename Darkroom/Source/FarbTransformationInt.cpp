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
    // Subtracted from every sample before its limit; the result may be negative.
    int offset;
};

void Coefficients(const double* m, int (&out)[9])
{
    for (int i = 0; i < 9; ++i)
        out[i] = darkroom::TruncateToInt(m[i] * kScale);
}

bool MakeTransform(const double* m, const int (&limits)[3], Transform& t, int offset = 0)
{
    if (!m)
        return false;
    Coefficients(m, t.coefficients);
    t.offset = offset;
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
// sums fit 32-bit ints, which the compiler vectorises far better. A
// conditioned input lies between -offset and its limit.
bool FitsInt32(const Transform& t)
{
    std::int64_t largest = 0;
    const std::int64_t below = std::max<std::int64_t>(0, t.offset);
    for (int i = 0; i < 3; ++i) {
        std::int64_t row = 0;
        for (int c = 0; c < 3; ++c) {
            const std::int64_t input = std::max<std::int64_t>(t.limits[c], below);
            row += std::abs(static_cast<std::int64_t>(t.coefficients[3 * i + c])) * input;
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
    const int offset = t.offset;
    const int ceiling = t.ceiling;
    const Sum top = static_cast<Sum>(ceiling) * static_cast<Sum>(1 << kShift);
    for (std::size_t k = 0; k < count; ++k) {
        const Sum x0 = std::min<int>(p0[k] - offset, l0);
        const Sum x1 = std::min<int>(p1[k] - offset, l1);
        const Sum x2 = std::min<int>(p2[k] - offset, l2);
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
        unsigned short* p2, const unsigned short* lut, bool withLut, int offset = 0)
{
    Transform t{};
    if (!MakeTransform(m, limits, t, offset) || !PlanesUsable(n1, n2, p0, p1, p2) || (withLut && !lut))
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

// Offsets beyond the sample range are refused: they would only push the
// arithmetic past int without changing what the clamps make of it.
constexpr int kLargestOffset = 65535;

bool OffsetUsable(int offset)
{
    return offset >= -kLargestOffset && offset <= kLargestOffset;
}

// Interleaved 8-bit pixels: the same pass with byte outputs, in 64-bit sums.
template <bool WithLut>
void ApplyBytes(const Transform& t, std::size_t pixels, unsigned char* rgb, const unsigned char* lut)
{
    const std::int64_t top = static_cast<std::int64_t>(t.ceiling) << kShift;
    for (std::size_t k = 0; k < pixels; ++k) {
        unsigned char* p = rgb + 3 * k;
        std::int64_t x[3];
        for (int c = 0; c < 3; ++c)
            x[c] = std::min<int>(p[c] - t.offset, t.limits[c]);
        int level[3];
        for (int i = 0; i < 3; ++i) {
            const std::int64_t sum = t.coefficients[3 * i] * x[0] + t.coefficients[3 * i + 1] * x[1] +
                                     t.coefficients[3 * i + 2] * x[2];
            level[i] = Level<std::int64_t>(sum, top, t.ceiling);
        }
        for (int c = 0; c < 3; ++c)
            p[c] = WithLut ? lut[level[c]] : static_cast<unsigned char>(level[c]);
    }
}

// The 8-bit outputs are bytes: a ceiling above 255 is refused.
constexpr int kLargestByteCeiling = 255;

int RunBytes(const int (&limits)[3], const double* m, std::size_t pixels, int n1, int n2, unsigned char* rgb,
             const unsigned char* lut, bool withLut, int offset)
{
    Transform t{};
    if (!MakeTransform(m, limits, t, offset) || !OffsetUsable(offset) || t.ceiling > kLargestByteCeiling ||
        n1 < 0 || n2 < 0 || (pixels > 0 && !rgb) || (withLut && !lut))
        return -1;
    if (withLut)
        ApplyBytes<true>(t, pixels, rgb, lut);
    else
        ApplyBytes<false>(t, pixels, rgb, lut);
    return 0;
}

std::size_t PixelsOf(int n1, int n2)
{
    return n1 < 0 || n2 < 0 ? 0 : static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2);
}

// Which channels a two-matrix form compares: the first matrix applies where
// channel `lower` is strictly below channel `upper`.
int RunTwoMatrices(int maxGrey, const double* first, const double* second, int n1, int n2, unsigned short* p0,
                   unsigned short* p1, unsigned short* p2, int lower, int upper)
{
    const int limits[3] = {maxGrey, maxGrey, maxGrey};
    Transform a{};
    Transform b{};
    if (!MakeTransform(first, limits, a) || !MakeTransform(second, limits, b) || !PlanesUsable(n1, n2, p0, p1, p2))
        return -1;
    const std::int64_t top = static_cast<std::int64_t>(maxGrey) << kShift;
    unsigned short* planes[3] = {p0, p1, p2};
    const std::size_t count = PixelsOf(n1, n2);
    for (std::size_t k = 0; k < count; ++k) {
        std::int64_t x[3];
        for (int c = 0; c < 3; ++c)
            x[c] = std::min<int>(planes[c][k], maxGrey);
        const int* co = x[lower] < x[upper] ? a.coefficients : b.coefficients;
        int level[3];
        for (int i = 0; i < 3; ++i)
            level[i] = Level<std::int64_t>(co[3 * i] * x[0] + co[3 * i + 1] * x[1] + co[3 * i + 2] * x[2], top,
                                           maxGrey);
        for (int c = 0; c < 3; ++c)
            planes[c][k] = static_cast<unsigned short>(level[c]);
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

int FarbTransformationInt_3x3mO(int offset, int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                unsigned short* plane1, unsigned short* plane2)
{
    const int limits[3] = {maxGrey, maxGrey, maxGrey};
    if (!OffsetUsable(offset))
        return -1;
    return Run(limits, m, n1, n2, plane0, plane1, plane2, nullptr, false, offset);
}

int FarbTransformationInt_3x3mOmG(int offset, int* limits, double* m, int n1, int n2, unsigned short* plane0,
                                  unsigned short* plane1, unsigned short* plane2)
{
    int own[3];
    if (!LimitsOf(limits, own) || !OffsetUsable(offset))
        return -1;
    return Run(own, m, n1, n2, plane0, plane1, plane2, nullptr, false, offset);
}

int FarbTransformationIntLut_3x3mO(int offset, int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                   unsigned short* plane1, unsigned short* plane2, unsigned short* lut)
{
    const int limits[3] = {maxGrey, maxGrey, maxGrey};
    if (!OffsetUsable(offset))
        return -1;
    return Run(limits, m, n1, n2, plane0, plane1, plane2, lut, true, offset);
}

int FarbTransformationIntLut_3x3mOmG(int offset, int* limits, double* m, int n1, int n2, unsigned short* plane0,
                                     unsigned short* plane1, unsigned short* plane2, unsigned short* lut)
{
    int own[3];
    if (!LimitsOf(limits, own) || !OffsetUsable(offset))
        return -1;
    return Run(own, m, n1, n2, plane0, plane1, plane2, lut, true, offset);
}

int FarbTransformationInt_3x3(int maxGrey, double* m, int n1, int n2, unsigned char* rgb)
{
    const int limits[3] = {maxGrey, maxGrey, maxGrey};
    return RunBytes(limits, m, PixelsOf(n1, n2), n1, n2, rgb, nullptr, false, 0);
}

int FarbTransformationInt_3x3mO(int offset, int maxGrey, double* m, int n1, int n2, unsigned char* rgb)
{
    const int limits[3] = {maxGrey, maxGrey, maxGrey};
    return RunBytes(limits, m, PixelsOf(n1, n2), n1, n2, rgb, nullptr, false, offset);
}

int FarbTransformationInt_3x3mG(int* limits, double* m, int n1, int n2, unsigned char* rgb)
{
    int own[3];
    if (!LimitsOf(limits, own))
        return -1;
    return RunBytes(own, m, PixelsOf(n1, n2), n1, n2, rgb, nullptr, false, 0);
}

int FarbTransformationInt_3x3mOmG(int offset, int* limits, double* m, int n1, int n2, unsigned char* rgb)
{
    int own[3];
    if (!LimitsOf(limits, own))
        return -1;
    return RunBytes(own, m, PixelsOf(n1, n2), n1, n2, rgb, nullptr, false, offset);
}

// The LUT forms count bytes: n1 x n2 / 3 pixels.
int FarbTransformationIntLut_3x3(int maxGrey, double* m, int n1, int n2, unsigned char* rgb, unsigned char* lut)
{
    const int limits[3] = {maxGrey, maxGrey, maxGrey};
    return RunBytes(limits, m, PixelsOf(n1, n2) / 3, n1, n2, rgb, lut, true, 0);
}

int FarbTransformationIntLut_3x3mO(int offset, int maxGrey, double* m, int n1, int n2, unsigned char* rgb,
                                   unsigned char* lut)
{
    const int limits[3] = {maxGrey, maxGrey, maxGrey};
    return RunBytes(limits, m, PixelsOf(n1, n2) / 3, n1, n2, rgb, lut, true, offset);
}

int FarbTransformationIntLut_3x3mG(int* limits, double* m, int n1, int n2, unsigned char* rgb, unsigned char* lut)
{
    int own[3];
    if (!LimitsOf(limits, own))
        return -1;
    return RunBytes(own, m, PixelsOf(n1, n2) / 3, n1, n2, rgb, lut, true, 0);
}

int FarbTransformationIntLut_3x3mOmG(int offset, int* limits, double* m, int n1, int n2, unsigned char* rgb,
                                     unsigned char* lut)
{
    int own[3];
    if (!LimitsOf(limits, own))
        return -1;
    return RunBytes(own, m, PixelsOf(n1, n2) / 3, n1, n2, rgb, lut, true, offset);
}

int FarbTransformationIntRG_3x3(int maxGrey, double* first, double* second, int n1, int n2, unsigned short* plane0,
                                unsigned short* plane1, unsigned short* plane2)
{
    return RunTwoMatrices(maxGrey, first, second, n1, n2, plane0, plane1, plane2, 0, 1);
}

int FarbTransformationIntBG_3x3(int maxGrey, double* first, double* second, int n1, int n2, unsigned short* plane0,
                                unsigned short* plane1, unsigned short* plane2)
{
    return RunTwoMatrices(maxGrey, first, second, n1, n2, plane0, plane1, plane2, 2, 1);
}

int FarbTransformationIntRB_3x3(int maxGrey, double* first, double* second, int n1, int n2, unsigned short* plane0,
                                unsigned short* plane1, unsigned short* plane2)
{
    return RunTwoMatrices(maxGrey, first, second, n1, n2, plane0, plane1, plane2, 0, 2);
}
