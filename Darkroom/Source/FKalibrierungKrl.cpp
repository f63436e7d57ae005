#include "FKalibrierungKrl.h"

#include "DMatrizen001.h"
#include "FarbVektorFunktionen.h"

#include <algorithm>
#include <cstddef>

namespace {

// The coupled system is solved to this residual within this many steps.
constexpr double kTolerance = 1.0e-4;
constexpr int kIterations = 1000;

bool Covers(DVektor* w, int n)
{
    return w && (n == 0 || w->Elements) && w->Count >= n;
}

// out[i] = sum_k (sum_j value_j(k) * weight_j[k]) e_k[i] over the given
// (component, weight) pairs.
int WeightedRightHandSide(CIE_XYZVektor* ref, RGBErweiterungVektor* terms, const int* components,
                          DVektor* const* weights, int pairs, DVektor* out)
{
    const int m = UsableTermCount(terms);
    if (!ref || !out || m == 0 || ref->Count != terms->count || out->Count != m || !out->Elements)
        return -1;
    const int n = terms->count;
    for (int p = 0; p < pairs; ++p)
        if (!Covers(weights[p], n))
            return -3;
    std::fill_n(out->Elements, m, 0.0);
    for (int k = 0; k < n; ++k) {
        const FarbTripel* colour = ref->GetElement(k);
        double s = 0.0;
        for (int p = 0; p < pairs; ++p)
            s += colour->Values[components[p]] * weights[p]->Elements[k];
        const double* e = terms->GetRGBErweiterung(k)->terms;
        for (int i = 0; i < m; ++i)
            out->Elements[i] += s * e[i];
    }
    return 1;
}

void PlaceBlock(DMatrix* out, DMatrix* block, int blockRow, int blockColumn)
{
    const int m = block->Rows;
    const int n = out->Columns;
    for (int i = 0; i < m; ++i)
        std::copy(block->Elements + static_cast<std::size_t>(i) * m,
                  block->Elements + static_cast<std::size_t>(i + 1) * m,
                  out->Elements + static_cast<std::size_t>(blockRow * m + i) * n + blockColumn * m);
}

} // namespace

int CCWichtungsVektor_Krl(DVektor* a, DVektor* b, DVektor* out)
{
    if (!a || !Covers(a, a->Count) || !Covers(b, a->Count) || !Covers(out, a->Count))
        return -1;
    for (int i = 0; i < a->Count; ++i)
        out->Elements[i] = a->Elements[i] * b->Elements[i];
    return 1;
}

int CCStatistikTeilMatrixKrl(RGBErweiterungVektor* terms, DVektor* w, DMatrix* out)
{
    const int m = UsableTermCount(terms);
    if (!out || !out->Elements || m == 0 || out->Rows != out->Columns)
        return -1;
    if (out->Rows != m)
        return -2;
    if (!Covers(w, terms->count))
        return -3;
    std::fill_n(out->Elements, static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0.0);
    for (int k = 0; k < terms->count; ++k) {
        const double* e = terms->GetRGBErweiterung(k)->terms;
        const double wk = w->Elements[k];
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                out->Elements[i * m + j] += wk * e[i] * e[j];
    }
    return 1;
}

int CCStatistikVektor_XKrl(CIE_XYZVektor* ref, RGBErweiterungVektor* terms, DVektor* wXX, DVektor* wXY,
                           DVektor* out)
{
    const int components[] = {0, 1};
    DVektor* const weights[] = {wXX, wXY};
    return WeightedRightHandSide(ref, terms, components, weights, 2, out);
}

int CCStatistikVektor_YKrl(CIE_XYZVektor* ref, RGBErweiterungVektor* terms, DVektor* wXY, DVektor* wYY,
                           DVektor* wYZ, DVektor* out)
{
    const int components[] = {0, 1, 2};
    DVektor* const weights[] = {wXY, wYY, wYZ};
    return WeightedRightHandSide(ref, terms, components, weights, 3, out);
}

int CCStatistikVektor_ZKrl(CIE_XYZVektor* ref, RGBErweiterungVektor* terms, DVektor* wYZ, DVektor* wZZ,
                           DVektor* out)
{
    const int components[] = {1, 2};
    DVektor* const weights[] = {wYZ, wZZ};
    return WeightedRightHandSide(ref, terms, components, weights, 2, out);
}

int CCMatrixZusammenbau_Krl(DMatrix* XX, DMatrix* XY, DMatrix* YY, DMatrix* YZ, DMatrix* ZZ, DMatrix* out)
{
    if (!XX || !out || XX->Rows != XX->Columns || XX->Rows < 1)
        return -1;
    const int m = XX->Rows;
    for (DMatrix* block : {XX, XY, YY, YZ, ZZ})
        if (!block || block->Rows != m || block->Columns != m || !block->Elements)
            return -1;
    out->Create(3 * m, 3 * m);
    std::fill_n(out->Elements, static_cast<std::size_t>(9) * m * m, 0.0);
    PlaceBlock(out, XX, 0, 0);
    PlaceBlock(out, XY, 0, 1);
    PlaceBlock(out, XY, 1, 0);
    PlaceBlock(out, YY, 1, 1);
    PlaceBlock(out, YZ, 1, 2);
    PlaceBlock(out, YZ, 2, 1);
    PlaceBlock(out, ZZ, 2, 2);
    return 1;
}

