#include "SpektrenKalibrierung001.h"

#include "DMatrizen001.h"

#include <cmath>

namespace {

constexpr double kInverseTolerance = 1e-6;
constexpr int kInverseIterations = 1000;

double At(const DMatrix& m, int r, int c)
{
    return m.Elements[r * m.Columns + c];
}

// Sums of every channel; false when one is 0 or not finite.
bool UsableSums(FarbTripelVektor& v, double sums[3])
{
    sums[0] = sums[1] = sums[2] = 0.0;
    for (int i = 0; i < v.Count; ++i)
        for (int k = 0; k < 3; ++k)
            sums[k] += v.GetElement(i)->Values[k];
    for (int k = 0; k < 3; ++k)
        if (sums[k] == 0.0 || !std::isfinite(sums[k]))
            return false;
    return v.Count > 0;
}

void Normalise(FarbTripelVektor& v, const double sums[3], FarbTripelVektor& out)
{
    out.Create(v.Count);
    out.Count = 0;
    for (int i = 0; i < v.Count; ++i) {
        const double* t = v.GetElement(i)->Values;
        out.AddFarbTripel(t[0] / sums[0], t[1] / sums[1], t[2] / sums[2]);
    }
}

bool Is3x3(const DMatrix* m)
{
    return m && m->Elements && m->Rows == 3 && m->Columns == 3;
}

}  // namespace

SpektrenKalibrierung001::SpektrenKalibrierung001()
    : sampleCount(0), normalisedRgb(0), normalisedXyz(0), meanRgb(0, 0, 0), meanXyz(0, 0, 0), P(3, 3), Q(3, 3),
      C(3, 3), inverseC(3, 3), rightSides{DVektor(3), DVektor(3), DVektor(3)},
      solutions{DVektor(3), DVektor(3), DVektor(3)}, A(3, 3)
{
}

int SpektrenKalibrierung001::SpektrenNormierungRGB(Sensor_RGBVektor* rgb)
{
    double sums[3];
    if (!rgb || !UsableSums(*rgb, sums))
        return -1;
    Normalise(*rgb, sums, normalisedRgb);
    sampleCount = rgb->Count;
    meanRgb = Sensor_RGB(sums[0] / rgb->Count, sums[1] / rgb->Count, sums[2] / rgb->Count);
    return 0;
}

int SpektrenKalibrierung001::SpektrenNormierungXYZ(CIE_XYZVektor* xyz)
{
    double sums[3];
    if (!xyz || !UsableSums(*xyz, sums))
        return -1;
    Normalise(*xyz, sums, normalisedXyz);
    meanXyz = CIE_XYZ(sums[0] / xyz->Count, sums[1] / xyz->Count, sums[2] / xyz->Count);
    return 0;
}

int SpektrenKalibrierung001::SpektrenProduktSumme(FarbTripelVektor* u, FarbTripelVektor* v, DMatrix* result)
{
    if (!u || !v || !Is3x3(result) || u->Count != v->Count)
        return -1;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            double sum = 0.0;
            for (int i = 0; i < u->Count; ++i)
                sum += u->GetElement(i)->Values[a] * v->GetElement(i)->Values[b];
            result->Elements[3 * a + b] = sum;
        }
    return 0;
}

int SpektrenKalibrierung001::CreateInversionsmatrix(DMatrix* p, DMatrix* c)
{
    if (!Is3x3(p) || !Is3x3(c))
        return -1;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            c->Elements[3 * row + col] = At(*p, row, col) - At(*p, col, 2);
    for (int col = 0; col < 3; ++col)
        c->Elements[6 + col] = 1.0;
    return 0;
}

int SpektrenKalibrierung001::CreateXYZRGBVektor(int a, DMatrix* q, DVektor* out)
{
    if (!Is3x3(q) || !out || out->Count != 3 || a < 0 || a > 2)
        return -1;
    out->Elements[0] = At(*q, a, 0) - At(*q, a, 2);
    out->Elements[1] = At(*q, a, 1) - At(*q, a, 2);
    out->Elements[2] = 1.0;
    return 0;
}

int SpektrenKalibrierung001::KombiniereAMatrix()
{
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 3; ++k)
            A.Elements[3 * a + k] = solutions[a].Elements[k];
    return 0;
}

