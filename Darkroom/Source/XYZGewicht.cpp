#include "XYZGewicht.h"

#include "RecordList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

XYZGewicht::XYZGewicht() : weightX(0.0), weightY(0.0), weightZ(0.0)
{
}

XYZGewicht::XYZGewicht(double wx, double wy, double wz) : weightX(wx), weightY(wy), weightZ(wz)
{
}

XYZGewicht::~XYZGewicht() = default;

XYZGewichtVektor::XYZGewichtVektor(int n) : capacity(0), count(0)
{
    Create(n);
}

XYZGewichtVektor::~XYZGewichtVektor() = default;

int XYZGewichtVektor::Create(int n)
{
    return record_list::Resize(items, capacity, count, n);
}

int XYZGewichtVektor::AddGewicht(double wx, double wy, double wz)
{
    record_list::AppendSlot(items, capacity, count, kGrowth) = XYZGewicht(wx, wy, wz);
    return ++count;
}

XYZGewicht* XYZGewichtVektor::GetElement(int i)
{
    return record_list::At(items, capacity, count, i);
}

namespace {

double LabDistance(double X1, double Y1, double Z1, CIE_XYZ* white1, double X2, double Y2, double Z2,
                   CIE_XYZ* white2)
{
    CIE_Lab a;
    CIE_Lab b;
    a.XYZInit(X1, Y1, Z1, white1);
    b.XYZInit(X2, Y2, Z2, white2);
    return a.Abstand(&b);
}

// Error of every patch and their spread sqrt(sum e² / (n - 1)).
std::vector<double> PatchErrors(CIE_LabVektor* d, int n, double& spread)
{
    std::vector<double> e(static_cast<std::size_t>(n));
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const FarbTripel* t = d->GetElement(i);
        const double v = std::sqrt(t->Values[0] * t->Values[0] + t->Values[1] * t->Values[1] +
                                   t->Values[2] * t->Values[2]);
        e[static_cast<std::size_t>(i)] = v;
        sum += v * v;
    }
    spread = std::sqrt(sum / static_cast<double>(n - 1));
    return e;
}

void ScaleRecord(XYZGewicht* w, double factor)
{
    w->weightX *= factor;
    w->weightY *= factor;
    w->weightZ *= factor;
}

// Multiplies the weights of every patch whose error lies strictly above the
// threshold by factor(error, spread).
template <typename Factor>
int BoostOutliers(XYZGewichtVektor* v, CIE_LabVektor* d, double thresholdFactor, Factor factor)
{
    if (!v || !d)
        return -1;
    if (v->count != d->Count)
        return 1;
    const int n = v->count;
    if (n == 0)
        return 0;
    double s = 0.0;
    const std::vector<double> e = PatchErrors(d, n, s);
    const double t = s * thresholdFactor;
    for (int i = 0; i < n; ++i) {
        const double ei = e[static_cast<std::size_t>(i)];
        if (ei > t)
            ScaleRecord(v->GetElement(i), factor(ei, s));
    }
    return 0;
}

} // namespace

int CreateGewichtungsvektor000(int n, XYZGewichtVektor* v)
{
    if (!v)
        return -1;
    for (int i = 0; i < n; ++i)
        v->AddGewicht(1.0, 1.0, 1.0);
    return 1;
}

int CreateGewichtungsvektorLab(CIE_XYZVektor* ref, CIE_XYZ* white, XYZGewichtVektor* v)
{
    if (!ref || !white || !v)
        return -1;
    for (int k = 0; k < ref->Count; ++k) {
        const FarbTripel* t = ref->GetElement(k);
        const double X = t->Values[0];
        const double Y = t->Values[1];
        const double Z = t->Values[2];
        v->AddGewicht(LabDistance(X - 1.0, Y, Z, white, X + 1.0, Y, Z, white),
                      LabDistance(X, Y - 1.0, Z, white, X, Y + 1.0, Z, white),
                      LabDistance(X, Y, Z - 1.0, white, X, Y, Z + 1.0, white));
    }
    return 1;
}

