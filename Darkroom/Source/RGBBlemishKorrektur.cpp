// Point, column and row corrections on demosaiced planes.
#include "BlemishKorrektur.h"

#include "CBlemishPixel.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kBorder = 3;
enum Plane
{
    kRed,
    kGreen,
    kBlue,
};

} // namespace

int RGBBlemishKorrektur000::GruenRtgInterpolation(const unsigned short* p, long s, int& quality)
{
    const int m2 = p[-2 * s], m1 = p[-s], p1 = p[s], p2 = p[2 * s];
    const int g = (4 * (m1 + p1) - m2 - p2) / 6;
    quality = std::max({std::abs(m2 + g - 2 * m1), std::abs(m1 + p1 - 2 * g), std::abs(g + p2 - 2 * p1)});
    if (quality == 0)
        quality = 1;
    return g;
}

double RGBBlemishKorrektur000::FarbRtgInterpolation(const unsigned short* g, const unsigned short* c, long s)
{
    const double before = g[-s] == 0 ? 1.0 : g[-s];
    const double after = g[s] == 0 ? 1.0 : g[s];
    return std::trunc((static_cast<double>(c[-s]) + c[s]) / (before + after) * g[0]);
}

int RGBBlemishKorrektur000::ClampGrey(long long v) const
{
    return static_cast<int>(std::clamp<long long>(v, MinGrau, std::max(MaxGrau, MinGrau)));
}

void RGBBlemishKorrektur000::WriteColours(long k, long long green, long step)
{
    unsigned short* g = Planes[kGreen] + k;
    *g = static_cast<unsigned short>(ClampGrey(green));
    for (Plane colour : {kRed, kBlue})
    {
        const double v = FarbRtgInterpolation(g, Planes[colour] + k, step);
        const double bounded = std::clamp(v, -1e18, 1e18);
        Planes[colour][k] = static_cast<unsigned short>(ClampGrey(static_cast<long long>(bounded)));
    }
}

long long RGBBlemishKorrektur000::ThreeWayGreen(const int g[3], const int q[3])
{
    const long long q12 = static_cast<long long>(q[0]) * q[1];
    const long long q13 = static_cast<long long>(q[0]) * q[2];
    const long long q23 = static_cast<long long>(q[1]) * q[2];
    const double v = (static_cast<double>(g[0]) * q23 + static_cast<double>(g[1]) * q13 +
                      static_cast<double>(g[2]) * q12) /
                     static_cast<double>(q12 + q13 + q23);
    return static_cast<long long>(std::trunc(std::clamp(v, -1e18, 1e18)));
}

void RGBBlemishKorrektur000::GreenEstimates(long k, const long steps[3], int g[3], int q[3]) const
{
    for (int s = 0; s < 3; ++s)
        g[s] = GruenRtgInterpolation(Planes[kGreen] + k, steps[s], q[s]);
}

int RGBBlemishKorrektur000::Smoothest(const int q[3])
{
    int best = 0;
    for (int d = 1; d < 3; ++d)
        if (q[d] < q[best])
            best = d;
    return best;
}

int RGBBlemishKorrektur000::Korrektur(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CBlemishPixel* list)
{
    if (!darkroom::IsPlane(red) || !darkroom::IsPlane(green) || !darkroom::IsPlane(blue) || !list ||
        !darkroom::SameSize(red, green) || !darkroom::SameSize(red, blue))
        return -1;
    Liste = list;
    Zeilen = red->Rows;
    Spalten = red->Columns;
    Planes[kRed] = red->Pixels;
    Planes[kGreen] = green->Pixels;
    Planes[kBlue] = blue->Pixels;
    for (int i = 0; i < std::min(list->Punktdefekte, list->PDV->akt_anz); ++i)
        RGBPunktdefekt(i);
    for (int i = 0; i < std::min(list->Spaltendefekte, list->SDV->akt_anz); ++i)
        RGBSpaltendefekt(i);
    for (int i = 0; i < std::min(list->Zeilendefekte, list->ZDV->akt_anz); ++i)
        RGBZeilendefekt(i);
    return 1;
}

void RGBBlemishKorrektur000::RGBPunktdefekt(int i)
{
    const PunktDefekt& d = *(*Liste->PDV)[i];
    const long long r = static_cast<long long>(d.znr) - ZeilenOffset;
    const long long c = static_cast<long long>(d.snr) - SpaltenOffset;
    if (r < kBorder || r > Zeilen - kBorder - 2 || c < kBorder || c > Spalten - kBorder - 2)
        return;
    const long k = static_cast<long>(r * Spalten + c);
    const unsigned short* g = Planes[kGreen] + k;
    int qH = 0, qV = 0;
    const int gH = GruenRtgInterpolation(g, 1, qH);
    const int gV = GruenRtgInterpolation(g, Spalten, qV);
    const long long green = (static_cast<long long>(gH) * qV + static_cast<long long>(gV) * qH) / (qH + qV);
    WriteColours(k, green, qV < qH ? Spalten : 1);
}

void RGBBlemishKorrektur000::RGBSpaltendefekt(int i)
{
    const SpaltenDefekt& d = *(*Liste->SDV)[i];
    const long long c = static_cast<long long>(d.snr) - SpaltenOffset;
    const long long first = static_cast<long long>(d.znr_first) - ZeilenOffset;
    const long long last = static_cast<long long>(d.znr_last) - ZeilenOffset;
    if (c < kBorder || c > Spalten - kBorder - 2)
        return;
    // The smoothest-direction form also leaves a column that starts at or
    // below the last corrected row.
    if (SmoothestColumn && (last < kBorder || first >= Zeilen - kBorder - 1))
        return;
    const long steps[3] = {1, Spalten - 1L, Spalten + 1L};
    for (long long r = std::max<long long>(first, kBorder); r <= std::min<long long>(last, Zeilen - kBorder - 1); ++r)
    {
        const long k = static_cast<long>(r * Spalten + c);
        int g[3], q[3];
        GreenEstimates(k, steps, g, q);
        const int best = Smoothest(q);
        WriteColours(k, SmoothestColumn ? g[best] : ThreeWayGreen(g, q), steps[best]);
    }
}

void RGBBlemishKorrektur000::RGBZeilendefekt(int i)
{
    const ZeilenDefekt& d = *(*Liste->ZDV)[i];
    const long long r = static_cast<long long>(d.znr) - ZeilenOffset;
    if (r < kBorder || r > Zeilen - kBorder - 2)
        return;
    const long long first = std::max<long long>(static_cast<long long>(d.snr_first) - SpaltenOffset, kBorder);
    const long long last = std::min<long long>(static_cast<long long>(d.snr_last) - SpaltenOffset, Spalten - kBorder - 1);
    const long steps[3] = {Spalten, Spalten - 1L, Spalten + 1L};
    for (long long c = first; c <= last; ++c)
    {
        const long k = static_cast<long>(r * Spalten + c);
        int g[3], q[3];
        GreenEstimates(k, steps, g, q);
        const long long q12 = static_cast<long long>(q[0]) * q[1];
        const long long q13 = static_cast<long long>(q[0]) * q[2];
        const long long q23 = static_cast<long long>(q[1]) * q[2];
        const long long green = (g[0] * q23 + g[1] * q13 + g[2] * q12) / (q12 + q13 + q23);
        WriteColours(k, green, steps[Smoothest(q)]);
    }
}
