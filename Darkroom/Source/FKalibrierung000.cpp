#include "FKalibrierung000.h"

#include "DMatrizen001.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kDefaultWhitePatch = 113;
// The normal equations are solved to this residual within this many steps.
constexpr double kFitTolerance = 1e-6;
constexpr int kFitIterations = 1000;

double Weight(const XYZGewicht* w, int c)
{
    return c == 0 ? w->weightX : c == 1 ? w->weightY : w->weightZ;
}

bool WeightsCover(XYZGewichtVektor* weights, int patches, int c)
{
    return weights && c >= 0 && c <= 2 && weights->GetElement(0) && weights->count >= patches;
}

bool HasMatrix(DMatrix* M, int columns)
{
    return M && M->Elements && M->Rows == 3 && M->Columns == columns;
}

// Sum over i < m of M[row][i] * t[i].
double RowTimes(DMatrix* M, int row, const double* t, int m)
{
    const double* r = M->Elements + static_cast<std::size_t>(row) * static_cast<std::size_t>(M->Columns);
    double sum = 0.0;
    for (int i = 0; i < m; ++i)
        sum += r[i] * t[i];
    return sum;
}

const double* TermsOf(RGBErweiterungVektor* terms, int k)
{
    return terms->GetRGBErweiterung(k)->terms;
}

CIE_XYZ Fitted(DMatrix* M, const double* t)
{
    return CIE_XYZ(RowTimes(M, 0, t, M->Columns), RowTimes(M, 1, t, M->Columns), RowTimes(M, 2, t, M->Columns));
}

// XYZ of a patch through a chromaticity matrix: rows x and y on termsXZ, row 1
// (Y) on the mY terms of termsY. X = Z = 0 unless Y > 0.
CIE_XYZ FittedFromChromaticity(DMatrix* M, const double* tY, int mY, const double* tXZ)
{
    const double Y = RowTimes(M, 1, tY, mY);
    const double x = RowTimes(M, 0, tXZ, M->Columns);
    const double y = RowTimes(M, 2, tXZ, M->Columns);
    if (Y > 0.0)
        return CIE_XYZ(x * Y / y, Y, (1.0 - x - y) * Y / y);
    return CIE_XYZ(0.0, Y, 0.0);
}

CIE_Lab LabOf(const CIE_XYZ& c, CIE_XYZ* white)
{
    CIE_Lab lab;
    lab.XYZInit(c.X, c.Y, c.Z, white);
    return lab;
}

CIE_XYZ XYZOf(FarbTripelVektor* v, int k)
{
    const FarbTripel* t = v->GetElement(k);
    return CIE_XYZ(t->Values[0], t->Values[1], t->Values[2]);
}

bool SameChart(FarbTripelVektor* ref, RGBErweiterungVektor* terms)
{
    return ref && ref->GetElement(0) && UsableTermCount(terms) > 0 && ref->Count == terms->count;
}

// One channel's coefficients: the inverse of its normal matrix times its
// right-hand side. -4 when the normal matrix cannot be inverted at all.
int FitChannel(FarbTripelVektor* ref, RGBErweiterungVektor* terms, XYZGewichtVektor* weights, int c,
               DVektor* coefficients)
{
    const int m = terms->GetRGBLen();
    DMatrix a(m, m);
    DMatrix inverse(m, m);
    DVektor b(m);
    CCStatistikMatrixMitG(terms, weights, c, &a);
    if (MInvers(&a, &inverse, kFitTolerance, kFitIterations) == -4)
        return -4;
    CCStatistikVektorMitG(ref, terms, weights, c, &b);
    coefficients->Create(m);
    MatrixVektorMultiplikation(&inverse, &b, coefficients);
    return 1;
}

using LabErrorToWeights = void (*)(const CIE_Lab& ref, const CIE_XYZ& refXYZ, const CIE_XYZ& fit, CIE_XYZ* white,
                                   XYZGewichtVektor* out);

int LabErrorWeights(FarbTripelVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white, DMatrix* M,
                    XYZGewichtVektor* out, LabErrorToWeights append)
{
    if (!SameChart(ref, terms) || !white || !out || !HasMatrix(M, terms->GetRGBLen()))
        return -1;
    out->count = 0;
    for (int k = 0; k < ref->Count; ++k) {
        const CIE_XYZ r = XYZOf(ref, k);
        append(LabOf(r, white), r, Fitted(M, TermsOf(terms, k)), white, out);
    }
    return 1;
}

