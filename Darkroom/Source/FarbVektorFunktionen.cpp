#include "FarbVektorFunktionen.h"

#include "Chromaticity.h"
#include "DMatrizen001.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cmath>

using namespace darkroom;

namespace {

// Appends add(first, second, third) of every element of in to out, after
// out has been given storage for in's count.
template <typename Out, typename Add>
int ConvertEach(FarbTripelVektor* in, Out* out, Add add)
{
    if (!in || !out)
        return -1;
    out->Create(in->Count);
    for (int i = 0; i < in->Count; ++i) {
        const FarbTripel& t = in->Storage[static_cast<std::size_t>(i)];
        add(*out, t.Values[0], t.Values[1], t.Values[2]);
    }
    return 1;
}

// out := the elements of in whose index passes keep, with out's storage
// made for exactly that many.
template <typename Keep>
int KeepElements(FarbTripelVektor* in, FarbTripelVektor* out, int limit, Keep keep)
{
    int kept = 0;
    for (int i = 0; i < limit; ++i)
        kept += keep(i) ? 1 : 0;
    // Copies first: out may be in.
    std::vector<FarbTripel> chosen;
    chosen.reserve(static_cast<std::size_t>(kept));
    for (int i = 0; i < limit; ++i)
        if (keep(i))
            chosen.push_back(in->Storage[static_cast<std::size_t>(i)]);
    out->Create(kept);
    out->Count = 0;
    for (const FarbTripel& t : chosen)
        out->AddFarbTripel(t.Values[0], t.Values[1], t.Values[2]);
    return 1;
}

enum class LabComponent { L, A, B };

// Central difference of one Lab component over a step of 2 in one XYZ
// component (0 X, 1 Y, 2 Z).
int LabDerivative(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out, int stepped, LabComponent component)
{
    if (!xyz || !white || !out || white->X == 0.0 || white->Y == 0.0 || white->Z == 0.0)
        return -1;
    const int n = xyz->Count;
    out->Create(n);
    for (int i = 0; i < n; ++i) {
        const FarbTripel& t = xyz->Storage[static_cast<std::size_t>(i)];
        double low[3] = {t.Values[0], t.Values[1], t.Values[2]};
        double high[3] = {t.Values[0], t.Values[1], t.Values[2]};
        low[stepped] -= 1.0;
        high[stepped] += 1.0;
        CIE_Lab lo;
        CIE_Lab hi;
        lo.XYZInit(low[0], low[1], low[2], white);
        hi.XYZInit(high[0], high[1], high[2], white);
        const auto pick = [component](const CIE_Lab& v) {
            return component == LabComponent::L ? v.L : component == LabComponent::A ? v.a : v.b;
        };
        out->Elements[i] = pick(hi) - pick(lo);
    }
    return 1;
}

// One row of the display matrix: the solution m of A m = rhs, A holding the
// three given colours as rows.
bool SolveRow(const CIE_XYZ* rows[3], int unit, double level, double* m)
{
    DMatrix a(3, 3);
    for (int i = 0; i < 3; ++i) {
        a.Elements[3 * i] = rows[i]->X;
        a.Elements[3 * i + 1] = rows[i]->Y;
        a.Elements[3 * i + 2] = rows[i]->Z;
    }
    DMatrix inverse(3, 3);
    if (MInvers(&a, &inverse, 0.001, 1000) != 1)
        return false;
    DVektor rhs(3);
    rhs.Create(3, 0.0);
    rhs.Elements[unit] = level;
    DVektor solution(3);
    if (MatrixVektorMultiplikation(&inverse, &rhs, &solution) != 1)
        return false;
    std::copy_n(solution.Elements, 3, m);
    return true;
}

}  // namespace

int ConvertCIEXYZToCIExYy(CIE_XYZVektor* in, CIE_xYyVektor* out)
{
    return ConvertEach(in, out, [](CIE_xYyVektor& o, double x, double y, double z) { o.AddXYZ(x, y, z); });
}

int ConvertCIExYyToCIEXYZ(CIE_xYyVektor* in, CIE_XYZVektor* out)
{
    return ConvertEach(in, out, [](CIE_XYZVektor& o, double x, double Y, double y) { o.AddxYy(x, Y, y); });
}

int ConvertCIEXYZToCIExIy(CIE_XYZVektor* in, CIE_xIyVektor* out)
{
    return ConvertEach(in, out, [](CIE_xIyVektor& o, double x, double y, double z) { o.AddXYZ(x, y, z); });
}

int ConvertCIExIyToCIEXYZ(CIE_xIyVektor* in, CIE_XYZVektor* out)
{
    return ConvertEach(in, out, [](CIE_XYZVektor& o, double x, double I, double y) {
        o.AddFarbTripel(x * I, y * I, (1.0 - x - y) * I);
    });
}

int RGBBereichsAusblendung(FarbTripelVektor* in, FarbTripelVektor* out, int first, int end)
{
    if (!in || !out)
        return -1;
    return KeepElements(in, out, in->Count, [first, end](int i) { return i < first || i >= end; });
}

