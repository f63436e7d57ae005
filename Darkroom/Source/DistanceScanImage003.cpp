#include "DistanceScanImage003.h"

#include "ImageChecks.h"
#include "ScanGradients.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace darkroom;
using namespace darkroom::scan;

namespace {

// Sums of the least-squares circle through the origin.
struct CircleSums
{
    double sxx = 0, sxy = 0, syy = 0, px = 0, py = 0;

    void Add(double x, double y)
    {
        const double r2 = x * x + y * y;
        sxx += x * x;
        sxy += x * y;
        syy += y * y;
        px += x * r2;
        py += y * r2;
    }

    // The circle's centre; 9 is thrown when the points fix no circle.
    void Centre(double& a, double& b) const
    {
        const double f = 2 * sxx;
        const double g = 2 * sxy;
        const double h = 2 * syy;
        const double det = f * h - g * g;
        if (!(det > 0))
            throw 9;
        a = (h * px - g * py) / det;
        b = (f * py - g * px) / det;
    }
};

// Pixel of a picture coordinate, kept inside 0 ... size - 1.
int Clamped(double v, int size)
{
    return std::clamp(TruncateToInt(v), 0, std::max(size - 1, 0));
}

}  // namespace

DistanceScanImage003::DistanceScanImage003(HalmoInterpolationsInterface* interpolation)
    : DistanceScanImage002(interpolation), GradIndexCentre(kGradIndexCentre), GradIndexMax(2 * kGradIndexCentre),
      RawCount{}, RawSum{}, SmoothCount{}, SmoothSum{}
{
}

DistanceScanImage003::~DistanceScanImage003() = default;

DistanceScanImage004::DistanceScanImage004(HalmoInterpolationsInterface* interpolation)
    : DistanceScanImage003(interpolation)
{
}

int DistanceScanImage003::ParameterInitGrad()
{
    RawCount = {};
    RawSum = {};
    SmoothCount = {};
    SmoothSum = {};
    return 0;
}

int DistanceScanImage003::ParameterExitGrad()
{
    return 0;
}

int DistanceScanImage003::PositionsKorrektur(CBereich_Offset* region, int nx, int ny, CI2Matrix* shots,
                                             PiezoPxlPos* target, PiezoPxlPos* current, double* means)
{
    return Walk(region, nx, ny, shots, target, current, means);
}

int DistanceScanImage003::DistanceMeasure(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, double& dx,
                                          double& dy)
{
    return MeasurePair(region, a, b, dx, dy);
}

int DistanceScanImage003::BerechneGruenBild(int k, int s, double* means)
{
    LoadGreen(&Shots[k], s, true);
    if (means)
        means[k] = WorkMean[s];
    UpdateZeitTabelleUndAblaufUeberwachung("BildMittelwert");
    return 0;
}

void DistanceScanImage003::MeasureSlots(bool)
{
    BerechneBildAbstand();
}

void DistanceScanImage003::Summarise()
{
    GradientenVermessung();
    GradientenZusammenfassungInit();
    GradientenZusammenfassung();
    VerschiebungsRichtungsUeberlagerung();
}

int DistanceScanImage003::BerechneBildAbstand()
{
    Summarise();
    VerschiebungsKreisParameter();
    UpdateZeitTabelleUndAblaufUeberwachung("BerechneBildAbstand");
    return 0;
}

int DistanceScanImage003::UpdateGradXY(double c, double v, int* count, double* sum)
{
    const long long i = static_cast<long long>(GradIndexCentre) + TruncateToInt(c * GradIndexCentre / kDiagonal);
    const int index = static_cast<int>(std::clamp<long long>(i, 0, GradIndexMax));
    ++count[index];
    sum[index] += v;
    return 0;
}

int DistanceScanImage003::GradientenVermessung()
{
    for (int s = 0; s < 4; ++s) {
        RawCount[s].fill(0);
        RawSum[s].fill(0.0);
    }
    const CI2Matrix& cmp = WorkImage[CompareSlot];
    const double mr = WorkMean[ReferenceSlot];
    const double mc = WorkMean[CompareSlot];
    ForEachInterior(WorkImage[ReferenceSlot], [&](const Neighbours& p) {
        const RealGradient g = RealGradientOf(p, StraightnessTolerance);
        if (!(std::trunc(g.s) > GradientSquareThreshold))
            return;
        if (!(g.lim > p.ox() && g.lim > p.oy()))
            return;
        const double v = ScaledDifference(RowOf(&cmp, p.row)[p.column], mr, mc, p.m) / g.g;
        const double cx = g.gx / g.g;
        const double cy = g.gy / g.g;
        int sector = 0;
        double component = 0.0;
        if (std::fabs(cy) > std::fabs(cx)) {
            sector = cy < 0 ? kMinusY : kPlusY;
            component = cx;
        } else {
            sector = cx < 0 ? kMinusX : kPlusX;
            component = cy;
        }
        UpdateGradXY(component, v, RawCount[sector].data(), RawSum[sector].data());
    });
    return 0;
}

