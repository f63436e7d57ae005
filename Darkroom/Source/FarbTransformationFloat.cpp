#include "FarbTransformationFloat.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The tables hold maxGrey + 10 entries and must stay within 65536.
constexpr int kTableLimit = 65536;
constexpr int kTableMargin = 10;

bool Usable(int maxGrey, const double* m, int n1, int n2, const unsigned short* p0, const unsigned short* p1,
            const unsigned short* p2)
{
    if (!m || maxGrey < 0 || n1 < 0 || n2 < 0)
        return false;
    return (p0 && p1 && p2) || n1 == 0 || n2 == 0;
}

unsigned short Clamped(double v, int maxGrey)
{
    const int t = darkroom::TruncateToInt(v);
    return static_cast<unsigned short>(std::clamp(t, 0, maxGrey));
}

// Runs sum(row, x0, x1, x2) for every pixel and output row.
template <typename Sum>
int Transform(int maxGrey, double* m, int n1, int n2, unsigned short* p0, unsigned short* p1, unsigned short* p2,
              Sum sum)
{
    if (!Usable(maxGrey, m, n1, n2, p0, p1, p2))
        return -1;
    const std::size_t count = static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2);
    for (std::size_t k = 0; k < count; ++k) {
        const int x0 = std::min<int>(p0[k], maxGrey);
        const int x1 = std::min<int>(p1[k], maxGrey);
        const int x2 = std::min<int>(p2[k], maxGrey);
        const double r = sum(0, x0, x1, x2);
        const double g = sum(1, x0, x1, x2);
        const double b = sum(2, x0, x1, x2);
        p0[k] = Clamped(r, maxGrey);
        p1[k] = Clamped(g, maxGrey);
        p2[k] = Clamped(b, maxGrey);
    }
    return 0;
}

} // namespace

int FarbTransformationFloat_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                unsigned short* plane1, unsigned short* plane2)
{
    float f[9] = {};
    if (m)
        for (int i = 0; i < 9; ++i)
            f[i] = static_cast<float>(m[i]);
    return Transform(maxGrey, m, n1, n2, plane0, plane1, plane2, [&f](int row, int x0, int x1, int x2) {
        const float s = f[3 * row] * static_cast<float>(x0) + f[3 * row + 1] * static_cast<float>(x1) +
                        f[3 * row + 2] * static_cast<float>(x2);
        return static_cast<double>(s);
    });
}

int FarbTransformationDouble_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                 unsigned short* plane1, unsigned short* plane2)
{
    return Transform(maxGrey, m, n1, n2, plane0, plane1, plane2, [m](int row, int x0, int x1, int x2) {
        return m[3 * row] * x0 + m[3 * row + 1] * x1 + m[3 * row + 2] * x2;
    });
}

int FarbTransformationEinfach_3x3(int maxGrey, double* m, int n1, int n2, unsigned short* plane0,
                                  unsigned short* plane1, unsigned short* plane2)
{
    if (!Usable(maxGrey, m, n1, n2, plane0, plane1, plane2) || maxGrey + kTableMargin >= kTableLimit)
        return -1;
    const std::size_t size = static_cast<std::size_t>(maxGrey) + kTableMargin;
    std::vector<double> tables(9 * size);
    for (int e = 0; e < 9; ++e)
        for (std::size_t v = 0; v < size; ++v)
            tables[e * size + v] = static_cast<double>(v) * m[e];
    const double* t = tables.data();
    return Transform(maxGrey, m, n1, n2, plane0, plane1, plane2, [t, size](int row, int x0, int x1, int x2) {
        return t[(3 * row) * size + x0] + t[(3 * row + 1) * size + x1] + t[(3 * row + 2) * size + x2];
    });
}
