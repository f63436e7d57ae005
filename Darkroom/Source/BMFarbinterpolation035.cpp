#include "BMFarbinterpolation035.h"

float BMFarbinterpolation035::FarbQuotient1(unsigned short* c, unsigned short* g)
{
    return static_cast<float>(c[0]) - static_cast<float>(g[0]);
}

int BMFarbinterpolation035::FarbKorrelation5(unsigned short* g, int step, float da, float db)
{
    float s = static_cast<float>(g[-step]) + static_cast<float>(g[step]);
    if (s == 0.0f)
        s = 1.0f;
    return Clamp(static_cast<double>(((da + db) / s + 1.0f) * static_cast<float>(g[0])));
}

int BMFarbinterpolation035::FromNeighbours(unsigned short* g, long long step, float first, float second)
{
    return FarbKorrelation5(g, static_cast<int>(step), first, second);
}

float BMFarbinterpolation035::FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM)
{
    const int s = PeakSign(c0, cP, cM, g0, gP, gM, true);
    if (s == 0)
        return static_cast<float>(c0);
    // g0 times the ratio of the colour sum to the reference sum.
    const int colourSum = s < 0 ? -cM - cP : cM + cP;
    float o = static_cast<float>(gM) + static_cast<float>(gP);
    if (o == 0.0f)
        o = 1.0f;
    const float r = ((static_cast<float>(colourSum) - o) / o + 1.0f) * static_cast<float>(g0);
    return s < 0 ? -r : r;
}
