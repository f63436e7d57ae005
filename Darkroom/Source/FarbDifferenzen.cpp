#include "FarbDifferenzen.h"

#include "AreaClip.h"
#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cstdlib>

using namespace darkroom;

namespace {

// Runs op(i, r, g, b) on the pixel index and the old values of every pixel
// of the clipped area and stores the low 16 bits of the three new values.
template <typename Op>
int ForAreaAt(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, Op op)
{
    if (!area || !SamePlanes(red, green, blue))
        return -1;
    const ClippedArea a = ClipArea(area, red);
    for (long long y = a.rows.first; y < a.rows.first + a.rows.count; ++y) {
        const long long start = y * red->Columns + a.columns.first;
        for (long long i = start; i < start + a.columns.count; ++i) {
            long long r = red->Pixels[i];
            long long g = green->Pixels[i];
            long long b = blue->Pixels[i];
            op(i, r, g, b);
            red->Pixels[i] = Low16(r);
            green->Pixels[i] = Low16(g);
            blue->Pixels[i] = Low16(b);
        }
    }
    return 1;
}

template <typename Op>
int ForArea(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, Op op)
{
    return ForAreaAt(area, red, green, blue,
                     [&op](long long, long long& r, long long& g, long long& b) { op(r, g, b); });
}

long long Limit(long long v, long long k)
{
    return std::min(std::max(v, 0LL), k);
}

long long Half(int k)
{
    return (static_cast<long long>(k) + 1) / 2;
}

int Quotient(long long x, long long y)
{
    if (y == 0)
        return 0;
    return std::min(TruncateToInt(static_cast<double>(x) / static_cast<double>(y) / 0.01), 16383);
}

double Kontrast(double x, double y)
{
    return x + y > 0.0 ? 8192.0 * (1.0 + (x - y) / (x + y)) : 8192.0;
}

long long KontrastInversion(long long x, long long y)
{
    if (x == 8192)
        return y;
    if (x == 16384)
        return 0;
    return TruncateToInt(static_cast<double>(y) * static_cast<double>(x) / (16384.0 - static_cast<double>(x)));
}

// The damped colour of c against g (s = R + G + B > 0, F = k' M + s).
long long Desaturated(long long c, long long g, long long s, long long f)
{
    if (c + g == 0)
        return c;
    const long long q = (c - g) * 8192 / (c + g);
    const long long d = s * q / f;
    const long long v = d == 8192 ? g : g * (d + 8192) / (8192 - d);
    return std::min(v, 16383LL);
}

}  // namespace

int FarbDifferenzenPur(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    return ForArea(area, red, green, blue, [k](long long& r, long long& g, long long& b) {
        r = r - g + k + 1;
        b = b - g + k + 1;
    });
}

int FarbSummenPurMitGrenze(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    return ForArea(area, red, green, blue, [k](long long& r, long long& g, long long& b) {
        r = Limit(g + r - k - 1, k);
        b = Limit(g + b - k - 1, k);
    });
}

int FarbSummenPur(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    return ForArea(area, red, green, blue, [k](long long& r, long long& g, long long& b) {
        r = std::max(g + r - k - 1, 0LL);
        b = std::max(g + b - k - 1, 0LL);
    });
}

int FarbDifferenzen(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    const long long h = Half(k);
    return ForArea(area, red, green, blue, [h](long long& r, long long& g, long long& b) {
        r = h + (r - g) / 2;
        b = h + (b - g) / 2;
    });
}

int FarbSummenMitGrenze(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    const long long h = Half(k);
    return ForArea(area, red, green, blue, [h, k](long long& r, long long& g, long long& b) {
        r = Limit(g + 2 * (r - h), k);
        b = Limit(g + 2 * (b - h), k);
    });
}

int FarbSummen(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    const long long h = Half(k);
    return ForArea(area, red, green, blue, [h](long long& r, long long& g, long long& b) {
        r = std::max(g + 2 * (r - h), 0LL);
        b = std::max(g + 2 * (b - h), 0LL);
    });
}