int DistanceScanImage003::GradientenZusammenfassungInit()
{
    for (int s = 0; s < 4; ++s) {
        SmoothCount[s].fill(0);
        SmoothSum[s].fill(0.0);
    }
    return 0;
}

namespace {

// Running sum of width 2w + 1 over the sector, extended by the end of the
// previous sector on the left and the start of the following one on the
// right.
template <typename T>
void RunningSum(const T* previous, const T* sector, const T* following, T* out, int w, int last)
{
    auto e = [&](int j) -> T {
        if (j < 0)
            return previous[last + 1 + j];
        if (j > last)
            return following[j - last - 1];
        return sector[j];
    };
    T sum = T();
    for (int j = -w; j <= w; ++j)
        sum += e(j);
    out[0] = sum;
    for (int i = 1; i <= last; ++i) {
        sum -= e(i - 1 - w);
        sum += e(i + w);
        out[i] = sum;
    }
}

}  // namespace

int DistanceScanImage003::GradientenZusammenfassung(int* previous, int* sector, int* following, int* out)
{
    RunningSum(previous, sector, following, out, std::clamp(SmoothingHalfWidth, 0, GradIndexCentre), GradIndexMax);
    return 0;
}

int DistanceScanImage003::GradientenZusammenfassung(double* previous, double* sector, double* following, double* out)
{
    RunningSum(previous, sector, following, out, std::clamp(SmoothingHalfWidth, 0, GradIndexCentre), GradIndexMax);
    return 0;
}

int DistanceScanImage003::GradientenZusammenfassung()
{
    // The ring +x -> +y -> -x -> -y -> +x: (predecessor, sector, successor).
    const int ring[4][3] = {
        {kMinusY, kPlusX, kPlusY}, {kPlusX, kPlusY, kMinusX}, {kPlusY, kMinusX, kMinusY}, {kMinusX, kMinusY, kPlusX}};
    for (const auto& r : ring)
        GradientenZusammenfassung(RawCount[r[0]].data(), RawCount[r[1]].data(), RawCount[r[2]].data(),
                                  SmoothCount[r[1]].data());
    for (const auto& r : ring)
        GradientenZusammenfassung(RawSum[r[0]].data(), RawSum[r[1]].data(), RawSum[r[2]].data(),
                                  SmoothSum[r[1]].data());
    return 0;
}

int DistanceScanImage003::VerschiebungsRichtungsUeberlagerung()
{
    const int last = GradIndexMax;
    for (int i = 0; i <= last; ++i) {
        SmoothCount[kPlusX][i] += SmoothCount[kMinusX][last - i];
        SmoothSum[kPlusX][i] -= SmoothSum[kMinusX][last - i];
        SmoothCount[kPlusY][i] += SmoothCount[kMinusY][last - i];
        SmoothSum[kPlusY][i] -= SmoothSum[kMinusY][last - i];
    }
    SmoothCount[kMinusX].fill(0);
    SmoothSum[kMinusX].fill(0.0);
    SmoothCount[kMinusY].fill(0);
    SmoothSum[kMinusY].fill(0.0);
    return 0;
}

void DistanceScanImage003::Normal(int sector, int i, double& x, double& y) const
{
    const double k = (i - GradIndexCentre) * kDiagonal / GradIndexCentre;
    const double across = std::sqrt(1 - k * k);
    switch (sector) {
    case kPlusX: x = across, y = k; break;
    case kMinusX: x = -across, y = k; break;
    case kPlusY: x = k, y = across; break;
    default: x = k, y = -across; break;
    }
}

template <typename F>
void DistanceScanImage003::ForEachClass(F f) const
{
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i <= GradIndexMax; ++i) {
            const int count = SmoothCount[s][i];
            if (count <= MinClassCount || count <= 0)
                continue;
            double ux = 0.0;
            double uy = 0.0;
            Normal(s, i, ux, uy);
            f(SmoothSum[s][i] / count, ux, uy, count);
        }
}

int DistanceScanImage003::VerschiebungsKreisParameter()
{
    return CircleMethod == 1 ? VerschiebungsKreisParameterVVS() : VerschiebungsKreisParameterKMS();
}

