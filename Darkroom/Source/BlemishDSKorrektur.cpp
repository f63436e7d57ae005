#include "BlemishKorrektur.h"

#include "CBlemishPixel.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cmath>

using darkroom::TruncateToInt;

int BlemishDSKorrektur000::Korrektur(CI2Matrix* image, CBlemishPixel2* list)
{
    if (!list || !Prepare(image))
        return -1;
    DSListe = list;
    const int n = list->DSDV ? std::clamp(list->DoppelSpaltendefekte, 0, list->DSDV->akt_anz) : 0;
    for (int i = 0; i < n; ++i)
        DoppelSpaltendefektKorrektur(i);
    return 1;
}

int BlemishDSKorrektur000::DoppelSpaltendefektKorrektur(int i)
{
    const DoppelSpaltenDefekt& d = DSListe->DSDV->V[static_cast<std::size_t>(i)];
    const long long column = static_cast<long long>(d.snr) - SpaltenOffset;
    const long long fromRow = static_cast<long long>(d.znr_first) - ZeilenOffset;
    const long long toRow = static_cast<long long>(d.znr_last) - ZeilenOffset;
    if (column < kMargin || column >= Spalten - 10 || toRow < kMargin || fromRow >= Zeilen - 10)
        return 0;
    const int c = static_cast<int>(column);
    const int first = static_cast<int>(std::max<long long>(fromRow, kMargin));
    const int last = static_cast<int>(std::min<long long>(toRow, Zeilen - 10));
    const long across = Spalten;
    for (int r = first; r <= last; ++r) {
        unsigned short* left = At(r, c);
        // No line reads either defective column, so writing L before
        // estimating R changes nothing.
        const Line leftLines[3] = {{left, 1}, {left, across + 1}, {left, 1 - across}};
        const Line rightLines[3] = {{left, 1}, {left - across, across + 1}, {left + across, 1 - across}};
        Estimate e[3];
        for (int k = 0; k < 3; ++k) {
            RichtungsKorrektur(leftLines[k]);
            RichtungsGuete(leftLines[k]);
            e[k] = {Schaetzung1, Guete};
        }
        const int leftValue = RichtungsMittelung(e);
        for (int k = 0; k < 3; ++k) {
            RichtungsKorrektur(rightLines[k]);
            RichtungsGuete(rightLines[k]);
            e[k] = {Schaetzung2, Guete};
        }
        *left = static_cast<unsigned short>(leftValue);
        left[1] = static_cast<unsigned short>(RichtungsMittelung(e));
    }
    return 1;
}

void BlemishDSKorrektur000::AlfaSums(const Line& line, int m, int h, double* xy, double* xx, double* yy)
{
    *xy = *xx = *yy = 0.0;
    for (int j = -h; j <= h; ++j) {
        const int p = m + j;
        const double pair = line.s(p - 1) + line.s(p + 1);
        const double twice = 2.0 * line.s(p);
        const double x = j % 2 == 0 ? twice : pair;
        const double y = j % 2 == 0 ? pair : twice;
        *xy += x * y;
        *xx += x * x;
        *yy += y * y;
    }
}

double BlemishDSKorrektur000::AlfaLinksBerechnung(const Line& line, int m, int h)
{
    double xy = 0.0, xx = 0.0, yy = 0.0;
    AlfaSums(line, m, h, &xy, &xx, &yy);
    AlfaLinks = xx == 0.0 ? 1.0 : xy / xx;
    return AlfaLinks;
}

double BlemishDSKorrektur000::AlfaRechtsBerechnung(const Line& line, int m, int h)
{
    double xy = 0.0, xx = 0.0, yy = 0.0;
    AlfaSums(line, m, h, &xy, &xx, &yy);
    AlfaRechts = yy == 0.0 ? 1.0 : xy / yy;
    return AlfaRechts;
}

