#include "PlanckFunktionen000.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <functional>

// CIE daylight components at 5 nm from 300 to 830 nm (CIE 15); each 5 nm row
// is the mean of its 10 nm neighbours. Row 107 is 0 and never read.
const double TL_S0[kDaylightRows] = {
    0.04, 3.02, 6.0, 17.8, 29.6, 42.45, 55.3, 56.3, 57.3,
    59.55, 61.8, 61.65, 61.5, 65.15, 68.8, 66.1, 63.4, 64.6,
    65.8, 80.3, 94.8, 99.8, 104.8, 105.35, 105.9, 101.35, 96.8,
    105.35, 113.9, 119.75, 125.6, 125.55, 125.5, 123.4, 121.3, 121.3,
    121.3, 117.4, 113.5, 113.3, 113.1, 111.95, 110.8, 108.65, 106.5,
    107.65, 108.8, 107.05, 105.3, 104.85, 104.4, 102.2, 100.0, 98.0,
    96.0, 95.55, 95.1, 92.1, 89.1, 89.8, 90.5, 90.4, 90.3,
    89.35, 88.4, 86.2, 84.0, 84.55, 85.1, 83.5, 81.9, 82.25,
    82.6, 83.75, 84.9, 83.1, 81.3, 76.6, 71.9, 73.1, 74.3,
    75.35, 76.4, 69.85, 63.3, 67.5, 71.7, 74.35, 77.0, 71.1,
    65.2, 56.45, 47.7, 58.15, 68.6, 66.8, 65.0, 65.5, 66.0,
    63.5, 61.0, 57.15, 53.3, 56.1, 58.9, 60.4, 61.9, 0.0
};
const double TL_S1[kDaylightRows] = {
    0.02, 2.26, 4.5, 13.45, 22.4, 32.2, 42.0, 41.3, 40.6,
    41.1, 41.6, 39.8, 38.0, 40.2, 42.4, 40.45, 38.5, 36.75,
    35.0, 39.2, 43.4, 44.85, 46.3, 45.1, 43.9, 40.5, 37.1,
    36.9, 36.7, 36.3, 35.9, 34.25, 32.6, 30.25, 27.9, 26.1,
    24.3, 22.2, 20.1, 18.15, 16.2, 14.7, 13.2, 10.9, 8.6,
    7.35, 6.1, 5.15, 4.2, 3.05, 1.9, 0.95, 0.0, -0.8,
    -1.6, -2.55, -3.5, -3.5, -3.5, -4.65, -5.8, -6.5, -7.2,
    -7.9, -8.6, -9.05, -9.5, -10.2, -10.9, -10.8, -10.7, -11.35,
    -12.0, -13.0, -14.0, -13.8, -13.6, -12.8, -12.0, -12.65, -13.3,
    -13.1, -12.9, -11.75, -10.6, -11.1, -11.6, -11.9, -12.2, -11.2,
    -10.2, -9.0, -7.8, -9.5, -11.2, -10.8, -10.4, -10.5, -10.6,
    -10.15, -9.7, -9.0, -8.3, -8.8, -9.3, -9.55, -9.8, 0.0
};
const double TL_S2[kDaylightRows] = {
    0.0, 1.0, 2.0, 3.0, 4.0, 6.25, 8.5, 8.15, 7.8,
    7.25, 6.7, 6.0, 5.3, 5.7, 6.1, 4.55, 3.0, 2.1,
    1.2, 0.05, -1.1, -0.8, -0.5, -0.6, -0.7, -0.95, -1.2,
    -1.9, -2.6, -2.75, -2.9, -2.85, -2.8, -2.7, -2.6, -2.6,
    -2.6, -2.2, -1.8, -1.65, -1.5, -1.4, -1.3, -1.25, -1.2,
    -1.1, -1.0, -0.75, -0.5, -0.4, -0.3, -0.15, 0.0, 0.1,
    0.2, 0.35, 0.5, 1.3, 2.1, 2.65, 3.2, 3.65, 4.1,
    4.4, 4.7, 4.9, 5.1, 5.9, 6.7, 7.0, 7.3, 7.95,
    8.6, 9.2, 9.8, 10.0, 10.2, 9.25, 8.3, 8.95, 9.6,
    9.05, 8.5, 7.75, 7.0, 7.3, 7.6, 7.8, 8.0, 7.35,
    6.7, 5.95, 5.2, 6.3, 7.4, 7.1, 6.8, 6.9, 7.0,
    6.7, 6.4, 5.95, 5.5, 5.8, 6.1, 6.3, 6.5, 0.0
};

