#include "FarbTransformation000.h"

#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cstddef>

namespace {

// The plane bound of the single-colour transformations.
constexpr int kPlaneTop = 16383;

int TruncatedOrZero(double v)
{
    return v < 0.0 ? 0 : darkroom::TruncateToInt(v);
}

std::size_t PixelsOf(const CI2Matrix* p)
{
    return static_cast<std::size_t>(p->Rows) * static_cast<std::size_t>(p->Columns);
}

using Convert = int (RGBrgbErweiterung000::*)(double, double, double, DMatrix*, double&, double&, double&);

int ChromaticityPlanes(DMatrix* a, DMatrix* b, RGBrgbErweiterung000* e, CI2Matrix* p0, CI2Matrix* p1,
                       CI2Matrix* p2, Convert convert)
{
    if (!a || !b || !e || !b->Elements || b->Rows != 3 || b->Columns != 3 || !darkroom::SamePlanes(p0, p1, p2))
        return -1;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    if ((e->*convert)(0.0, 0.0, 0.0, a, X, Y, Z) != 1)
        return -1;
    const double* m = b->Elements;
    const std::size_t count = PixelsOf(p0);
    for (std::size_t k = 0; k < count; ++k) {
        (e->*convert)(p0->Pixels[k], p1->Pixels[k], p2->Pixels[k], a, X, Y, Z);
        unsigned short* out[3] = {p0->Pixels + k, p1->Pixels + k, p2->Pixels + k};
        for (int i = 0; i < 3; ++i) {
            const double v = m[3 * i] * X + m[3 * i + 1] * Y + m[3 * i + 2] * Z;
            *out[i] = static_cast<unsigned short>(v > kPlaneTop ? kPlaneTop : TruncatedOrZero(v));
        }
    }
    return 1;
}

} // namespace

FarbTransformation000::FarbTransformation000() : matrix(3, 3), extension(nullptr), termCount(0), results(1), terms(1)
{
    std::fill_n(matrix.Elements, 9, 0.0);
}

FarbTransformation000::FarbTransformation000(DMatrix* m, RGBErweiterung001* e) : FarbTransformation000()
{
    Init(m, e);
}

FarbTransformation000::~FarbTransformation000() = default;

int FarbTransformation000::Init(DMatrix* m, RGBErweiterung001* e)
{
    if (!m || !e || !m->Elements || e->length < 1 || e->length > RGBErweiterung000::kMaxTerms || m->Rows != 3 ||
        m->Columns != e->length)
        return -1;
    matrix.Init(m);
    extension = e;
    termCount = e->length;
    results.Create(3);
    terms.Create(termCount);
    return 1;
}

int FarbTransformation000::Transformation(double r, double g, double b, double& x, double& y, double& z)
{
    if (!extension)
        return -1;
    Apply(r, g, b, terms.Elements, results.Elements);
    x = results.Elements[0];
    y = results.Elements[1];
    z = results.Elements[2];
    return 1;
}

int FarbTransformation000::Transformation(double r, double g, double b, double* out)
{
    if (!extension || !out)
        return -1;
    double local[RGBErweiterung000::kMaxTerms];
    Apply(r, g, b, local, out);
    return 1;
}

void FarbTransformation000::Apply(double r, double g, double b, double* termBuffer, double* out)
{
    extension->UpdateVektor(r, g, b, termBuffer);
    for (int i = 0; i < 3; ++i) {
        const double* row = matrix.Elements + static_cast<std::size_t>(i) * termCount;
        double sum = 0.0;
        for (int k = 0; k < termCount; ++k)
            sum += row[k] * termBuffer[k];
        out[i] = sum;
    }
}

int Farbe_Trf2(FarbTransformation000* t, CI2Matrix* plane0, CI2Matrix* plane1, CI2Matrix* plane2, int value)
{
    if (!t || !t->extension || !darkroom::SamePlanes(plane0, plane1, plane2))
        return -1;
    const std::size_t count = PixelsOf(plane0);
    double out[3];
    for (std::size_t k = 0; k < count; ++k) {
        t->Transformation(plane0->Pixels[k], plane1->Pixels[k], plane2->Pixels[k], out);
        unsigned short* target[3] = {plane0->Pixels + k, plane1->Pixels + k, plane2->Pixels + k};
        for (int i = 0; i < 3; ++i) {
            const int v = TruncatedOrZero(out[i]);
            *target[i] = darkroom::Low16(v > kPlaneTop ? value : v);
        }
    }
    return 1;
}

int Farbe_Trf3(DMatrix* a, DMatrix* b, RGBrgbErweiterung000* e, CI2Matrix* plane0, CI2Matrix* plane1,
               CI2Matrix* plane2)
{
    return ChromaticityPlanes(a, b, e, plane0, plane1, plane2, &RGBrgbErweiterung000::ComputeXYZ);
}

int Farbe_Trf4(DMatrix* a, DMatrix* b, RGBrgbErweiterung000* e, CI2Matrix* plane0, CI2Matrix* plane1,
               CI2Matrix* plane2)
{
    return ChromaticityPlanes(a, b, e, plane0, plane1, plane2, &RGBrgbErweiterung000::ComputeXYZ1);
}