double FullError(const CIE_Lab& ref, const CIE_XYZ& fit, CIE_XYZ* white)
{
    CIE_Lab f = LabOf(fit, white);
    CIE_Lab r = ref;
    return r.Abstand(&f);
}

// Appends every patch of in, scaled component by component, to out. 0.
int AppendScaled(FarbTripelVektor* in, double g0, double g1, double g2, FarbTripelVektor* out)
{
    if (!in || !out)
        return -1;
    for (int k = 0; k < in->Count; ++k) {
        const FarbTripel* t = in->GetElement(k);
        out->AddFarbTripel(t->Values[0] * g0, t->Values[1] * g1, t->Values[2] * g2);
    }
    return 0;
}

bool PositiveWhite(const Sensor_RGB& w)
{
    return w.R > 0.0 && w.G > 0.0 && w.B > 0.0;
}

} // namespace

int CCStatistikMatrixMitG(RGBErweiterungVektor* terms, XYZGewichtVektor* weights, int c, DMatrix* A)
{
    if (!A || !A->Elements || UsableTermCount(terms) == 0)
        return -1;
    if (A->Rows != A->Columns)
        return -1;
    const int m = terms->GetRGBLen();
    if (A->Rows != m)
        return -2;
    if (!WeightsCover(weights, terms->count, c))
        return -3;
    std::fill_n(A->Elements, static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0.0);
    for (int k = 0; k < terms->count; ++k) {
        const double* t = TermsOf(terms, k);
        const double w = Weight(weights->GetElement(k), c);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                A->Elements[i * m + j] += w * t[i] * t[j];
    }
    return 1;
}

int CCStatistikVektorMitG(FarbTripelVektor* ref, RGBErweiterungVektor* terms, XYZGewichtVektor* weights, int c,
                          DVektor* b)
{
    if (!b || !SameChart(ref, terms) || b->Count != terms->GetRGBLen() || !b->Elements)
        return -1;
    if (!WeightsCover(weights, terms->count, c))
        return -3;
    const int m = b->Count;
    std::fill_n(b->Elements, m, 0.0);
    for (int k = 0; k < terms->count; ++k) {
        const double* t = TermsOf(terms, k);
        const double wr = Weight(weights->GetElement(k), c) * ref->GetElement(k)->Values[c];
        for (int i = 0; i < m; ++i)
            b->Elements[i] += wr * t[i];
    }
    return 1;
}

namespace {

int Assemble(DVektor* first, DVektor* second, DVektor* third, DMatrix* M, bool padSecond)
{
    if (!first || !second || !third || !M)
        return -1;
    if (padSecond ? second->Count > first->Count : second->Count != first->Count)
        return -1;
    if (third->Count != first->Count)
        return -2;
    if (M->Columns != first->Count)
        return -3;
    if (M->Rows != 3)
        return -4;
    if (!M->Elements)
        return -1;
    const int m = M->Columns;
    std::copy(first->Elements, first->Elements + m, M->Elements);
    std::fill_n(M->Elements + m, m, 0.0);
    std::copy(second->Elements, second->Elements + second->Count, M->Elements + m);
    std::copy(third->Elements, third->Elements + m, M->Elements + 2 * m);
    return 1;
}

} // namespace

int CCVektorZusammenfassung(DVektor* first, DVektor* second, DVektor* third, DMatrix* M)
{
    return Assemble(first, second, third, M, false);
}

int CCVektorZusammenfassung1(DVektor* first, DVektor* second, DVektor* third, DMatrix* M)
{
    return Assemble(first, second, third, M, true);
}

int CCKoeffizientenMatrixMitG(FarbTripelVektor* ref, RGBErweiterungVektor* terms, XYZGewichtVektor* weights,
                              DMatrix* M)
{
    if (!SameChart(ref, terms) || !HasMatrix(M, terms->GetRGBLen()) || !WeightsCover(weights, ref->Count, 0))
        return -1;
    DVektor rows[3] = {DVektor(0), DVektor(0), DVektor(0)};
    for (int c = 0; c < 3; ++c)
        if (FitChannel(ref, terms, weights, c, &rows[c]) == -4)
            return -4;
    CCVektorZusammenfassung(&rows[0], &rows[1], &rows[2], M);
    return 1;
}