namespace {

// Radiation constants: c1 in W nm^4 / m^2 scaled for nm, c2 in nm K.
constexpr double kC1 = 374.1771372192959e15;
constexpr double kC2 = 14.387752339950355e6;
constexpr double kDaylightLowest = 4000.0;
constexpr double kDaylightHighest = 25000.0;
// Ranges beyond this many samples are refused.
constexpr double kMostSamples = 1.0e6;

// The sample count of a range, or -1 when the range is unusable.
int Samples(double first, double last, double step)
{
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(first) || !std::isfinite(last))
        return -1;
    const double n = std::trunc((last - first) / step + 1.0);
    if (n > kMostSamples)
        return -1;
    return std::max(0, darkroom::TruncateToInt(n));
}

double Planck(double lambda, double T)
{
    return kC1 / (std::pow(lambda, 5.0) * (std::exp(kC2 / (lambda * T)) - 1.0));
}

struct DaylightWeights
{
    double m1;
    double m2;
};

DaylightWeights WeightsFor(double T)
{
    const double t2 = T * T;
    const double t3 = t2 * T;
    const double xD = T < 7000.0 ? -4.6070e9 / t3 + 2.9678e6 / t2 + 0.09911e3 / T + 0.244063
                                 : -2.0064e9 / t3 + 1.9018e6 / t2 + 0.24748e3 / T + 0.23704;
    const double yD = -3.000 * xD * xD + 2.870 * xD - 0.275;
    const double m = 0.0241 + 0.2562 * xD - 0.7341 * yD;
    return {(-1.3515 - 1.7703 * xD + 5.9114 * yD) / m, (0.0300 - 31.4424 * xD + 30.0717 * yD) / m};
}

double Daylight(double lambda, const DaylightWeights& w)
{
    const auto s = [&w](int j) { return TL_S0[j] + w.m1 * TL_S1[j] + w.m2 * TL_S2[j]; };
    const double row = std::trunc((lambda - 300.0) / 5.0);
    if (row < 0.0)
        return s(0);
    if (row >= 106.0)
        return s(106);
    const int k = darkroom::TruncateToInt(row);
    return s(k) + (lambda - (300.0 + 5.0 * k)) / 5.0 * (s(k + 1) - s(k));
}

int DaylightCode(double T)
{
    if (T < kDaylightLowest)
        return -1;
    if (T > kDaylightHighest)
        return -2;
    return 0;
}

int Spectrum(double first, double last, double step, DVektor* out, const std::function<double(double)>& value)
{
    const int n = Samples(first, last, step);
    if (!out || n < 0)
        return -3;
    out->Create(n);
    for (int i = 0; i < n; ++i)
        out->Elements[i] = value(first + i * step);
    return 0;
}

int Triple(double first, double last, double step, FarbTripelVektor* cmf, FarbTripel* out,
           const std::function<double(double)>& value)
{
    const int n = Samples(first, last, step);
    if (!cmf || !out || n < 0)
        return -3;
    double sum[3] = {0.0, 0.0, 0.0};
    const int used = std::min(n, cmf->Count);
    for (int i = 0; i < used; ++i) {
        const double v = value(first + i * step);
        const FarbTripel* c = cmf->GetElement(i);
        for (int j = 0; j < 3; ++j)
            sum[j] += v * c->Values[j];
    }
    *out = FarbTripel(sum[0], sum[1], sum[2]);
    return 0;
}

// The triple of a temperature; leaves `into` as it was when the temperature
// is outside the locus.
using Locus = std::function<void(double T, FarbTripel& into)>;

constexpr double kHighestSearch = 25000.0;
constexpr double kPlanckStop = 1024.0;
constexpr double kDaylightStop = 4096.0;