int DistanceScanImage003::VerschiebungsKreisParameterKMS()
{
    CircleSums sums;
    ForEachClass([&](double m, double ux, double uy, int) { sums.Add(m * ux, m * uy); });
    double a = 0.0;
    double b = 0.0;
    sums.Centre(a, b);
    ShiftX = 2 * a;
    ShiftY = 2 * b;
    return 0;
}

int DistanceScanImage003::VerschiebungsKreisParameterVVS()
{
    double sxx = 0, syy = 0, sxy = 0, bx = 0, by = 0;
    ForEachClass([&](double m, double ux, double uy, int) {
        sxx += ux * ux;
        syy += uy * uy;
        sxy += ux * uy;
        bx += m * ux;
        by += m * uy;
    });
    const double det = sxx * syy - sxy * sxy;
    if (!(det > 0))
        throw 9;
    ShiftX = (syy * bx - sxy * by) / det;
    ShiftY = (sxx * by - sxy * bx) / det;
    return 0;
}

// --- Diagnostics ----------------------------------------------------------------

void DistanceScanImage003::DrawCircle(CI2Matrix* picture, double cx, double cy, bool overwrite)
{
    const int w = picture->Columns;
    const int h = picture->Rows;
    auto mark = [&](long long column, long long row) {
        if (column < 0 || row < 0 || column >= w || row >= h)
            return;
        unsigned short& p = RowOf(picture, row)[column];
        if (overwrite || p == 0)
            p = 1000;
    };
    const double r = std::sqrt(cx * cx + cy * cy);
    for (int i = 0; i < 360; ++i) {
        const double angle = 2 * 3.14159 * i / 360;
        mark(w / 2 + static_cast<long long>(TruncateToInt(cx + r * std::cos(angle))),
             h / 2 + static_cast<long long>(TruncateToInt(cy + r * std::sin(angle))));
    }
    for (int i = 0; i <= 20; ++i)
        mark(w / 2 + static_cast<long long>(TruncateToInt(2 * cx * i / 20)),
             h / 2 + static_cast<long long>(TruncateToInt(2 * cy * i / 20)));
}

void DistanceScanImage003::DrawClasses(CI2Matrix* picture, bool saturate)
{
    std::fill_n(picture->Pixels, PixelCount(picture), static_cast<unsigned short>(0));
    const int w = picture->Columns;
    const int h = picture->Rows;
    ForEachClass([&](double m, double ux, double uy, int count) {
        unsigned short& p =
            RowOf(picture, Clamped(h / 2 + m * uy * (h / 4), h))[Clamped(w / 2 + m * ux * (w / 4), w)];
        const long long sum = static_cast<long long>(p) + count;
        p = saturate ? ClampToGrey(sum, MaxGrey) : static_cast<unsigned short>(sum & 0xFFFF);
    });
    DrawCircle(picture, ShiftX * (w / 4) / 2, ShiftY * (h / 4) / 2, false);
}

int DistanceScanImage003::GradientenVerschiebungsHistogrammAusRichtungsVektoren0(CI2Matrix* picture)
{
    if (!IsPlane(picture) || PixelCount(picture) == 0)
        return -1;
    DrawClasses(picture, false);
    return 0;
}

int DistanceScanImage003::VerschiebungsKreis(CI2Matrix* picture)
{
    if (!IsPlane(picture) || PixelCount(picture) == 0)
        return -1;
    DrawClasses(picture, true);
    return 0;
}

int DistanceScanImage003::GradientenVerschiebungsHistogramm(CI2Matrix* picture)
{
    if (!IsPlane(picture) || PixelCount(picture) == 0)
        return -1;
    Summarise();
    if (CircleMethod == 0 || CircleMethod == 1) {
        VerschiebungsKreisParameter();
        GradientenVerschiebungsHistogrammAusRichtungsVektoren0(picture);
    } else {
        VerschiebungsKreisParameterKMS();
    }
    UpdateZeitTabelleUndAblaufUeberwachung("BerechneBildAbstand");
    return 0;
}

int DistanceScanImage003::VerschiebungsKreis(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, CI2Matrix* picture)
{
    if (!IsPlane(picture) || PixelCount(picture) == 0)
        return -1;
    return PairFrame(region, a, b, [&] {
        Summarise();
        VerschiebungsKreisParameter();
        VerschiebungsKreis(picture);
    });
}

int DistanceScanImage003::GradientenVerschiebungsHistogramm(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b,
                                                           CI2Matrix* picture)
{
    if (!IsPlane(picture) || PixelCount(picture) == 0)
        return -1;
    return PairFrame(region, a, b, [&] { GradientenVerschiebungsHistogramm(picture); });
}

