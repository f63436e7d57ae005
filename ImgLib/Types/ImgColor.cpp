#include "ImgColor.h"

#include "ImgLibDebug.h"
#include "ImgPixel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgColor";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kFullIntensity = 65535.0;

// The Lab companding constants as this library has always used them; the
// inverse threshold is neither 6/29 nor the exact cube root of 0.008856.
constexpr double kLabEpsilon = 0.008856;
constexpr double kLabSlope = 7.787;
constexpr double kLabOffset = 16.0 / 116.0;
constexpr double kLabInverseThreshold = 0.20689271;

double CubeRoot(double t) { return std::exp(std::log(t) / 3); }

double LabF(double t) { return t >= kLabEpsilon ? CubeRoot(t) : kLabSlope * t + kLabOffset; }

double LabG(double t) { return t >= kLabInverseThreshold ? std::pow(t, 3) : (t - kLabOffset) / kLabSlope; }

} // namespace

const ImgColor ImgColor::zero(0.0);
const ImgColor ImgColor::one(1.0);

ImgColor::ImgColor(const ImgPixel& pixel)
{
    const double m = pixel.GetMaxValue();
    const double c0 = pixel[0] / m;
    if (pixel.GetSize() < 3) {
        mC[0] = mC[1] = mC[2] = c0;
        return;
    }
    mC[0] = c0;
    mC[1] = pixel[1] / m;
    mC[2] = pixel[2] / m;
}

ImgColor::ImgColor(const RGBColor& rgb)
    : mC{rgb.red / kFullIntensity, rgb.green / kFullIntensity, rgb.blue / kFullIntensity}
{
}

ImgColor::ImgColor(const char* text)
{
    if (std::sscanf(text, "%lf %lf %lf", &mC[0], &mC[1], &mC[2]) != 3)
        ImgRaise(std::invalid_argument("std::invalid_argument"), kSource, __LINE__);
}

ImgColor::operator RGBColor() const
{
    const auto channel = [](double c) { return std::uint16_t(std::int64_t(c * kFullIntensity + 0.5)); };
    return RGBColor{channel(mC[0]), channel(mC[1]), channel(mC[2])};
}

ImgColor ImgColor::operator+=(const ImgColor& c)
{
    for (int i = 0; i < 3; ++i)
        mC[i] += c.mC[i];
    return *this;
}

ImgColor ImgColor::operator-=(const ImgColor& c)
{
    for (int i = 0; i < 3; ++i)
        mC[i] -= c.mC[i];
    return *this;
}

ImgColor ImgColor::operator*=(const ImgColor& c)
{
    for (int i = 0; i < 3; ++i)
        mC[i] *= c.mC[i];
    return *this;
}

ImgColor ImgColor::operator/=(const ImgColor& c)
{
    for (int i = 0; i < 3; ++i)
        mC[i] = c.mC[i] == 0 ? kNaN : mC[i] / c.mC[i];
    return *this;
}

ImgColor ImgColor::operator+=(double v) { return *this += ImgColor(v); }
ImgColor ImgColor::operator-=(double v) { return *this -= ImgColor(v); }
ImgColor ImgColor::operator*=(double v) { return *this *= ImgColor(v); }
ImgColor ImgColor::operator/=(double v) { return *this /= ImgColor(v); }

double& ImgColor::operator[](int i)
{
    if (i < 0 || i > 2)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, __LINE__);
    return mC[i];
}

double ImgColor::operator[](int i) const
{
    if (i < 0 || i > 2)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, __LINE__);
    return mC[i];
}

void ImgColor::get(double out[3]) const
{
    out[0] = mC[0];
    out[1] = mC[1];
    out[2] = mC[2];
}

bool ImgColor::operator==(const ImgColor& c) const
{
    return mC[0] == c.mC[0] && mC[1] == c.mC[1] && mC[2] == c.mC[2];
}

double ImgColor::Max() const { return std::max(std::max(mC[0], mC[1]), mC[2]); }
double ImgColor::Min() const { return std::min(std::min(mC[0], mC[1]), mC[2]); }
double ImgColor::Sum() const { return mC[0] + mC[1] + mC[2]; }

void ImgColor::Constrain()
{
    for (double& c : mC)
        c = std::clamp(c, 0.0, 1.0);
}

double Dot(const ImgColor& a, const ImgColor& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

ImgColor XYZ2xyz(const ImgColor& c)
{
    const double s = c.Sum();
    return ImgColor(c[0] / s, c[1] / s, c[2] / s);
}

ImgColor XYZ2Yxy(const ImgColor& c)
{
    const double s = c.Sum();
    return ImgColor(c[1], c[0] / s, c[1] / s);
}

ImgColor Yxy2XYZ(const ImgColor& c)
{
    const double scale = c[0] / c[2];
    return ImgColor(c[1] * scale, c[0], (1 - c[1] - c[2]) * scale);
}

ImgColor Yxy2Yuv(const ImgColor& c)
{
    const double d = -2 * c[1] + 12 * c[2] + 3;
    return ImgColor(c[0], 4 * c[1] / d, 9 * c[2] / d);
}

ImgColor Yuv2Yxy(const ImgColor& c)
{
    const double d = 6 * c[1] - 16 * c[2] + 12;
    return ImgColor(c[0], 9 * c[1] / d, 4 * c[2] / d);
}

ImgColor Yxy2Luv(const ImgColor& c, const ImgColor& white)
{
    const double l = 116 * CubeRoot(c[0]) - 16;
    return ImgColor(l, 13 * l * (c[1] - white[1]), 13 * l * (c[2] - white[2]));
}

ImgColor Luv2Yxy(const ImgColor& c, const ImgColor& white)
{
    const double l = c[0];
    return ImgColor(std::pow((l + 16) / 116, 3), white[1] + c[1] / (13 * l), white[2] + c[2] / (13 * l));
}

ImgColor XYZ2Lab(const ImgColor& c, const ImgColor& white)
{
    const double fx = LabF(c[0] / white[0]);
    const double fy = LabF(c[1] / white[1]);
    const double fz = LabF(c[2] / white[2]);
    return ImgColor(116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz));
}

ImgColor Lab2XYZ(const ImgColor& c, const ImgColor& white)
{
    const double fy = (c[0] + 16) / 116;
    return ImgColor(LabG(fy + c[1] / 500) * white[0], LabG(fy) * white[1], LabG(fy - c[2] / 200) * white[2]);
}