int CCVektorZusammenbau_Krl(DVektor* vX, DVektor* vY, DVektor* vZ, DVektor* out)
{
    if (!vX || !out || !Covers(vX, vX->Count) || !Covers(vY, vX->Count) || !Covers(vZ, vX->Count))
        return -1;
    const int n = vX->Count;
    out->Create(3 * n);
    std::copy(vX->Elements, vX->Elements + n, out->Elements);
    std::copy(vY->Elements, vY->Elements + n, out->Elements + n);
    std::copy(vZ->Elements, vZ->Elements + n, out->Elements + 2 * n);
    return 1;
}

int CCVektorMatrixTransformation_Krl(DVektor* v, DMatrix* coeff)
{
    if (!v || !coeff || !v->Elements || !coeff->Elements ||
        static_cast<long long>(v->Count) != static_cast<long long>(coeff->Rows) * coeff->Columns)
        return -1;
    if (coeff->Rows != 3)
        return -2;
    std::copy(v->Elements, v->Elements + v->Count, coeff->Elements);
    return 1;
}

int CCKoeffizientenMatrix_Krl(CIE_XYZVektor* ref, RGBErweiterungVektor* terms, CIE_XYZ* white, DMatrix* coeff)
{
    const int m = UsableTermCount(terms);
    if (!ref || !white || !coeff || m == 0 || ref->Count != terms->count)
        return -1;
    // A matrix of another shape is left as it is.
    if (coeff->Rows != 3 || coeff->Columns != m)
        return 1;

    DVektor LY(0), aX(0), aY(0), bY(0), bZ(0);
    if (CreateCIE_LabAbleitung_LY(ref, white, &LY) != 1 || CreateCIE_LabAbleitung_aX(ref, white, &aX) != 1 ||
        CreateCIE_LabAbleitung_aY(ref, white, &aY) != 1 || CreateCIE_LabAbleitung_bY(ref, white, &bY) != 1 ||
        CreateCIE_LabAbleitung_bZ(ref, white, &bZ) != 1)
        return -1;
    const int n = ref->Count;
    DVektor LY2(n), aX2(n), aXaY(n), aY2(n), bY2(n), bYbZ(n), bZ2(n), wYY(n);
    CCWichtungsVektor_Krl(&LY, &LY, &LY2);
    CCWichtungsVektor_Krl(&aX, &aX, &aX2);
    CCWichtungsVektor_Krl(&aX, &aY, &aXaY);
    CCWichtungsVektor_Krl(&aY, &aY, &aY2);
    CCWichtungsVektor_Krl(&bY, &bY, &bY2);
    CCWichtungsVektor_Krl(&bY, &bZ, &bYbZ);
    CCWichtungsVektor_Krl(&bZ, &bZ, &bZ2);
    for (int k = 0; k < n; ++k)
        wYY.Elements[k] = (aY2.Elements[k] + LY2.Elements[k]) + bY2.Elements[k];

    DMatrix XX(m, m), XY(m, m), YY(m, m), YZ(m, m), ZZ(m, m);
    CCStatistikTeilMatrixKrl(terms, &aX2, &XX);
    CCStatistikTeilMatrixKrl(terms, &aXaY, &XY);
    CCStatistikTeilMatrixKrl(terms, &wYY, &YY);
    CCStatistikTeilMatrixKrl(terms, &bYbZ, &YZ);
    CCStatistikTeilMatrixKrl(terms, &bZ2, &ZZ);
    DVektor vX(m), vY(m), vZ(m);
    CCStatistikVektor_XKrl(ref, terms, &aX2, &aXaY, &vX);
    CCStatistikVektor_YKrl(ref, terms, &aXaY, &wYY, &bYbZ, &vY);
    CCStatistikVektor_ZKrl(ref, terms, &bYbZ, &bZ2, &vZ);

    DMatrix a(0, 0);
    DVektor b(0);
    CCMatrixZusammenbau_Krl(&XX, &XY, &YY, &YZ, &ZZ, &a);
    CCVektorZusammenbau_Krl(&vX, &vY, &vZ, &b);
    DMatrix inverse(3 * m, 3 * m);
    if (MInvers(&a, &inverse, kTolerance, kIterations) == -4)
        return -4;
    DVektor c(3 * m);
    MatrixVektorMultiplikation(&inverse, &b, &c);
    CCVektorMatrixTransformation_Krl(&c, coeff);
    return 1;
}
