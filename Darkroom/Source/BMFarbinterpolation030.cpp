#include "BMFarbinterpolation030.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

BMFarbinterpolation030::BMFarbinterpolation030()
    : CurvatureThreshold(100), LastCurvatureEstimate(0), LastCurvatureError(0)
{
}

int BMFarbinterpolation030::SetParameter(int* ints, double* doubles)
{
    BMFarbinterpolation026::SetParameter(ints, doubles);
    if (ints)
        CurvatureThreshold = ints[3];
    return 1;
}

int BMFarbinterpolation030::GetParameter(int* ints, double* doubles)
{
    BMFarbinterpolation026::GetParameter(ints, doubles);
    if (ints)
        ints[3] = CurvatureThreshold;
    return 1;
}

int BMFarbinterpolation030::KruemmungsInterpolation(unsigned short* v, int a)
{
    const float gP = v[a];
    const float gM = v[-a];
    const float cP = v[2 * a];
    const float cM = v[-2 * a];
    const float c0 = v[0];
    const float dG = std::fabs(gP - gM);
    const float m = std::max(std::fabs(c0 - cM), std::fabs(c0 - cP));
    float k = 1.0f;
    float denominator;
    if (dG > m) {
        const float s = 6.0f * c0 * c0 + cM * cM + cP * cP + 2.0f * c0 * (cM + cP);
        const float n = 4.0f * c0 * (gM + gP) + 2.0f * cM * gM + 2.0f * cP * gP;
        denominator = s;
        if (s != 0.0f)
            k = n / s;
    } else {
        const float sG = gP + gM;
        const float sM = c0 + cM;
        const float sP = c0 + cP;
        const float s = sG * sG + 4.0f * (gM * gM + gP * gP);
        const float n = 2.0f * (c0 * sG + gM * sM + gP * sP);
        denominator = n;
        if (n != 0.0f)
            k = s / n;
    }
    if (denominator == 0.0f && c0 > 0.0f)
        k = (gM + gP) / (2.0f * c0);
    LastCurvatureEstimate = darkroom::TruncateToInt(static_cast<double>(k * c0));
    return LastCurvatureEstimate;
}

int BMFarbinterpolation030::PikKorrektur(unsigned short* P, unsigned short* Q)
{
    const long long q = PlaneColumns;
    const long long p = BayerColumns;
    const long long planeSteps[4] = {2, 2 * q, 2 * q + 2, 2 * q - 2};
    const long long bayerSteps[4] = {2, 2 * p, 2 * p + 2, 2 * p - 2};
    const float current = Q[0];
    float best = 0.0f;
    float bestDeviation = 0.0f;
    for (int d = 0; d < 4; ++d) {
        const long long dq = planeSteps[d];
        const long long dp = bayerSteps[d];
        const float estimate = FarbRekursion(Q[0], Q[dq], Q[-dq], P[0], P[dp], P[-dp]);
        const float deviation = std::fabs(current - estimate);
        if (deviation < static_cast<float>(ChangeThreshold))
            return Q[0];
        if (d == 0 || deviation < bestDeviation) {
            best = estimate;
            bestDeviation = deviation;
        }
    }
    return Blend(Q[0], best);
}

int BMFarbinterpolation030::PikKorrektur1(unsigned short* G, unsigned short* C)
{
    const long long q = PlaneColumns;
    const float current = C[0];
    const float h = FarbRekursion(C[0], C[2], C[-2], G[0], G[2], G[-2]);
    const float dh = std::fabs(current - h);
    if (dh < static_cast<float>(ChangeThreshold))
        return C[0];
    const float v = FarbRekursion(C[0], C[2 * q], C[-2 * q], G[0], G[2 * q], G[-2 * q]);
    const float dv = std::fabs(current - v);
    if (dv < static_cast<float>(ChangeThreshold))
        return C[0];
    return Blend(C[0], dv < dh ? v : h);
}

int BMFarbinterpolation030::PeakSign(int c0, int cP, int cM, int g0, int gP, int gM, bool relaxed) const
{
    const long long kc = static_cast<long long>(cP) + cM - 2LL * c0;
    const long long kg = static_cast<long long>(gP) + gM - 2LL * g0;
    const bool colourBends = std::llabs(kc) > CurvatureThreshold;
    const bool referenceBends = std::llabs(kg) > CurvatureThreshold;
    const bool sameSign = (kc < 0) == (kg < 0);
    if (colourBends && referenceBends)
        return sameSign ? 1 : -1;
    if (relaxed && (colourBends || referenceBends))
        return 1;
    return 0;
}

float BMFarbinterpolation030::GatedRecursion(int c0, int cP, int cM, int g0, int gP, int gM, bool relaxed)
{
    const int s = PeakSign(c0, cP, cM, g0, gP, gM, relaxed);
    if (s == 0)
        return static_cast<float>(c0);
    if (s < 0)
        return -BMFarbinterpolation026::FarbRekursion(-c0, -cP, -cM, g0, gP, gM);
    return BMFarbinterpolation026::FarbRekursion(c0, cP, cM, g0, gP, gM);
}
