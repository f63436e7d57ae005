#include "PixelPosKalibrierung000.h"

#include <cmath>

namespace {

struct Vec
{
    double x;
    double y;
};

Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}

Vec P(const PiezoPxlPos& r)
{
    return {r.PiezoX, r.PiezoY};
}

Vec Q(const PiezoPxlPos& r)
{
    return {r.PosNormX, r.PosNormY};
}

void SetP(PiezoPxlPos& r, Vec v)
{
    r.PiezoX = v.x;
    r.PiezoY = v.y;
}

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}

// Component-wise base + delta * piezo step / pixel step.
Vec Scaled(Vec base, Vec delta, Vec piezo, Vec pixel)
{
    return {base.x + delta.x * piezo.x / pixel.x, base.y + delta.y * piezo.y / pixel.y};
}

// The pixel and piezo steps from the last shot e of a row to the first shot
// of the next row; the last row keeps the previous row's steps.
void NextRowStep(const PiezoPxlPos* m, int e, bool last, Vec& pixel, Vec& piezo)
{
    if (last)
        return;
    pixel = Q(m[e + 1]) - Q(m[e]);
    piezo = P(m[e + 1]) - P(m[e]);
}

// One limit: the nominal value stands in for a value that is not a number.
double Limit(double value, double nominal, double low, double high, int& nonFinite)
{
    if (!std::isfinite(value))
        ++nonFinite;
    if (std::isnan(value))
        value = nominal;
    double v = value + 0.5;
    if (v < low)
        v = low;
    if (v > high)
        v = high;
    return std::trunc(v);
}

}  // namespace

PixelPosKalibrierung000::PixelPosKalibrierung000(double piezoMinX, double piezoMaxX, double piezoMinY,
                                                 double piezoMaxY)
    : ShotsX(0), ShotsY(0), Measured(nullptr), Target(nullptr), PiezoMinX(piezoMinX), PiezoMaxX(piezoMaxX),
      PiezoMinY(piezoMinY), PiezoMaxY(piezoMaxY), GainPercent(100), NonFiniteCount(0)
{
}

PixelPosKalibrierung000::~PixelPosKalibrierung000() = default;

bool PixelPosKalibrierung000::Accept(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target, int minX,
                                     int minY)
{
    if (!measured || !target || shotsX < minX || shotsY < minY)
        return false;
    ShotsX = shotsX;
    ShotsY = shotsY;
    Measured = measured;
    Target = target;
    NonFiniteCount = 0;
    return true;
}

bool PixelPosKalibrierung000::RowsRunAlongY() const
{
    const Vec span = Q(Target[ShotsX - 1]) - Q(Target[0]);
    return std::fabs(span.y) > std::fabs(span.x);
}

int PixelPosKalibrierung000::BeginRowUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target,
                                            bool declineRowsAlongY)
{
    if (!Accept(shotsX, shotsY, measured, target, 2, 1))
        return -1;
    if (declineRowsAlongY && RowsRunAlongY())
        return 1;
    SetP(Target[0], P(Measured[0]));
    return 0;
}

int PixelPosKalibrierung000::GrenzPruefung()
{
    NonFiniteCount = 0;
    for (int k = 0; k < ShotsX * ShotsY; ++k) {
        Target[k].PiezoX = Limit(Target[k].PiezoX, Measured[k].PiezoX, PiezoMinX, PiezoMaxX, NonFiniteCount);
        Target[k].PiezoY = Limit(Target[k].PiezoY, Measured[k].PiezoY, PiezoMinY, PiezoMaxY, NonFiniteCount);
    }
    return 0;
}

int PixelPosKalibrierung000::UpdatePiezoPos(int k, int a, int b)
{
    const PiezoPxlPos* m = Measured;
    const Vec dA = Q(m[a]) - Q(m[k]);
    const Vec dB = Q(m[b]) - Q(m[k]);
    const Vec e = Q(Target[k]) - Q(m[k]);
    const double det = dA.x * dB.y - dB.x * dA.y;
    double alpha = 0.0;
    double beta = 0.0;
    if (det != 0.0) {
        alpha = (dB.y * e.x - dB.x * e.y) / det;
        beta = (dA.x * e.y - dA.y * e.x) / det;
    }
    const double g = GainPercent / 100.0;
    const Vec pa = P(m[a]) - P(m[k]);
    const Vec pb = P(m[b]) - P(m[k]);
    SetP(Target[k], {m[k].PiezoX + g * alpha * pa.x + g * beta * pb.x, m[k].PiezoY + g * alpha * pa.y + g * beta * pb.y});
    return 0;
}

