#include "FarbEntsaettigung.h"

#include "AreaClip.h"
#include "BezierKurven.h"
#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace darkroom;

namespace {

using Bezier = int (*)(int, int, float, float, int, unsigned short*);

constexpr int kLargestEnd = 65535;

struct Shape
{
    double d3, d4, d7, d5, d6;
};

// A desaturation curve of last + 1 entries: the identity, then a piece from
// (0, 0) to (knee, trunc(knee d7)) with slopes d5 and d6 and one from there
// to (end, end) with slopes d6 and 1, every entry lowered to its index.
// Empty when the pieces do not fit the table.
std::vector<unsigned short> Curve(Bezier draw, int knee, int end, int kneeValue, int last, const Shape& s)
{
    if (knee < 0 || knee > end || end > last || last > kLargestEnd)
        return {};
    std::vector<unsigned short> t(static_cast<std::size_t>(last) + 1);
    for (int i = 0; i <= last; ++i)
        t[i] = static_cast<unsigned short>(i);
    draw(0, kneeValue, static_cast<float>(s.d5), static_cast<float>(s.d6), knee + 1, t.data());
    draw(kneeValue, end, static_cast<float>(s.d6), 1.0f, end - knee + 1, t.data() + knee);
    for (int i = 0; i <= last; ++i)
        t[i] = static_cast<unsigned short>(std::min<int>(t[i], i));
    return t;
}

// Knee and end of a curve for a noise scale: trunc(d3 d4 scale + 0.5) and
// trunc(d4 scale + 0.5), or of the pair form trunc(d3 scale + 0.5).
int Rounded(double v)
{
    return TruncateToInt(v + 0.5);
}

// The table entry at a deviation; beyond the table the identity, as the
// table holds it up to its end.
int At(const std::vector<unsigned short>& t, long long i)
{
    return i < static_cast<long long>(t.size()) ? t[static_cast<std::size_t>(i)] : static_cast<int>(i);
}

struct Rgb
{
    long long r, g, b;
};

// Runs op on the old values of every pixel of the clipped area and stores
// the low 16 bits of the new ones.
template <typename Op>
void ForArea(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, Op op)
{
    const ClippedArea a = ClipArea(area, red);
    for (long long y = a.rows.first; y < a.rows.first + a.rows.count; ++y) {
        const long long start = y * red->Columns + a.columns.first;
        unsigned short* r = red->Pixels + start;
        unsigned short* g = green->Pixels + start;
        unsigned short* b = blue->Pixels + start;
        for (long long i = 0; i < a.columns.count; ++i) {
            Rgb p{r[i], g[i], b[i]};
            op(p);
            r[i] = Low16(p.r);
            g[i] = Low16(p.g);
            b[i] = Low16(p.b);
        }
    }
}

long long Mean(const Rgb& p)
{
    return (p.r + p.g + p.b) / 3;
}

long long Deviation(const Rgb& p, long long k)
{
    return std::max({std::llabs(p.r - k), std::llabs(p.g - k), std::llabs(p.b - k)});
}

long long Brightest(const Rgb& p)
{
    return std::max({p.r, p.g, p.b});
}

// Each channel to K + trunc((X - K) F), in single precision.
void Toward(Rgb& p, long long k, float f)
{
    for (long long* x : {&p.r, &p.g, &p.b})
        *x = k + static_cast<long long>(static_cast<float>(*x - k) * f);
}

bool Usable(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return area && SamePlanes(red, green, blue);
}

// 001 and 002: the two difference curves, then per pixel.
int PairForm(bool both, CBereich* area, int max, double d0, double d1, double d2, const Shape& s, CI2Matrix* red,
             CI2Matrix* green, CI2Matrix* blue)
{
    if (!Usable(area, red, green, blue))
        return -1;
    const int hRg = Rounded(s.d3 * (d0 + d1)), nRg = Rounded(s.d4 * (d0 + d1));
    const int hBg = Rounded(s.d3 * (d2 + d1)), nBg = Rounded(s.d4 * (d2 + d1));
    const auto tRg = Curve(&CreateKubischeBezierKurve000, hRg, nRg, TruncateToInt(hRg * s.d7), max, s);
    const auto tBg = Curve(&CreateKubischeBezierKurve000, hBg, nBg, TruncateToInt(hBg * s.d7), max, s);
    if (tRg.empty() || tBg.empty())
        return -1;
    const auto map = [](long long x, long long g, const std::vector<unsigned short>& t, long long n) {
        const long long delta = x - g;
        if (-n < delta && delta < 0)
            return g - At(t, -delta);
        if (0 <= delta && delta < n)
            return g + At(t, delta);
        return x;
    };
    ForArea(area, red, green, blue, [&](Rgb& p) {
        if (both && !(std::llabs(p.r - p.g) < nRg && std::llabs(p.b - p.g) < nBg))
            return;
        p.r = map(p.r, p.g, tRg, nRg);
        p.b = map(p.b, p.g, tBg, nBg);
    });
    return 0;
}

// 003 and 004: one curve of the mean noise level, integer scaling.
int MeanForm(Bezier draw, CBereich* area, int max, double d0, double d1, double d2, const Shape& s, CI2Matrix* red,
             CI2Matrix* green, CI2Matrix* blue)
{
    if (!Usable(area, red, green, blue))
        return -1;
    const double sigma = (d0 + d1 + d2) / 3;
    const int h = Rounded(s.d3 * s.d4 * sigma), n = Rounded(s.d4 * sigma);
    const auto t = Curve(draw, h, n, TruncateToInt(h * s.d7), max, s);
    if (t.empty())
        return -1;
    const long long dRg = Rounded(s.d4 * (d0 + d1)), dBg = Rounded(s.d4 * (d2 + d1));
    ForArea(area, red, green, blue, [&](Rgb& p) {
        if (!(std::llabs(p.r - p.g) < dRg && std::llabs(p.b - p.g) < dBg))
            return;
        const long long k = Mean(p);
        const long long o = Deviation(p, k);
        if (o <= 0)
            return;
        const long long to = At(t, o);
        for (long long* x : {&p.r, &p.g, &p.b})
            *x = k + (*x - k) * to / o;
    });
    return 0;
}

}  // namespace