int RGBBereichsAusblendung(FarbTripelVektor* in, FarbTripelVektor* out, IVektor* mask)
{
    if (!in || !out || !mask || (mask->Count > 0 && !mask->Elements))
        return -1;
    const int m = std::min(in->Count, mask->Count);
    return KeepElements(in, out, m, [mask](int i) { return mask->Elements[i] == 0; });
}

int RGBVektorKorrelation(FarbTripelVektor* v, double level, IVektor* flags)
{
    if (!v || !flags)
        return -1;
    const int n = v->Count;
    flags->Create(n, 0);
    if (n > 0 && !flags->Elements)
        return -1;
    std::vector<double> sums(static_cast<std::size_t>(n));
    const double dark = std::trunc(3.0 * level);
    for (int i = 0; i < n; ++i) {
        const double* c = v->Storage[static_cast<std::size_t>(i)].Values;
        sums[i] = c[0] + c[1] + c[2];
        if (sums[i] < dark)
            flags->Elements[i] = -1;
    }
    for (int i = 0; i < n; ++i) {
        if (flags->Elements[i] != 0)
            continue;
        const double* ci = v->Storage[static_cast<std::size_t>(i)].Values;
        const double ni = std::sqrt(ci[0] * ci[0] + ci[1] * ci[1] + ci[2] * ci[2]);
        if (ni == 0.0)
            continue;  // nothing is proportional to a black element
        for (int k = i + 1; k < n; ++k) {
            if (flags->Elements[k] != 0)
                continue;
            const double* ck = v->Storage[static_cast<std::size_t>(k)].Values;
            const double q = sums[i] / sums[k];
            const double d0 = ci[0] - q * ck[0];
            const double d1 = ci[1] - q * ck[1];
            const double d2 = ci[2] - q * ck[2];
            if (std::sqrt(d0 * d0 + d1 * d1 + d2 * d2) / ni < 0.02)
                flags->Elements[k] = i + 1;
        }
    }
    return static_cast<int>(std::count(flags->Elements, flags->Elements + n, 0));
}

int CreateCIE_LabAbleitung_LY(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out)
{
    return LabDerivative(xyz, white, out, 1, LabComponent::L);
}

int CreateCIE_LabAbleitung_aX(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out)
{
    return LabDerivative(xyz, white, out, 0, LabComponent::A);
}

int CreateCIE_LabAbleitung_aY(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out)
{
    return LabDerivative(xyz, white, out, 1, LabComponent::A);
}

int CreateCIE_LabAbleitung_bY(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out)
{
    return LabDerivative(xyz, white, out, 1, LabComponent::B);
}

int CreateCIE_LabAbleitung_bZ(CIE_XYZVektor* xyz, CIE_XYZ* white, DVektor* out)
{
    return LabDerivative(xyz, white, out, 2, LabComponent::B);
}

int TM_EBU_von_XYZ_nach_RGB(CIE_XYZ* r, CIE_XYZ* g, CIE_XYZ* b, CIE_XYZ* white, double whiteX, double level,
                            DMatrix* out)
{
    if (!r || !g || !b || !white || !out || out->Rows != 3 || out->Columns != 3 || !out->Elements ||
        white->X == 0.0)
        return -1;
    const double f = whiteX / white->X;
    const CIE_XYZ w(white->X * f, white->Y * f, white->Z * f);
    const CIE_XYZ* systems[3][3] = {{&w, g, b}, {r, &w, b}, {r, g, &w}};
    double m[9];
    for (int row = 0; row < 3; ++row)
        if (!SolveRow(systems[row], row, level, m + 3 * row))
            return -1;
    std::copy_n(m, 9, out->Elements);
    return 1;
}

int TM_EBU_von_XYZ_nach_RGB(CIE_XYZ* r, CIE_XYZ* g, CIE_XYZ* b, CIE_XYZ* white, DMatrix* out)
{
    if (!white)
        return -1;
    return TM_EBU_von_XYZ_nach_RGB(r, g, b, white, white->X, 1.0, out);
}

int Farb_Ton1(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    if (!SamePlanes(red, green, blue))
        return -1;
    const long long n = PixelCount(red);
    for (long long i = 0; i < n; ++i) {
        const darkroom::RedBlue c = darkroom::ToChromaticity(red->Pixels[i], green->Pixels[i], blue->Pixels[i], k);
        red->Pixels[i] = Low16(c.red);
        blue->Pixels[i] = Low16(c.blue);
    }
    return 1;
}

int Farb_Ton1Invers(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int k)
{
    if (!SamePlanes(red, green, blue) || k < 1)
        return -1;
    const long long n = PixelCount(red);
    const long long kk = k;
    for (long long i = 0; i < n; ++i) {
        const darkroom::RedBlue c =
            darkroom::FromChromaticity(red->Pixels[i], blue->Pixels[i], green->Pixels[i], kk);
        red->Pixels[i] = static_cast<unsigned short>(std::clamp(c.red, 0LL, std::min(kk, 65535LL)));
        blue->Pixels[i] = static_cast<unsigned short>(std::clamp(c.blue, 0LL, std::min(kk, 65535LL)));
    }
    return 1;
}