double Result(double hi, double lo, double lowerStop)
{
    double T = 0.0;
    if (hi - lo < 1.0)
        T = (hi + lo) / 2.0;
    if (hi > kHighestSearch)
        T = lo;
    if (lo < lowerStop)
        T = hi;
    return T;
}

bool Done(double hi, double lo, double lowerStop)
{
    return hi - lo < 1.0 || hi > kHighestSearch || lo < lowerStop;
}

double DirectionSearch(const Locus& P, FarbTripel* white, double lowerStop)
{
    double hi = 5121.0;
    double lo = 4993.0;
    double step = hi - lo;
    FarbTripel pHi;
    FarbTripel pLo;
    P(hi, pHi);
    P(lo, pLo);
    bool movedUp = false;
    bool highAccepted = false;
    bool testHigh = true;
    do {
        if (testHigh) {
            if (NormiertesSkalarprodukt2D(&pHi, white, &pLo) < 0.0) {
                pLo = pHi;
                lo = hi;
                movedUp = true;
                if (highAccepted)
                    step /= 2.0;
                hi = lo + step;
                P(hi, pHi);
            } else {
                testHigh = false;
                highAccepted = true;
                if (movedUp)
                    step /= 2.0;
                lo = hi - step;
                P(lo, pLo);
            }
        } else {
            if (NormiertesSkalarprodukt2D(&pLo, white, &pHi) < 0.0) {
                pHi = pLo;
                hi = lo;
                if (movedUp)
                    step /= 2.0;
                lo = hi - step;
                P(lo, pLo);
            } else {
                testHigh = true;
                if (highAccepted)
                    step /= 2.0;
                hi = lo + step;
                P(hi, pHi);
            }
        }
    } while (!Done(hi, lo, lowerStop));
    return Result(hi, lo, lowerStop);
}

double XSearch(const Locus& P, FarbTripel* white, double lowerStop)
{
    double hi = 5121.0;
    double lo = 4993.0;
    double step = hi - lo;
    FarbTripel pHi;
    FarbTripel pLo;
    P(hi, pHi);
    P(lo, pLo);
    const double xw = NormiertesXYZ_x(white);
    double xHi = NormiertesXYZ_x(&pHi);
    double xLo = NormiertesXYZ_x(&pLo);
    do {
        if (xHi > xw) {
            pLo = pHi;
            lo = hi;
            xLo = xHi;
            hi = lo + step;
            P(hi, pHi);
            xHi = NormiertesXYZ_x(&pHi);
        } else if (xw > xLo) {
            pHi = pLo;
            hi = lo;
            xHi = xLo;
            lo = hi - step;
            P(lo, pLo);
            xLo = NormiertesXYZ_x(&pLo);
        } else {
            step /= 2.0;
            const double mid = lo + step;
            FarbTripel pMid = pLo;
            P(mid, pMid);
            const double xMid = NormiertesXYZ_x(&pMid);
            if (xMid < xw) {
                hi = mid;
                pHi = pMid;
                xHi = xMid;
            } else {
                lo = mid;
                pLo = pMid;
                xLo = xMid;
            }
        }
    } while (!Done(hi, lo, lowerStop));
    return Result(hi, lo, lowerStop);
}

Locus PlanckLocus(double first, double last, double step, FarbTripelVektor* cmf)
{
    return [=](double T, FarbTripel& into) { PlanckStrahlungsTripel(T, first, last, step, cmf, &into); };
}

Locus DaylightLocus(double first, double last, double step, FarbTripelVektor* cmf)
{
    return [=](double T, FarbTripel& into) { TageslichtStrahlungsTripel(T, first, last, step, cmf, &into); };
}

// The range and the white a search needs; -3 when it cannot run.
int SearchUsable(double first, double last, double step, FarbTripelVektor* cmf, FarbTripel* white)
{
    return cmf && white && Samples(first, last, step) >= 0 ? 0 : -3;
}

// The components clipped at 0 and their sum.
double ClippedSum(const FarbTripel* t)
{
    return std::max(t->Values[0], 0.0) + std::max(t->Values[1], 0.0) + std::max(t->Values[2], 0.0);
}