int FarbEntsaettigung001(CBereich* area, int max, double d0, double d1, double d2, double d3, double d4, double d7,
                         double d5, double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return PairForm(false, area, max, d0, d1, d2, {d3, d4, d7, d5, d6}, red, green, blue);
}

int FarbEntsaettigung002(CBereich* area, int max, double d0, double d1, double d2, double d3, double d4, double d7,
                         double d5, double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return PairForm(true, area, max, d0, d1, d2, {d3, d4, d7, d5, d6}, red, green, blue);
}

int FarbEntsaettigung003(CBereich* area, int max, double d0, double d1, double d2, double d3, double d4, double d7,
                         double d5, double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return MeanForm(&CreateKubischeBezierKurve000, area, max, d0, d1, d2, {d3, d4, d7, d5, d6}, red, green, blue);
}

int FarbEntsaettigung004(CBereich* area, int max, double d0, double d1, double d2, double d3, double d4, double d7,
                         double d5, double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return MeanForm(&CreateKubischeBezierKurve001, area, max, d0, d1, d2, {d3, d4, d7, d5, d6}, red, green, blue);
}

int FarbEntsaettigung005(CBereich* area, int max, double d0, double d1, double d2, double d3, double d4, double d7,
                         double d5, double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (!Usable(area, red, green, blue))
        return -1;
    const Shape s{d3, d4, d7, d5, d6};
    const double sigma = (d0 + d1 + d2) / 3;
    const int h = Rounded(d3 * d4 * sigma), n = Rounded(d4 * sigma);
    const auto t = Curve(&CreateKubischeBezierKurve001, h, n, TruncateToInt(h * d7), max, s);
    if (t.empty())
        return -1;
    ForArea(area, red, green, blue, [&](Rgb& p) {
        const long long mx = Brightest(p);
        const long long k = Mean(p);
        const long long o = Deviation(p, k);
        if (!(mx < n && o > 0))
            return;
        const float f = static_cast<float>(At(t, o)) / static_cast<float>(o);
        const float q = static_cast<float>(mx) / static_cast<float>(n);
        Toward(p, k, f + q - f * q);
    });
    return 0;
}