// toM: target = diag(sums XYZ) source diag(1 / sums RGB); otherwise the
// inverse scaling. The sums are the means times the sample count.
int SpektrenKalibrierung001::Rescale(DMatrix* source, DMatrix* target, bool toM)
{
    const double rgb[3] = {meanRgb.R * sampleCount, meanRgb.G * sampleCount, meanRgb.B * sampleCount};
    const double xyz[3] = {meanXyz.X * sampleCount, meanXyz.Y * sampleCount, meanXyz.Z * sampleCount};
    const double* divisors = toM ? rgb : xyz;
    for (int k = 0; k < 3; ++k)
        if (divisors[k] == 0.0)
            return -1;
    DMatrix result(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.Elements[3 * i + j] =
                toM ? xyz[i] * At(*source, i, j) / rgb[j] : At(*source, i, j) * rgb[j] / xyz[i];
    target->Init(&result);
    return 0;
}

int SpektrenKalibrierung001::AMatrixToMMatrix(DMatrix* a, DMatrix* m)
{
    if (!Is3x3(a) || !m)
        return -1;
    return Rescale(a, m, true);
}

int SpektrenKalibrierung001::MMatrixToAMatrix(DMatrix* a, DMatrix* m)
{
    if (!a || !Is3x3(m))
        return -1;
    return Rescale(m, a, false);
}

int SpektrenKalibrierung001::TransformiereRGBtoXYZ(Sensor_RGB* rgb, CIE_XYZ* xyz, DMatrix* m)
{
    if (!rgb || !xyz || !Is3x3(m))
        return -1;
    const double in[3] = {rgb->R, rgb->G, rgb->B};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = At(*m, i, 0) * in[0] + At(*m, i, 1) * in[1] + At(*m, i, 2) * in[2];
    *xyz = CIE_XYZ(out[0], out[1], out[2]);
    return 0;
}

int SpektrenKalibrierung001::LabDifferenz(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, DMatrix* m,
                                          CIE_LabVektor* out)
{
    if (!rgb || !xyz || !white || !Is3x3(m) || !out)
        return -1;
    out->Count = 0;
    for (int i = 0; i < xyz->Count; ++i) {
        const double* x = xyz->GetElement(i)->Values;
        const double* r = rgb->GetElement(i)->Values;
        Sensor_RGB sample(r[0], r[1], r[2]);
        CIE_XYZ fit;
        TransformiereRGBtoXYZ(&sample, &fit, m);
        CIE_Lab reference, fitted;
        reference.XYZInit(x[0], x[1], x[2], white);
        fitted.XYZInit(fit.X, fit.Y, fit.Z, white);
        out->AddLab(reference.L - fitted.L, reference.a - fitted.a, reference.b - fitted.b);
    }
    return 1;
}

int SpektrenKalibrierung001::Kalibrierung(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, Sensor_RGB* rgbWhite,
                                          CIE_XYZ* xyzWhite, DMatrix* M, CIE_LabVektor* lab)
{
    if (!rgb || !xyz || !rgbWhite || !xyzWhite || !M || rgb->Count != xyz->Count)
        return -1;
    if (SpektrenNormierungRGB(rgb) != 0 || SpektrenNormierungXYZ(xyz) != 0)
        return -1;
    SpektrenProduktSumme(&normalisedRgb, &normalisedRgb, &P);
    SpektrenProduktSumme(&normalisedXyz, &normalisedRgb, &Q);
    CreateInversionsmatrix(&P, &C);
    if (MInvers(&C, &inverseC, kInverseTolerance, kInverseIterations) == -4)
        return -1;
    for (int a = 0; a < 3; ++a) {
        CreateXYZRGBVektor(a, &Q, &rightSides[a]);
        MatrixVektorMultiplikation(&inverseC, &rightSides[a], &solutions[a]);
    }
    KombiniereAMatrix();
    DMatrix fitted(3, 3);
    if (AMatrixToMMatrix(&A, &fitted) != 0)
        return -1;
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(fitted.Elements[i]))
            return -1;
    M->Init(&fitted);
    *rgbWhite = meanRgb;
    TransformiereRGBtoXYZ(rgbWhite, xyzWhite, M);
    if (lab)
        LabDifferenz(rgb, xyz, &meanXyz, M, lab);
    return 0;
}

int SpektrenKalibrierung001::SetSpektrenTransformationsMatrix(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz,
                                                              Sensor_RGB* rgbWhite, CIE_XYZ* xyzWhite, DMatrix* a,
                                                              DMatrix* M)
{
    if (!rgbWhite || !xyzWhite || !Is3x3(a) || !M)
        return -1;
    if (SpektrenNormierungRGB(rgb) != 0 || SpektrenNormierungXYZ(xyz) != 0)
        return -1;
    DMatrix m(3, 3);
    if (AMatrixToMMatrix(a, &m) != 0)
        return -1;
    M->Init(&m);
    *rgbWhite = meanRgb;
    *xyzWhite = meanXyz;
    return 0;
}

int SpektrenKalibrierung001::GetSpektrenTransformationsMatrix(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz,
                                                              Sensor_RGB* rgbWhite, CIE_XYZ* xyzWhite, DMatrix* a,
                                                              DMatrix* M)
{
    if (!rgbWhite || !xyzWhite || !a || !Is3x3(M))
        return -1;
    if (SpektrenNormierungRGB(rgb) != 0 || SpektrenNormierungXYZ(xyz) != 0)
        return -1;
    meanRgb = *rgbWhite;
    meanXyz = *xyzWhite;
    return MMatrixToAMatrix(a, M);
}

int CreateFarbtafelAusSpektrum(FarbTripelVektor* spectrum, FarbTripelVektor* chart, int halfWidth)
{
    if (!spectrum || !chart)
        return -1;
    const int w = halfWidth < 1 ? 1 : halfWidth;
    const int n = spectrum->Count;
    const long long entries = static_cast<long long>(n) - 2LL * w + 1;
    chart->Count = 0;
    if (entries < 2)
        return -1;
    chart->Create(static_cast<int>(entries));
    double white[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            white[k] += spectrum->GetElement(i)->Values[k];
    const double f = 1.0 + 1.0 / n;
    chart->AddFarbTripel(f * white[0], f * white[1], f * white[2]);
    for (int k = 1; k < entries; ++k) {
        const int centre = k + w - 1;
        double band[3] = {0, 0, 0};
        for (int i = centre - w; i <= centre + w; ++i)
            for (int c = 0; c < 3; ++c)
                band[c] += spectrum->GetElement(i)->Values[c];
        chart->AddFarbTripel(band[0], band[1], band[2]);
    }
    return static_cast<int>(entries);
}
