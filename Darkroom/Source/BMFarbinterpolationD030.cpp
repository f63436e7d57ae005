#include "BMFarbinterpolationD030.h"

#include "ImageChecks.h"
#include "InverseLut.h"
#include "PlaneSets.h"

using darkroom::Low16;

using darkroom::FloatOf;
using darkroom::TruncateFloat;

namespace {

long long Abs(long long v)
{
    return v < 0 ? -v : v;
}

}  // namespace

BMFarbinterpolationD030::BMFarbinterpolationD030()
{
    for (int k = 0; k < kMaxPasses; ++k) {
        PassBorder[k] = 2;
        PassSendInterval[k] = 10000;
    }
    HueSmoothing = 1;
    // The green passes read work samples only where an earlier pass wrote
    // them, and the difference passes use no work plane.
    ZeroWorkPlanes = false;
}

int BMFarbinterpolationD030::ParameterInitUndCheck()
{
    if (MaxGrau > kDifferenceBias)
        return 7;
    return BMFarbinterpolationD018::ParameterInitUndCheck();
}

int BMFarbinterpolationD030::PassesOfCall()
{
    const int n = LimitedSmoothing();
    return LimitedRefinement() + 8 + (n > 0 ? 2 * n : 0);
}

int BMFarbinterpolationD030::InitPointerBereich4()
{
    UpdateArbeitsbereich();
    SetWalkers(nullptr, nullptr, nullptr, RotBild, GruenBild, BlauBild);
    return 1;
}

int BMFarbinterpolationD030::InitPointerBereich5()
{
    UpdateArbeitsbereich();
    SetWalkers(nullptr, nullptr, nullptr, RotBild, GruenBild, BlauBild);
    return 1;
}

int BMFarbinterpolationD030::FarbDifferenzAnpassung(unsigned short* x, unsigned short* g, int strideX, int strideG)
{
    // Raw samples above the max grey count as the max grey, so that the
    // biased difference stays within 16 bits.
    const auto raw = [this, x](long long k) -> long long { return x[k] > MaxGrau ? MaxGrau : x[k]; };
    const long long g0 = g[0];
    const long long gh = Abs((g[-1] - raw(-1)) + (g[1] - raw(1))) / 2;
    const long long gv = Abs((g[-strideG] - raw(-strideX)) + (g[strideG] - raw(strideX))) / 2;
    const long long hh = Abs(g[1] + g[-1] - 2 * g0) / 2;
    const long long hv = Abs(g[strideG] + g[-strideG] - 2 * g0) / 2;
    const long long coring = hh + hv > 0 ? (hh * gv + hv * gh) / (hh + hv) : (gh + gv) / 2;
    long long d = raw(0) - g0;
    if (d >= 0)
        d = d - coring < 0 ? 0 : d - coring;
    else
        d = d + coring > 0 ? 0 : d + coring;
    return static_cast<int>(d + kDifferenceBias);
}

int BMFarbinterpolationD030::FarbDifferenzKruemmungsreduktion(unsigned short* source, unsigned short* target, int a,
                                                              int b)
{
    const long long d0 = source[0] - kDifferenceBias;
    // The neighbours' mean weighted toward the closer one, and the
    // curvature along one direction.
    const auto along = [source, d0](int offset, long long& mean, long long& curvature) {
        const long long plus = source[offset] - kDifferenceBias;
        const long long minus = source[-offset] - kDifferenceBias;
        const long long wPlus = Abs(plus - d0);
        const long long wMinus = Abs(minus - d0);
        mean = wPlus + wMinus > 0 ? (wMinus * plus + wPlus * minus) / (wPlus + wMinus) : (plus + minus) / 2;
        curvature = Abs(plus + minus - 2 * d0) / 2;
    };
    long long ma = 0;
    long long ka = 0;
    long long mb = 0;
    long long kb = 0;
    along(a, ma, ka);
    along(b, mb, kb);
    const long long result = ka + kb > 0 ? (kb * ma + ka * mb) / (ka + kb) : (ma + mb) / 2;
    target[0] = Low16(result + kDifferenceBias);
    return 0;
}

BMFarbinterpolationD030::Direction BMFarbinterpolationD030::DirectionAt(const unsigned short* g, int offset)
{
    const long long g0 = g[0];
    const long long plus = g[offset] < 1 ? 1 : g[offset];
    const long long minus = g[-offset] < 1 ? 1 : g[-offset];
    return {plus, minus, Abs(plus - g0), Abs(minus - g0), (Abs(plus + minus - 2 * g0) >> 1) + Abs(plus - minus)};
}

int BMFarbinterpolationD030::FarbDifferenzInterpolation(unsigned short* d, unsigned short* g, int a, int b)
{
    const long long g0 = g[0];
    long long x[2] = {};
    long long c[2] = {};
    const int offsets[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        const Direction dir = DirectionAt(g, offsets[k]);
        // The neighbours' ratios of difference to green, applied to g0.
        const float qPlus = FloatOf(d[offsets[k]] - kDifferenceBias) * Reciprocal[dir.plus];
        const float qMinus = FloatOf(d[-offsets[k]] - kDifferenceBias) * Reciprocal[dir.minus];
        const long long weights = dir.weightPlus + dir.weightMinus;
        const float e = weights > 0 ? (FloatOf(dir.weightPlus) * qMinus + FloatOf(dir.weightMinus) * qPlus) *
                                          InverseOf(Reciprocal, weights)
                                    : (qPlus + qMinus) * 0.5f;
        x[k] = TruncateFloat(e * FloatOf(g0));
        c[k] = dir.activity;
    }
    const long long result =
        c[0] + c[1] > 0 ? TruncateFloat(FloatOf(c[1] * x[0] + c[0] * x[1]) * InverseOf(Reciprocal, c[0] + c[1]))
                        : (x[0] + x[1]) / 2;
    d[0] = Low16(result + kDifferenceBias);
    return 0;
}

