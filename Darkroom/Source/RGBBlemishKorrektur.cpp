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

// A column or row record in plane coordinates: its position across the
// line and its range along it, clipped to the border; false when the line
// lies in the border or nothing of it is left.
bool LineInside(long long across, int acrossSize, long long first, long long last, int alongSize, long long& from,
                long long& to)
{
    if (across < kBorder || across > acrossSize - kBorder - 2)
        return false;
    from = std::max<long long>(first, kBorder);
    to = std::min<long long>(last, alongSize - kBorder - 1);
    return from <= to;
}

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

bool RGBBlemishKorrektur000::PointInside(int i, long long& r, long long& c) const
{
    const PunktDefekt& d = *(*Liste->PDV)[i];
    r = static_cast<long long>(d.znr) - ZeilenOffset;
    c = static_cast<long long>(d.snr) - SpaltenOffset;
    return r >= kBorder && r <= Zeilen - kBorder - 2 && c >= kBorder && c <= Spalten - kBorder - 2;
}

bool RGBBlemishKorrektur000::RowInside(int i, long long& r, long long& first, long long& last) const
{
    const ZeilenDefekt& d = *(*Liste->ZDV)[i];
    r = static_cast<long long>(d.znr) - ZeilenOffset;
    return LineInside(r, Zeilen, static_cast<long long>(d.snr_first) - SpaltenOffset,
                      static_cast<long long>(d.snr_last) - SpaltenOffset, Spalten, first, last);
}

