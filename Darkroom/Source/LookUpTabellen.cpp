#include "LookUpTabellen.h"

#include "BezierKurven.h"

#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace darkroom;

namespace {

// entry i = f(i) for i = 0 ... n, each value truncated and kept to 16 bits.
template <typename F>
void Fill(int n, unsigned short* table, F f)
{
    for (long long i = 0; i <= n; ++i)
        table[i] = Low16(TruncateToInt(f(static_cast<double>(i))));
}

void ApplyTable(long long count, unsigned short* pixels, int n, const unsigned short* table)
{
    const unsigned top = static_cast<unsigned>(n);
    for (long long i = 0; i < count; ++i)
        pixels[i] = table[std::min<unsigned>(pixels[i], top)];
}

float CombinationFactor(float t)
{
    if (!(t == t))
        return 0.0f;
    return std::clamp(t, -1.0f, 1.0f);
}

int Combined(unsigned short a, unsigned short b, float t)
{
    const float v = static_cast<float>(a) + t * static_cast<float>(static_cast<int>(b) - static_cast<int>(a));
    return TruncateToInt(v);
}

}  // namespace

int LookUpTransformation(int rows, int columns, unsigned short* plane, int n, unsigned short* table)
{
    const long long count = static_cast<long long>(rows) * columns;
    if (rows < 0 || columns < 0 || n < 0 || !table || (count > 0 && !plane))
        return -1;
    ApplyTable(count, plane, n, table);
    return 0;
}

int LookUpTransformation(int rows, int columns, unsigned short* plane1, unsigned short* plane2,
                         unsigned short* plane3, int n, unsigned short* table)
{
    const long long count = static_cast<long long>(rows) * columns;
    if (rows < 0 || columns < 0 || n < 0 || !table || (count > 0 && (!plane1 || !plane2 || !plane3)))
        return -1;
    ApplyTable(count, plane1, n, table);
    ApplyTable(count, plane2, n, table);
    ApplyTable(count, plane3, n, table);
    return 0;
}

int CreateLineareLut(int n, unsigned short* table)
{
    if (n < 0 || !table)
        return -1;
    for (long long i = 0; i <= n; ++i)
        table[i] = Low16(i);
    return 0;
}

int CreateLineareGestauchteLut(int n, int lo, int hi, unsigned short* table)
{
    if (n < 0 || !table)
        return -1;
    for (long long i = 0; i <= n; ++i)
        table[i] = Low16(i < lo ? 0 : i < hi ? (i - lo) * n / (static_cast<long long>(hi) - lo) : n);
    return 0;
}

int CreateDoppeltLineareGestauchteLut(int m, int lo1, int hi1, int n, int lo2, int hi2, unsigned short* table)
{
    if (n < 0 || !table)
        return -1;
    for (long long i = 0; i <= n; ++i) {
        long long v;
        if (i < lo1)
            v = 0;
        else if (i < hi1)
            v = (i - lo1) * m / (static_cast<long long>(hi1) - lo1);
        else if (i < lo2)
            v = m;
        else if (i < hi2)
            v = m + (i - lo2) * (static_cast<long long>(n) - m) / (static_cast<long long>(hi2) - lo2);
        else
            v = n;
        table[i] = Low16(v);
    }
    return 0;
}

int CreatePowLut(int n, unsigned short* table, double p)
{
    if (n < 0 || !table)
        return -1;
    const double top = n;
    Fill(n, table, [&](double i) { return n == 0 ? 0.0 : top * std::pow(i / top, p); });
    return 0;
}

int CreateExpLut(int n, unsigned short* table)
{
    if (n < 1 || !table)
        return -1;
    const double c = std::log(static_cast<double>(n)) / n;
    Fill(n, table, [c](double i) { return std::exp(i * c) + 0.5; });
    return 0;
}

int CreateLnLut(int n, unsigned short* table)
{
    if (n < 2 || !table)
        return -1;
    const double f = n / std::log(static_cast<double>(n));
    Fill(n, table, [f](double i) { return i < 1.0 ? 0.0 : f * std::log(i) + 0.5; });
    return 0;
}

int CreateGaussLut(int n, unsigned short* table, double amplitude, double sigma)
{
    if (n < 0 || !table || sigma == 0.0)
        return -1;
    const double s = 2.0 * sigma * sigma;
    Fill(n, table, [&](double i) { return amplitude * std::exp(-i * i / s) + 0.5; });
    return 0;
}