int FarbDifferenzen3(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    const long long h = Half(k);
    return ForArea(area, red, green, blue, [h](long long& r, long long& g, long long& b) {
        const long long r0 = r;
        const long long g0 = g;
        const long long b0 = b;
        r = h + (r0 - g0) / 2;
        g = h + (r0 - b0) / 2;
        b = h + (b0 - g0) / 2;
    });
}

int FarbDifferenzen4(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    const long long h = Half(k);
    return ForArea(area, red, green, blue, [h](long long& r, long long& g, long long& b) {
        const long long m = (r + g + b) / 3;
        r = h + (r - m) / 2;
        g = h + (g - m) / 2;
        b = h + (b - m) / 2;
    });
}

int FarbDifferenzen4abs(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int)
{
    return ForArea(area, red, green, blue, [](long long& r, long long& g, long long& b) {
        const long long m = (r + g + b) / 3;
        r = std::llabs(r - m);
        g = std::llabs(g - m);
        b = std::llabs(b - m);
    });
}

int FarbDifferenzen2(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return ForArea(area, red, green, blue, [](long long& r, long long&, long long& b) {
        const long long r0 = r;
        r = (r0 - b) / 2 + 8192;
        b = (r0 + b) >> 1;
    });
}

int RotBlauDifferenzUndSumme(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return FarbDifferenzen2(area, red, green, blue);
}

int RotBlauDifferenzUndSummeInvers(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return ForArea(area, red, green, blue, [](long long& r, long long&, long long& b) {
        const long long d = r - 8192;
        r = std::max(b + d, 0LL);
        b = std::max(b - d, 0LL);
    });
}

int FarbDifferenzen1(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (ForArea(area, red, green, blue, [](long long& r, long long&, long long& b) { r = (r - b) / 2 + 8192; }) != 1)
        return -1;
    const ClippedArea a = ClipArea(area, red);
    const long long columns = red->Columns;
    for (long long y = a.rows.first + 1; y < a.rows.first + a.rows.count - 1; ++y)
        for (long long x = a.columns.first + 1; x < a.columns.first + a.columns.count - 1; ++x) {
            const unsigned short* d = red->Pixels + y * columns + x;
            const long long c = d[0];
            const long long dh = (std::llabs(c - d[-1]) + std::llabs(c - d[1])) / 2;
            const long long dv = (std::llabs(c - d[-columns]) + std::llabs(c - d[columns])) / 2;
            blue->Pixels[y * columns + x] = Low16(std::min(dh, dv));
        }
    return 1;
}

int FarbQuotienten(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return ForArea(area, red, green, blue, [](long long& r, long long& g, long long& b) {
        const long long r0 = r;
        const long long g0 = g;
        const long long b0 = b;
        r = Quotient(g0, r0);
        g = Quotient(r0, b0);
        b = Quotient(g0, b0);
    });
}

int FarbKontraste(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    const int result = ForArea(area, red, green, blue, [](long long& r, long long& g, long long& b) {
        const double gd = static_cast<double>(g);
        r = TruncateToInt(Kontrast(static_cast<double>(r), gd));
        b = TruncateToInt(Kontrast(static_cast<double>(b), gd));
    });
    return result == 1 ? 0 : result;
}

int FarbKontrastInversion(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    const int result = ForArea(area, red, green, blue, [](long long& r, long long& g, long long& b) {
        r = KontrastInversion(r, g);
        b = KontrastInversion(b, g);
    });
    return result == 1 ? 0 : result;
}

int FarbEntsaettigung(int k, CBereich* area, CI2Matrix* weights, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (!IsPlane(weights) || !IsPlane(red) || !SameSize(weights, red))
        return -1;
    const long long kk = std::max(k, 1);
    const unsigned short* m = weights->Pixels;
    return ForAreaAt(area, red, green, blue, [&](long long i, long long& r, long long& g, long long& b) {
        const long long s = r + g + b;
        if (s <= 0)
            return;
        const long long f = kk * m[i] + s;
        const long long r0 = r;
        r = Desaturated(r0, g, s, f);
        b = Desaturated(b, g, s, f);
    });
}
