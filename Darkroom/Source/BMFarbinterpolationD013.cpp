#include "BMFarbinterpolationD013.h"

#include "ImageChecks.h"
#include "InverseLut.h"
#include "PlaneSets.h"

#include <cstdio>
#include <cstring>

using darkroom::Low16;

namespace {

float F(long long v)
{
    return static_cast<float>(v);
}

long long Abs(long long v)
{
    return v < 0 ? -v : v;
}

}  // namespace

BMFarbinterpolationD013::BMFarbinterpolationD013()
{
    for (int k = 0; k < kMaxPasses; ++k) {
        PassBorder[k] = k < 7 ? 2 : 0;
        PassSendInterval[k] = 10000;
    }
}

int BMFarbinterpolationD013::SetParameter(int* ints, double* doubles)
{
    if (!ints)
        return -1;
    PeakThreshold = ints[6] < 0 ? 0 : ints[6];
    return BMFarbinterpolationD012::SetParameter(ints, doubles);
}

int BMFarbinterpolationD013::GetParameter(int* ints, double* doubles)
{
    if (!ints)
        return -1;
    BMFarbinterpolationD012::GetParameter(ints, doubles);
    ints[6] = PeakThreshold;
    return 1;
}

int BMFarbinterpolationD013::InitPointerBereich6()
{
    UpdateArbeitsbereich();
    SetWalkers(WorkPlaneRef[0], RotBild, BlauBild, WorkPlaneRef[1], GruenBild, WorkPlaneRef[2], false);
    return 1;
}

int BMFarbinterpolationD013::InitPointerBereich6_1()
{
    UpdateArbeitsbereich();
    SetWalkers(WorkPlaneRef[0], WorkPlaneRef[1], WorkPlaneRef[2], RotBild, GruenBild, BlauBild, false);
    return 1;
}

void BMFarbinterpolationD013::GuidedEstimate(int k, long long g0, long long gm, long long gp, long long tm,
                                            long long tp)
{
    long long e;
    if ((g0 < gm && g0 < gp) || (g0 > gm && g0 > gp)) {
        // A strict extreme of the guide: the neighbours' ratios to their
        // guide values, each weighted by the other side's distance.
        const long long dm = Abs(g0 - gm);
        const long long dp = Abs(g0 - gp);
        e = darkroom::TruncateToInt(static_cast<double>(
            (F(dm) * (F(tp) * Reciprocal[gp]) + F(dp) * (F(tm) * Reciprocal[gm])) * F(g0) *
            InverseOf(Reciprocal, dm + dp)));
    } else if (gp == gm) {
        e = (tp + tm) / 2;
    } else {
        e = tm + (g0 - gm) * (tp - tm) / (gp - gm);
    }
    e = Clamp(e);
    CorrelationValue[k] = static_cast<int>(e);
    CorrelationError[k] = static_cast<int>(Abs(tp - tm) + Abs(tp + tm - 2 * e));
}

int BMFarbinterpolationD013::FarbKorrelation4_0(unsigned short* x, unsigned short* y, unsigned short* z, int sx,
                                                int sy)
{
    GuidedEstimate(0, y[0], y[-sy], y[sy], x[-sx], x[sx]);
    GuidedEstimate(1, z[0], z[-sy], z[sy], x[-sx], x[sx]);
    return 1;
}

int BMFarbinterpolationD013::FarbKorrelation4_1(unsigned short* x, unsigned short* y, unsigned short* z, int s)
{
    GuidedEstimate(0, z[0], z[-s], z[s], x[-s], x[s]);
    GuidedEstimate(1, z[0], z[-s], z[s], y[-s], y[s]);
    return 1;
}

template <typename Correlate>
void BMFarbinterpolationD013::AlongBothDiagonals(Correlate&& correlate, int& first, int& second)
{
    correlate(false);
    const long long x1[2] = {CorrelationValue[0], CorrelationValue[1]};
    const long long e1[2] = {CorrelationError[0], CorrelationError[1]};
    correlate(true);
    int* const out[2] = {&first, &second};
    for (int k = 0; k < 2; ++k) {
        const long long x2 = CorrelationValue[k];
        const long long e2 = CorrelationError[k];
        *out[k] = e1[k] + e2 > 0 ? darkroom::TruncateToInt(static_cast<double>(
                                       (F(e2) * F(x1[k]) + F(e1[k]) * F(x2)) * InverseOf(Reciprocal, e1[k] + e2)))
                                 : static_cast<int>((x1[k] + x2) / 2);
    }
}