void RGBBlemishKorrektur000::RGBPunktdefekt(int i)
{
    long long r = 0, c = 0;
    if (!PointInside(i, r, c))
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
    long long r = 0, first = 0, last = 0;
    if (!RowInside(i, r, first, last))
        return;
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

int RGBBlemishKorrektur002::Korrektur(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CBlemishPixel* list)
{
    if (redOffset < 0 || redOffset > 3)
        return -1;
    return RGBBlemishKorrektur000::Korrektur(red, green, blue, list);
}

void RGBBlemishKorrektur002::ZweiPixelKorrelation(const unsigned short* reference, const unsigned short* own,
                                                  long step, int& first, int& second, float& quality)
{
    auto ref = [&](int k) { return static_cast<float>(std::max<int>(reference[k * step], 1)); };
    auto at = [&](int k) { return static_cast<long long>(own[k * step]); };
    const float before2 = static_cast<float>(at(-2)) / ref(-2);
    const float before1 = static_cast<float>(at(-1)) / ref(-1);
    const float after2 = static_cast<float>(at(2)) / ref(2);
    const float after3 = static_cast<float>(at(3)) / ref(3);
    first = darkroom::TruncateFloat(ref(0) * (20.0f * before1 + 10.0f * after2 - 6.0f * before2 - 4.0f * after3) /
                                    20.0f);
    second = darkroom::TruncateFloat(ref(1) * (20.0f * after2 + 10.0f * before1 - 6.0f * after3 - 4.0f * before2) /
                                     20.0f);
    const long long x0 = first, x1 = second;
    const long long sum = (std::llabs(at(-2) + x0 - 2 * at(-1)) + std::llabs(at(-2) - x0)) +
                          (std::llabs(at(-1) + x1 - 2 * x0) + std::llabs(at(-1) - x1)) +
                          (std::llabs(x0 + at(2) - 2 * x1) + std::llabs(x0 - at(2))) +
                          (std::llabs(x1 + at(3) - 2 * at(2)) + std::llabs(x1 - at(3)));
    quality = static_cast<float>(sum);
}

RGBBlemishKorrektur002::Colour RGBBlemishKorrektur002::ColourAt(long long r, long long c) const
{
    const int phase = static_cast<int>((r & 1) * 2 + (c & 1));
    if (phase == redOffset)
        return kRedPlane;
    return 3 - phase == redOffset ? kBluePlane : kGreenPlane;
}

void RGBBlemishKorrektur002::Block(Form form, long k, Colour own, Colour reference)
{
    const long s = Spalten;
    // The four estimates of the form: start (block pixel) and step each.
    struct Line
    {
        long start;
        long step;
    };
    Line lines[4];
    switch (form) {
    case Form::Point:
        lines[0] = {0, 1};
        lines[1] = {s, 1};
        lines[2] = {0, s};
        lines[3] = {1, s};
        break;
    case Form::Column:
        lines[0] = {0, 1};
        lines[1] = {s, 1};
        lines[2] = {0, s + 1};
        lines[3] = {1, s - 1};
        break;
    case Form::Row:
        lines[0] = {0, s + 1};
        lines[1] = {1, s - 1};
        lines[2] = {0, s};
        lines[3] = {1, s};
        break;
    }
    int value[4][2];
    float quality[4];
    const unsigned short* ref = Planes[reference] + k;
    unsigned short* mine = Planes[own] + k;
    for (int e = 0; e < 4; ++e)
        ZweiPixelKorrelation(ref + lines[e].start, mine + lines[e].start, lines[e].step, value[e][0], value[e][1],
                             quality[e]);
    // For each block pixel (0,0), (0,1), (1,0), (1,1): two candidates as
    // (estimate, first or second value); the second wins on a tie.
    struct Choice
    {
        int a, av, b, bv;
    };
    static const Choice kChoices[3][4] = {
        {{0, 0, 2, 0}, {0, 1, 3, 0}, {1, 0, 2, 1}, {1, 1, 3, 1}},
        {{0, 0, 2, 0}, {0, 1, 3, 0}, {1, 0, 3, 1}, {1, 1, 2, 1}},
        {{0, 0, 2, 0}, {1, 0, 3, 0}, {1, 1, 2, 1}, {0, 1, 3, 1}},
    };
    const long where[4] = {0, 1, s, s + 1};
    int result[4];
    for (int p = 0; p < 4; ++p) {
        const Choice& c = kChoices[static_cast<int>(form)][p];
        result[p] = quality[c.a] < quality[c.b] ? value[c.a][c.av] : value[c.b][c.bv];
    }
    for (int p = 0; p < 4; ++p)
        mine[where[p]] = static_cast<unsigned short>(ClampGrey(result[p]));
}

void RGBBlemishKorrektur002::RGBPunktdefekt(int i)
{
    long long r = 0, c = 0;
    if (!PointInside(i, r, c))
        return;
    const long k = static_cast<long>(r * Spalten + c);
    const Colour own = ColourAt(r, c);
    auto value = [&](Colour colour) { return Planes[colour][k]; };
    Colour reference;
    if (own == kRedPlane)
        reference = value(kGreenPlane) < value(kBluePlane) ? kBluePlane : kGreenPlane;
    else if (own == kBluePlane)
        reference = value(kGreenPlane) < value(kRedPlane) ? kRedPlane : kGreenPlane;
    else
        reference = value(kBluePlane) < value(kRedPlane) ? kRedPlane : kBluePlane;
    Block(Form::Point, k, own, reference);
}

void RGBBlemishKorrektur002::RGBSpaltendefekt(int i)
{
    const SpaltenDefekt& d = *(*Liste->SDV)[i];
    const long long c = static_cast<long long>(d.snr) - SpaltenOffset;
    long long first = 0, last = 0;
    if (!LineInside(c, Spalten, static_cast<long long>(d.znr_first) - ZeilenOffset,
                    static_cast<long long>(d.znr_last) - ZeilenOffset, Zeilen, first, last))
        return;
    Run(Form::Column, first, c, last - first + 1, (c & 1) == (redOffset & 1));
}

void RGBBlemishKorrektur002::RGBZeilendefekt(int i)
{
    long long r = 0, first = 0, last = 0;
    if (!RowInside(i, r, first, last))
        return;
    Run(Form::Row, r, first, last - first + 1, (r & 1) == (redOffset >> 1));
}

void RGBBlemishKorrektur002::Run(Form form, long long r, long long c, long long count, bool redLine)
{
    // A line of red and green sensor pixels, or of green and blue; its
    // blocks alternate between the two colours.
    const Colour reference = redLine ? kBluePlane : kRedPlane;
    const Colour other = redLine ? kRedPlane : kBluePlane;
    Colour own = ColourAt(r, c) == other ? other : kGreenPlane;
    const long step = form == Form::Column ? Spalten : 1;
    long k = static_cast<long>(r * Spalten + c);
    for (long long n = 0; n < count; ++n, k += step) {
        Block(form, k, own, reference);
        own = own == kGreenPlane ? other : kGreenPlane;
    }
}
