// Double-column correction on demosaiced planes.
#include "BlemishKorrektur.h"

#include "CBlemishPixel.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBorder = 9;
enum Plane
{
    kRed,
    kGreen,
    kBlue,
};

} // namespace

int RGBBlemishDSKorrektur000::Korrektur(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CBlemishPixel2* list)
{
    if (!darkroom::IsPlane(red) || !darkroom::IsPlane(green) || !darkroom::IsPlane(blue) || !list ||
        !darkroom::SameSize(red, green) || !darkroom::SameSize(red, blue))
        return -1;
    DSListe = list;
    Zeilen = red->Rows;
    Spalten = red->Columns;
    Planes[kRed] = red->Pixels;
    Planes[kGreen] = green->Pixels;
    Planes[kBlue] = blue->Pixels;
    const int count = list->DSDV ? std::clamp(list->DoppelSpaltendefekte, 0, list->DSDV->akt_anz) : 0;
    for (int i = 0; i < count; ++i)
        DoppelSpaltendefektKorrektur(i);
    return 1;
}

void RGBBlemishDSKorrektur000::GruenRtgInterpolation(const unsigned short* p, long s)
{
    const double u = 4.0 * p[-s] - p[-2 * s] - p[2 * s];
    const double v = 4.0 * p[2 * s] - p[-s] - p[3 * s];
    pairFirst = (6.0 * u + 4.0 * v) / 20.0;
    pairSecond = (4.0 * u + 6.0 * v) / 20.0;
}

void RGBBlemishDSKorrektur000::Differences(const unsigned short* p, long s, double d[4], double f[4]) const
{
    const double x0 = pairFirst, x1 = pairSecond;
    const double m2 = p[-2 * s], m1 = p[-s], p2 = p[2 * s], p3 = p[3 * s];
    d[0] = m2 + x0 - 2.0 * m1;
    d[1] = m1 + x1 - 2.0 * x0;
    d[2] = x0 + p2 - 2.0 * x1;
    d[3] = x1 + p3 - 2.0 * p2;
    f[0] = m2 - x0;
    f[1] = m1 - x1;
    f[2] = x0 - p2;
    f[3] = x1 - p3;
}

void RGBBlemishDSKorrektur000::GruenRtgGuete(const unsigned short* p, long s)
{
    double d[4], f[4];
    Differences(p, s, d, f);
    double q = 0.0;
    for (int k = 0; k < 4; ++k)
        q = std::max(q, std::fabs(d[k]) + std::fabs(f[k]));
    pairQuality = std::max(q, 1.0);
}

int RGBBlemishDSKorrektur000::RichtungsMittelung()
{
    const double wH = fallingQuality * risingQuality;
    const double wF = horizontalQuality * risingQuality;
    const double wR = horizontalQuality * fallingQuality;
    const double green = (wH * horizontalValue + wF * fallingValue + wR * risingValue) / (wH + wF + wR);
    colourStep = 1;
    double best = wH;
    if (wF > best) {
        colourStep = Spalten + 1L;
        best = wF;
    }
    if (wR > best)
        colourStep = 1L - Spalten;
    return Clamp(darkroom::TruncateToInt(green));
}

int RGBBlemishDSKorrektur000::FarbRtgInterpolation(const unsigned short* g, const unsigned short* c, long behind,
                                                   long ahead) const
{
    const double before = g[-behind] == 0 ? 1.0 : g[-behind];
    const double after = g[ahead] == 0 ? 1.0 : g[ahead];
    return Clamp(darkroom::TruncateToInt((static_cast<double>(c[-behind]) + c[ahead]) / (before + after) * g[0]));
}

int RGBBlemishDSKorrektur000::DoppelSpaltendefektKorrektur(int i)
{
    const DoppelSpaltenDefekt& d = *(*DSListe->DSDV)[i];
    const long long c = static_cast<long long>(d.snr) - SpaltenOffset;
    long long first = static_cast<long long>(d.znr_first) - ZeilenOffset;
    long long last = static_cast<long long>(d.znr_last) - ZeilenOffset;
    if (c < kBorder || c >= Spalten - kBorder - 1 || last < kBorder || first >= Zeilen - kBorder - 1)
        return 0;
    first = std::max<long long>(first, kBorder);
    last = std::min<long long>(last, Zeilen - kBorder - 1);
    const long falling = Spalten + 1L;
    const long rising = 1L - Spalten;
    unsigned short* green = Planes[kGreen];
    // One candidate: the pair along step s whose first sample is at index
    // k, taking its first or second estimate.
    auto candidate = [&](long k, long s, bool second, double& value, double& quality) {
        GruenRtgInterpolation(green + k, s);
        GruenRtgGuete(green + k, s);
        value = second ? pairSecond : pairFirst;
        quality = pairQuality;
    };
    auto writeColours = [&](long k, long behind, long ahead) {
        for (Plane colour : {kRed, kBlue})
            Planes[colour][k] = static_cast<unsigned short>(
                FarbRtgInterpolation(green + k, Planes[colour] + k, behind, ahead));
    };
    for (long long r = first; r <= last; ++r) {
        const long k = static_cast<long>(r * Spalten + c);
        candidate(k, 1, false, horizontalValue, horizontalQuality);
        candidate(k, falling, false, fallingValue, fallingQuality);
        candidate(k, rising, false, risingValue, risingQuality);
        green[k] = static_cast<unsigned short>(RichtungsMittelung());
        writeColours(k, colourStep, 2 * colourStep);

        candidate(k, 1, true, horizontalValue, horizontalQuality);
        candidate(k - Spalten, falling, true, fallingValue, fallingQuality);
        candidate(k + Spalten, rising, true, risingValue, risingQuality);
        green[k + 1] = static_cast<unsigned short>(RichtungsMittelung());
        writeColours(k + 1, 2 * colourStep, colourStep);
    }
    return 1;
}

void RGBBlemishDSKorrektur003::GruenRtgInterpolation(const unsigned short* p, long s)
{
    const double lambda = firstDifferenceWeight;
    const double b = 6.0 + 2.0 * lambda;
    const double u = 4.0 * p[-s] - (1.0 - lambda) * (p[-2 * s] + p[2 * s]);
    const double v = 4.0 * p[2 * s] - (1.0 - lambda) * (p[-s] + p[3 * s]);
    pairFirst = (b * u + 4.0 * v) / (b * b - 16.0);
    pairSecond = (4.0 * u + b * v) / (b * b - 16.0);
}

void RGBBlemishDSKorrektur003::GruenRtgGuete(const unsigned short* p, long s)
{
    double d[4], f[4];
    Differences(p, s, d, f);
    double second = 0.0, across = 0.0;
    for (int k = 0; k < 4; ++k) {
        second += d[k] * d[k];
        across += f[k] * f[k];
    }
    pairQuality = std::max(second + firstDifferenceWeight * across, 1.0);
}

int RGBBlemishDSKorrektur003::RichtungsMittelung()
{
    double w[3] = {fallingQuality * risingQuality, horizontalQuality * risingQuality,
                   horizontalQuality * fallingQuality};
    const double values[3] = {horizontalValue, fallingValue, risingValue};
    const double total = w[0] + w[1] + w[2];
    double sum = 0.0, weights = 0.0;
    for (int k = 0; k < 3; ++k) {
        w[k] /= total;
        if (w[k] > minDirectionWeight) {
            sum += w[k] * values[k];
            weights += w[k];
        }
    }
    const long steps[3] = {1, Spalten + 1L, 1L - Spalten};
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (w[k] > w[best])
            best = k;
    colourStep = steps[best];
    return Clamp(darkroom::TruncateToInt(sum / weights));
}