int PixelPosKalibrierung000::PiezoPosUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target)
{
    if (!Accept(shotsX, shotsY, measured, target, 2, 2))
        return -1;
    const int nx = shotsX;
    for (int k = 1; k < nx; ++k)
        UpdatePiezoPos(k, k - 1, k + nx);
    for (int r = 1; r < shotsY; ++r) {
        const int first = r * nx;
        const int saved = GainPercent;
        GainPercent /= 2;
        UpdatePiezoPos(first, first + 1, first - nx);
        GainPercent = saved;
        for (int k = first + 1; k < first + nx; ++k)
            UpdatePiezoPos(k, k - 1, k - nx);
    }
    return GrenzPruefung();
}

int PixelPosKalibrierung001::PiezoPosUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target)
{
    if (const int declined = BeginRowUpdate(shotsX, shotsY, measured, target, false))
        return declined;
    const PiezoPxlPos* m = Measured;
    PiezoPxlPos* t = Target;
    const bool alongX = !RowsRunAlongY();
    Vec sC{1.0, 1.0};
    Vec pC{1.0, 1.0};
    const int nx = shotsX;
    for (int r = 0; r < shotsY; ++r) {
        const int s = r * nx;
        const int e = s + nx - 1;
        const bool last = r == shotsY - 1;
        Vec sR = Q(m[e]) - Q(m[s]);
        Vec pR = P(m[e]) - P(m[s]);
        NextRowStep(m, e, last, sC, pC);
        if (alongX) {
            sR.y = sC.y;
            pR.y = pC.y;
        } else {
            sR.x = sC.x;
            pR.x = pC.x;
        }
        for (int k = s + 1; k <= e; ++k)
            SetP(t[k], Scaled(P(m[k]), Q(t[k]) - Q(m[k]), pR, sR));
        if (!last)
            SetP(t[e + 1], Scaled(P(m[e + 1]), Q(t[e + 1]) - Q(m[e + 1]), pC, sC));
    }
    return GrenzPruefung();
}

int PixelPosKalibrierung002::PiezoPosUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target)
{
    if (const int declined = BeginRowUpdate(shotsX, shotsY, measured, target, true))
        return declined;
    const PiezoPxlPos* m = Measured;
    PiezoPxlPos* t = Target;
    Vec mC{1.0, 1.0};
    Vec pC{1.0, 1.0};
    const int nx = shotsX;
    for (int r = 0; r < shotsY; ++r) {
        const int s = r * nx;
        const int e = s + nx - 1;
        const bool last = r == shotsY - 1;
        const Vec tR = Q(t[e]) - Q(t[s]);
        Vec mR = Q(m[e]) - Q(m[s]);
        const Vec eR = tR - mR;
        Vec pR = P(m[e]) - P(m[s]);
        NextRowStep(m, e, last, mC, pC);
        mR.y = mC.y;
        pR.y = pC.y;
        for (int k = s + 1; k <= e; ++k) {
            const double u = t[k].PosNormX - t[s].PosNormX;
            t[k].PiezoX = t[s].PiezoX + (m[k].PiezoX - m[s].PiezoX) + (eR.x * u / tR.x) * pR.x / mR.x;
            t[k].PiezoY = t[s].PiezoY + (m[k].PiezoY - m[s].PiezoY) + (eR.y * u / tR.x) * pR.y / mR.y;
        }
        if (!last)
            SetP(t[e + 1], Scaled(P(t[e]), Q(t[e + 1]) - Q(t[e]), pC, mC));
    }
    return GrenzPruefung();
}

namespace {

// Piezo step for a wanted pixel step u, from the piezo step q that caused
// the pixel step d under the symmetric model d = (A qx + C qy, C qx + A qy).
Vec InverseStep(Vec q, Vec d, Vec u)
{
    const double d1 = q.x * q.x - q.y * q.y;
    const double a = (q.x * d.x - q.y * d.y) / d1;
    const double c = (q.x * d.y - q.y * d.x) / d1;
    const double d2 = a * a - c * c;
    return {(a * u.x - c * u.y) / d2, (a * u.y - c * u.x) / d2};
}

}  // namespace

int PixelPosKalibrierung003::PiezoPosUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target)
{
    if (const int declined = BeginRowUpdate(shotsX, shotsY, measured, target, true))
        return declined;
    const PiezoPxlPos* m = Measured;
    PiezoPxlPos* t = Target;
    const int nx = shotsX;
    for (int r = 0; r < shotsY; ++r) {
        const int s = r * nx;
        const int e = s + nx - 1;
        const Vec q = P(m[e]) - P(m[s]);
        const Vec d = Q(m[e]) - Q(m[s]);
        for (int k = s + 1; k <= e; ++k)
            SetP(t[k], P(t[s]) + InverseStep(q, d, Q(t[k]) - Q(t[s])));
        if (r < shotsY - 1) {
            const int h = e + 1;
            SetP(t[h], P(t[e]) + InverseStep(P(m[h]) - P(m[e]), Q(m[h]) - Q(m[e]), Q(t[h]) - Q(t[e])));
        }
    }
    return GrenzPruefung();
}