int CreateGewichtungsvektorLab(CIE_xYyVektor* ref, CIE_XYZ* white, XYZGewichtVektor* v)
{
    if (!ref || !white || !v)
        return -1;
    const double s = white->X + white->Y + white->Z;
    if (s == 0.0)
        return -1;
    CIE_XYZ chromaWhite(white->X / s, white->Y / s, white->Z / s);
    for (int k = 0; k < ref->Count; ++k) {
        const FarbTripel* t = ref->GetElement(k);
        const double x = t->Values[0];
        const double Y = t->Values[1];
        const double y = t->Values[2];
        const double z = 1.0 - x - y;
        double X = 0.0;
        double Z = 0.0;
        if (Y > 0.0) {
            const double scale = Y / y;
            X = x * scale;
            Z = z * scale;
        }
        CIE_Lab b1;
        CIE_Lab b2;
        b1.XYZInit(X, Y - 1.0, Z, white);
        b2.XYZInit(X, Y + 1.0, Z, white);
        v->AddGewicht(LabDistance(x - 0.05, y, z, &chromaWhite, x + 0.05, y, z, &chromaWhite),
                      std::fabs(b1.L - b2.L),
                      LabDistance(x, y - 0.05, z, &chromaWhite, x, y + 0.05, z, &chromaWhite));
    }
    return 1;
}

int MultipliziereGewichtungsvektor000(XYZGewichtVektor* v, XYZGewichtVektor* w)
{
    if (!v || !w)
        return -1;
    if (v->count != w->count)
        return 1;
    for (int i = 0; i < v->count; ++i) {
        XYZGewicht* a = v->GetElement(i);
        const XYZGewicht* b = w->GetElement(i);
        a->weightX *= b->weightX;
        a->weightY *= b->weightY;
        a->weightZ *= b->weightZ;
    }
    return 0;
}

int MultipliziereGewichtungsvektor001(XYZGewichtVektor* v, XYZGewichtVektor* w, double r)
{
    if (!v || !w)
        return -1;
    if (v->count != w->count)
        return 1;
    double mx = 0.0;
    double my = 0.0;
    double mz = 0.0;
    for (int i = 0; i < w->count; ++i) {
        const XYZGewicht* b = w->GetElement(i);
        mx = std::max(mx, b->weightX);
        my = std::max(my, b->weightY);
        mz = std::max(mz, b->weightZ);
    }
    const double fx = mx / r;
    const double fy = my / r;
    const double fz = mz / r;
    // The floor wins only when strictly greater.
    const auto floored = [](double value, double floor) { return floor > value ? floor : value; };
    for (int i = 0; i < v->count; ++i) {
        XYZGewicht* a = v->GetElement(i);
        const XYZGewicht* b = w->GetElement(i);
        a->weightX *= floored(b->weightX, fx);
        a->weightY *= floored(b->weightY, fy);
        a->weightZ *= floored(b->weightZ, fz);
    }
    return 0;
}

int MultipliziereGewichtungsvektor002(XYZGewichtVektor* v, CIE_LabVektor* d, double r)
{
    return BoostOutliers(v, d, r, [](double e, double s) { return (e / s) * (e / s); });
}

int MultipliziereGewichtungsvektor003(XYZGewichtVektor* v, CIE_LabVektor* d, double f)
{
    return BoostOutliers(v, d, 2.0, [f](double, double) { return f; });
}

int GewichtungsvektorAusblendung(XYZGewichtVektor* v, int first, int end)
{
    if (!v)
        return -1;
    if (end < first)
        return -1;
    if (v->count < end)
        return -2;
    if (first == end || !v->GetElement(0))
        return 1;
    // Every index below 0 stands for record 0.
    if (first < 0)
        *v->GetElement(0) = XYZGewicht();
    for (int i = std::max(first, 0); i < end; ++i)
        *v->GetElement(i) = XYZGewicht();
    return 1;
}

int GewichtungsvektorAusblendung(XYZGewichtVektor* v, IVektor* mask)
{
    if (!v || !mask)
        return -1;
    const int n = std::min(mask->Count, v->count);
    for (int i = 0; i < n; ++i)
        if (mask->Elements[i] != 0)
            *v->GetElement(i) = XYZGewicht();
    return 1;
}