namespace {

using CurveWriter = int (*)(int a, int b, float c, float e, int n, unsigned short* table);

int TwoSegments(CurveWriter writer, int n, int knee, float s0, float s1, float s2, unsigned short* table)
{
    if (!table || n < 0 || knee < 0 || knee > n)
        return -1;
    writer(0, knee, s0, s1, knee, table);
    writer(knee, n, s1, s2, n - knee + 1, table + knee);
    return 0;
}

}  // namespace

int CreateBezierLut(int n, int knee, float s0, float s1, float s2, unsigned short* table)
{
    return TwoSegments(&CreateKubischeBezierKurve000, n, knee, s0, s1, s2, table);
}

int CreateBezierLut2(int n, int knee, float s0, float s1, float s2, unsigned short* table)
{
    return TwoSegments(&CreateKubischeBezierKurve001, n, knee, s0, s1, s2, table);
}

int CreateBezierPolygonLut(int n, int knee, float s0, float s1, float s2, unsigned short* table)
{
    return TwoSegments(&CreatePolygonKubischerBezierKurve000, n, knee, s0, s1, s2, table);
}

int CreateErweiterteGammaLut(int n, double p, int level, int knee, unsigned short* table)
{
    if (!table || knee < 1)
        return -1;
    if (n < 0)
        return 1;
    if (n > 65535)
        return 2;
    const double lv = level;
    const double k = knee;
    const double top = n;
    Fill(n, table, [&](double i) {
        if (i <= k)
            return lv / k * i + 0.5;
        return lv + (top - lv) * std::pow((i - k) / (top - k), p) + 0.5;
    });
    return 0;
}

int CombineTwoLuts(int n, unsigned short* table, unsigned short* other, float t)
{
    if (n < 0 || !table || !other)
        return -1;
    const float f = CombinationFactor(t);
    for (long long i = 0; i <= n; ++i)
        table[i] = Low16(Combined(table[i], other[i], f));
    return 0;
}

int CombineTwoLutsMitGrenzen(int n, unsigned short* table, unsigned short* limit, float t)
{
    if (n < 0 || !table || !limit)
        return -1;
    const float f = CombinationFactor(t);
    for (long long i = 0; i <= n; ++i) {
        int v = Combined(table[i], limit[i], f);
        const int bound = limit[i];
        if (bound < i)
            v = std::max(v, bound);
        else
            v = std::min(v, bound);
        table[i] = Low16(v);
    }
    return 0;
}

int RescaleLut(int m, unsigned short* source, int n, unsigned short* target)
{
    if (m < 1 || n < 1 || !source || !target)
        return -1;
    const auto scaled = [&](long long j) { return static_cast<double>(source[j]) * n / m; };
    Fill(n, target, [&](double i) {
        const double x = i / n * m;
        const long long j = static_cast<long long>(x);
        if (j < m)
            return scaled(j) + (x - static_cast<double>(j)) * (scaled(j + 1) - scaled(j)) + 0.5;
        return scaled(m) + 0.5;
    });
    return 0;
}

int CreateVertauschungsLut(int n, unsigned short* a, unsigned short* b, unsigned short* c, unsigned short* out)
{
    if (n < 0 || !a || !b || !c || !out)
        return -1;
    const unsigned top = static_cast<unsigned>(n);
    std::fill_n(out, static_cast<long long>(n) + 1, 0);
    for (long long i = 0; i <= n; ++i)
        out[i] = c[std::min<unsigned>(a[std::min<unsigned>(b[i], top)], top)];
    return 0;
}

int CreateInverseLutMitReferenz(int n, unsigned short* table, unsigned short* reference, unsigned short* out)
{
    if (n < 0 || !table || !reference || !out)
        return -1;
    std::fill_n(out, static_cast<long long>(n) + 1, 0);
    // first[v]: the smallest j < n with table[j] >= v, found from the running
    // maximum of the table; n where none reaches v.
    std::vector<int> first(65536, n);
    int reached = -1;
    for (int j = 0; j < n && reached < 65535; ++j) {
        const int v = table[j];
        for (int w = reached + 1; w <= v; ++w)
            first[static_cast<std::size_t>(w)] = j;
        reached = std::max(reached, v);
    }
    for (long long i = 0; i <= n; ++i)
        out[i] = Low16(first[reference[i]]);
    return 0;
}
