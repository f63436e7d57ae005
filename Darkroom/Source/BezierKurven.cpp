#include "BezierKurven.h"

#include "ImageChecks.h"

#include <algorithm>

using darkroom::TruncateToInt;

namespace {

// The curve with control values p0 ... p3 at parameter u = 1 - t, by three
// rounds of pairwise blends in single precision.
float Casteljau(float p0, float p1, float p2, float p3, float t, float u)
{
    const float q0 = t * p0 + u * p1;
    const float q1 = t * p1 + u * p2;
    const float q2 = t * p2 + u * p3;
    const float r0 = t * q0 + u * q1;
    const float r1 = t * q1 + u * q2;
    return t * r0 + u * r1;
}

unsigned short Clamp16(int v)
{
    return static_cast<unsigned short>(std::clamp(v, 0, 65535));
}

// Entries 1 ... last - 1 of a curve whose parameter runs over `span` steps.
void FillCurve(int a, int b, float c, float e, int span, int last, double rounding, unsigned short* table)
{
    const float steps = static_cast<float>(span);
    const float p0 = static_cast<float>(a);
    const float p1 = static_cast<float>(a) + c * steps / 3.0f;
    const float p2 = static_cast<float>(b) - e * steps / 3.0f;
    const float p3 = static_cast<float>(b);
    for (int i = 1; i < last; ++i) {
        const float t = static_cast<float>(span - i) / steps;
        const float u = 1.0f - t;
        table[i] = Clamp16(TruncateToInt(static_cast<double>(Casteljau(p0, p1, p2, p3, t, u)) + rounding));
    }
}

}  // namespace

int CreateKubischeBezierKurve001(int a, int b, float c, float e, int n, unsigned short* table)
{
    if (n < 2 || !table)
        return -1;
    const int m = n - 1;
    table[0] = static_cast<unsigned short>(a);
    table[m] = static_cast<unsigned short>(b);
    FillCurve(a, b, c, e, m, m, 0.5, table);
    return 0;
}

int CreateKubischeBezierKurve000(int a, int b, float c, float e, int n, unsigned short* table)
{
    if (n < 1 || !table)
        return n < 1 ? 0 : -1;
    table[0] = static_cast<unsigned short>(a);
    table[n - 1] = static_cast<unsigned short>(b);
    FillCurve(a, b, c, e, n, n - 1, 0.0, table);
    return 0;
}

int CreatePolygonKubischerBezierKurve000(int a, int b, float c, float e, int n, unsigned short* table)
{
    if (n < 1 || !table)
        return n < 1 ? 0 : -1;
    const int m = n - 1;
    int k = m;
    if (c != e) {
        const float crossing =
            (static_cast<float>(static_cast<long long>(b) - a) - static_cast<float>(m) * e) / (c - e);
        k = std::clamp(TruncateToInt(static_cast<double>(crossing) + 0.5), 0, m);
    }
    for (int i = 0; i < k; ++i)
        table[i] = static_cast<unsigned short>(TruncateToInt(static_cast<float>(a) + c * static_cast<float>(i)));
    for (int i = k; i < n; ++i)
        table[i] =
            static_cast<unsigned short>(TruncateToInt(static_cast<float>(b) - static_cast<float>(m - i) * e));
    return 0;
}
