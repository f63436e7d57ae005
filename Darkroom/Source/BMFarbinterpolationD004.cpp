#include "BMFarbinterpolationD004.h"

namespace {

long long Abs(long long v)
{
    return v < 0 ? -v : v;
}

}  // namespace

int BMFarbinterpolationD004::FinishCorrelation(long long g, long long xm, long long xp)
{
    LastCorrelationError = static_cast<int>(Abs(xp + xm - 2 * g) + Abs(xp - xm));
    return Clamp(g);
}

BMFarbinterpolationD004::Neighbours BMFarbinterpolationD004::ReadNeighbours(const unsigned short* v,
                                                                           const unsigned short* x, int strideV,
                                                                           int strideX)
{
    const long long gm = v[-strideV];
    const long long gp = v[strideV];
    return {v[0], gm, gp, x[-strideX], x[strideX], gm < gp ? gm : gp, gm < gp ? gp : gm};
}

int BMFarbinterpolationD004::FarbKorrelation3(unsigned short* v, unsigned short* x, int strideV, int strideX)
{
    // 64-bit products: the same results as 32 bits wherever those hold.
    const Neighbours n = ReadNeighbours(v, x, strideV, strideX);
    const long long a = n.a, gm = n.gm, gp = n.gp, xm = n.xm, xp = n.xp, lo = n.lo, hi = n.hi;
    const long long dm = gm > 0 ? (xm - gm) * a / gm : 0;
    const long long dp = gp > 0 ? (xp - gp) * a / gp : 0;
    const auto twoSided = [&] {
        const long long wm = Abs(a - gm);
        const long long wp = Abs(a - gp);
        return a + (wm + wp > 0 ? (wp * dm + wm * dp) / (wm + wp) : (dm + dp) / 2);
    };
    long long g;
    if (a < lo) {
        g = gm == gp ? a + dm : twoSided();
    } else if (a > hi) {
        if (gm < gp)
            g = gm < 1 ? a + dp : twoSided();
        else if (gm > gp)
            g = gp < 1 ? a + dm : twoSided();
        else
            g = gm > 0 ? a + dm : (xp + xm) / 2;
    } else if (gp != gm) {
        g = xm + (a - gm) * (xp - xm) / (gp - gm);
    } else {
        g = gm > 0 ? a + (dm + dp) / 2 : (xp + xm) / 2;
    }
    return FinishCorrelation(g, xm, xp);
}