int BMFarbinterpolationD030::FarbAddition(unsigned short* d, unsigned short* g)
{
    long long v = static_cast<long long>(d[0]) + g[0] - kDifferenceBias;
    if (v < 0)
        v = 0;
    if (v > MaxGrau)
        v = MaxGrau;
    d[0] = Low16(v);
    return 0;
}

int BMFarbinterpolationD030::FarbDifferenzInterpolationZeile(unsigned short* d, unsigned short* g, int a, int b,
                                                             long long cells)
{
    for (long long j = 0; j < cells; ++j)
        FarbDifferenzInterpolation(d + 2 * j, g + 2 * j, a, b);
    return 0;
}

void BMFarbinterpolationD030::DifferencePass(const char* label, std::initializer_list<DifferenceSite> sites)
{
    // Every site of a pass reads its plane only at positions of the cell
    // that the pass does not write, and reads green alone besides; with the
    // three planes apart, the order of the writes is free and each kind of
    // site runs along a whole row of cells. Planes that share pixels keep
    // the cell-by-cell order.
    if (!darkroom::Overlaps(RotBild, GruenBild) && !darkroom::Overlaps(BlauBild, GruenBild) &&
        !darkroom::Overlaps(RotBild, BlauBild)) {
        WalkPassByRows(&BMFarbinterpolationD001::InitPointerBereich5, [this, sites](long long cells) {
            for (const DifferenceSite& site : sites)
                FarbDifferenzInterpolationZeile(W[site.plane] + site.at, W[kGreen] + site.at, site.a, site.b, cells);
        });
    } else {
        WalkPass(&BMFarbinterpolationD001::InitPointerBereich5, [this, sites] {
            for (const DifferenceSite& site : sites)
                FarbDifferenzInterpolation(W[site.plane] + site.at, W[kGreen] + site.at, site.a, site.b);
        });
    }
    UpdateZeitTabelle(label);
}

void BMFarbinterpolationD030::DifferenceAdaptationOfRow(long long cells)
{
    const int s = OutColumns;
    const int ms = MosaicColumns;
    ForEachCell(cells, [this, s, ms] {
        W[kRed][1] = Low16(FarbDifferenzAnpassung(M, W[kGreen], ms, s));
        W[kBlue][s + 2] = Low16(FarbDifferenzAnpassung(M + ms + 1, W[kGreen] + s + 1, ms, s));
    });
}

void BMFarbinterpolationD030::CurvatureReductionOfRow(long long cells)
{
    const int s = OutColumns;
    ForEachCell(cells, [this, s] {
        FarbDifferenzKruemmungsreduktion(W[kRed] + 1, W[kRed], 2, 2 * s);
        FarbDifferenzKruemmungsreduktion(W[kBlue] + s + 2, W[kBlue] + s + 1, 2, 2 * s);
    });
}

void BMFarbinterpolationD030::RunDifferencePasses()
{
    const int s = OutColumns;
    WalkPassByRows(&BMFarbinterpolationD001::InitPointerBereich4,
                   [this](long long cells) { DifferenceAdaptationOfRow(cells); });
    UpdateZeitTabelle("FarbDifferenzAnpassung...");
    WalkPassByRows(&BMFarbinterpolationD001::InitPointerBereich4,
                   [this](long long cells) { CurvatureReductionOfRow(cells); });
    UpdateZeitTabelle("FarbDifferenzKruemmungsreduktion...");
    DifferencePass("FarbDifferenzInterpolation...", {{kRed, s + 1, s - 1, s + 1}, {kBlue, 0, s - 1, s + 1}});
    // The differences at the given positions of the cell from their four
    // axial neighbours, red first.
    const auto axial = [this, s](const char* label, int first, int second) {
        DifferencePass(label, {{kRed, first, 1, s}, {kRed, second, 1, s}, {kBlue, first, 1, s}, {kBlue, second, 1, s}});
    };
    const char* const atGreens = "FarbDifferenzInterpolation Gruen...";
    axial(atGreens, s, 1);
    for (int n = 0; n < HueSmoothing; ++n) {
        axial("FarbDifferenzInterpolation Farbe...", 0, s + 1);
        axial(atGreens, s, 1);
    }
    WalkPassByRows(&BMFarbinterpolationD001::InitPointerBereich5,
                   [this](long long cells) { ColourSumsOfRow(cells); });
    UpdateZeitTabelle("FarbAddition...");
}

void BMFarbinterpolationD030::ColourSumsOfRow(long long cells)
{
    const int s = OutColumns;
    ForEachCell(cells, [this, s] {
        for (unsigned short* plane : {W[kRed], W[kBlue]})
            for (const int k : {0, 1, s, s + 1})
                FarbAddition(plane + k, W[kGreen] + k);
    });
}

int BMFarbinterpolationD030::Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                         CI2Matrix* blue)
{
    return RunCall(region, raw, red, green, blue, [this] {
        RunGreenPasses("GruenAufBlauInterpolation...", "GruenWichtungAufRot...");
        RunGreenRefinement();
        RunDifferencePasses();
    });
}