int FarbEntsaettigung006(CBereich* area, int, double d0, double d1, double d2, double d3, double d4, double d7,
                         double d5, double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (!Usable(area, red, green, blue))
        return -1;
    const Shape s{d3, d4, d7, d5, d6};
    std::vector<unsigned short> t[3];
    int n[3];
    const double levels[3] = {d0, d1, d2};
    for (int c = 0; c < 3; ++c) {
        n[c] = Rounded(d4 * levels[c]);
        const int h = Rounded(d3 * d4 * levels[c]);
        t[c] = Curve(&CreateKubischeBezierKurve001, h, n[c], TruncateToInt(h * d7), n[c], s);
        if (t[c].empty())
            return -1;
    }
    ForArea(area, red, green, blue, [&](Rgb& p) {
        if (!(p.r < n[0] && p.g < n[1] && p.b < n[2]))
            return;
        const long long k = Mean(p);
        const long long x[3] = {p.r, p.g, p.b};
        float largest = 0.0f;
        for (int c = 0; c < 3; ++c) {
            const long long e = std::llabs(x[c] - k);
            // A deviation beyond the channel's own curve is not desaturated,
            // as beyond the end of every curve.
            float factor = 1.0f;
            if (e > 0 && e <= n[c]) {
                const float f = static_cast<float>(t[c][static_cast<std::size_t>(e)]) / static_cast<float>(e);
                const float q = static_cast<float>(e) / static_cast<float>(n[c]);
                factor = f + q - f * q;
            }
            largest = std::max(largest, factor);
        }
        Toward(p, k, largest);
    });
    return 0;
}

int FarbEntsaettigung007(CBereich* area, int limit, double sigma, double d3, double d4, double d7, double d5,
                         double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (!Usable(area, red, green, blue) || limit < 0)
        return -1;
    const Shape s{d3, d4, d7, d5, d6};
    const int n = Rounded(d4 * sigma), h = Rounded(d3 * d4 * sigma);
    const auto t = Curve(&CreateKubischeBezierKurve001, h, n, TruncateToInt(h * d7), n, s);
    if (t.empty())
        return -1;
    ForArea(area, red, green, blue, [&](Rgb& p) {
        const long long k = Mean(p);
        const long long o = Deviation(p, k);
        if (!(Brightest(p) < limit && 0 < o && o < n))
            return;
        Toward(p, k, static_cast<float>(t[static_cast<std::size_t>(o)]) / static_cast<float>(o));
    });
    return 0;
}

int FarbEntsaettigung008(CBereich* area, int limit, double sigma, double d3, double d4, double d7, double d5,
                         double d6, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (!Usable(area, red, green, blue) || limit < 0)
        return -1;
    const Shape s{d3, d4, d7, d5, d6};
    const int n = Rounded(d4 * sigma), h = Rounded(d3 * d4 * sigma);
    const auto t1 = Curve(&CreateKubischeBezierKurve001, h, n, TruncateToInt(h * d7), n, s);
    const int h2 = Rounded(d3 * limit);
    const auto t2 = Curve(&CreateKubischeBezierKurve001, h2, limit, TruncateToInt(h2 * d7), limit, s);
    if (t1.empty() || t2.empty())
        return -1;
    ForArea(area, red, green, blue, [&](Rgb& p) {
        const long long mx = Brightest(p);
        const long long k = Mean(p);
        const long long o = Deviation(p, k);
        if (!(mx < limit && mx > 0 && 0 < o && o < n))
            return;
        const float f1 = static_cast<float>(t1[static_cast<std::size_t>(o)]) / static_cast<float>(o);
        const float f2 = static_cast<float>(t2[static_cast<std::size_t>(mx)]) / static_cast<float>(mx);
        Toward(p, k, f1 + f2 - f1 * f2);
    });
    return 0;
}

int BerechneKanalFaktoren(double r, double g, double b, double o, double& fr, double& fg, double& fb)
{
    const double top = std::max({r, g, b}) - o;
    const auto factor = [&](double channel) { return channel == o ? 1.0 : top / (channel - o); };
    fr = factor(r);
    fg = factor(g);
    fb = factor(b);
    return 0;
}
