#include "RGBrgbErweiterung.h"

#include <cstddef>

namespace {

// r, g, b and their powers up to highest, S below 1.0 taken as 1.0.
void ChromaticityPowers(double R, double G, double B, int highest, double* out)
{
    const double sum = R + G + B;
    const double s = sum < 1.0 ? 1.0 : sum;
    const double c[3] = {R / s, G / s, B / s};
    double p[3] = {c[0], c[1], c[2]};
    for (int power = 0; power < highest; ++power)
        for (int i = 0; i < 3; ++i) {
            out[3 * power + i] = p[i];
            p[i] *= c[i];
        }
}

bool Holds(DVektor* out, int n)
{
    return out && out->Elements && out->Count >= n;
}

} // namespace

RGBrgbErweiterung000::RGBrgbErweiterung000() : lengthRGB(3), termsRGB{}, lengthrgb(3), termsrgb{}
{
}

RGBrgbErweiterung000::~RGBrgbErweiterung000() = default;

int RGBrgbErweiterung000::UpdateVektor_RGB(int r, int g, int b, DVektor* out)
{
    if (!Holds(out, lengthRGB))
        return -1;
    return UpdateVektor_RGB(r, g, b, out->Elements);
}

int RGBrgbErweiterung000::UpdateVektor_RGB(int r, int g, int b, double* out)
{
    return UpdateVektor_RGB(static_cast<double>(r), static_cast<double>(g), static_cast<double>(b), out);
}

int RGBrgbErweiterung000::InitVektor_RGB(Sensor_RGB* rgb)
{
    if (!rgb)
        return -1;
    return UpdateVektor_RGB(rgb->R, rgb->G, rgb->B, termsRGB);
}

int RGBrgbErweiterung000::UpdateVektor_rgb(int r, int g, int b, DVektor* out)
{
    if (!Holds(out, lengthrgb))
        return -1;
    return UpdateVektor_rgb(r, g, b, out->Elements);
}

int RGBrgbErweiterung000::UpdateVektor_rgb(int r, int g, int b, double* out)
{
    return UpdateVektor_rgb(static_cast<double>(r), static_cast<double>(g), static_cast<double>(b), out);
}

int RGBrgbErweiterung000::InitVektor_rgb(Sensor_RGB* rgb)
{
    if (!rgb)
        return -1;
    return UpdateVektor_rgb(rgb->R, rgb->G, rgb->B, termsrgb);
}

int RGBrgbErweiterung000::UpdateVektor_RGB(double r, double g, double b, double* out)
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
    return 1;
}

bool RGBrgbErweiterung000::Chromaticity(double r, double g, double b, DMatrix* matrix, double& x, double& l,
                                        double& y)
{
    const int n = lengthrgb;
    if (!matrix || !matrix->Elements || n < lengthRGB ||
        static_cast<long long>(matrix->Rows) * matrix->Columns < 3LL * n)
        return false;
    UpdateVektor_rgb(r, g, b, termsrgb);
    UpdateVektor_RGB(r, g, b, termsRGB);
    const double* m = matrix->Elements;
    x = 0.0;
    y = 0.0;
    l = 0.0;
    for (int i = 0; i < n; ++i) {
        x += m[i] * termsrgb[i];
        y += m[2 * n + i] * termsrgb[i];
    }
    for (int j = 0; j < lengthRGB; ++j)
        l += m[n + j] * termsRGB[j];
    if (x < 0.0)
        x = 0.0;
    if (y < 0.0)
        y = 0.0;
    const double s = x + y;
    if (s > 1.0) {
        x /= s;
        y /= s;
    }
    return true;
}

int RGBrgbErweiterung000::ComputeXYZ(double r, double g, double b, DMatrix* matrix, double& X, double& Y,
                                     double& Z)
{
    double x = 0.0;
    double l = 0.0;
    double y = 0.0;
    if (!Chromaticity(r, g, b, matrix, x, l, y))
        return -1;
    if (y != 0.0) {
        X = x * l / y;
        Z = (1.0 - x - y) * l / y;
    } else {
        X = 0.0;
        Z = 0.0;
    }
    Y = l;
    return 1;
}

int RGBrgbErweiterung000::ComputeXYZ1(double r, double g, double b, DMatrix* matrix, double& X, double& Y,
                                      double& Z)
{
    double x = 0.0;
    double l = 0.0;
    double y = 0.0;
    if (!Chromaticity(r, g, b, matrix, x, l, y))
        return -1;
    X = x * l;
    Y = y * l;
    Z = (1.0 - x - y) * l;
    return 1;
}

RGBrgbErweiterung001::RGBrgbErweiterung001()
{
    lengthrgb = 3;
}

int RGBrgbErweiterung001::UpdateVektor_rgb(double r, double g, double b, double* out)
{
    ChromaticityPowers(r, g, b, 1, out);
    return 1;
}

RGBrgbErweiterung002::RGBrgbErweiterung002()
{
    lengthrgb = 6;
}

int RGBrgbErweiterung002::UpdateVektor_rgb(double r, double g, double b, double* out)
{
    ChromaticityPowers(r, g, b, 2, out);
    return 1;
}

RGBrgbErweiterung003::RGBrgbErweiterung003()
{
    lengthrgb = 9;
}

int RGBrgbErweiterung003::UpdateVektor_rgb(double r, double g, double b, double* out)
{
    ChromaticityPowers(r, g, b, 3, out);
    return 1;
}
