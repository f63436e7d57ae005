#include "BMFarbinterpolationD008.h"

#include "ImageChecks.h"
#include "InverseLut.h"

#include <cmath>

using darkroom::FloatOf;
using darkroom::TruncateFloat;

int BMFarbinterpolationD008::FarbKorrelation3(unsigned short* v, unsigned short* x, int strideV, int strideX)
{
    const Neighbours n = ReadNeighbours(v, x, strideV, strideX);
    const long long a = n.a, gm = n.gm, gp = n.gp, xm = n.xm, xp = n.xp, lo = n.lo, hi = n.hi;
    const float km = FloatOf(xm) * Reciprocal[gm];
    const float kp = FloatOf(xp) * Reciprocal[gp];
    // The ratio of the neighbour whose green is closer to a weighs more.
    const auto ratio = [&](long long dm, long long dp) {
        return static_cast<long long>(
            TruncateFloat((FloatOf(dm) * kp + FloatOf(dp) * km) * FloatOf(a) * InverseOf(Reciprocal, dm + dp)));
    };
    long long g;
    if (a < lo)
        g = ratio(gm - a, gp - a);
    else if (a > hi)
        g = lo > 0 ? ratio(a - gm, a - gp) : (xp + xm) / 2;
    else if (gp != gm)
        g = xm + (a - gm) * (xp - xm) / (gp - gm);
    else
        g = (xp + xm) / 2;
    return FinishCorrelation(g, xm, xp);
}

int BMFarbinterpolationD008::FarbtonInterpolation(unsigned short* h, unsigned short* g)
{
    const long long s = OutColumns;
    const float hu = h[-s];
    const float hd = h[s];
    const float hl = h[-1];
    const float hr = h[1];
    const float huu = h[-3 * s];
    const float hdd = h[3 * s];
    const float hll = h[-3];
    const float hrr = h[3];
    const float g0 = g[0];
    const float gu = g[-s];
    const float gd = g[s];
    const float gl = g[-1];
    const float gr = g[1];
    const float fu = std::fabs(g0 - gu);
    const float fd = std::fabs(g0 - gd);
    const float v = fu + fd > 0.0f ? (fu * hd + fd * hu) / (fu + fd) : (hd + hu) / 2.0f;
    const float fr = std::fabs(g0 - gr);
    const float fl = std::fabs(g0 - gl);
    const float hz = fr + fl > 0.0f ? (fl * hr + fr * hl) / (fr + fl) : (hr + hl) / 2.0f;
    // Each variation summed in double precision, then kept in single.
    const auto variation = [](float centre, float a, float b, float aa, float bb) {
        return static_cast<float>(
            static_cast<double>(std::fabs(a + b - 2.0f * centre)) + static_cast<double>(std::fabs(a - b)) +
            (static_cast<double>(std::fabs(aa - a)) + static_cast<double>(std::fabs(b - bb))) / 4.0);
    };
    const float wh = variation(hz, hr, hl, hrr, hll);
    const float wv = variation(v, hu, hd, huu, hdd);
    h[0] = static_cast<unsigned short>(static_cast<unsigned>(
        wh + wv > 0.0f ? TruncateFloat((wh * v + wv * hz) / (wh + wv)) : TruncateFloat((v + hz) / 2.0f)) & 0xFFFFu);
    return 1;
}