double ClippedShare(const FarbTripel* t, int component)
{
    const double v = std::max(t->Values[component], 0.0);
    return v > 0.0 ? v / ClippedSum(t) : 0.0;
}

} // namespace

int PlanckStrahlungsSpektrum(double T, double first, double last, double step, DVektor* out)
{
    return Spectrum(first, last, step, out, [T](double lambda) { return Planck(lambda, T); });
}

int PlanckStrahlungsTripel(double T, double first, double last, double step, FarbTripelVektor* cmf, FarbTripel* out)
{
    return Triple(first, last, step, cmf, out, [T](double lambda) { return Planck(lambda, T); });
}

int TageslichtStrahlungsSpektrum(double T, double first, double last, double step, DVektor* out)
{
    if (const int code = DaylightCode(T))
        return code;
    const DaylightWeights w = WeightsFor(T);
    return Spectrum(first, last, step, out, [&w](double lambda) { return Daylight(lambda, w); });
}

int TageslichtStrahlungsTripel(double T, double first, double last, double step, FarbTripelVektor* cmf,
                               FarbTripel* out)
{
    if (const int code = DaylightCode(T))
        return code;
    const DaylightWeights w = WeightsFor(T);
    return Triple(first, last, step, cmf, out, [&w](double lambda) { return Daylight(lambda, w); });
}

int PlanckStrahlungsTemperatur(double& T, double first, double last, double step, FarbTripelVektor* cmf,
                               FarbTripel* white)
{
    if (const int code = SearchUsable(first, last, step, cmf, white))
        return code;
    T = DirectionSearch(PlanckLocus(first, last, step, cmf), white, kPlanckStop);
    return 0;
}

int TageslichtStrahlungsTemperatur(double& T, double first, double last, double step, FarbTripelVektor* cmf,
                                   FarbTripel* white)
{
    if (const int code = SearchUsable(first, last, step, cmf, white))
        return code;
    T = DirectionSearch(DaylightLocus(first, last, step, cmf), white, kDaylightStop);
    return 0;
}

int PlanckStrahlungsTemperatur2(double& T, double first, double last, double step, FarbTripelVektor* cmf,
                                FarbTripel* white)
{
    if (const int code = SearchUsable(first, last, step, cmf, white))
        return code;
    T = XSearch(PlanckLocus(first, last, step, cmf), white, kPlanckStop);
    return 0;
}

int TageslichtStrahlungsTemperatur2(double& T, double first, double last, double step, FarbTripelVektor* cmf,
                                    FarbTripel* white)
{
    if (const int code = SearchUsable(first, last, step, cmf, white))
        return code;
    T = XSearch(DaylightLocus(first, last, step, cmf), white, kDaylightStop);
    return 0;
}

double NormiertesSkalarprodukt2D(FarbTripel* p, FarbTripel* w, FarbTripel* q)
{
    if (!p || !w || !q)
        return 0.0;
    const auto point = [](const FarbTripel* t, double& x, double& y) {
        double s = ClippedSum(t);
        if (s == 0.0)
            s = 0.001;
        x = t->Values[0] / s;
        y = t->Values[1] / s;
    };
    double px = 0, py = 0, wx = 0, wy = 0, qx = 0, qy = 0;
    point(p, px, py);
    point(w, wx, wy);
    point(q, qx, qy);
    const double ax = wx - px, ay = wy - py, bx = qx - px, by = qy - py;
    const double dot = ax * bx + ay * by;
    const double lengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
    return lengths > 0.0 ? dot / lengths : dot;
}

double NormiertesXYZ_x(FarbTripel* t)
{
    return t ? ClippedShare(t, 0) : 0.0;
}

double NormiertesXYZ_y(FarbTripel* t)
{
    return t ? ClippedShare(t, 1) : 0.0;
}

int NormierungXYZ_xyz(FarbTripel* t)
{
    if (!t)
        return -1;
    for (double& v : t->Values)
        v = std::max(v, 0.0);
    const double s = t->Values[0] + t->Values[1] + t->Values[2];
    if (s > 0.0)
        for (double& v : t->Values)
            v /= s;
    return 0;
}
