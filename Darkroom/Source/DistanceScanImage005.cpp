#include "DistanceScanImage005.h"

#include "ImageChecks.h"
#include "ScanGradients.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using namespace darkroom;
using namespace darkroom::scan;

DistanceScanImage005::DistanceScanImage005(HalmoInterpolationsInterface* interpolation)
    : DistanceScanImage002(interpolation)
{
}

int DistanceScanImage005::PositionsKorrektur(CBereich_Offset* region, int nx, int ny, CI2Matrix* shots,
                                             PiezoPxlPos* target, PiezoPxlPos* current, double* means)
{
    return Walk(region, nx, ny, shots, target, current, means);
}

int DistanceScanImage005::DistanceMeasure(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, double& dx,
                                          double& dy)
{
    return MeasurePair(region, a, b, dx, dy);
}

void DistanceScanImage005::MeasureSlots(bool timed)
{
    AchsenVerschiebung();
    if (timed)
        UpdateZeitTabelleUndAblaufUeberwachung("AchsenVerschiebung");
}

int DistanceScanImage005::AchsenVerschiebung()
{
    return AxisShift(false, 0, 0);
}

int DistanceScanImage005::AxisShift(bool perAxis, int thresholdX, int thresholdY)
{
    ShiftX = 0.0;
    ShiftY = 0.0;
    long long nx = 0;
    long long ny = 0;
    double sx = 0.0;
    double sy = 0.0;
    const CI2Matrix& cmp = WorkImage[CompareSlot];
    const double mr = WorkMean[ReferenceSlot];
    const double mc = WorkMean[CompareSlot];
    ForEachInterior(WorkImage[ReferenceSlot], [&](const Neighbours& p) {
        const RealGradient g = RealGradientOf(p, StraightnessTolerance);
        bool alongY = std::fabs(g.gy) > std::fabs(g.gx);
        if (perAxis) {
            const long long ax = static_cast<long long>(std::fabs(g.gx));
            const long long ay = static_cast<long long>(std::fabs(g.gy));
            alongY = ax < ay;
            const long long t = alongY ? ay : ax;
            const long long lim = IntSqrt(ax * ax + ay * ay) * StraightnessTolerance / 1000;
            if (!(t > (alongY ? thresholdY : thresholdX) && lim > p.ox() && lim > p.oy()))
                return;
        } else if (!(std::trunc(g.s) > GradientSquareThreshold && g.lim > p.ox() && g.lim > p.oy())) {
            return;
        }
        const double v = ScaledDifference(RowOf(&cmp, p.row)[p.column], mr, mc, p.m);
        if (alongY) {
            sy += v / g.gy;
            ++ny;
        } else {
            sx += v / g.gx;
            ++nx;
        }
    });
    if (nx <= MinClassCount || nx == 0)
        throw 9;
    ShiftX = sx / static_cast<double>(nx);
    if (ny <= MinClassCount || ny == 0)
        throw 9;
    ShiftY = sy / static_cast<double>(ny);
    return 0;
}

DistanceScanImage006::DistanceScanImage006(HalmoInterpolationsInterface* interpolation)
    : DistanceScanImage005(interpolation), ThresholdX(0), ThresholdY(0)
{
}

int DistanceScanImage006::SchwellenKalibrierung()
{
    if (MaxGrey <= 1)
        throw 9;
    std::vector<int> x;
    std::vector<int> y;
    try {
        const std::size_t classes = static_cast<std::size_t>(std::min(MaxGrey, 65536));
        x.assign(classes, 0);
        y.assign(classes, 0);
    } catch (const std::bad_alloc&) {
        throw 2;
    }
    int topX = 0;
    int topY = 0;
    ForEachInterior(WorkImage[RowStartSlot], [&](const Neighbours& p) {
        const IntGradient g = IntegerGradient(p, StraightnessTolerance);
        if (!(g.ox < g.lim && g.oy < g.lim))
            return;
        const long long ax = std::llabs(p.gx());
        const long long ay = std::llabs(p.gy());
        if (ax < ay) {
            const int cls = static_cast<int>(std::min<long long>(ay, MaxGrey - 1));
            ++y[static_cast<std::size_t>(cls)];
            topY = std::max(topY, cls);
        } else {
            const int cls = static_cast<int>(std::min<long long>(ax, MaxGrey - 1));
            ++x[static_cast<std::size_t>(cls)];
            topX = std::max(topX, cls);
        }
    });
    const int half = MinEdgeCount / 2;
    const auto [ix, sumX] = SumFromTop(x, topX, half);
    const auto [iy, sumY] = SumFromTop(y, topY, half);
    ThresholdX = ix;
    ThresholdY = iy;
    if (sumX < half || sumY < half)
        throw 9;
    return 0;
}

int DistanceScanImage006::KantenMarkierung()
{
    CI2Matrix& out = WorkImage[CompareSlot];
    int count = 0;
    ForEachInterior(WorkImage[ReferenceSlot], [&](const Neighbours& p) {
        unsigned short& mark = RowOf(&out, p.row)[p.column];
        mark = 0;
        const long long ax = std::llabs(p.gx());
        const long long ay = std::llabs(p.gy());
        const bool alongY = ax < ay;
        if (!((alongY ? ay : ax) > (alongY ? ThresholdY : ThresholdX)))
            return;
        const long long lim = IntSqrt(ax * ax + ay * ay) * StraightnessTolerance / 1000;
        if (!(p.ox() < lim && p.oy() < lim))
            return;
        mark = ClampToGrey(alongY ? MaxGrey / 2 : MaxGrey, 65535);
        ++count;
    });
    return count;
}

int DistanceScanImage006::AchsenVerschiebung()
{
    return AxisShift(true, ThresholdX, ThresholdY);
}