int BMFarbinterpolationD013::FarbtonAufRotBerechnung()
{
    unsigned short* const w1 = W[kWork1];
    int bh = 0;
    int bv = 0;
    AlongBothDiagonals(
        [&](bool main) {
            FarbKorrelation4_0(M, w1, w1 + 1, main ? MosaicDiagonalPlus : MosaicDiagonalMinus,
                               main ? OutDiagonalPlus : OutDiagonalMinus);
        },
        bh, bv);
    const int red = M[0];
    HueShares(red, w1[0], bh, HueScale, W[kWork2][0], W[kWork3][0]);
    HueShares(red, w1[1], bv, HueScale, W[kWork2][1], W[kWork3][1]);
    return 1;
}

int BMFarbinterpolationD013::FarbtonAufBlauBerechnung()
{
    const int s = OutColumns;
    unsigned short* const w1 = W[kWork1] + s + 1;
    unsigned short* const m = M + MosaicColumns + 1;
    int rh = 0;
    int rv = 0;
    AlongBothDiagonals(
        [&](bool main) {
            FarbKorrelation4_0(m, w1, w1 + 1, main ? MosaicDiagonalPlus : MosaicDiagonalMinus,
                               main ? OutDiagonalPlus : OutDiagonalMinus);
        },
        rh, rv);
    const int blue = m[0];
    HueShares(blue, w1[0], rh, HueScale, W[kWork3][s + 1], W[kWork2][s + 1]);
    HueShares(blue, w1[1], rv, HueScale, W[kWork3][s + 2], W[kWork2][s + 2]);
    return 1;
}

int BMFarbinterpolationD013::FarbtonAufRotBerechnungNeu()
{
    unsigned short* const w2 = W[kWork2];
    unsigned short* const g = W[kGreen];
    int bh = 0;
    int bv = 0;
    AlongBothDiagonals(
        [&](bool main) { FarbKorrelation4_1(w2, w2 + 1, g, main ? OutDiagonalPlus : OutDiagonalMinus); }, bh,
        bv);
    const long long q = HueRegulariser;
    const long long green = g[0] + q;
    const long long rh = w2[0] + q;
    const long long rv = w2[1] + q;
    StoreHueCandidates(HueCandidate, green, rh, rv, bh + q, bv + q);
    return 1;
}

int BMFarbinterpolationD013::FarbtonAufBlauBerechnungNeu()
{
    const int s = OutColumns;
    unsigned short* const w2 = W[kWork2] + s + 1;
    unsigned short* const g = W[kGreen] + s + 1;
    int rh = 0;
    int rv = 0;
    AlongBothDiagonals(
        [&](bool main) { FarbKorrelation4_1(w2, w2 + 1, g, main ? OutDiagonalPlus : OutDiagonalMinus); }, rh,
        rv);
    const long long q = HueRegulariser;
    const long long green = g[0] + q;
    const long long bh = w2[0] + q;
    const long long bv = w2[1] + q;
    StoreHueCandidates(HueCandidate + 4, green, rh + q, rv + q, bh, bv);
    return 1;
}

int BMFarbinterpolationD013::FarbtonGlaettungM(unsigned short* h, unsigned short* g, unsigned short* mask)
{
    const long long a = PikDetektion(h, OutDiagonalMinus);
    const long long b = PikDetektion(h, OutDiagonalPlus);
    const long long t = PeakThreshold;
    if (a > t && b > t)
        return static_cast<int>((a * FarbtonGlaettung(h, g, OutDiagonalMinus) +
                                 b * FarbtonGlaettung(h, g, OutDiagonalPlus)) /
                                    (a + b) +
                                (b > a ? 32768 : 0));
    if (a > t)
        return FarbtonGlaettung(h, g, OutDiagonalMinus);
    if (b > t)
        return FarbtonGlaettung(h, g, OutDiagonalPlus) + 32768;
    mask[0] = 0;
    return 0;
}

int BMFarbinterpolationD013::FarbtonGlaettung1M(unsigned short* c, unsigned short* h, unsigned short* mask)
{
    for (const int k : {OutDiagonalPlus, OutDiagonalMinus}) {
        mask[k] = 1;
        mask[-k] = 1;
    }
    long long v = c[0];
    int s = OutDiagonalMinus;
    if (v > 32768) {
        s = OutDiagonalPlus;
        v -= 32768;
    }
    if (c[-s] + c[s] > 0)
        v = (h[0] + 3 * v) >> 2;
    h[0] = Low16(v);
    return 1;
}

int BMFarbinterpolationD013::FarbtonInterpolationFloat(unsigned short* red, unsigned short* blue,
                                                       unsigned short* green)
{
    // Each hue plane by the green-weighted neighbours, mixed by the hue
    // activities: the single-precision hue interpolation of variant 8.
    BMFarbinterpolationD008::FarbtonInterpolation(red, green);
    BMFarbinterpolationD008::FarbtonInterpolation(blue, green);
    return 1;
}

