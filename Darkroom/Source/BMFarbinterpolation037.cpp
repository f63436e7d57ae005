#include "BMFarbinterpolation037.h"

#include <algorithm>
#include <cmath>

int BMFarbinterpolation037::KruemmungsInterpolation(unsigned short* v, int a)
{
    // The offset keeps dark sites from dominating the ratio.
    const float gP = static_cast<float>(v[a]) + 128.0f;
    const float gM = static_cast<float>(v[-a]) + 128.0f;
    const float cP = static_cast<float>(v[2 * a]) + 128.0f;
    const float cM = static_cast<float>(v[-2 * a]) + 128.0f;
    const float c0 = static_cast<float>(v[0]) + 128.0f;
    const float sG = gM + gP;
    const float sM = cM + c0;
    const float sP = c0 + cP;
    const float dG = std::fabs(gP - gM);
    const float m = std::max(std::fabs(c0 - cM), std::fabs(c0 - cP));
    float k = 1.0f;
    const float n = 2.0f * (gM * sM + 2.0f * sG * c0 + gP * sP);
    float denominator;
    if (dG > m) {
        const float s = sM * sM + 2.0f * (2.0f * c0) * (2.0f * c0) + sP * sP;
        denominator = s;
        if (s != 0.0f)
            k = n / s;
    } else {
        const float s = (2.0f * gM) * (2.0f * gM) + 2.0f * sG * sG + (2.0f * gP) * (2.0f * gP);
        denominator = n;
        if (n != 0.0f)
            k = s / n;
    }
    if (denominator == 0.0f)
        k = c0 > 0.0f ? sG / (2.0f * c0) : 1.0f;
    LastCurvatureEstimate = Clamp(static_cast<double>(k * c0 - 128.0f));
    return LastCurvatureEstimate;
}