void BlemishDSKorrektur000::Solve(const Line& line, double beta)
{
    // A right ratio of 0 (colour B dark right of the pair) would divide the
    // second estimate by zero; it counts as 1.
    if (AlfaRechts == 0.0)
        AlfaRechts = 1.0;
    const double e = 6.0 + 2.0 * beta;
    const double p = 4.0 * AlfaLinks * line.s(-1) - (1.0 - beta) * (line.s(-2) + line.s(2));
    const double q = 4.0 * line.s(2) - (1.0 - beta) * (AlfaLinks * line.s(-1) + AlfaRechts * line.s(3));
    Schaetzung1 = (e * p + 4.0 * q) / (e * e - 16.0);
    Schaetzung2 = (4.0 * p + e * q) / (AlfaRechts * (e * e - 16.0));
}

void BlemishDSKorrektur000::RichtungsKorrektur(const Line& line)
{
    AlfaRechtsBerechnung(line, -4, 2);
    AlfaLinksBerechnung(line, 5, 2);
    std::swap(AlfaLinks, AlfaRechts);
    Solve(line, 0.0);
}

namespace {

struct Roughness
{
    double c[4];
    double d[4];
};

Roughness LineRoughness(const double (&x)[6])
{
    Roughness r{};
    for (int i = 1; i <= 4; ++i) {
        r.c[i - 1] = std::fabs(x[i - 1] + x[i + 1] - 2.0 * x[i]);
        r.d[i - 1] = std::fabs(x[i - 1] - x[i + 1]);
    }
    return r;
}

} // namespace

void BlemishDSKorrektur000::RichtungsGuete(const Line& line)
{
    const double x[6] = {line.s(-2), AlfaLinks * line.s(-1), Schaetzung1, AlfaRechts * Schaetzung2, line.s(2),
                         AlfaRechts * line.s(3)};
    const Roughness r = LineRoughness(x);
    double worst = 0.0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, r.c[i] + r.d[i]);
    Guete = std::max(1.0, worst);
}

int BlemishDSKorrektur000::Blend(const Estimate (&e)[3], double threshold) const
{
    const double w[3] = {e[1].quality * e[2].quality, e[0].quality * e[2].quality, e[0].quality * e[1].quality};
    const double total = w[0] + w[1] + w[2];
    double sum = 0.0;
    double weights = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double weight = w[k] / total;
        if (weight > threshold) {
            sum += weight * e[k].value;
            weights += weight;
        }
    }
    const int value = weights > 0.0 ? TruncateToInt(sum / weights) : 0;
    return std::clamp(value, MinGrau, std::max(MinGrau, MaxGrau));
}

int BlemishDSKorrektur000::RichtungsMittelung(const Estimate (&e)[3]) const
{
    return Blend(e, -1.0);
}

void BlemishDSKorrektur004::RichtungsKorrektur(const Line& line)
{
    AlfaLinksBerechnung(line, -3, 1);
    AlfaRechtsBerechnung(line, 4, 1);
    Solve(line, Steigung);
}

void BlemishDSKorrektur004::RichtungsGuete(const Line& line)
{
    const double x[6] = {line.s(-2), AlfaLinks * line.s(-1), Schaetzung1, AlfaRechts * Schaetzung2, line.s(2),
                         AlfaRechts * line.s(3)};
    const Roughness r = LineRoughness(x);
    double curvature = 0.0;
    double slope = 0.0;
    for (int i = 0; i < 4; ++i) {
        curvature += r.c[i] * r.c[i];
        slope += r.d[i] * r.d[i];
    }
    Guete = std::max(1.0, curvature + Steigung * slope);
}

int BlemishDSKorrektur004::RichtungsMittelung(const Estimate (&e)[3]) const
{
    // The diagonals are longer lines; their roughness is scaled down.
    const Estimate scaled[3] = {e[0], {e[1].value, e[1].quality / 1.414}, {e[2].value, e[2].quality / 1.414}};
    return Blend(scaled, Schwelle);
}