template <typename Weighted>
void BMFarbinterpolationD013::IntegerHueAtGreen(unsigned short* h, const unsigned short* g, Weighted&& weighted) const
{
    const long long s = OutColumns;
    const long long g0 = g[0];
    // Each neighbour weighted by the green distance on the other side.
    const auto along = [&](long long step) {
        const long long wMinus = Abs(g0 - g[-step]);
        const long long wPlus = Abs(g0 - g[step]);
        return wMinus + wPlus > 0 ? weighted(wMinus, h[step], wPlus, h[-step]) : (h[step] + h[-step]) / 2;
    };
    const auto activity = [h](long long step, long long estimate) {
        return Abs(h[step] + h[-step] - 2 * estimate) + Abs(h[step] - h[-step]) +
               (Abs(h[3 * step] - h[step]) + Abs(h[-step] - h[-3 * step])) / 4;
    };
    const long long v = along(s);
    const long long hz = along(1);
    const long long av = activity(s, v);
    const long long ah = activity(1, hz);
    h[0] = Low16(ah + av > 0 ? weighted(ah, v, av, hz) : (v + hz) / 2);
}

int BMFarbinterpolationD013::FarbtonInterpolationInt(unsigned short* red, unsigned short* blue,
                                                     unsigned short* green)
{
    const auto divide = [](long long w1, long long x1, long long w2, long long x2) {
        return (w1 * x1 + w2 * x2) / (w1 + w2);
    };
    IntegerHueAtGreen(red, green, divide);
    IntegerHueAtGreen(blue, green, divide);
    return 1;
}

int BMFarbinterpolationD013::FarbtonInterpolation(unsigned short* red, unsigned short* blue, unsigned short* green)
{
    const auto reciprocal = [this](long long w1, long long x1, long long w2, long long x2) -> long long {
        return darkroom::TruncateToInt(
            static_cast<double>((F(w1) * F(x1) + F(w2) * F(x2)) * InverseOf(Reciprocal, w1 + w2)));
    };
    IntegerHueAtGreen(red, green, reciprocal);
    IntegerHueAtGreen(blue, green, reciprocal);
    return 1;
}

void BMFarbinterpolationD013::HuesAtGreenSites()
{
    const int s = OutColumns;
    FarbtonInterpolationFloat(W[kRed] + 1, W[kBlue] + 1, W[kGreen] + 1);
    FarbtonInterpolationFloat(W[kRed] + s, W[kBlue] + s, W[kGreen] + s);
}

void BMFarbinterpolationD013::RunHueSmoothing()
{
    // Every hue sample starts active: each byte of the mask 1.
    std::memset(WorkPlane[0].Pixels, 1,
                static_cast<std::size_t>(WorkPlane[0].Rows) * WorkPlane[0].Columns * sizeof(unsigned short));
    const int s = OutColumns;
    char label[64];
    for (int n = 0; n < HueSmoothing; ++n) {
        SmoothingCounters[0] = 0;
        SmoothingCounters[1] = 0;
        WalkPass(
            &BMFarbinterpolationD001::InitPointerBereich6,
            [this, s] {
                unsigned short* const mask = W[kWork1];
                unsigned short* const g = W[kGreen];
                if (mask[0] != 0)
                    W[kRed][0] = Low16(FarbtonGlaettungM(W[kWork2], g, mask));
                if (mask[s + 1] != 0)
                    W[kRed][s + 1] = Low16(FarbtonGlaettungM(W[kWork2] + s + 1, g + s + 1, mask + s + 1));
                if (mask[1] != 0)
                    W[kBlue][0] = Low16(FarbtonGlaettungM(W[kWork3], g, mask + 1));
                if (mask[s + 2] != 0)
                    W[kBlue][s + 1] = Low16(FarbtonGlaettungM(W[kWork3] + s + 1, g + s + 1, mask + s + 2));
            },
            true);
        std::snprintf(label, sizeof label, "FarbtonGlaettung... Anz0 %d Anz1 %d ", SmoothingCounters[0],
                      SmoothingCounters[1]);
        UpdateZeitTabelle(label);
        SmoothingCount = 0;
        WalkPass(
            &BMFarbinterpolationD001::InitPointerBereich6_1,
            [this, s] {
                unsigned short* const mask = W[kWork1];
                if (W[kWork2][0] != 0)
                    FarbtonGlaettung1M(W[kWork2], W[kRed], mask);
                if (W[kWork2][s + 1] != 0)
                    FarbtonGlaettung1M(W[kWork2] + s + 1, W[kRed] + s + 1, mask + s + 1);
                if (W[kWork3][0] != 0)
                    FarbtonGlaettung1M(W[kWork3], W[kBlue], mask + 1);
                if (W[kWork3][s + 1] != 0)
                    FarbtonGlaettung1M(W[kWork3] + s + 1, W[kBlue] + s + 1, mask + s + 2);
            },
            true);
        std::snprintf(label, sizeof label, "FarbtonGlaettung1... Anz %d ", SmoothingCount);
        UpdateZeitTabelle(label);
    }
}
