#include "PlanckFunktionen001.h"

#include <cmath>

namespace {

struct IsotemperatureLine
{
    double r; // mired
    double u;
    double v;
    double t; // slope dv/du
};

// Robertson's table, with u = 0.24702 at 325 mired.
const IsotemperatureLine kTempTable[31] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24702, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};

constexpr double kTintScale = -3000.0;

// The unit direction of an isotemperature line.
void Direction(double t, double& du, double& dv)
{
    const double length = std::sqrt(1.0 + t * t);
    du = 1.0 / length;
    dv = t / length;
}

void Normalise(double& a, double& b)
{
    const double length = std::sqrt(a * a + b * b);
    if (length > 0.0) {
        a /= length;
        b /= length;
    }
}

} // namespace

int PlanckStrahlungsTemperaturRobertson(double& T, double& tint, CIE_XYZ* white)
{
    if (!white)
        return -1;
    const double s = white->X + white->Y + white->Z;
    const double x = s > 0.0 ? white->X / s : 0.0;
    const double y = s > 0.0 ? white->Y / s : 0.0;
    const double d = 1.5 - x + 6.0 * y;
    const double u = 2.0 * x / d;
    const double v = 3.0 * y / d;
    double lastDt = 0.0, lastDu = 0.0, lastDv = 0.0;
    for (int i = 1; i <= 30; ++i) {
        const IsotemperatureLine& line = kTempTable[i];
        double du = 0.0, dv = 0.0;
        Direction(line.t, du, dv);
        double dt = -(u - line.u) * dv + (v - line.v) * du;
        if (dt <= 0.0 || i == 30) {
            const IsotemperatureLine& previous = kTempTable[i - 1];
            dt = -std::fmin(dt, 0.0);
            const double f = i == 1 ? 0.0 : dt / (lastDt + dt);
            T = 1.0e6 / (previous.r * f + line.r * (1.0 - f));
            double bu = du * (1.0 - f) + lastDu * f;
            double bv = dv * (1.0 - f) + lastDv * f;
            Normalise(bu, bv);
            const double uLocus = previous.u * f + line.u * (1.0 - f);
            const double vLocus = previous.v * f + line.v * (1.0 - f);
            tint = ((u - uLocus) * bu + (v - vLocus) * bv) * kTintScale;
            return 0;
        }
        lastDt = dt;
        lastDu = du;
        lastDv = dv;
    }
    return 0;
}

int PlanckStrahlungsXYZTripelRobertson(double T, double tint, CIE_XYZ* out)
{
    if (!out || !(T > 0.0))
        return -1;
    const double r = 1.0e6 / T;
    const double offset = tint * (-1.0 / 3000.0);
    int i = 0;
    while (i < 29 && !(r < kTempTable[i + 1].r))
        ++i;
    const IsotemperatureLine& a = kTempTable[i];
    const IsotemperatureLine& b = kTempTable[i + 1];
    const double f = (b.r - r) / (b.r - a.r);
    double u = a.u * f + b.u * (1.0 - f);
    double v = a.v * f + b.v * (1.0 - f);
    double du1 = 0.0, dv1 = 0.0, du2 = 0.0, dv2 = 0.0;
    Direction(a.t, du1, dv1);
    Direction(b.t, du2, dv2);
    double du = du1 * f + du2 * (1.0 - f);
    double dv = dv1 * f + dv2 * (1.0 - f);
    Normalise(du, dv);
    u += du * offset;
    v += dv * offset;
    const double d = u - 4.0 * v + 2.0;
    const double x = 1.5 * u / d;
    const double y = v / d;
    *out = CIE_XYZ(x, y, 1.0 - x - y);
    return 0;
}