int CCKoeffizientenMatrixMitG(FarbTripelVektor* ref, RGBErweiterungVektor* termsY, RGBErweiterungVektor* termsXZ,
                              XYZGewichtVektor* weights, DMatrix* M)
{
    if (!SameChart(ref, termsY) || !SameChart(ref, termsXZ) || termsY->GetRGBLen() > termsXZ->GetRGBLen() ||
        !HasMatrix(M, termsXZ->GetRGBLen()) || !WeightsCover(weights, ref->Count, 0))
        return -1;
    DVektor rows[3] = {DVektor(0), DVektor(0), DVektor(0)};
    for (int c = 0; c < 3; ++c)
        if (FitChannel(ref, c == 1 ? termsY : termsXZ, weights, c, &rows[c]) == -4)
            return -4;
    CCVektorZusammenfassung1(&rows[0], &rows[1], &rows[2], M);
    return 1;
}

int CCLabDifferenz(FarbTripelVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white, DMatrix* M,
                   CIE_LabVektor* out)
{
    if (!SameChart(ref, terms) || !white || !out || !HasMatrix(M, terms->GetRGBLen()))
        return -1;
    for (int k = 0; k < ref->Count; ++k) {
        const CIE_Lab r = LabOf(XYZOf(ref, k), white);
        const CIE_Lab f = LabOf(Fitted(M, TermsOf(terms, k)), white);
        out->AddLab(r.L - f.L, r.a - f.a, r.b - f.b);
    }
    return 1;
}

int CCLabDifferenz(FarbTripelVektor* ref, RGBErweiterungVektor* termsY, RGBErweiterungVektor* termsXZ,
                   CIE_XYZ* white, DMatrix* M, CIE_LabVektor* out)
{
    if (!SameChart(ref, termsY) || !SameChart(ref, termsXZ) || termsY->GetRGBLen() > termsXZ->GetRGBLen() ||
        !white || !out || !HasMatrix(M, termsXZ->GetRGBLen()))
        return -1;
    const int mY = termsY->GetRGBLen();
    for (int k = 0; k < ref->Count; ++k) {
        const CIE_Lab r = LabOf(XYZOf(ref, k), white);
        const CIE_Lab f = LabOf(FittedFromChromaticity(M, TermsOf(termsY, k), mY, TermsOf(termsXZ, k)), white);
        out->AddLab(r.L - f.L, r.a - f.a, r.b - f.b);
    }
    return 1;
}

int CCLabDifferenzXYZ(FarbTripelVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white, DMatrix* M,
                      XYZGewichtVektor* out)
{
    return LabErrorWeights(ref, terms, white, M, out,
                           [](const CIE_Lab& r, const CIE_XYZ& x, const CIE_XYZ& f, CIE_XYZ* w,
                              XYZGewichtVektor* o) {
                               o->AddGewicht(FullError(r, CIE_XYZ(f.X, x.Y, x.Z), w),
                                             FullError(r, CIE_XYZ(x.X, f.Y, x.Z), w),
                                             FullError(r, CIE_XYZ(x.X, x.Y, f.Z), w));
                           });
}

int CCLabDifferenzXYZ1(FarbTripelVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white, DMatrix* M,
                       XYZGewichtVektor* out)
{
    return LabErrorWeights(ref, terms, white, M, out,
                           [](const CIE_Lab& r, const CIE_XYZ&, const CIE_XYZ& f, CIE_XYZ* w,
                              XYZGewichtVektor* o) {
                               const double e = FullError(r, f, w);
                               o->AddGewicht(e, e, e);
                           });
}

int CCLabDifferenzXYZ2(FarbTripelVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white, DMatrix* M,
                       XYZGewichtVektor* out)
{
    return LabErrorWeights(ref, terms, white, M, out,
                           [](const CIE_Lab& r, const CIE_XYZ&, const CIE_XYZ& f, CIE_XYZ* w,
                              XYZGewichtVektor* o) {
                               const double e = FullError(r, f, w);
                               o->AddGewicht(e * e, e * e, e * e);
                           });
}

int CCWeissAbgleich(CIE_XYZVektor* in, CIE_XYZ* f, CIE_XYZVektor* out)
{
    if (!f)
        return -1;
    return AppendScaled(in, f->X, f->Y, f->Z, out);
}

int CCWeissAbgleich(Sensor_RGBVektor* in, Sensor_RGB* white, Sensor_RGBVektor* out)
{
    if (!in || !white || !out)
        return -1;
    if (!PositiveWhite(*white))
        return AppendScaled(in, 1.0, 1.0, 1.0, out);
    const double top = std::max({white->R, white->G, white->B});
    return AppendScaled(in, top / white->R, top / white->G, top / white->B, out);
}

int CCWeissAbgleich(Sensor_RGBVektor* in, int index, Sensor_RGBVektor* out)
{
    Sensor_RGB white;
    if (CCGetWeiss(index, in, &white) != 1)
        return -1;
    return CCWeissAbgleich(in, &white, out);
}

