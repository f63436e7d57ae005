#include "FarbWerte.h"

#include <cmath>

FarbTripel::FarbTripel() : Values{0.0, 0.0, 0.0} {}

FarbTripel::FarbTripel(double first, double second, double third) : Values{first, second, third} {}

FarbTripel::~FarbTripel() = default;

CIE_XYZ::CIE_XYZ() : X(0.0), Y(0.0), Z(0.0) {}

CIE_XYZ::CIE_XYZ(double x, double y, double z) : X(x), Y(y), Z(z) {}

CIE_XYZ::~CIE_XYZ() = default;

Sensor_RGB::Sensor_RGB() : R(0.0), G(0.0), B(0.0) {}

Sensor_RGB::Sensor_RGB(double r, double g, double b) : R(r), G(g), B(b) {}

Sensor_RGB::~Sensor_RGB() = default;

CIE_xYy::CIE_xYy() : x(0.0), Y(0.0), y(0.0) {}

CIE_xYy::CIE_xYy(double X, double Yv, double Z) : x(0.0), Y(Yv), y(0.0)
{
    const double s = X + Yv + Z;
    if (s > 0.0) {
        x = X / s;
        y = Yv / s;
    }
}

CIE_xYy::~CIE_xYy() = default;

CIE_xIy::CIE_xIy() : x(0.0), I(0.0), y(0.0) {}

CIE_xIy::CIE_xIy(double X, double Y, double Z) : x(0.0), I(X + Y + Z), y(0.0)
{
    if (I > 0.0) {
        x = X / I;
        y = Y / I;
    }
}

CIE_xIy::~CIE_xIy() = default;

CIE_Lab::CIE_Lab() : L(0.0), a(0.0), b(0.0) {}

CIE_Lab::CIE_Lab(double l, double av, double bv) : L(l), a(av), b(bv) {}

CIE_Lab::~CIE_Lab() = default;

int CIE_Lab::XYZInit(double X, double Y, double Z, CIE_XYZ* white)
{
    if (!white || white->X == 0.0 || white->Y == 0.0 || white->Z == 0.0)
        return -1;
    const double xr = (X < 0.0 ? 0.0 : X) / white->X;
    const double yr = (Y < 0.0 ? 0.0 : Y) / white->Y;
    const double zr = (Z < 0.0 ? 0.0 : Z) / white->Z;
    L = yr > 0.008856 ? 116.0 * Wurzel3(yr) - 16.0 : 903.3 * yr;
    const double fx = Wurzel3a(xr);
    const double fy = Wurzel3a(yr);
    const double fz = Wurzel3a(zr);
    a = 500.0 * (fx - fy);
    b = 200.0 * (fy - fz);
    return 1;
}

int CIE_Lab::ConvertToXYZ(double& X, double& Y, double& Z, CIE_XYZ* white)
{
    if (!white)
        return -1;
    const double p = (L + 16.0) / 116.0;
    const double px = p + a / 500.0;
    const double pz = p - b / 200.0;
    X = white->X * px * px * px;
    Y = white->Y * p * p * p;
    Z = white->Z * pz * pz * pz;
    return 1;
}

double CIE_Lab::Wurzel3(double x)
{
    return std::exp(std::log(x) / 3.0);
}

double CIE_Lab::Wurzel3a(double x)
{
    return x > 0.008856 ? Wurzel3(x) : 7.787 * x + 16.0 / 116.0;
}

double CIE_Lab::Abstand(CIE_Lab* other)
{
    return CIELab_Abstand(this, other);
}

double CIELab_Abstand(CIE_Lab* first, CIE_Lab* second)
{
    if (!first || !second)
        return 0.0;
    const double dl = first->L - second->L;
    const double da = first->a - second->a;
    const double db = first->b - second->b;
    return std::sqrt(dl * dl + da * da + db * db);
}