int DistanceScanImage003::GradientenVerschiebungsHistogramm(CBereich_Offset* region, CI2Matrix* shot, int dx,
                                                           int dy, CI2Matrix* picture)
{
    if (!region || !IsPlane(shot) || !IsPlane(picture) || PixelCount(picture) == 0)
        return -1;
    const long long ax = std::llabs(static_cast<long long>(dx));
    const long long ay = std::llabs(static_cast<long long>(dy));
    const long long width = static_cast<long long>(region->LastColumn) - region->FirstColumn + 1;
    const long long height = static_cast<long long>(region->LastRow) - region->FirstRow + 1;
    if (2 * ax >= width || 2 * ay >= height)
        return -1;
    CBereich_Offset shrunk = *region;
    shrunk.FirstColumn += static_cast<int>(ax);
    shrunk.LastColumn -= static_cast<int>(ax);
    shrunk.FirstRow += static_cast<int>(ay);
    shrunk.LastRow -= static_cast<int>(ay);
    CBereich_Offset moved = shrunk;
    moved.FirstColumn += dx;
    moved.LastColumn += dx;
    moved.FirstRow += dy;
    moved.LastRow += dy;
    if (!FitsShot(&shrunk, shot) || !FitsShot(&moved, shot))
        return -1;
    *region = shrunk;
    Region = region;
    try {
        ParameterInitUndCheck();
        ParameterInitGrad();
        RowStartSlot = 0;
        LoadGreen(shot, 0, false);
        SchwellenKalibrierung();
        *region = moved;
        ReferenceSlot = 0;
        CompareSlot = 1;
        LoadGreen(shot, 1, false);
        GradientenVerschiebungsHistogramm(picture);
    } catch (int) {
        ParameterExitGrad();
        ParameterExit();
        throw;
    }
    ParameterExitGrad();
    ParameterExit();
    return 0;
}

int DistanceScanImage003::GradientenVerschiebungsHistogrammAusBildern0(CI2Matrix* picture)
{
    if (!IsPlane(picture) || PixelCount(picture) == 0)
        return -1;
    std::fill_n(picture->Pixels, PixelCount(picture), static_cast<unsigned short>(0));
    const int w = picture->Columns;
    const int h = picture->Rows;
    const CI2Matrix& cmp = WorkImage[CompareSlot];
    const double mr = WorkMean[ReferenceSlot];
    const double mc = WorkMean[CompareSlot];
    CircleSums sums;
    ForEachInterior(WorkImage[ReferenceSlot], [&](const Neighbours& p) {
        const RealGradient g = RealGradientOf(p, StraightnessTolerance);
        if (!(std::trunc(g.s) > GradientSquareThreshold) || !(g.lim > p.ox() && g.lim > p.oy()))
            return;
        const double d = ScaledDifference(RowOf(&cmp, p.row)[p.column], mr, mc, p.m);
        if (!(d > NegativeMaxGrey))
            return;
        const double x = d * g.gx / g.s;
        const double y = d * g.gy / g.s;
        sums.Add(x, y);
        unsigned short& pixel = RowOf(picture, Clamped(h / 2 + y * (h / 4), h))[Clamped(w / 2 + x * (w / 4), w)];
        pixel = static_cast<unsigned short>(pixel + 1);
    });
    double a = 0.0;
    double b = 0.0;
    sums.Centre(a, b);
    DrawCircle(picture, (w / 4) * a, (h / 4) * b, true);
    return 0;
}

int DistanceScanImage003::VerschiebungsAbstand(double& dx, double& dy)
{
    const CI2Matrix& cmp = WorkImage[CompareSlot];
    const double mr = WorkMean[ReferenceSlot];
    const double mc = WorkMean[CompareSlot];
    CircleSums sums;
    ForEachInterior(WorkImage[ReferenceSlot], [&](const Neighbours& p) {
        const long long gx = p.gx();
        const long long gy = p.gy();
        const long long m = gx * gx + gy * gy;
        if (m <= GradientSquareThreshold)
            return;
        const long long lim = IntSqrt(m) * StraightnessTolerance / 1000;
        if (!(p.ox() < lim && p.oy() < lim))
            return;
        const long long d =
            static_cast<long long>(TruncateToInt(static_cast<double>(RowOf(&cmp, p.row)[p.column]) * mr / mc)) - p.m;
        if (d <= NegativeMaxGrey)
            return;
        sums.Add(static_cast<double>(d * gx) / static_cast<double>(m), static_cast<double>(d * gy) / static_cast<double>(m));
    });
    double a = 0.0;
    double b = 0.0;
    sums.Centre(a, b);
    dx = -2 * a;
    dy = -2 * b;
    return 0;
}