int CCWeissAbgleichNorm(Sensor_RGBVektor* in, int index, Sensor_RGBVektor* out)
{
    Sensor_RGB white;
    if (!out || CCGetWeiss(index, in, &white) != 1)
        return -1;
    if (!PositiveWhite(white))
        return AppendScaled(in, 1.0, 1.0, 1.0, out);
    return AppendScaled(in, 1.0 / white.R, 1.0 / white.G, 1.0 / white.B, out);
}

int CCBlindCopy(CIE_XYZVektor* in, Sensor_RGBVektor* out)
{
    return AppendScaled(in, 1.0, 1.0, 1.0, out);
}

int CCBlindCopy(Sensor_RGBVektor* in, CIE_XYZVektor* out)
{
    return AppendScaled(in, 1.0, 1.0, 1.0, out);
}

int CCGetWeiss(int index, CIE_XYZVektor* v, CIE_XYZ* white)
{
    if (!v || !white || !v->GetElement(index))
        return -1;
    *white = XYZOf(v, index);
    return 1;
}

int CCGetWeiss(int index, Sensor_RGBVektor* v, Sensor_RGB* white)
{
    if (!v || !white || !v->GetElement(index))
        return -1;
    const FarbTripel* t = v->GetElement(index);
    *white = Sensor_RGB(t->Values[0], t->Values[1], t->Values[2]);
    return 1;
}

int CCGetWeiss(CIE_XYZVektor* v, CIE_XYZ* white)
{
    return CCGetWeiss(kDefaultWhitePatch, v, white);
}

int CCGetWeiss(Sensor_RGBVektor* v, Sensor_RGB* white)
{
    return CCGetWeiss(kDefaultWhitePatch, v, white);
}

int CCGetWeiss(int index, RGBErweiterungVektor* terms, DMatrix* M, CIE_XYZ* white)
{
    if (!white || UsableTermCount(terms) == 0 || !HasMatrix(M, terms->GetRGBLen()))
        return -1;
    *white = Fitted(M, TermsOf(terms, index));
    return 1;
}

int CCGetWeiss(RGBErweiterungVektor* terms, DMatrix* M, CIE_XYZ* white)
{
    return CCGetWeiss(kDefaultWhitePatch, terms, M, white);
}

int CCGetWeiss(int index, RGBErweiterungVektor* termsY, RGBErweiterungVektor* termsXZ, DMatrix* M, CIE_XYZ* white)
{
    if (!white || UsableTermCount(termsY) == 0 || UsableTermCount(termsXZ) == 0 ||
        termsY->GetRGBLen() > termsXZ->GetRGBLen() || !HasMatrix(M, termsXZ->GetRGBLen()))
        return -1;
    *white = FittedFromChromaticity(M, TermsOf(termsY, index), termsY->GetRGBLen(), TermsOf(termsXZ, index));
    return 1;
}

int CCGetWeiss(RGBErweiterungVektor* termsY, RGBErweiterungVektor* termsXZ, DMatrix* M, CIE_XYZ* white)
{
    return CCGetWeiss(kDefaultWhitePatch, termsY, termsXZ, M, white);
}

int CCLabDifferenz(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext, CIE_XYZ* white,
                   DMatrix* M, CIE_LabVektor* out)
{
    if (!ref || !rgb || !ext || !white || !out || ref->Count != rgb->Count)
        return -1;
    CIE_XYZ probe;
    if (ref->Count > 0 && CCGetWeiss1(0, rgb, ext, M, &probe) != 1)
        return -1;
    for (int k = 0; k < ref->Count; ++k) {
        CIE_XYZ fit;
        CCGetWeiss1(k, rgb, ext, M, &fit);
        const CIE_Lab r = LabOf(XYZOf(ref, k), white);
        const CIE_Lab f = LabOf(fit, white);
        out->AddLab(r.L - f.L, r.a - f.a, r.b - f.b);
    }
    return 1;
}

int CCGetWeiss1(int index, Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext, DMatrix* M, CIE_XYZ* out)
{
    if (!rgb || !ext || !out || !rgb->GetElement(index))
        return -1;
    const FarbTripel* c = rgb->GetElement(index);
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    if (ext->ComputeXYZ1(c->Values[0], c->Values[1], c->Values[2], M, X, Y, Z) != 1)
        return -1;
    *out = CIE_XYZ(X, Y, Z);
    return 1;
}

int CCGetWeiss1(Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext, DMatrix* M, CIE_XYZ* out)
{
    return CCGetWeiss1(kDefaultWhitePatch, rgb, ext, M, out);
}
